/*
 * Shows a frameless modal menu of text lines that is worked by keys or mouse and leaves the choice
 * as a number in ResultCode. Execute clears the result, sets the captions and runs the dialog;
 * keys and mouse events then change Row, JumpChoice and WebChoice, and Refresh brings these back
 * into range and repaints. Choose turns them into the result and closes the dialog, while
 * cancelling leaves 0. Lines and choices count from 1, so array accesses subtract 1.
 */
#include "shell/mediamenu/frm_tellmar_menu.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "foundation/support/language.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "platform/gui/keys_back.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

constexpr int MenuWidth = 708;
constexpr int MenuHeight = 475;
constexpr int MenuAlpha = 235;

constexpr int PanelMargin = 24;
constexpr int FrameLine = 2;
constexpr int LineWidth = 518;
constexpr int LineHeight = 40;
constexpr int LineStep = 50;
constexpr int LineLeft = (MenuWidth - LineWidth) / 2;
// Centres the block of lines: with 7 lines it is 6 * 50 + 40 = 340 high, which leaves (475 - 340)
// / 2 = 67 above it.
constexpr int FirstLineTop = (MenuHeight - (TfrmTellmarMenu::LineCount - 1) * LineStep - LineHeight) / 2;

constexpr TColor PanelCentreColor = 0x275642;
constexpr TColor PanelEdgeColor = 0x17201D;
constexpr TColor FrameLineColor = clSilver;
constexpr TColor LineFontColor = 0xB8D9DC;
constexpr TColor SelectedLineColor = 0x3C683A;
constexpr int FrameCorner = 10;

// Positions in lines_, counted from 1. They must follow the order in which the constructor fills
// that array, or the left and right keys would change the choice of another line.
constexpr int JumpLine = 1, WebLine = 5;
constexpr int JumpChoices = 4, WebChoices = 3;

constexpr std::int32_t TextJump = 114011280;
constexpr std::int32_t TextFavoriteEdit = 114380070;
constexpr std::int32_t TextFavoriteDefine = 114380074;
constexpr std::int32_t TextShowFavorites = 114120020;
constexpr std::int32_t TextSearch = 114011070;
constexpr std::int32_t TextWeb = 114380066;
constexpr std::int32_t TextOptions = 114011090;
constexpr std::int32_t TextDataUpdate = 114011060;
// The captions of the main window's edge buttons 1..4.
constexpr std::array<std::int32_t, JumpChoices> EdgeCaptionTexts = {114011210, 114011220, 114011230, 114011240};
// The order is part of the result: the entry's index is added to the web line's code, so moving a
// name changes what callers receive.
constexpr std::array<const char*, WebChoices> WebSearchNames = {"IMDb", "Google", "OFDB"};

// A choice below 1 goes round to the last, one above the last to 1.
int Wrapped(int value, int count) {
  if (value < 1) return count;
  if (value > count) return 1;
  return value;
}

TGradient* NewGradient(QWidget* parent, QRect bounds, TColor begin, TColor end, bool horizontal) {
  auto* gradient = new TGradient(parent);
  gradient->setGeometry(bounds);
  gradient->SetColorBegin(begin);
  gradient->SetColorEnd(end);
  gradient->SetHorizontal(horizontal);
  return gradient;
}

QLabel* NewLine(QWidget* parent, int line) {
  auto* label = new QLabel(parent);
  label->setGeometry(LineLeft, FirstLineTop + (line - 1) * LineStep, LineWidth, LineHeight);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  TFont font;
  font.Name = "Arial";
  font.Style = fsBold;
  font.SetSize(24);
  label->setFont(ToQFont(font));
  return label;
}

}  // namespace

TfrmTellmarMenu::TfrmTellmarMenu(QWidget* owner, const TLanguage* language)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), language_(language) {
  setWindowTitle(QStringLiteral("Menü"));
  setFixedSize(MenuWidth, MenuHeight);
  setWindowOpacity(MenuAlpha / 255.0);

  // Sibling widgets created later lie on top, so the order here is the layering: background,
  // panel, border strips, selection frame and finally the labels.
  Gradient6 = NewGradient(this, {0, 0, MenuWidth, MenuHeight}, clGray, clBlack, false);
  const QRect panel(PanelMargin, PanelMargin, MenuWidth - 2 * PanelMargin, MenuHeight - 2 * PanelMargin);
  Gradient1 = NewGradient(this, panel, PanelCentreColor, PanelEdgeColor, false);
  Gradient1->SetRadial(true);
  const int outerLeft = panel.left() - FrameLine, outerTop = panel.top() - FrameLine;
  const int outerWidth = panel.width() + 2 * FrameLine;
  Gradient2 = NewGradient(this, {outerLeft, outerTop, outerWidth, FrameLine}, FrameLineColor, clGray, true);
  // QRect's bottom() is the last row inside the rectangle, here 24 + 427 - 1 = 450, so the strip
  // starts one further down. The same holds for right() below.
  Gradient3 = NewGradient(this, {outerLeft, panel.bottom() + 1, outerWidth, FrameLine}, clGray, FrameLineColor, true);
  Gradient4 = NewGradient(this, {outerLeft, panel.top(), FrameLine, panel.height()}, FrameLineColor, clGray, false);
  Gradient5 = NewGradient(this, {panel.right() + 1, panel.top(), FrameLine, panel.height()}, clGray, FrameLineColor,
                          false);

  shp = new TCustomShape(this);
  shp->SetShape(TShapeType::stRoundRect);
  shp->SetRoundSize(FrameCorner);
  shp->SetPen({FrameLineColor, 1, TPenStyle::psSolid});
  shp->SetBrush({clWhite, TBrushStyle::bsClear});
  // The frame reaches one pixel beyond its line; without this it would take mouse events there.
  shp->setAttribute(Qt::WA_TransparentForMouseEvents);
  shp->hide();

  // The array order gives the lines their numbers, which decide both the place on screen and the
  // result code.
  lines_ = {labJump = NewLine(this, 1),    labFav = NewLine(this, 2),     labShowFav = NewLine(this, 3),
            labSearch = NewLine(this, 4),  labInet = NewLine(this, 5),    labOptions = NewLine(this, 6),
            labDataUpd = NewLine(this, 7)};
  for (QLabel* line : lines_) line->installEventFilter(this);

  // FormCreate. The web line starts on the general search engine, the one that finds something for
  // most broadcasts.
  Row = 1;
  JumpChoice = 1;
  WebChoice = 2;
  // Gives captions to the jump and web lines, which depend on a choice. The other lines stay
  // without text until Execute.
  Refresh();
}

std::string TfrmTellmarMenu::Text(std::int32_t number) const {
  return language_ ? language_->GetTextNoAccel(number) : std::string();
}

// Returns the line number from 1, or 0 for an object that is no line; eventFilter uses that 0 as
// its "not ours" test.
int TfrmTellmarMenu::LineOf(const QObject* object) const {
  for (int i = 0; i < LineCount; ++i)
    if (lines_[static_cast<std::size_t>(i)] == object) return i + 1;
  return 0;
}

void TfrmTellmarMenu::Execute(bool IsFavorite) {
  // Reset first, so that a menu closed by Escape reports 0 and not the choice of an earlier call.
  // Row and the two choices are kept from call to call.
  ResultCode = 0;
  labFav->setText(QString::fromStdString(Text(IsFavorite ? TextFavoriteEdit : TextFavoriteDefine)));
  labShowFav->setText(QString::fromStdString(Text(TextShowFavorites)));
  labSearch->setText(QString::fromStdString(Text(TextSearch)));
  labOptions->setText(QString::fromStdString(Text(TextOptions)));
  labDataUpd->setText(QString::fromStdString(Text(TextDataUpdate)));
  Refresh();
  // Has to be a named local: it lives until exec() returns, and so for as long as the menu is
  // open.
  const TKeysBack keysBack;
  exec();
}

void TfrmTellmarMenu::Refresh() {
  // Wrapping comes before the array accesses below. A JumpChoice of 5 becomes 1 and reads index 0;
  // unwrapped it would read past the captions.
  Row = Wrapped(Row, LineCount);
  JumpChoice = Wrapped(JumpChoice, JumpChoices);
  WebChoice = Wrapped(WebChoice, WebChoices);
  shp->hide();
  const std::string edge = Text(EdgeCaptionTexts[static_cast<std::size_t>(JumpChoice - 1)]);
  labJump->setText(QString::fromStdString(Text(TextJump) + " < " + edge + " >"));
  const std::string web = WebSearchNames[static_cast<std::size_t>(WebChoice - 1)];
  labInet->setText(QString::fromStdString(Text(TextWeb) + " < " + web + " >"));
  for (int line = 1; line <= LineCount; ++line) PaintLine(lines_[static_cast<std::size_t>(line - 1)], line == Row);
}

void TfrmTellmarMenu::PaintLine(QLabel* line, bool selected) {
  QPalette colours = line->palette();
  colours.setColor(QPalette::WindowText, ToQColor(selected ? clWhite : LineFontColor));
  colours.setColor(QPalette::Window, ToQColor(SelectedLineColor));
  line->setPalette(colours);
  // A label doesn't paint its Window colour by itself, so the selection's background shows only
  // with this switched on.
  line->setAutoFillBackground(selected);
  if (!selected) return;
  shp->setGeometry(line->geometry().adjusted(-1, -1, 1, 1));
  shp->show();
}

void TfrmTellmarMenu::FormKeyDown(int Key) {
  switch (Key) {
    case VK_BACK:
    case VK_ESCAPE:
      reject();
      break;
    case VK_RETURN:
    case VK_EXECUTE:
      Choose();
      break;
    case VK_UP:
    case VK_DOWN:
      // May leave the range for a moment; the Refresh at the end corrects it. From Row 0, set when
      // the mouse left a line, down gives 1 and up gives -1, which becomes the last line.
      Row += Key == VK_UP ? -1 : 1;
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const int step = Key == VK_LEFT ? -1 : 1;
      if (Row == JumpLine) JumpChoice += step;
      if (Row == WebLine) WebChoice += step;
      break;
    }
    default:
      break;
  }
  Refresh();
}

void TfrmTellmarMenu::Choose() {
  ResultCode = Row * 10;
  if (Row == JumpLine) ResultCode += JumpChoice - 1;
  if (Row == WebLine) ResultCode += WebChoice - 1;
  accept();
}

void TfrmTellmarMenu::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(VirtualKeyOf(*event));
  // QDialog's own key handling is not called, so Escape and Return act solely through FormKeyDown.
  event->accept();
}

void TfrmTellmarMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activateWindow();
}

bool TfrmTellmarMenu::eventFilter(QObject* watched, QEvent* event) {
  if (const int line = LineOf(watched)) {
    switch (event->type()) {
      case QEvent::Enter:
        Row = line;
        Refresh();
        break;
      case QEvent::Leave:
        // No Refresh here, so the line stays highlighted after the mouse has gone. A Refresh would
        // also wrap 0 to the last line at once.
        Row = 0;
        break;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // Qt sends the release to the label that was pressed even if the mouse has since moved off
        // it, so the position is checked: dragging away before letting go chooses nothing.
        if (mouse->button() == Qt::LeftButton && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
          // Set again, because keys may have moved the selection while the mouse stayed on this
          // line.
          Row = line;
          Choose();
        }
        break;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qv
