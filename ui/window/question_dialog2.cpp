/*
 * Builds and runs the larger message box. The constructor makes the extra controls on pnlWork once
 * and hides them; Execute then fills and shows those a question needs, so one dialog can ask
 * several times. NormalHeight serves as the running bottom edge: it starts at 70, grows by the
 * second text and the delay choice, and goes to SetWorkSize before RunQuestion waits for the
 * answer. The chosen row is read after that and turned into a delay through Delays.
 */
#include "ui/window/question_dialog2.h"

#include "foundation/graphics/color_math.h"
#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int TextLeft = 97;
constexpr int TextWidth = 500;

QLabel* NewText(QWidget* panel, const char* name) {
  auto* label = new QLabel(panel);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(ToQFont(TFont{.Height = -12}));
  label->hide();
  return label;
}

// Shows the label at top with the text, word-wrapped to the text width; its height.
int ShowText(QLabel* label, const QString& text, int top) {
  // The text goes in first, because heightForWidth measures the text the label holds at that
  // moment; it gives a height at all since NewText switched word wrap on.
  label->setText(text);
  label->setGeometry(TextLeft, top, TextWidth, label->heightForWidth(TextWidth));
  label->show();
  return label->height();
}

// The delays of the rows after the first, in days.
constexpr TDateTime Delays[] = {0, 1.0 / 1440, 10.0 / 1440, 1.0 / 24, 10.0 / 24};

}  // namespace

TQuestionDialog2::TQuestionDialog2(QWidget* parent) : TQuestionBase({505, 240}, {492, 222}, parent) {
  setObjectName("QuestionDialog2");
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->SetHorizontal(false);
  // Made after the base's controls, the gradient would lie over the message; stackUnder puts it
  // behind, which needs both to be children of the same parent.
  Gradient2->stackUnder(labQuest);
  labHint = NewText(pnlWork, "labHint");
  labTime = NewText(pnlWork, "labTime");
  TimeBoxShort = new TEnhComboBox(pnlWork);
  TimeBoxShort->setObjectName("TimeBoxShort");
  TimeBoxShort->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  TimeBoxShort->SetItemHeight(20);
  TimeBoxShort->SetFont(TFont{.Name = "Arial", .Height = -12});
  TimeBoxShort->resize(177, TimeBoxShort->height());
  TimeBoxShort->hide();
  labQuest->move(TextLeft, labQuest->y());
  FormCreate();
}

void TQuestionDialog2::FormCreate() {
  TQuestionBase::FormCreate();
  ShowTimeChoice = false;
  TimeValue = 0;
  TimeIndex = -1;
  TimeText.clear();
}

void TQuestionDialog2::LayoutWindow() {
  TQuestionBase::LayoutWindow();
  // Along the top of the work panel, whatever its width.
  Gradient2->setGeometry(0, 0, pnlWork->width(), 64);
}

int TQuestionDialog2::Execute(const std::string& Text, const std::string& Details, std::uint8_t DlgType,
                              TMsgDlgButtons Buttons) {
  PrepareQuestion(DlgType, Buttons);
  const TWindowServices& services = WindowServices();
  if (const TSkinNew* skin = services.Skin) {
    Gradient2->SetColorBegin(BlendColors(skin->ColWindows, skin->ColGradientDark, 30));
    Gradient2->SetColorEnd(BlendColors(skin->ColWindows, skin->ColGradientLight, 30));
  }
  TimeBoxShort->hide();
  labTime->hide();
  labHint->hide();
  NormalHeight = 70;
  labQuest->setText(QuestionText(Text));
  labQuest->resize(TextWidth, labQuest->heightForWidth(TextWidth));
  // The argument uses the old height and the sum then moves it on: at 70 a text 15 high is placed
  // at 78 and leaves NormalHeight at 101, 8 pixels below it.
  if (!Details.empty()) NormalHeight += ShowText(labHint, QuestionText(Details), NormalHeight + 8) + 16;
  if (ShowTimeChoice) {
    NormalHeight += ShowText(labTime, QString::fromStdString(TimeText), NormalHeight + 15) + 18;
    const auto text = [&](std::int32_t number) {
      return services.Language ? services.Language->GetText(number) : std::string();
    };
    // The box outlives a question, so without this a second Execute would append five more rows.
    // The rows keep the order of Delays, as the index is what links them.
    TimeBoxShort->clear();
    for (const std::string& row : {std::string(" -- "), "1 " + text(114010025), "10 " + text(114010021),
                                   "1 " + text(114010024), "10 " + text(114010023)})
      TimeBoxShort->addItem(QString::fromStdString(row));
    TimeBoxShort->setCurrentIndex(0);
    if (const TSkinNew* skin = services.Skin) {
      TimeBoxShort->SetColor(skin->ColMemoGround);
      TFont font = TimeBoxShort->Font();
      font.Color = skin->ColMemoText;
      TimeBoxShort->SetFont(font);
    }
    TimeBoxShort->move(TextLeft, NormalHeight + 5);
    TimeBoxShort->show();
    NormalHeight += TimeBoxShort->height() + 20;
  }
  NormalWidth = 630;
  NormalHeight += 60;
  SetWorkSize(NormalWidth, NormalHeight);
  const int result = RunQuestion();
  if (ShowTimeChoice) {
    TimeIndex = TimeBoxShort->currentIndex();
    // No row selected gives index -1, which must not reach the array; row 3 gives 1.0 / 24, one
    // hour.
    TimeValue = TimeIndex >= 0 && TimeIndex < 5 ? Delays[TimeIndex] : 0;
  }
  return result;
}

}  // namespace qv
