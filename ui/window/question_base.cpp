/*
 * Asks a question in a modal window and returns the answer as a modal result. PrepareQuestion
 * turns a button set into real buttons in ButtonList and chooses icon and caption; RunQuestion
 * then places them, waits and deletes them. The two belong together as a pair for each question,
 * because PrepareQuestion appends to the list and RunQuestion empties it. Clicks, Enter and Esc
 * all answer by setting ModalResult, and DlgButtons keeps the set so that the keys give only
 * results the question offers.
 */
#include "ui/window/question_base.h"

#include <QApplication>
#include <QStyle>

#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/screens.h"
#include "platform/gui/rect_size.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The icon starts hidden, and PrepareQuestion shows the one that fits. The style may supply a
// smaller pixmap than asked for; the label takes the full size regardless. The panel owns the
// label.
QLabel* NewIcon(QWidget* panel, const char* name, QStyle::StandardPixmap pixmap, QSize size) {
  auto* image = new QLabel(panel);
  image->setObjectName(name);
  image->setPixmap(QApplication::style()->standardIcon(pixmap).pixmap(size));
  image->resize(size);
  image->hide();
  return image;
}

// Without a language table the text is empty, so buttons and captions come out blank instead of
// failing.
std::string LanguageText(std::int32_t number) {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(number) : std::string();
}

}  // namespace

TQuestionBase::TQuestionBase(QSize clientSize, QSize workPanelSize, QWidget* parent) : TfrmStandardWin(parent) {
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  SetCaption("Frage");
  resize(clientSize);
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(workPanelSize);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  labQuest = new QLabel(pnlWork);
  labQuest->setObjectName("labQuest");
  // Keeps markup in a message from being interpreted: a text with "<b>" shows those characters.
  labQuest->setTextFormat(Qt::PlainText);
  labQuest->setWordWrap(true);
  labQuest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labQuest->setFont(ToQFont(TFont{.Height = -13}));
  labQuest->move(77, 13);
  imgCustom = NewIcon(pnlWork, "imgCustom", QStyle::SP_MessageBoxQuestion, {46, 46});
  imgError = NewIcon(pnlWork, "imgError", QStyle::SP_MessageBoxCritical, {46, 46});
  imgInfo = NewIcon(pnlWork, "imgInfo", QStyle::SP_MessageBoxInformation, {46, 46});
  imgWarning = NewIcon(pnlWork, "imgWarning", QStyle::SP_MessageBoxWarning, {47, 42});
}

void TQuestionBase::FormCreate() {
  TfrmStandardWin::FormCreate();
  ButtonList.clear();
  SetHelpTopic("");
  // The panel's design size becomes the work area to keep. The fields are set directly, so this
  // step does not resize the window.
  NormalWidth = pnlWork->width();
  NormalHeight = pnlWork->height();
  for (QLabel* image : {imgCustom, imgError, imgInfo, imgWarning}) image->move(17, 14);
}

void TQuestionBase::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  // The label must have its final width for the layout, which makes the caption strip as wide as
  // labCap plus 12.
  labCap->setText(QString::fromStdString(Caption()));
  labCap->adjustSize();
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinGradient(Gradient1);
}

// The inherited layout comes first because it computes WorkRect. For a minimised window it leaves
// the old rectangle, so the panel is left alone too.
void TQuestionBase::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  Gradient1->setGeometry(0, 0, work.Width, work.Height);
}

// Esc is swallowed even when it gives no answer, while Enter without a result passes on to the
// focused control. A key the inherited handler has set to 0 matches neither branch.
void TQuestionBase::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key == VK_ESCAPE) {
    Key = 0;
    EscapePressed();
  } else if (Key == VK_RETURN) {
    if (const int result = EnterResult(DlgButtons)) {
      Key = 0;
      ModalResult = result;
    }
  }
}

// A result of 0 leaves the dialog open: with OK as the sole button, neither Esc nor the close
// button ends it.
void TQuestionBase::EscapePressed() {
  if (const int result = EscapeResult(DlgButtons)) ModalResult = result;
}

void TQuestionBase::PrepareQuestion(std::uint8_t DlgType, TMsgDlgButtons Buttons) {
  DlgButtons = Buttons;
  const TSkinNew* skin = WindowServices().Skin;
  // The order of the QuestionButtons table, not that of the set, decides the order from left to
  // right.
  for (const TQuestionButton& entry : QuestionButtons) {
    if (!HasButton(Buttons, entry.Button)) continue;
    auto* button = new TSpeedButton97(pnlWork);
    button->resize(100, 23);
    button->PrepareForSkin();
    if (skin) skin->SkinButton(button, "btnDefaultStandard");
    button->SetCaption(LanguageText(entry.CaptionText));
    button->DialogResult = entry.Result;
    connect(button, &QAbstractButton::clicked, this, [this, button] { ModalResult = button->DialogResult; });
    button->show();
    ButtonList.push_back(button);
  }
  OnCloseButtonClick = [this](QObject*) { EscapePressed(); };
  for (QLabel* image : {imgCustom, imgError, imgInfo, imgWarning}) image->hide();
  if (DlgType == mtWarning) imgWarning->show();
  else if (DlgType == mtError) imgError->show();
  else if (DlgType == mtInformation || DlgType == mtConfirmation) imgInfo->show();
  else if (DlgType == mtCustom) imgCustom->show();
  // A kind without a caption text of its own keeps the caption set before.
  if (const std::int32_t caption = QuestionCaptionText(DlgType)) SetCaption(LanguageText(caption));
  // Comes last because it copies the new caption into the title label.
  ApplySkin();
}

int TQuestionBase::RunQuestion() {
  const int count = static_cast<int>(ButtonList.size());
  std::vector<QWidget*> keyed;
  for (int i = 0; i < count; ++i) {
    TSpeedButton97* button = ButtonList[static_cast<std::size_t>(i)];
    const TButtonSpan span = QuestionButtonSpan(Width(), count, i);
    // Buttons sit 14 above the panel's lower edge: in a panel 150 high, one 23 high starts at 113.
    button->setGeometry(span.Left, pnlWork->height() - button->height() - 14, span.Width, button->height());
    keyed.push_back(button);
  }
  std::string used;
  SpreadKeys(keyed, used);
  const std::vector<TMonitor> monitors = Screens().Monitors();
  // Marks the window as already placed, so that the bounds set below are kept when it shows.
  Position = TPosition::poDesigned;
  if (!monitors.empty()) {
    const TRect& area = monitors.front().WorkArea;
    SetBounds(static_cast<int>(RectWidth(area) / 2.0 - Width() / 2.0),
              static_cast<int>(RectHeight(area) / 2.0 - Height() / 2.0), Width(), Height());
  }
  const int result = ShowModal();
  // Deleted only after the modal loop has ended, since a button must not be destroyed inside its
  // own clicked signal; the handler therefore just sets ModalResult.
  for (TSpeedButton97* button : ButtonList) delete button;
  ButtonList.clear();
  return result;
}

}  // namespace qv
