/*
 * Lays a list of broadcasts out as text items on a spooler's pages, in printer pixels derived from
 * millimetre constants. BuildPages steers by the spooler's cursor: SetX picks a column, AddText
 * places a text without moving the cursor, and AdvanceY goes down. Single-line texts are cut by
 * FitText first, descriptions are split by WrapLine. Each measurement leaves its result in the
 * spooler, so LastTextWidth and LastTextHeight must be read before another text is measured.
 */
#include "options/print/print_listing.h"

#include <cmath>

#include <QString>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/print/printer_spooler.h"
#include "options/print/wrap_line.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextPrintedWith = 114130204;
constexpr std::int32_t TextPrintedWithEnd = 114130205;
constexpr std::int32_t TextPrintDate = 114130206;

constexpr TColor Grey = 8421504;

constexpr int HeaderSize = 5, DaySize = 14, EntrySize = 9;
// Millimetres below the page header's first and second line and below a day header.
constexpr int HeaderGap = 2, HeaderEnd = 5, DayGap = 9;
// Time, channel and title columns, millimetres from the left; a millimetre stays free before
// the next column.
constexpr int ChannelColumn = 14, TitleColumn = 35, ColumnGap = 1;
const char* const ListingFont = "Tahoma";

struct TListingColors {
  TColor Time = clBlack, Channel = clBlack, Code = clBlack, EndTime = clBlack;
};

// The braces follow the field order Time, Channel, Code, EndTime. Titles, headers and descriptions
// take no colour from here and stay black.
TListingColors ColorsOf(const TPrintOptions& Options) {
  if (!Options.Colored) return {};
  return {clMaroon, clNavy, Grey, clMaroon};
}

// Overwrites the spooler's last text width and height, so a caller that still needs those of a
// placed text has to read them first.
int LineHeight(TPrinterSpooler& Spooler, int Size, TFontStyles Style) {
  Spooler.MeasureText("Ä", Size, Style);
  return Spooler.LastTextHeight();
}

// Must match what BuildPages advances after a day header, or the check that keeps the header with
// its first broadcast reserves the wrong height.
int DayHeaderHeight(TPrinterSpooler& Spooler, int Ppmm) {
  return LineHeight(Spooler, DaySize, fsBold | fsUnderline) + DayGap * Ppmm;
}

// The printable height reached: a new page before lines of that height that would not fit.
void BreakPageBefore(TPrinterSpooler& Spooler, int Height) {
  // A line ending exactly on the bottom edge still fits. A break can move the cursor, so X is set
  // again after it wherever the column matters.
  if (Spooler.Y() + Height > Spooler.PrintableHeight()) Spooler.NewPage();
}

std::string ClockTime(double Value) { return FormatDateTime("hh:nn", Value); }

}  // namespace

std::string EndTimeLine(double Start, double Stop, bool EndTime, bool Duration) {
  // An unknown end (0) or one before the start gives no line rather than a wrong one.
  if (Stop <= Start) return {};
  std::string line;
  if (EndTime) line = "bis " + ClockTime(Stop);
  // Times count in days, so 20:00 to 21:45 is about 0.0729, times 1440 gives 105. The small addend
  // keeps a result such as 104.9999999 from being floored to 104.
  if (Duration) {
    if (!line.empty()) line += ", ca.";
    // Whole minutes of the span, days included.
    line += std::to_string(static_cast<long long>(std::floor((Stop - Start) * 1440 + 1e-6))) + " min";
  }
  return line;
}

// Starts from the top-left corner whatever the cursor was and leaves it below the header, where
// the listing goes on. The gaps and font size used here are added up again in ListingMinimumArea;
// change both together.
void PrintPageHeader(TPrinterSpooler& Spooler, const std::string& ProductTitle) {
  const int ppmm = Spooler.PixelsPerMM();
  const int width = Spooler.PrintableWidth();
  Spooler.SetCursor(0, 0);
  const std::string by = WindowText(TextPrintedWith) + ProductTitle + WindowText(TextPrintedWithEnd);
  Spooler.AddText(FitText(Spooler, by, width, HeaderSize, fsUnderline), HeaderSize, clBlack, fsUnderline);
  Spooler.AdvanceY(HeaderGap * ppmm + Spooler.LastTextHeight());
  const std::string now = WindowText(TextPrintDate) + FormatDateTime("ddddd hh:nn:ss", ConvertUtcToLocal(NowUtc()));
  Spooler.AddText(FitText(Spooler, now, width, HeaderSize, fsUnderline), HeaderSize, clBlack, fsUnderline);
  Spooler.AdvanceY(HeaderEnd * ppmm + Spooler.LastTextHeight());
}

// Measures in the listing's font and then puts the caller's font back, so it can be asked outside
// a layout pass. With 10 pixels per millimetre the least width is 2 * 35 * 10 = 700 pixels.
QSize ListingMinimumArea(TPrinterSpooler& Spooler) {
  const std::string font = Spooler.FontName();
  Spooler.SetFontName(ListingFont);
  const int ppmm = Spooler.PixelsPerMM();
  const int header = 2 * LineHeight(Spooler, HeaderSize, fsUnderline) + (HeaderGap + HeaderEnd) * ppmm;
  const QSize least(2 * TitleColumn * ppmm, header + DayHeaderHeight(Spooler, ppmm) + LineHeight(Spooler, EntrySize, fsBold));
  Spooler.SetFontName(font);
  return least;
}

bool ListingFits(TPrinterSpooler& Spooler) {
  const QSize least = ListingMinimumArea(Spooler);
  return Spooler.PrintableWidth() >= least.width() && Spooler.PrintableHeight() >= least.height();
}

// Finds the cut by bisection, measuring each candidate together with the mark. "fits" is the
// longest length known to fit, -1 for none yet, and "beyond" is a length known not to. For 10
// characters the first try is (-1 + 10) / 2 = 4; if that fits, the next is 7.
std::string FitText(TPrinterSpooler& Spooler, const std::string& Text, int Width, int Size, TFontStyles Style) {
  const QString text = QString::fromStdString(Text);
  const QString mark = QStringLiteral("…");
  auto widthOf = [&](const QString& Part) {
    Spooler.MeasureText(Part.toStdString(), Size, Style);
    return Spooler.LastTextWidth();
  };
  if (widthOf(text) <= Width) return Text;
  // Widths grow with the length: the longest start that fits with the mark.
  int fits = -1, beyond = static_cast<int>(text.size());
  while (beyond - fits > 1) {
    const int middle = (fits + beyond) / 2;
    if (widthOf(text.left(middle) + mark) <= Width) {
      fits = middle;
    } else {
      beyond = middle;
    }
  }
  // Still -1 means that even length 0, the mark alone, was too wide. Trimming removes a blank
  // before the mark and can only make the text shorter.
  return fits < 0 ? std::string() : (text.left(fits).trimmed() + mark).toStdString();
}

// Sorts the caller's list in place and replaces everything the spooler held. Changes are bracketed
// by BeginUpdate and EndUpdate, so the preview is not rendered from a half-built listing.
bool BuildPages(TPrinterSpooler& Spooler, TVD& List, const TPrintOptions& Options, const TPrintSources& Sources,
                const TLayoutProgress& Progress) {
  const TListingColors colors = ColorsOf(Options);
  // The day headers depend on this order: each broadcast is compared only with the day before it,
  // so an unsorted list would repeat headers.
  List.SortByStart();
  Spooler.Clear();
  Spooler.BeginUpdate();
  Spooler.SetFontName(ListingFont);
  // Clear resets the pages but not the cursor, which may still stand where an earlier pass ended.
  Spooler.SetCursor(0, 0);
  const int ppmm = Spooler.PixelsPerMM();
  const int channelColumn = ChannelColumn * ppmm, titleColumn = TitleColumn * ppmm;
  const int width = Spooler.PrintableWidth();
  const bool description = Options.ShortDescription || Options.LongDescription;
  double lastDay = 0;
  bool finished = true;
  // Too small an area gets no pages rather than lines outside it.
  const int count = ListingFits(Spooler) ? List.GetCount() : 0;
  const int entryHeight = LineHeight(Spooler, EntrySize, fsBold), textHeight = LineHeight(Spooler, EntrySize, 0);
  // The first page exists without a call to NewPage, so its header has to be written here.
  if (count > 0) PrintPageHeader(Spooler, Sources.ProductTitle);
  for (int i = 0; i < count; ++i) {
    const TTVDat& dat = *List.Records[i];
    // The whole part of a time is its day: 45000.75 gives 45000. A lastDay of 0 means that no day
    // header has been written yet.
    const double day = std::trunc(dat.Start);
    if (day != lastDay) {
      if (lastDay != 0) Spooler.AdvanceY(5 * ppmm);
      lastDay = day;
      // A day header stays with its first broadcast.
      BreakPageBefore(Spooler, DayHeaderHeight(Spooler, ppmm) + entryHeight);
      Spooler.SetX(0);
      const std::string header = FormatDateTime("dddd", day) + ", den " + FormatDateTime("ddddd", day);
      Spooler.AddText(FitText(Spooler, header, width, DaySize, fsBold | fsUnderline), DaySize, clBlack,
                      fsBold | fsUnderline);
      Spooler.AdvanceY(DayGap * ppmm + Spooler.LastTextHeight());
    }
    Spooler.SetX(0);
    // Time, channel, title and code share one Y, so the room is checked once, before the first of
    // them; a break between them would tear the line apart.
    BreakPageBefore(Spooler, entryHeight);
    // The time gets 14 - 1 = 13 millimetres, the channel below 35 - 14 - 1 = 20.
    Spooler.AddText(FitText(Spooler, ClockTime(dat.Start), channelColumn - ColumnGap * ppmm, EntrySize, fsBold),
                    EntrySize, colors.Time, fsBold);
    Spooler.SetX(channelColumn);
    std::string channel = Sources.ChannelSetup ? Sources.ChannelSetup->GetChannelName(dat.ChannelId) : std::string();
    std::string number;
    if (Options.ChannelNumber && Sources.Settings) Sources.Settings->GetChannelNumber(dat.ChannelId, number);
    if (!number.empty()) channel += " (" + number + ")";
    Spooler.AddText(FitText(Spooler, channel, titleColumn - channelColumn - ColumnGap * ppmm, EntrySize, 0), EntrySize,
                    colors.Channel, 0);
    Spooler.SetX(titleColumn);
    Spooler.AddText(FitText(Spooler, dat.Title, width - titleColumn, EntrySize, fsBold), EntrySize, clBlack, fsBold);
    if (Options.SvCode) {
      // The cursor is still at the title's start and the last width is the title's. Both are read
      // before FitText measures the code and replaces that width.
      const int x = Spooler.X() + Spooler.LastTextWidth() + 7 * ppmm;
      // A code with no room left beside the title is left out.
      if (const std::string code = FitText(Spooler, "(" + dat.SvCode + ")", width - x, EntrySize, 0); !code.empty()) {
        Spooler.SetX(x);
        Spooler.AddText(code, EntrySize, colors.Code, 0);
      }
    }
    Spooler.AdvanceY(Spooler.LastTextHeight());
    Spooler.AdvanceY(ppmm);
    if (const std::string line = EndTimeLine(dat.Start, dat.Stop, Options.EndTime, Options.Duration); !line.empty()) {
      // Beside a description it has the columns before the title, else the title's.
      BreakPageBefore(Spooler, textHeight);
      Spooler.SetX(description ? 0 : titleColumn);
      const int room = description ? titleColumn - ColumnGap * ppmm : width - titleColumn;
      Spooler.AddText(FitText(Spooler, line, room, EntrySize, 0), EntrySize, colors.EndTime, 0);
      // With a description the cursor stays, so its first line lands beside the end time. That
      // line asks for the same height from the same Y, so no page break can part the two.
      if (!description) Spooler.AdvanceY(Spooler.LastTextHeight());
    }
    Spooler.SetX(titleColumn);
    if (description) {
      std::string text = Options.ShortDescription ? dat.ShortDescription : std::string();
      if (Options.LongDescription) {
        if (!text.empty()) text += "\r\n\r\n";
        text += dat.Actors;
        if (!text.empty()) text += "\r\n";
        text += dat.LongDescription;
      }
      // The loop ends only because WrapLine takes the line it returns off the front of text;
      // nothing else here shortens it.
      while (!text.empty()) {
        BreakPageBefore(Spooler, textHeight);
        Spooler.SetX(titleColumn);
        std::string line = WrapLine(Spooler, width - titleColumn, text, EntrySize);
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t first = line.find_first_not_of(' ');
        line.erase(0, first == std::string::npos ? line.size() : first);
        // A line that held nothing but breaks or blanks adds no item, yet the cursor still moves
        // down, which keeps the gap between paragraphs.
        if (!line.empty()) Spooler.AddText(line, EntrySize, clBlack, 0);
        Spooler.AdvanceY(Spooler.LastTextHeight());
      }
    }
    Spooler.AdvanceY(ppmm);
    if (Progress && !Progress(i, count)) {
      // Leaving by break rather than return makes sure EndUpdate is reached; without it the
      // spooler would stop rendering.
      finished = false;
      break;
    }
  }
  // The pass leaves the last page current, so the preview is turned back to the first.
  Spooler.SetCurrentPage(1);
  Spooler.EndUpdate();
  return finished;
}

}  // namespace qv
