#pragma once
// TfrmRecorderGData: the information window of the DaViDeo recorder, one shared instance at
// most. It shows the interface, the server's information text and the client number with the
// server's version; OK or Escape close it, and closing frees it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace qv {

class TGradient;
class THyperlinkLabel;
class TRecorderGData;

class TfrmRecorderGData : public QWidget {
public:
  static constexpr int FormWidth = 509;
  static constexpr int FormHeight = 221;

  // Opens the window when none is open, fills it from the recorder and brings it to the front.
  static TfrmRecorderGData* ShowFor(const TRecorderGData& Recorder);
  // The open window, or none.
  static TfrmRecorderGData* Shared();
  // Frees the open window, when there is one.
  static void CloseShared();

  QWidget* Panel1;
  TGradient* Gradient1;
  QLabel* Image1;
  QLabel* Label2;
  QLabel* Label4;
  THyperlinkLabel* hhl;
  QLabel* labInt;
  QLabel* labProd;
  QLabel* labID;
  QPushButton* Button1;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TfrmRecorderGData();
  void Fill(const TRecorderGData& Recorder);
};

}  // namespace qv
