#include "grid/drawing/text_block.h"

#include "platform/gui/text_measure.h"

#include <algorithm>

namespace qv {
namespace {

// Lines with room for fewer characters are left empty.
constexpr int MinLineChars = 3;
constexpr int MeasureBottom = 32000;

}  // namespace

int DrawTextBlock(TCanvas& canvas, const TTextBlock& block, const std::string& source, TSearchTerms terms, bool exact) {
  const TTextMeasure measure = canvas.Measure();
  const int lineHeight = measure.Height();  // of "Ä": every line has the cell height
  const int charWidth = std::max(1, measure.Width(QStringLiteral("s")));
  const TColor normal = canvas.Font.Color;
  QString text = QString::fromStdString(source);
  text.replace(QChar('\t'), QChar(' '));
  std::vector<bool> mask;
  if (!block.MeasureOnly && !terms.empty()) mask = TTermMatcher(text, exact).Mask(terms);
  const TRect& area = block.Area;
  const int bottom = block.MeasureOnly ? MeasureBottom : area.Bottom;
  const auto fits = [&](const QString& line, int width) { return measure.Width(line) <= width; };

  int y = area.Top;
  while (!text.isEmpty() && area.Right > area.Left && bottom > area.Top && y < bottom - lineHeight) {
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QChar(' ')) ++blanks;
    text.remove(0, blanks);
    if (!mask.empty()) mask.erase(mask.begin(), mask.begin() + blanks);

    const bool beside = y < block.Obstacle.Bottom;
    const int left = beside ? block.Obstacle.Right : area.Left;
    const int width = area.Right - left;
    qsizetype n = std::clamp<qsizetype>(width / charWidth, 0, text.size());
    while (n < text.size() && fits(text.left(n), width)) ++n;
    while (n >= 1 && !fits(text.left(n), width)) --n;
    if (n > 0 && n < text.size() && text[n - 1] != QChar(' ') && text[n] != QChar(' ')) {
      const qsizetype blank = text.left(n - 1).lastIndexOf(QChar(' '));
      if (blank >= 0) n = blank + 1;
    }
    // A short rest that fits is drawn all the same; only lines too narrow stay empty.
    if (n < MinLineChars && n < text.size()) {
      y += lineHeight;
      continue;
    }
    const qsizetype pair = text.indexOf(QStringLiteral("\r\n"));
    const bool breakAtPair = pair >= 0 && pair + 1 < n;
    const qsizetype length = breakAtPair ? pair : n;
    QString line = text.left(length);
    std::vector<bool> lineMask(mask.begin(), mask.begin() + (mask.empty() ? 0 : length));
    const qsizetype consumed = breakAtPair ? pair + 2 : n;
    text.remove(0, consumed);
    if (!mask.empty()) mask.erase(mask.begin(), mask.begin() + consumed);
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
      if (line[i] != QChar('\r') && line[i] != QChar('\n')) continue;
      line.remove(i, 1);
      if (!lineMask.empty()) lineMask.erase(lineMask.begin() + i);
    }

    if (!block.MeasureOnly) {
      const bool last = y >= bottom - 2 * lineHeight;
      if (lineMask.empty()) {
        canvas.TextOut(left, y, (last ? line + QStringLiteral("...") : line).toStdString());
      } else {
        int x = left;
        for (qsizetype i = 0; i < line.size(); ++i) {
          canvas.Font.Color = lineMask[static_cast<std::size_t>(i)] ? HighlightColor : normal;
          const QString letter = line.mid(i, 1);
          canvas.TextOut(x, y, letter.toStdString());
          x += measure.Width(letter);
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
