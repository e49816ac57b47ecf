#pragma once
// TfrmServer: the brand pack's data servers, one address per line, for the user who has to
// let them through a firewall or proxy.
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TBrandpack;
class TGradient;
class TSpeedButton97;

class TfrmServer : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 400, WorkHeight = 260;

  TfrmServer(const TBrandpack* Servers, QWidget* Parent);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labServ;
  QLabel* labExplain;
  QPlainTextEdit* mmoServer;
  TSpeedButton97* btnOK;

  // Fills the list and shows it modally.
  void Execute();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  const TBrandpack* servers_;
};

}  // namespace qv
