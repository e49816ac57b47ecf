/*
 * Breaks a text into positioned lines as the format flags ask. LayoutText splits the text into
 * paragraphs, strips the accelerator marks, expands tabs, breaks between words and shortens with
 * an ellipsis, in that order, and assigns positions only afterwards, since alignment needs the
 * final width of a line. The accelerator travels along as an index into the text, so a step that
 * changes the text has to move that index or drop it.
 */
#include "platform/gui/text_layout.h"

#include <algorithm>

#include <QStringList>

namespace qv {
namespace {

constexpr int TabColumns = 8;

// PrefixIndex counts in the stripped Text: "&Save && go" becomes "Save & go" with index 0.
struct TPrefixed {
  QString Text;
  int PrefixIndex = -1;
};

// "&x" marks x as the accelerator, "&&" is a literal ampersand, a lone trailing "&" vanishes.
TPrefixed StripPrefixes(const QString& text) {
  TPrefixed result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      result.Text += text[i];
      continue;
    }
    if (++i == text.size()) break;
    // The index is the length of the output before the marked character is added. A later mark
    // overwrites an earlier one, so the last one counts.
    if (text[i] != u'&') result.PrefixIndex = static_cast<int>(result.Text.size());
    result.Text += text[i];
  }
  return result;
}

// Columns are counted in characters from the start of the paragraph, not in pixels, and the
// accelerator index moves right by the blanks added before it.
TPrefixed ExpandTabs(const TPrefixed& line) {
  TPrefixed result;
  for (qsizetype i = 0; i < line.Text.size(); ++i) {
    if (i == line.PrefixIndex) result.PrefixIndex = static_cast<int>(result.Text.size());
    if (line.Text[i] != u'\t') {
      result.Text += line.Text[i];
      continue;
    }
    // At least one blank is added, so a tab at column 8 leads to 16, and one after a single letter
    // adds seven.
    do result.Text += u' ';
    while (result.Text.size() % TabColumns != 0);
  }
  return result;
}

bool IsBlank(QChar c) { return c == u' '; }

struct TSpan {
  qsizetype Start = 0;
  qsizetype Length = 0;
};

// Greedy breaking between words: as many words as fit, at least one; the blanks at a break go.
std::vector<TSpan> BreakWords(const QString& paragraph, int width, const TTextMeasure& measure) {
  std::vector<TSpan> spans;
  qsizetype pos = 0;
  while (true) {
    if (measure.Width(paragraph.mid(pos)) <= width) {
      spans.push_back({pos, paragraph.size() - pos});
      return spans;
    }
    qsizetype breakAt = -1;
    for (qsizetype e = pos + 1; e <= paragraph.size(); ++e) {
      const bool wordEnd = !IsBlank(paragraph[e - 1]) && (e == paragraph.size() || IsBlank(paragraph[e]));
      if (!wordEnd) continue;
      // The first word end is accepted even when it is too wide, so pos moves on in every round.
      // With room for ten characters, "one two three" has word ends at 3, 7 and 13; 13 is too
      // wide, so the line ends at 7.
      if (breakAt >= 0 && measure.Width(paragraph.mid(pos, e - pos)) > width) break;
      breakAt = e;
    }
    // Without a word end only blanks are left, and they are taken whole.
    if (breakAt < 0) breakAt = paragraph.size();
    spans.push_back({pos, breakAt - pos});
    pos = breakAt;
    while (pos < paragraph.size() && IsBlank(paragraph[pos])) ++pos;
    // Blanks after the last word do not start another line.
    if (pos == paragraph.size()) return spans;
  }
}

// Characters are dropped from the end until the rest fits together with the dots. If nothing fits,
// the dots alone are returned, even when they are wider than the width.
QString WithEndEllipsis(const QString& line, int width, const TTextMeasure& measure) {
  if (measure.Width(line) <= width) return line;
  QString cut = line;
  while (!cut.isEmpty() && measure.Width(cut + QStringLiteral("...")) > width) cut.chop(1);
  return cut + QStringLiteral("...");
}

}  // namespace

TTextLayout LayoutText(const QString& text, const TRect& rect, unsigned flags, const TTextMeasure& measure) {
  TTextLayout layout;
  layout.Extent = {rect.Left, rect.Top, rect.Left, rect.Top};
  if (text.isEmpty()) return layout;

  QStringList paragraphs;
  if (flags & DT_SINGLELINE) {
    paragraphs << text;
  } else {
    QString unified = text;
    // CR LF pairs go first; otherwise each would turn into two breaks.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    paragraphs = unified.split(u'\n');
    // A break at the very end closes the last line and does not open an empty one. Only one is
    // dropped, so "a\n\n" still gives "a" and an empty line.
    if (paragraphs.size() > 1 && paragraphs.back().isEmpty()) paragraphs.removeLast();
  }

  const bool wordBreak = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE);
  for (const QString& raw : paragraphs) {
    TPrefixed paragraph = (flags & DT_NOPREFIX) ? TPrefixed{raw, -1} : StripPrefixes(raw);
    if (flags & DT_EXPANDTABS) paragraph = ExpandTabs(paragraph);
    const std::vector<TSpan> spans = wordBreak ? BreakWords(paragraph.Text, RectWidth(rect), measure)
                                               : std::vector<TSpan>{{0, paragraph.Text.size()}};
    for (const TSpan& span : spans) {
      QString piece = paragraph.Text.mid(span.Start, span.Length);
      // The index now counts from the start of this line. It turns negative if the accelerator
      // stands in an earlier line and reaches past the end if it stands in a later one; both end
      // up as -1.
      int prefix = paragraph.PrefixIndex - static_cast<int>(span.Start);
      if (prefix >= piece.size()) prefix = -1;
      if (flags & DT_END_ELLIPSIS) {
        const QString cut = WithEndEllipsis(piece, RectWidth(rect), measure);
        // cut.size() - 3 is the number of characters kept before the dots, so an index from there
        // on belongs to a character that was cut off.
        if (cut != piece && prefix >= cut.size() - 3) prefix = -1;
        piece = cut;
      }
      layout.Lines.push_back({piece, 0, 0, prefix < 0 ? -1 : prefix});
    }
  }

  const int lineHeight = measure.Height();
  int y = rect.Top;
  if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER)) y = rect.Top + (RectHeight(rect) - lineHeight) / 2;
  int widest = 0;
  for (TTextLine& line : layout.Lines) {
    const int width = measure.Width(line.Text);
    widest = std::max(widest, width);
    line.X = rect.Left;
    if (flags & DT_CENTER)
      line.X = rect.Left + (RectWidth(rect) - width) / 2;
    else if (flags & DT_RIGHT)
      line.X = rect.Right - width;
    line.Y = y;
    y += lineHeight;
  }
  const int height = lineHeight * static_cast<int>(layout.Lines.size());
  layout.Extent = {rect.Left, rect.Top, rect.Left + widest, rect.Top + height};
  // y now stands at the bottom of the last line, so the centred result includes the gap above the
  // text: with the top at 20 and a 10-pixel line at 35 it is 45 - 20 = 25.
  layout.Result = (flags & DT_SINGLELINE) && (flags & DT_VCENTER) ? y - rect.Top : height;
  return layout;
}

}  // namespace qv
