#include "grid/drawing/text_block.h"

#include "grid/drawing/fitting_length.h"
#include "platform/gui/text_measure.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace qv {
namespace {

// Lines with room for fewer characters are left empty.
constexpr int MinLineChars = 3;
constexpr int MeasureBottom = 32000;

// What one font's texts measure, kept from one layout to the next: a refresh lays out the same
// texts again, and shaping a line start is most of a block's cost.
struct TFontWidths {
  TFontWidths() { latin1.fill(-1); }
  QHash<QString, int> lines;
  std::array<double, 256> latin1;  // below zero: not measured yet
  QHash<char16_t, double> others;
};

// Widths of line starts for one font, and the characters' own advances to guess from. The
// table of starts is emptied when it grows too large.
class TLineWidths {
public:
  static constexpr qsizetype MaxEntries = 32768;

  explicit TLineWidths(const TTextMeasure& measure) : measure_(measure) {
    if (measure.Fixed()) return;
    thread_local QHash<QString, TFontWidths> byFont;
    widths_ = &byFont[measure.Font().key()];
  }

  int Width(QStringView text) const {
    const QString key = text.toString();
    if (!widths_) return measure_.Width(key);
    if (const auto found = widths_->lines.constFind(key); found != widths_->lines.cend()) return *found;
    if (widths_->lines.size() >= MaxEntries) widths_->lines.clear();
    const int width = measure_.Width(key);
    widths_->lines.insert(key, width);
    return width;
  }

  // How many characters from the front fit into width by their advances alone: shaping moves
  // a line's end by a character or two at most.
  qsizetype GuessFitting(QStringView text, int width) const {
    double sum = 0;
    qsizetype n = 0;
    while (n < text.size() && (sum += Advance(text[n])) <= width) ++n;
    return n;
  }

private:
  double Advance(QChar letter) const {
    if (!widths_) return measure_.Advance(letter);
    if (letter.unicode() < widths_->latin1.size()) {
      double& advance = widths_->latin1[letter.unicode()];
      if (advance < 0) advance = measure_.Advance(letter);
      return advance;
    }
    if (const auto found = widths_->others.constFind(letter.unicode()); found != widths_->others.cend()) return *found;
    return widths_->others[letter.unicode()] = measure_.Advance(letter);
  }

  const TTextMeasure& measure_;
  TFontWidths* widths_ = nullptr;
};

}  // namespace

int DrawTextBlock(TCanvas& canvas, const TTextBlock& block, const std::string& source, TSearchTerms terms, bool exact) {
  const TTextMeasure measure = canvas.Measure();
  const int lineHeight = measure.Height();  // of "Ä": every line has the cell height
  const TColor normal = canvas.Font.Color;
  QString text = QString::fromStdString(source);
  text.replace(QChar('\t'), QChar(' '));
  std::vector<bool> mask;
  if (!block.MeasureOnly && !terms.empty()) mask = TTermMatcher(text, exact).Mask(terms);
  const TRect& area = block.Area;
  const int bottom = block.MeasureOnly ? MeasureBottom : area.Bottom;
  const TLineWidths lineWidths(measure);
  const auto fits = [&](QStringView line, int width) { return lineWidths.Width(line) <= width; };

  // The lines are taken from the front by moving `pos` on, never by cutting the text: a long
  // description is laid out in time linear in its length.
  const QStringView all(text);
  qsizetype pos = 0;
  int y = area.Top;
  while (pos < all.size() && area.Right > area.Left && bottom > area.Top && y < bottom - lineHeight) {
    while (pos < all.size() && all[pos] == QChar(' ')) ++pos;
    const QStringView rest = all.mid(pos);

    const bool beside = y < block.Obstacle.Bottom;
    const int left = beside ? block.Obstacle.Right : area.Left;
    const int width = area.Right - left;
    qsizetype n = FittingLength(rest, lineWidths.GuessFitting(rest, width),
                                [&](QStringView start) { return fits(start, width); });
    if (n > 0 && n < rest.size() && rest[n - 1] != QChar(' ') && rest[n] != QChar(' ')) {
      const qsizetype blank = rest.left(n - 1).lastIndexOf(QChar(' '));
      if (blank >= 0) n = blank + 1;
    }
    // A short rest that fits is drawn all the same; only lines too narrow stay empty.
    if (n < MinLineChars && n < rest.size()) {
      y += lineHeight;
      continue;
    }
    // A CR LF pair ends the line only when it lies wholly within it.
    const qsizetype pair = rest.left(n).indexOf(QStringLiteral("\r\n"));
    const bool breakAtPair = pair >= 0;
    const qsizetype length = breakAtPair ? pair : n;
    QString line;
    std::vector<bool> lineMask;
    for (qsizetype i = 0; i < length; ++i) {
      if (rest[i] == QChar('\r') || rest[i] == QChar('\n')) continue;
      line += rest[i];
      if (!mask.empty()) lineMask.push_back(mask[static_cast<std::size_t>(pos + i)]);
    }
    pos += breakAtPair ? pair + 2 : n;

    if (!block.MeasureOnly) {
      const bool last = y >= bottom - 2 * lineHeight;
      if (lineMask.empty()) {
        canvas.TextOut(left, y, (last ? line + QStringLiteral("...") : line).toStdString());
      } else {
        // Letter by letter in its colour; a blank on a clear ground leaves no mark, and a
        // letter's width comes from the font's kept widths.
        const bool clearGround = canvas.Brush.Style != TBrushStyle::bsSolid;
        int x = left;
        for (qsizetype i = 0; i < line.size(); ++i) {
          const QString letter = line.mid(i, 1);
          if (!(clearGround && line[i] == QChar(' '))) {
            canvas.Font.Color = lineMask[static_cast<std::size_t>(i)] ? HighlightColor : normal;
            canvas.TextOut(x, y, letter.toStdString());
          }
          x += lineWidths.Width(letter);
        }
        canvas.Font.Color = normal;
        if (last) canvas.TextOut(x, y, "...");
      }
    }
    y += lineHeight;
  }
  const int used = y - area.Top;
  return block.IncludeObstacle ? std::max(used, block.Obstacle.Bottom - area.Top) : used;
}

}  // namespace qv
