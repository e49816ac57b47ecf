#include "options/print/wrap_line.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QString>

#include "options/print/printer_spooler.h"

namespace qv {
namespace {

// A character whose shaping may reach beyond pairs (other scripts, combining marks, characters
// outside the basic plane): a line with it is measured, not told from advances.
bool ShapedBeyondPairs(QChar Letter) {
  const QChar::Script script = Letter.script();
  return Letter.isSurrogate() || Letter.isMark() ||
         (script != QChar::Script_Latin && script != QChar::Script_Common && script != QChar::Script_Inherited);
}

// Which starts of a text are narrower than the line, as the printer measures them; a longer
// start is never narrower. The advances tell most starts; a start whose told width lies within
// half a line height of the line's width is measured, so the answer is the measure's.
class TLineFit {
public:
  TLineFit(TPrinterSpooler& Spooler, const QString& Text, int Width, int Size)
      : spooler_(Spooler), text_(Text), width_(Width), size_(Size) {
    Spooler.MeasureText("Ä ", Size, 0);
    const int pairWidth = Spooler.LastTextWidth();
    margin_ = Spooler.LastTextHeight() / 2.0;
    const std::shared_ptr<TTextAdvances> advances = Spooler.TextAdvances(Size, 0);
    const int length = static_cast<int>(Text.size());
    told_.push_back(0);
    // Only the characters up to the first that does not fit are told.
    while (reach_ < length && told_.back() < width_ + margin_) {
      if (ShapedBeyondPairs(Text[reach_])) {
        measured_ = SearchLongest(pairWidth);
        reach_ = measured_;
        return;
      }
      told_.push_back(told_.back() + advances->Step(reach_ > 0 ? Text[reach_ - 1] : QChar(), Text[reach_]));
      ++reach_;
    }
    if (told_.back() >= width_ + margin_) --reach_;
  }

  // Starts longer than this do not fit.
  int Reach() const { return reach_; }

  bool Fits(int Count) {
    if (Count > reach_) return false;
    if (measured_ >= 0 || told_[static_cast<std::size_t>(Count)] < width_ - margin_) return true;
    spooler_.MeasureText(text_.left(Count).toStdString(), size_, 0);
    return spooler_.LastTextWidth() < width_;
  }

  int Longest() {
    int count = reach_;
    while (count > 0 && !Fits(count)) --count;
    return count;
  }

private:
  int WidthOf(int Count) {
    spooler_.MeasureText(text_.left(Count).toStdString(), size_, 0);
    return spooler_.LastTextWidth();
  }

  // The longest start narrower than the line, measured: a search from the estimate by the width
  // of "Ä ", measuring only starts of about the line's length.
  int SearchLongest(int PairWidth) {
    const int length = static_cast<int>(text_.size());
    int fits = 0, beyond = std::min(length + 1, std::max(1, width_ / std::max(1, PairWidth)));
    while (beyond <= length && WidthOf(beyond) < width_) {
      fits = beyond;
      beyond = std::min(length + 1, beyond * 2);
    }
    while (beyond - fits > 1) {
      const int middle = (fits + beyond) / 2;
      if (WidthOf(middle) < width_) {
        fits = middle;
      } else {
        beyond = middle;
      }
    }
    return fits;
  }

  TPrinterSpooler& spooler_;
  const QString& text_;
  const int width_, size_;
  // Set when every start was measured: the longest that fits.
  int measured_ = -1;
  double margin_ = 0;
  // told_[k]: the width of the first k characters told from the advances, for k up to reach_.
  std::vector<double> told_;
  int reach_ = 0;
};

}  // namespace

std::string WrapLine(TPrinterSpooler& Spooler, int Width, std::string& S, int Size) {
  if (S.empty()) return {};
  Width = std::max(1, Width);
  const QString text = QString::fromStdString(S);
  const int length = static_cast<int>(text.size());
  TLineFit fit(Spooler, text, Width, Size);
  // The line is the longest start that fits (at least one character), cut after its first CR,
  // else after its last blank unless it is the whole text.
  int n = 0;
  if (const qsizetype cr = text.indexOf(QChar('\r')); cr >= 0 && (cr == 0 || fit.Fits(static_cast<int>(cr) + 1))) {
    n = static_cast<int>(cr) + 1;
  } else if (length == 1 || fit.Fits(length)) {
    n = length;
  } else {
    int blank = std::min(fit.Reach(), length) - 1;
    while (blank >= 0 && !(text[blank] == QChar(' ') && (blank == 0 || fit.Fits(blank + 1)))) --blank;
    n = blank >= 0 ? blank + 1 : std::max(1, fit.Longest());
  }
  QString rest = text.mid(n);
  if (rest.startsWith(QChar(' '))) rest.remove(0, 1);
  S = rest.toStdString();
  return text.left(n).toStdString();
}

}  // namespace qv
