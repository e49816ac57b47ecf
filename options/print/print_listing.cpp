#include "options/print/print_listing.h"

#include <cmath>

#include <QString>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/print/printer_spooler.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextPrintedWith = 114130204;
constexpr std::int32_t TextPrintedWithEnd = 114130205;
constexpr std::int32_t TextPrintDate = 114130206;

constexpr TColor Grey = 8421504;

struct TListingColors {
  TColor Time = clBlack, Channel = clBlack, Code = clBlack, EndTime = clBlack;
};

TListingColors ColorsOf(const TPrintOptions& Options) {
  if (!Options.Colored) return {};
  return {clMaroon, clNavy, Grey, clMaroon};
}

// The printable height reached: a new page before a line of the height of "Ä" that would not fit.
void BreakPageBefore(TPrinterSpooler& Spooler, TFontStyles Style) {
  Spooler.MeasureText("Ä", 9, Style);
  if (Spooler.Y() + Spooler.LastTextHeight() > Spooler.PrintableHeight()) Spooler.NewPage();
}

std::string ClockTime(double Value) { return FormatDateTime("hh:nn", Value); }

}  // namespace

std::string EndTimeLine(double Start, double Stop, bool EndTime, bool Duration) {
  // An unknown end (0) or one before the start gives no line rather than a wrong one.
  if (Stop <= Start) return {};
  std::string line;
  if (EndTime) line = "bis " + ClockTime(Stop);
  if (Duration) {
    if (!line.empty()) line += ", ca.";
    // Whole minutes of the span, days included.
    line += std::to_string(static_cast<long long>(std::floor((Stop - Start) * 1440 + 1e-6))) + " min";
  }
  return line;
}

void PrintPageHeader(TPrinterSpooler& Spooler, const std::string& ProductTitle) {
  const int ppmm = Spooler.PixelsPerMM();
  Spooler.SetCursor(0, 0);
  Spooler.AddText(WindowText(TextPrintedWith) + ProductTitle + WindowText(TextPrintedWithEnd), 5, clBlack, fsUnderline);
  Spooler.AdvanceY(2 * ppmm + Spooler.LastTextHeight());
  const std::string now = FormatDateTime("ddddd hh:nn:ss", ConvertUtcToLocal(NowUtc()));
  Spooler.AddText(WindowText(TextPrintDate) + now, 5, clBlack, fsUnderline);
  Spooler.AdvanceY(5 * ppmm + Spooler.LastTextHeight());
}

std::string WrapLine(TPrinterSpooler& Spooler, int Width, std::string& S, int Size) {
  if (S.empty()) return {};
  Width = std::max(1, Width);
  const QString text = QString::fromStdString(S);
  const int length = static_cast<int>(text.size());
  auto widthOf = [&](int n) {
    Spooler.MeasureText(text.left(n).toStdString(), Size, 0);
    return Spooler.LastTextWidth();
  };
  // The longest start narrower than the line. Widths grow with the length, so a search from the
  // estimate by the width of "Ä " finds what growing and shrinking one character at a time would,
  // measuring only starts of about the line's length.
  Spooler.MeasureText("Ä ", Size, 0);
  int fits = 0, beyond = std::min(length + 1, std::max(1, Width / std::max(1, Spooler.LastTextWidth())));
  while (beyond <= length && widthOf(beyond) < Width) {
    fits = beyond;
    beyond = std::min(length + 1, beyond * 2);
  }
  while (beyond - fits > 1) {
    const int middle = (fits + beyond) / 2;
    if (widthOf(middle) < Width) {
      fits = middle;
    } else {
      beyond = middle;
    }
  }
  int n = std::clamp(fits, 1, length);
  const QString head = text.left(n);
  if (const qsizetype cr = head.indexOf(QChar('\r')); cr >= 0) {
    n = static_cast<int>(cr) + 1;
  } else if (const qsizetype blank = head.lastIndexOf(QChar(' ')); n < length && blank >= 0) {
    n = static_cast<int>(blank) + 1;
  }
  QString rest = text.mid(n);
  if (rest.startsWith(QChar(' '))) rest.remove(0, 1);
  S = rest.toStdString();
  return text.left(n).toStdString();
}

bool BuildPages(TPrinterSpooler& Spooler, TVD& List, const TPrintOptions& Options, const TPrintSources& Sources,
                const TLayoutProgress& Progress) {
  const TListingColors colors = ColorsOf(Options);
  List.SortByStart();
  Spooler.Clear();
  Spooler.BeginUpdate();
  Spooler.SetFontName("Tahoma");
  Spooler.SetCursor(0, 0);
  const int ppmm = Spooler.PixelsPerMM();
  const int titleColumn = 35 * ppmm;
  const bool description = Options.ShortDescription || Options.LongDescription;
  double lastDay = 0;
  bool finished = true;
  const int count = List.GetCount();
  if (count > 0) PrintPageHeader(Spooler, Sources.ProductTitle);
  for (int i = 0; i < count; ++i) {
    const TTVDat& dat = *List.Records[i];
    const double day = std::trunc(dat.Start);
    if (day != lastDay) {
      if (lastDay != 0) Spooler.AdvanceY(5 * ppmm);
      lastDay = day;
      Spooler.SetX(0);
      Spooler.AddText(FormatDateTime("dddd", day) + ", den " + FormatDateTime("ddddd", day), 14, clBlack,
                      fsBold | fsUnderline);
      Spooler.AdvanceY(9 * ppmm + Spooler.LastTextHeight());
    }
    Spooler.SetX(0);
    BreakPageBefore(Spooler, fsBold);
    Spooler.AddText(ClockTime(dat.Start), 9, colors.Time, fsBold);
    Spooler.SetX(14 * ppmm);
    std::string channel = Sources.ChannelSetup ? Sources.ChannelSetup->GetChannelName(dat.ChannelId) : std::string();
    std::string number;
    if (Options.ChannelNumber && Sources.Settings) Sources.Settings->GetChannelNumber(dat.ChannelId, number);
    if (!number.empty()) channel += " (" + number + ")";
    Spooler.AddText(channel, 9, colors.Channel, 0);
    Spooler.SetX(titleColumn);
    Spooler.AddText(dat.Title, 9, clBlack, fsBold);
    if (Options.SvCode) {
      Spooler.SetX(Spooler.X() + Spooler.LastTextWidth() + 7 * ppmm);
      Spooler.AddText("(" + dat.SvCode + ")", 9, colors.Code, 0);
    }
    Spooler.AdvanceY(Spooler.LastTextHeight());
    Spooler.AdvanceY(ppmm);
    if (const std::string line = EndTimeLine(dat.Start, dat.Stop, Options.EndTime, Options.Duration); !line.empty()) {
      Spooler.SetX(description ? 0 : titleColumn);
      Spooler.AddText(line, 9, colors.EndTime, 0);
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
      while (!text.empty()) {
        BreakPageBefore(Spooler, 0);
        Spooler.SetX(titleColumn);
        std::string line = WrapLine(Spooler, Spooler.PrintableWidth() - titleColumn, text, 9);
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t first = line.find_first_not_of(' ');
        line.erase(0, first == std::string::npos ? line.size() : first);
        if (!line.empty()) Spooler.AddText(line, 9, clBlack, 0);
        Spooler.AdvanceY(Spooler.LastTextHeight());
      }
    }
    Spooler.AdvanceY(ppmm);
    if (Progress && !Progress(i, count)) {
      finished = false;
      break;
    }
  }
  Spooler.SetCurrentPage(1);
  Spooler.EndUpdate();
  return finished;
}

}  // namespace qv
