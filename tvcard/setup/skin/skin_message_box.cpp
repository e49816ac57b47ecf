/*
 * Builds a modal message box and reports which button ended it. The constructor places all three
 * buttons from dialog units, skins and translates them, measures the text and then calls LayOut,
 * which sizes the box in pixels and hides the buttons the style does not use. Each button ends the
 * dialog with its own ID through done(), and that ID is what exec() returns. SkinMessageBox runs
 * all this on the main thread, whichever thread asks.
 */
#include "tvcard/setup/skin/skin_message_box.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

#include "foundation/gui/translate_components.h"
#include "tvcard/setup/skin/dialog_units.h"
#include "tvcard/setup/skin/skin_background.h"

namespace qv {
namespace {

// The box's template, in dialog units of its font.
constexpr int TemplateWidth = 208, TemplateHeight = 114;
constexpr int TextWidth = 159;
struct TButtonPlace {
  int left, top;
};
constexpr TButtonPlace OkPlace{7, 74}, YesPlace{71, 57}, NoPlace{71, 74};
constexpr int ButtonWidth = 50, ButtonHeight = 14;
// Pixels around the text and the least height of the box.
constexpr int Margin = 16;
constexpr int MinimumHeight = 120;

TFont TemplateFont() {
  TFont font;
  font.Name = "MS Sans Serif";
  font.SetSize(11);
  return font;
}

}  // namespace

// The low three bits of style hold the button set, so MB_YESNO | MB_DEFBUTTON2 still counts as
// Yes/No. Any other set gets the OK layout.
CSkinMessageBox::CSkinMessageBox(const CSkin& skin, const TLanguage& language, const std::string& text,
                                 const std::string& caption, unsigned style, QWidget* owner)
    : QDialog(owner),
      yesNo_((style & 0x7) == MB_YESNO),
      secondDefault_((style & MB_DEFBUTTON2) != 0),
      label_(this),
      ok_({}, this),
      yes_({}, this),
      no_({}, this) {
  setWindowTitle(QString::fromStdString(caption));
  setModal(true);
  const TFont font = TemplateFont();
  const CDialogUnits units(font);
  resize(units.X(TemplateWidth), units.Y(TemplateHeight));
  ApplySkinBackground(*this, skin);

  const std::pair<CSkinButton*, TButtonPlace> places[] = {{&ok_, OkPlace}, {&yes_, YesPlace}, {&no_, NoPlace}};
  for (const auto& [button, place] : places) {
    button->setGeometry(units.Map(place.left, place.top, ButtonWidth, ButtonHeight));
    button->CaptionFont = font;
    // Skinning can change the button's size, so it comes after setGeometry, and LayOut reads the
    // final size back.
    SkinButton(*button, skin, false);
  }
  // The captions are empty until TranslateComponents finds them by these tags, so the tags are set
  // first.
  ok_.setProperty(TagProperty, SkinMessageBoxOkText);
  yes_.setProperty(TagProperty, SkinMessageBoxYesText);
  no_.setProperty(TagProperty, SkinMessageBoxNoText);
  TranslateComponents(language, this);
  QObject::connect(&ok_, &QPushButton::clicked, this, [this] { done(IDOK); });
  QObject::connect(&yes_, &QPushButton::clicked, this, [this] { done(IDYES); });
  QObject::connect(&no_, &QPushButton::clicked, this, [this] { done(IDNO); });

  label_.SetFont(skin.GetString("Dialog", "FontName", "MS Sans Serif"), skin.GetInt("Dialog", "FontSize", 8),
                 skin.GetBool("Dialog", "FontBold", false), skin.GetBool("Dialog", "FontItalic", false));
  label_.SetText(text);
  const TSize measured = label_.MeasureText(units.X(TextWidth));
  label_.setGeometry(Margin, Margin, measured.cx, measured.cy);
  LayOut();
}

void CSkinMessageBox::LayOut() {
  const int w = ok_.width(), h = ok_.height();
  // right() is the last column inside, hence the + 1. OK still stands at its template place here,
  // which keeps a least width under a short text.
  const int W = std::max(label_.geometry().right() + 1, ok_.geometry().right() + 1) + Margin;
  // With h = 20 and the text ending at row 99, H is max(120, 40 + 100) = 140 and the buttons start
  // at 140 - 20 - 5 = 115.
  const int H = std::max(MinimumHeight, 2 * h + label_.geometry().bottom() + 1);
  resize(W, H);
  const int y = H - h - h / 4;
  if (!yesNo_) {
    ok_.move(W / 2 - w / 2, y);
    yes_.hide();
    no_.hide();
    ok_.setDefault(true);
    ok_.setFocus();
    return;
  }
  // Only an answer closes the box.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  ok_.hide();
  // For w = 75 the gap between the two buttons is 7 + 7 = 14 pixels.
  yes_.move(W / 2 - w / 10 - w, y);
  no_.move(W / 2 + w / 10, y);
  CSkinButton& first = secondDefault_ ? no_ : yes_;
  first.setDefault(true);
  first.setFocus();
}

void CSkinMessageBox::reject() {
  if (!yesNo_) done(IDOK);
}

void CSkinMessageBox::closeEvent(QCloseEvent* event) {
  if (yesNo_) {
    event->ignore();
    return;
  }
  // For a visible dialog the base class calls reject(), which ends the box with IDOK.
  QDialog::closeEvent(event);
}

void CSkinMessageBox::mousePressEvent(QMouseEvent* event) {
  // The label does not handle mouse presses, so Qt passes them up and the text drags the box too.
  if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
    windowHandle()->startSystemMove();
    return;
  }
  QDialog::mousePressEvent(event);
}

int SkinMessageBox(const CSkin& skin, const TLanguage& language, const std::string& text,
                   const std::string& caption, unsigned style, QWidget* owner) {
  const auto show = [&] {
    CSkinMessageBox box(skin, language, text, caption, style, owner);
    return box.exec();
  };
  // A blocking queued call to the caller's own thread would deadlock, so the main thread shows the
  // box directly.
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) return show();
  int answer = IDOK;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { answer = show(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace qv
