#pragma once
// The window that asks the user to wait while the main window loads its data: a borderless,
// half-transparent rounded box in the middle of the screen with one shadowed line of text, at
// least 400 pixels wide.
#include <QWidget>

class QLabel;

namespace qv {

class TCustomShape;
class TLanguage;

class TfrmWaitLoad : public QWidget {
public:
  static constexpr int MinimumWidth = 400;

  // The text and the shape are set only when a language is loaded and a skin exists.
  TfrmWaitLoad(QWidget* owner, const TLanguage* language, bool skinLoaded);

  TCustomShape* CustomShape1;
  QLabel* labLoad1;
  QLabel* labLoad2;  // the same text one pixel lower and to the right, as its shadow
};

}  // namespace qv
