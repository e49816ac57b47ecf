/*
 * Turns the declarations and properties of a page script into Qt widgets. CreateScriptControl
 * picks the widget class for a type name, hides the widget on the host and gives it its defaults;
 * ApplyScriptProperty then changes one property per call. The record's Type decides which
 * static_cast is valid, so it must match the class NewControl made. Font properties change the
 * record's Font first, and ApplyFont then puts the whole font on the widget. Unreadable values and
 * properties that do not fit the type are passed over, leaving the control as it was.
 */
#include "shell/pagescript/script_controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <optional>
#include <stdexcept>

#include "foundation/base/number_utils.h"
#include "foundation/base/str_to_int.h"
#include "foundation/graphics/color.h"
#include "ui/controls/mask_edit.h"
#include "platform/core/text.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"

namespace qv {
namespace {

using T = TScriptControlType;

constexpr int HyperlinkFontSize = 40;
constexpr int SkinButtonGlyphs = 5;

// Turns the exception for an unreadable number into an empty result, so one bad value in a script
// skips its property and does not stop the rest.
std::optional<std::int32_t> Integer(const std::string& value) {
  try {
    return StrToInt(value);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// A label or link that sizes itself to a long caption stays within the limits too.
void KeepWithinLimits(QWidget& control) {
  // Each side is cut on its own; one that is within the limit keeps its value.
  if (control.width() > MaxScriptExtent || control.height() > MaxScriptExtent)
    control.resize(ScriptSize(control.width()), ScriptSize(control.height()));
}

// A value such as "1" or "yes" is neither word and gives no result, so the caller leaves the flag
// alone.
std::optional<bool> Boolean(const std::string& value) {
  if (SameTextAscii(value, "true")) return true;
  if (SameTextAscii(value, "false")) return false;
  return std::nullopt;
}

std::optional<TColor> Colour(const std::string& value) {
  try {
    return StringToColor(value);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// "left" 2, "top" 1, "right" 3, "bottom" 4.
std::optional<std::uint8_t> Direction(const std::string& value) {
  static const std::map<std::string, std::uint8_t> directions = {
      {"top", fdTop}, {"left", fdLeft}, {"right", fdRight}, {"bottom", fdBottom}};
  // The keys are lower case, so "Left" is lowered and found as 2. There is no entry for fdNone: a
  // script cannot take back a direction once set.
  const auto found = directions.find(LowerCaseAscii(value));
  if (found == directions.end()) return std::nullopt;
  return found->second;
}

// One leading and one trailing "'" go; every "|" becomes a line break.
std::string ScriptText(std::string value) {
  if (!value.empty() && value.front() == '\'') value.erase(0, 1);
  // Tested for empty again, since a value of a single quote has just become empty. "'One|Two'"
  // ends up as One and Two on two lines, and of doubled quotes the inner ones stay.
  if (!value.empty() && value.back() == '\'') value.pop_back();
  for (char& c : value)
    if (c == '|') c = '\n';
  return value;
}

QSize TextSize(const TFont& font, const std::string& text) {
  const QFontMetrics metrics(ToQFont(font));
  // Without the single-line flag the line breaks count, so a caption of two lines measures two
  // lines high. No wrapping is asked for, so the empty rectangle does not limit the width.
  return metrics.boundingRect(QRect(), 0, QString::fromStdString(text)).size();
}

// The role names the palette entry the widget draws its text with: ButtonText for buttons and
// check boxes, Text for edits. The other entries are kept, as a changed copy of the palette is
// set.
void SetWidgetFont(QWidget& widget, const TFont& font, QPalette::ColorRole role) {
  widget.setFont(ToQFont(font));
  QPalette palette = widget.palette();
  palette.setColor(role, ToQColor(ColorToRGB(font.Color)));
  widget.setPalette(palette);
}

// Puts the object's font on its control.
void ApplyFont(TPageObj& object) {
  QWidget* control = object.Control;
  switch (object.Type) {
    case T::SkinSpeedButton:
    case T::SpeedButton:
      static_cast<TSpeedButton97*>(control)->SetFont(object.Font);
      break;
    case T::Button:
    case T::BackButton:
    case T::ForwardButton:
    case T::CheckBox:
      SetWidgetFont(*control, object.Font, QPalette::ButtonText);
      break;
    case T::Edit:
    case T::MaskEdit:
      SetWidgetFont(*control, object.Font, QPalette::Text);
      break;
    case T::ComboBox:
      static_cast<TEnhComboBox*>(control)->SetFont(object.Font);
      break;
    case T::Label:
      static_cast<TTranspLabel*>(control)->SetFont(object.Font);
      break;
    case T::Hyperlink: {
      auto* link = static_cast<THyperlinkLabel*>(control);
      link->SetFont(object.Font);
      // The link is sized here by hand, which is why a new caption also has to pass through
      // ApplyFont. Once the script has given a size, that size stays.
      if (object.AutoSize) link->resize(TextSize(object.Font, link->Caption()));
      break;
    }
    case T::Shape:
    case T::Image:
      break;
  }
  // A larger font can make a self-sizing control grow, so the limit is checked after every change.
  KeepWithinLimits(*control);
}

QWidget* NewControl(T type, QWidget* host) {
  // A new control type needs its class here, its name in TypeOf and a look at each switch and cast
  // that goes by Type.
  switch (type) {
    case T::SkinSpeedButton:
    case T::SpeedButton:
      return new TSpeedButton97(host);
    case T::Button:
    case T::BackButton:
    case T::ForwardButton:
      return new QPushButton(host);
    case T::ComboBox:
      return new TEnhComboBox(host);
    case T::Edit:
      return new QLineEdit(host);
    case T::MaskEdit:
      return new TMaskEdit(host);
    case T::CheckBox:
      return new QCheckBox(host);
    case T::Shape:
      return new TCustomShape(host);
    case T::Label:
      return new TTranspLabel(host);
    case T::Hyperlink:
      return new THyperlinkLabel(host);
    case T::Image:
      return new QLabel(host);
  }
  // Every enumerator returns above; CreateScriptControl relies on that and uses the result without
  // a check.
  return nullptr;
}

std::optional<T> TypeOf(const std::string& type) {
  static const std::map<std::string, T> types = {
      {"tspeedbutton97", T::SkinSpeedButton}, {"tspeedbutton", T::SpeedButton}, {"tbutton", T::Button},
      {"tbtnback", T::BackButton},           {"tbtnforw", T::ForwardButton},   {"tcombobox", T::ComboBox},
      {"tedit", T::Edit},                    {"tmaskedit", T::MaskEdit},       {"tcheckbox", T::CheckBox},
      {"tcustomshape", T::Shape},            {"tlabel", T::Label},             {"thyperlink", T::Hyperlink},
      {"timage", T::Image}};
  // The lookup is exact, unlike the one for directions, so the type name has to arrive in lower
  // case.
  const auto found = types.find(type);
  if (found == types.end()) return std::nullopt;
  return found->second;
}

// What the type is given at creation.
void SetUpControl(TPageObj& object, const TSkinNew* skin) {
  QWidget* control = object.Control;
  switch (object.Type) {
    case T::SkinSpeedButton: {
      auto* button = static_cast<TSpeedButton97*>(control);
      button->SetNumGlyphs(SkinButtonGlyphs);
      button->SetStrechedGlyph(true);
      button->SetLayout(TExtendedButtonLayout::blGlyphBehind);
      // The record starts from the widget's own font, so a later change of one attribute keeps the
      // others.
      object.Font = button->Font();
      break;
    }
    case T::SpeedButton:
      object.Font = static_cast<TSpeedButton97*>(control)->Font();
      break;
    case T::BackButton:
      object.Kind = pkBack;
      break;
    case T::ForwardButton:
      object.Kind = pkForward;
      // Enter goes on from every control of a page that is not a button itself.
      static_cast<QPushButton*>(control)->setDefault(true);
      break;
    case T::ComboBox: {
      auto* box = static_cast<TEnhComboBox*>(control);
      box->SetStyle(TComboBoxStyle::csDropDownList);
      object.Font = box->Font();
      break;
    }
    case T::Label: {
      auto* label = static_cast<TTranspLabel*>(control);
      label->SetBackGroundAlphaValue(0);
      object.Font = label->Font();
      object.Font.Name = "Arial";
      // The colour is chosen once, by the size at creation: 10 and above takes ColTextStd, 9 takes
      // ColTextSmall. A later "fontsize" does not choose again. Without a skin the label's own
      // colour stays.
      if (skin) object.Font.Color = object.Font.Size() >= 10 ? skin->ColTextStd : skin->ColTextSmall;
      ApplyFont(object);
      break;
    }
    case T::Hyperlink: {
      auto* link = static_cast<THyperlinkLabel*>(control);
      link->setAttribute(Qt::WA_TranslucentBackground);
      if (skin) {
        link->SetHyperlinkColor(skin->ColURLStd);
        link->SetHyperlinkMouseOverColor(skin->ColURLHover);
        link->SetHyperlinkClickedColor(skin->ColURLPressed);
      }
      // Read after the colours are set, so whatever they did to the link's font is kept when
      // ApplyFont puts it back.
      object.Font = link->Font();
      object.Font.Name = "Arial";
      object.Font.SetSize(HyperlinkFontSize);
      ApplyFont(object);
      break;
    }
    case T::Image:
      static_cast<QLabel*>(control)->setScaledContents(false);
      break;
    // For these the record's Font stays at TFont's defaults. The first font property applied to a
    // button or masked edit therefore puts on all of those defaults together with the one change.
    case T::Button:
    case T::Edit:
    case T::MaskEdit:
    case T::CheckBox:
    case T::Shape:
      break;
  }
}

// Sets one side and keeps the other. Either side alone ends the self-sizing for good, so a script
// that gives just "w" keeps the height the control has at that moment. The caller has already
// limited the value.
void SetSize(TPageObj& object, std::int32_t value, bool width) {
  QWidget* control = object.Control;
  if (object.Type == T::Label) {
    auto* label = static_cast<TTranspLabel*>(control);
    // The label's own sizing goes off before the resize below, so that it does not work against
    // the size given; wrapping then fits the text to the width.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
  } else if (object.Type == T::Hyperlink) {
    static_cast<QLabel*>(control)->setWordWrap(true);
  } else if (object.Type == T::Image) {
    static_cast<QLabel*>(control)->setScaledContents(true);
  }
  // Read by ApplyFont for links and by LoadPicture for images, which from now on leave the size
  // alone.
  object.AutoSize = false;
  control->resize(width ? value : control->width(), width ? control->height() : value);
}

void LoadPicture(TPageObj& object, const std::string& value, QWidget* host) {
  const std::size_t colon = value.find(':');
  // Accepts a value that starts with "form" and has a colon; the image's name is what follows the
  // first colon. "form:logo" looks for "logo". Other values leave the present picture in place.
  if (!SameTextAscii(value.substr(0, 4), "form") || colon == std::string::npos) return;
  auto* image = static_cast<QLabel*>(object.Control.data());
  // The control itself is excluded, since it is a label on the same host and may bear the name it
  // is looking for.
  const QWidget* source = FindHostImage(host, value.substr(colon + 1), image);
  // A name that is not found clears the picture, and a self-sizing image then shrinks to 0 by 0.
  image->setPixmap(source ? static_cast<const QLabel*>(source)->pixmap() : QPixmap());
  if (object.AutoSize) image->resize(image->pixmap().size());
}

void SetFontStyle(TPageObj& object, const std::string& value) {
  const std::string lower = LowerCaseAscii(value);
  // Starts from nothing, so the value replaces the old style: "bu" gives bold and underlined, and
  // a value without any of the three letters gives a plain font.
  TFontStyles style = 0;
  if (lower.find('b') != std::string::npos) style |= fsBold;
  if (lower.find('u') != std::string::npos) style |= fsUnderline;
  if (lower.find('i') != std::string::npos) style |= fsItalic;
  object.Font.Style = style;
  // The link keeps a separate style for the mouse being over it, which has to follow or the text
  // would change its style there.
  if (object.Type == T::Hyperlink) static_cast<THyperlinkLabel*>(object.Control.data())->SetHyperlinkMouseOverFStyles(style);
}

void SetSpeedButtonFlag(TPageObj& object, const std::string& name, bool value) {
  auto* button = static_cast<TSpeedButton97*>(object.Control.data());
  // The caller lets just two names through, so the other one is "down".
  if (name == "allowallup") button->SetAllowAllUp(value);
  else button->SetDown(value);
}

void SetLinkColour(TPageObj& object, const std::string& name, TColor colour) {
  auto* link = static_cast<THyperlinkLabel*>(object.Control.data());
  if (name == "hypmoc") {
    link->SetHyperlinkMouseOverColor(colour);
  } else if (name == "hypclc") {
    link->SetHyperlinkClickedColor(colour);
  } else {
    // The link colour is the text's colour; the label's own font is put back over it.
    link->SetHyperlinkColor(colour);
    // Kept in the record as well, so that a later font change does not bring the old colour back.
    object.Font.Color = colour;
    ApplyFont(object);
  }
}

}  // namespace

// A negative size becomes 0.
int ScriptSize(int Value) { return ClampInt(Value, 0, MaxScriptExtent); }

// Negative positions are allowed, so a control can lie to the left of or above the host's area.
int ScriptPosition(int Value) { return ClampInt(Value, -MaxScriptExtent, MaxScriptExtent); }

// An unknown type gives null before any widget is made. Otherwise the caller owns the record, and
// the record frees the widget; the host is its Qt parent as well.
std::unique_ptr<TPageObj> CreateScriptControl(const std::string& type, const std::string& name, QWidget* host,
                                              const TSkinNew* skin) {
  const std::optional<T> kind = TypeOf(type);
  if (!kind) return nullptr;
  QWidget* control = NewControl(*kind, host);
  // The object name is what FindHostImage compares, so images made by a script can themselves be
  // found as a source.
  control->setObjectName(QString::fromStdString(name));
  // Qt shows children along with their parent unless they were hidden explicitly; this keeps the
  // control out of sight until it is shown on purpose.
  control->hide();
  auto object = std::make_unique<TPageObj>(control, *kind);
  SetUpControl(*object, skin);
  return object;
}

void SetScriptCaption(TPageObj& object, const std::string& caption) {
  QWidget* control = object.Control;
  const QString text = QString::fromStdString(caption);
  switch (object.Type) {
    case T::SkinSpeedButton:
    case T::SpeedButton:
      static_cast<TSpeedButton97*>(control)->SetCaption(caption);
      break;
    case T::Button:
    case T::BackButton:
    case T::ForwardButton:
      static_cast<QPushButton*>(control)->setText(text);
      break;
    case T::Label:
      static_cast<TTranspLabel*>(control)->SetCaption(caption);
      break;
    case T::Hyperlink:
      static_cast<THyperlinkLabel*>(control)->SetCaption(caption);
      // Measures the new caption, as the link's size is worked out in ApplyFont.
      ApplyFont(object);
      break;
    case T::MaskEdit:
      static_cast<TMaskEdit*>(control)->SetText(caption);
      break;
    // The remaining types take no caption from here, check boxes and plain edits included.
    default:
      break;
  }
  KeepWithinLimits(*control);
}

// Searches depth first and returns the first match, so of two images with the same name the one
// met earlier in the child order wins. The result is a QLabel, which LoadPicture's cast relies on.
QWidget* FindHostImage(QWidget* host, const std::string& name, const QWidget* excluded) {
  const QString wanted = QString::fromStdString(name);
  for (QObject* child : host->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    auto* image = qobject_cast<QLabel*>(widget);
    if (image && widget != excluded && widget->objectName() == wanted) return widget;
    // Runs for a widget that did not match too, so images inside panels, and below the excluded
    // widget, are reached.
    if (QWidget* found = FindHostImage(widget, name, excluded)) return found;
  }
  return nullptr;
}

void ApplyScriptProperty(TPageObj& object, const std::string& name, const std::string& value, const std::string& line,
                         QWidget* host, const TSkinNew* skin) {
  // A plain speed button is left out of both groups, so font properties pass it by. A masked edit
  // takes size, colour and name but no style.
  const bool fontOwner = object.IsButton() || object.Type == T::SkinSpeedButton || object.IsLabel();
  const bool textOwner = fontOwner || object.Type == T::MaskEdit;
  if (name == "x" || name == "y" || name == "w" || name == "h" || name == "tag" || name == "fontsize" ||
      name == "groupindex") {
    const std::optional<std::int32_t> number = Integer(value);
    // Checked once for all the numeric names: "w" with a value that is no number changes nothing,
    // not even the self-sizing.
    if (!number) return;
    // Positions are just stored in the record; the widget is not moved here. Sizes act on the
    // widget at once.
    if (name == "x") object.X = ScriptPosition(*number);
    else if (name == "y") object.Y = ScriptPosition(*number);
    else if (name == "w" || name == "h") SetSize(object, ScriptSize(*number), name == "w");
    else if (name == "tag") object.Tag = *number;
    else if (name == "fontsize" && (textOwner || object.Type == T::ComboBox)) {
      // The limit applies to both signs, so a negative size passes within the same bounds.
      object.Font.SetSize(ClampInt(*number, -MaxScriptFontSize, MaxScriptFontSize));
      ApplyFont(object);
    } else if (name == "groupindex" && object.IsSpeedButton()) {
      static_cast<TSpeedButton97*>(object.Control.data())->SetGroupIndex(*number);
    }
  } else if (name == "cap" && (object.IsButton() || object.IsSpeedButton() || object.IsLabel() ||
                               object.Type == T::MaskEdit)) {
    SetScriptCaption(object, ScriptText(value));
  } else if (name == "editmask" && object.Type == T::MaskEdit) {
    object.EditMask = ScriptText(value);
    static_cast<TMaskEdit*>(object.Control.data())->SetEditMask(object.EditMask);
  } else if (name == "fontcol" && textOwner) {
    // A brace anywhere in the whole script line means black, whatever the value says; otherwise an
    // unreadable colour leaves the font as it is.
    const std::optional<TColor> colour = line.find('{') != std::string::npos ? clBlack : Colour(value);
    if (!colour) return;
    object.Font.Color = *colour;
    ApplyFont(object);
  } else if (name == "fontstyle" && fontOwner) {
    SetFontStyle(object, value);
    ApplyFont(object);
  } else if (name == "fontname" && textOwner) {
    object.Font.Name = value;
    ApplyFont(object);
  } else if (name == "fadein" || name == "fadeout") {
    if (const std::optional<std::uint8_t> direction = Direction(value))
      (name == "fadein" ? object.FadeIn : object.FadeOut) = *direction;
  } else if (name == "onclick") {
    // The text is just kept with the control; nothing is run or checked at this point.
    object.OnClickText = value;
  } else if (name == "loadfrom" && object.Type == T::Image) {
    LoadPicture(object, value, host);
  } else if (name == "skin" && object.Type == T::SkinSpeedButton) {
    // Without a skin the property is dropped and the button keeps its look.
    if (skin) skin->SkinButton(static_cast<TSpeedButton97*>(object.Control.data()), value);
  } else if ((name == "allowallup" || name == "down") && object.IsSpeedButton()) {
    if (const std::optional<bool> flag = Boolean(value)) SetSpeedButtonFlag(object, name, *flag);
  } else if ((name == "hypc" || name == "hypmoc" || name == "hypclc") && object.Type == T::Hyperlink) {
    if (const std::optional<TColor> colour = Colour(value)) SetLinkColour(object, name, *colour);
  }
}

}  // namespace qv
