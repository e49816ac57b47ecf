#pragma once
// Every message of the set-up program: a modal box in the skin's looks (background, skinned
// buttons, the text in Skin.ini's font) with an OK button or the buttons Yes and No. A Yes/No
// box can be closed only by an answer; with MB_DEFBUTTON2 No is the default button. The text
// wraps within a fixed width and the box grows downward to hold it (at least 120 pixels high);
// it is centred on its owner and can be dragged by any free spot.
#include "platform/gui/message_box.h"
#include "tvcard/setup/skin/skin.h"
#include "tvcard/setup/skin/skin_button.h"
#include "tvcard/setup/skin/skin_label.h"

#include <string>

#include <QDialog>

namespace qv {

class TLanguage;

constexpr unsigned MB_DEFBUTTON2 = 0x100;

// Text numbers of the buttons.
constexpr int SkinMessageBoxOkText = 114760000;
constexpr int SkinMessageBoxYesText = 114760001;
constexpr int SkinMessageBoxNoText = 114760002;

class CSkinMessageBox : public QDialog {
public:
  // style: MB_OK or MB_YESNO, with MB_DEFBUTTON2 or not.
  CSkinMessageBox(const CSkin& skin, const TLanguage& language, const std::string& text,
                  const std::string& caption, unsigned style, QWidget* owner);

  CSkinButton& OkButton() { return ok_; }
  CSkinButton& YesButton() { return yes_; }
  CSkinButton& NoButton() { return no_; }
  CSkinLabel& Label() { return label_; }

  // Escape and closing: 1 in the OK layout; nothing in the Yes/No layout.
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void LayOut();

  bool yesNo_;
  bool secondDefault_;
  CSkinLabel label_;
  CSkinButton ok_;
  CSkinButton yes_;
  CSkinButton no_;
};

// Shows the box and returns the button that closed it: IDOK, IDYES or IDNO. Any thread may
// call it: from another thread the box is shown on the main thread while the caller waits (so
// the main thread must not wait for that thread meanwhile).
int SkinMessageBox(const CSkin& skin, const TLanguage& language, const std::string& text,
                   const std::string& caption, unsigned style, QWidget* owner);

}  // namespace qv
