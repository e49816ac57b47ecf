#pragma once
// TfrmSetRecSaveTV: the settings form of the online recording service recorder: the account
// name and password, a check of the login, the service's link and where the recorder keeps
// its settings.
#include <cstdint>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TRecorderSaveTV;
class THyperlinkLabel;
class TSpeedButton97;

class TfrmSetRecSaveTV : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 470, WorkHeight = 340;

  explicit TfrmSetRecSaveTV(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  QLabel* Label7;  // heading
  THyperlinkLabel* Label6;  // the service's link
  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* ediName;
  QLineEdit* ediPass;
  QLabel* labLastLogin;
  QLabel* Label3;  // an account is had online
  QLabel* Label4;  // the user's responsibility
  QLabel* labDir1;
  QLabel* labDir2;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;
  TSpeedButton97* Button1;  // check the login

  // Shows the form modally for Recorder; true after OK, when the account was taken over.
  bool Execute(TRecorderSaveTV& Recorder);
  // Fills the form from the recorder, as Execute does before it shows it.
  void Prepare(TRecorderSaveTV& Recorder);
  void Button1Click();
  void Label6MouseDown();

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  std::string Text(std::int32_t Id) const;
  void SetSmoothFont(QLabel* Label);
  // The language file keeps no blank at a text's end: the separator comes from here.
  void ShowLastLogin(std::int32_t PrefixId, const char* Separator);

  TRecorderSaveTV* recorder_ = nullptr;
};

}  // namespace qv
