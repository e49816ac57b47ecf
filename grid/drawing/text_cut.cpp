#include "grid/drawing/text_cut.h"

#include "platform/gui/text_measure.h"

namespace qv {

bool DrawTextCut(TCanvas& canvas, int x, int y, int maxWidth, const std::string& text, TColor color,
                 TSearchTerms terms, bool exact) {
  canvas.Font.Color = color;
  canvas.Brush.Style = TBrushStyle::bsClear;
  QString line = QString::fromStdString(text);
  line.remove(QChar('\n')).remove(QChar('\r'));
  const TTextMeasure measure = canvas.Measure();
  const QString ellipsis = QStringLiteral("...");
  const bool fits = measure.Width(line) <= maxWidth;
  if (fits) {
    canvas.TextOut(x, y, line.toStdString());
  } else {
    qsizetype length = line.size() - 1;
    while (length >= 1 && measure.Width(line.left(length) + ellipsis) > maxWidth) --length;
    // The drawn text, not the one with line breaks, is what the search words are found in and
    // measured against, so that they land on their letters.
    line.truncate(std::max<qsizetype>(length, 0));
    canvas.TextOut(x, y, (line + ellipsis).toStdString());
  }
  if (!terms.empty()) {
    canvas.Font.Color = HighlightColor;
    const TTermMatcher matcher(line, exact);
    for (const std::string& term : terms) {
      const int at = matcher.Find(term);
      if (at < 0) continue;
      canvas.TextOut(x + measure.Width(line.left(at)), y, line.mid(at, TTermMatcher::Length(term)).toStdString());
    }
  }
  canvas.Brush.Style = TBrushStyle::bsSolid;
  return fits;
}

}  // namespace qv
