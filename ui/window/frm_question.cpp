/*
 * Sizes a message window to its text and runs it. Execute first has the base prepare icon and
 * buttons, then fixes the width from the screen, wraps the text to it, and takes the height from
 * the wrapped text.
 */
#include "ui/window/frm_question.h"

#include <QFontMetrics>

#include "foundation/base/number_utils.h"
#include "platform/gui/rect_size.h"
#include "platform/gui/screens.h"

namespace qv {

TfrmQuestion::TfrmQuestion(QWidget* parent) : TQuestionBase({505, 146}, {492, 133}, parent) {
  setObjectName("frmQuestion");
  FormCreate();
}

int TfrmQuestion::Execute(const std::string& Title, const std::string& Text, std::uint8_t DlgType,
                          TMsgDlgButtons Buttons) {
  PrepareQuestion(DlgType, Buttons);
  const std::vector<TMonitor> monitors = Screens().Monitors();
  const int screenWidth = monitors.empty() ? 0 : RectWidth(monitors.front().Bounds);
  // 62 percent of the first monitor, held between 400 and 700: 1024 pixels give 634, 1920 give
  // 700, and no monitor at all gives 400.
  NormalWidth = ClampInt(static_cast<int>(screenWidth * 0.62), 400, 700);
  const QString text = QuestionText(Text);
  // The height of 100000 leaves wrapping free to run down as far as the text needs; only the width
  // limits it.
  const QRect measured = QFontMetrics(labQuest->font())
                             .boundingRect(QRect(0, 0, NormalWidth - labQuest->x() - 23, 100000),
                                           Qt::TextWordWrap | Qt::TextExpandTabs, text);
  labQuest->setText(text);
  labQuest->resize(measured.width() + 5, measured.height() + 5);
  NormalHeight = labQuest->y() + labQuest->height() + 60;
  SetWorkSize(NormalWidth, NormalHeight);
  if (!Title.empty()) {
    labCap->setText(QString::fromStdString(Title));
    labCap->adjustSize();
    // The label has a new width now, so the title bar is laid out once more.
    LayoutWindow();
  }
  return RunQuestion();
}

}  // namespace qv
