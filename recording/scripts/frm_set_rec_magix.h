#pragma once
// TfrmSetRecMagix: the video-editor recorder's setup window. It shows the path of the
// interface-definition file the recording program named and a link to its maker; OK (or Enter
// anywhere) closes it.
#include <QLabel>
#include <QLineEdit>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class THyperlinkLabel;
class TRecorderMagix;
class TSpeedButton97;

class TfrmSetRecMagix : public TfrmStandardWin {
public:
  static constexpr int ClientWidth = 534;
  static constexpr int ClientHeight = 266;

  explicit TfrmSetRecMagix(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* Image1;
  QLabel* labTitel;
  QLabel* labPath;
  QLineEdit* ediSetupFilePath;
  THyperlinkLabel* labFirm;
  TSpeedButton97* btnOK;

  // The recorder's texts in the window.
  void FillFrom(const TRecorderMagix& Recorder);
  // FillFrom, then the window modally; true when it was closed with OK.
  bool ShowFor(const TRecorderMagix& Recorder);

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

}  // namespace qv
