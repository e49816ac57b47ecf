/*
 * Makes and dresses the controls that dialogs and option pages are put together from. The New
 * functions create a control under its parent, which then owns it, and give it a name, a tag and,
 * where asked, bounds. Skin and language come from WindowServices() at the time of each call, and
 * the functions that need one return without a change while it is not there. So they can be called
 * again whenever the skin or the language changes.
 */
#include "ui/window/dialog_parts.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "foundation/gui/translate_components.h"
#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_standard_win.h"
#include "ui/window/window_services.h"

namespace qv {

QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  // A label without a tag gets no tag property at all; its text is left to the caller.
  if (Tag) label->setProperty(TagProperty, Tag);
  return label;
}

// The bounds are taken as given; the label does not grow with its text.
QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds) {
  QLabel* label = NewDialogLabel(Parent, Name, Tag);
  label->setGeometry(Bounds);
  return label;
}

TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, std::string_view Caption) {
  TSpeedButton97* button = NewSkinnedButton(Parent, Name, Tag);
  button->SetCaption(std::string(Caption));
  return button;
}

TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds) {
  TSpeedButton97* button = NewSkinnedButton(Parent, Name, Tag);
  button->setGeometry(Bounds);
  return button;
}

// Buttons with the same Group under one parent are meant to release each other, so separate sets
// need different numbers.
TSpeedButton97* NewToggleButton(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds, int Group,
                                bool AllowAllUp) {
  TSpeedButton97* button = NewDialogButton(Parent, Name, Tag, Bounds);
  button->SetGroupIndex(Group);
  button->SetAllowAllUp(AllowAllUp);
  return button;
}

QWidget* NewWorkPanel(QWidget* Parent, int Width, int Height) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName("pnlWork");
  panel->resize(Width, Height);
  return panel;
}

void PlaceWorkPanel(const TfrmStandardWin& Window, QWidget* Panel) {
  // A minimized window leaves the panel where it was, so the work rectangle of that state does not
  // move it.
  if (Window.WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = Window.WorkRect();
  Panel->move(work.Left, work.Top);
}

void SkinCheckButtons(std::initializer_list<TSpeedButton97*> Buttons) {
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  for (TSpeedButton97* button : Buttons) {
    // Skinning can change the button's size, so the bounds are kept and put back afterwards; the
    // layout of the page stays as it was.
    const QRect bounds = button->geometry();
    skin->SkinButton(button, "btnCheckStd");
    button->setGeometry(bounds);
  }
}

void TranslateDialog(TfrmStandardWin& Window, std::int32_t CaptionId) {
  const TLanguage* language = WindowServices().Language;
  // Without a language the texts and the caption given at creation remain.
  if (!language) return;
  TranslateComponents(*language, &Window);
  Window.SetCaption(language->GetText(CaptionId));
}

void ClickForKey(int& Key, TSpeedButton97* Ok, TSpeedButton97* Cancel) {
  TSpeedButton97* button = Key == VK_RETURN ? Ok : Key == VK_ESCAPE ? Cancel : nullptr;
  if (!button || !button->isEnabled()) return;
  // The key is cleared before the click, because the click runs the button's handler at once and
  // that may close the dialog or open another. Any key but Enter and Esc finds no button above and
  // passes on untouched.
  Key = 0;
  button->click();
}

void SkinWorkPanel(QWidget* Panel, std::initializer_list<TSpeedButton97*> DefaultButtons) {
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  for (TSpeedButton97* button : DefaultButtons) skin->SkinButton(button, "btnDefaultStandard");
  // The panel's own palette is copied and one role changed, so its other colours survive.
  QPalette palette = Panel->palette();
  palette.setColor(QPalette::Window, ToQColor(skin->ColWindows));
  Panel->setPalette(palette);
  // A plain child widget does not paint its Window colour unless it is told to fill its
  // background.
  Panel->setAutoFillBackground(true);
}

void SetControlColor(QWidget& Control, QPalette::ColorRole Role, TColor Color) {
  QPalette palette = Control.palette();
  palette.setColor(Role, ToQColor(Color));
  Control.setPalette(palette);
}

void SetFieldTextColor(QWidget& Field, TColor Color) {
  SetControlColor(Field, QPalette::Text, Color);
  // The search goes through all levels below Field; a field without an edit line inside just keeps
  // the colour set on itself.
  if (auto* line = Field.findChild<QLineEdit*>()) SetControlColor(*line, QPalette::Text, Color);
}

}  // namespace qv
