#pragma once
// TfrmWendrakeInterface: the TV-card recorder's setup window. It shows the interface's
// version, folder and last error, lets the user set the path of Tapewell and starts the channel
// set-up program. Shown without waiting; it frees itself when closed.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace qv {

class TGradient;
class THyperlinkLabel;
class TRecorderWendrake;

class TfrmWendrakeInterface : public QWidget {
public:
  static constexpr int FormWidth = 542;
  static constexpr int FormHeight = 326;

  explicit TfrmWendrakeInterface(TRecorderWendrake& Recorder, QWidget* Parent = nullptr);

  QWidget* Panel1;
  TGradient* Gradient1;
  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label4;
  THyperlinkLabel* hhl;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* ediPathLabel;
  QLineEdit* ediPath;
  QLabel* labError;
  QPushButton* Button2;
  QPushButton* Button1;
  QPushButton* btnOK;

  // The recorder's texts and path; checks for Tapewell and shows what that found.
  void Fill();

  void ediPathChange();
  void Button1Click();
  void Button2Click();
  void btnOKClick();

private:
  TRecorderWendrake& recorder_;
};

}  // namespace qv
