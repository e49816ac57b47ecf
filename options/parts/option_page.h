#pragma once
// The frame of one options page: a gradient ground under its controls, the picture its entry
// shows in the page list, and the buttons that share accelerator letters. The options window
// docks each page on its work panel and hands it the skin and the language.
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

namespace qv {

class TGradient;
class TSpeedButton97;

class TOptionPage : public QWidget {
public:
  TOptionPage(QWidget* Parent, const char* Name, QImage Icon);

  TGradient* Gradient1;
  // The page's list picture (the frame's hidden image).
  const QImage& Icon() const { return icon_; }

  // The skin's gradient on the ground; descendants dress their buttons after this.
  virtual void ApplySkin();
  // The buttons that get accelerator letters.
  virtual std::vector<QWidget*> KeyButtons() const = 0;
  // After each translation: the letters of KeyButtons, avoiding Reserved (the dialog's own);
  // descendants fit their controls to the new captions after this.
  virtual void LanguageApplied(const std::string& Reserved);

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  QImage icon_;
};

}  // namespace qv
