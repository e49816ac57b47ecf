#pragma once
// TfrmIRdeoVCRsetup: the video-recorder program recorder's setup window, one shared instance at
// most. It shows the interface (name, folder, version, the maker's page) and, while IRdeoX was
// not found, asks the user to start it again. Closing looks for IRdeoX once more and lets the
// recorder pass on what it found; the window frees itself.
#include <QLabel>
#include <QWidget>

namespace qv {

class TGradient;
class THyperlinkLabel;
class TRecorderIRdeoVCR;

class TfrmIRdeoVCRsetup : public QWidget {
public:
  static constexpr int FormWidth = 497;
  static constexpr int FormHeight = 271;

  // Opens the window when none is open, fills it from the recorder and brings it to the front.
  static TfrmIRdeoVCRsetup* ShowFor(TRecorderIRdeoVCR& Recorder);
  static TfrmIRdeoVCRsetup* Shared();
  // Frees the open window without telling its recorder, when there is one.
  static void CloseShared();

  QWidget* Panel1;
  TGradient* Gradient1;
  QLabel* Image1;
  QLabel* Label2;
  QLabel* Label4;
  THyperlinkLabel* hhl;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* labError;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  TfrmIRdeoVCRsetup();
  void Fill(TRecorderIRdeoVCR& Recorder);

  TRecorderIRdeoVCR* recorder_ = nullptr;
};

}  // namespace qv
