#pragma once
// The layout of a printed listing: broadcasts grouped by day under a header per day, each with
// its start time, channel and title and, as the options choose, the end time and duration, the
// code text and the descriptions wrapped to the printable width. Distances are in printer pixels.
#include <functional>
#include <string>

#include <QSize>

#include "foundation/graphics/color.h"
#include "platform/gui/font.h"

namespace qv {

class TChSetup;
class TPrinterSpooler;
class TUser;
class TVD;

// What a listing holds beside time, channel and title.
struct TPrintOptions {
  bool EndTime = false;
  bool Duration = false;
  bool ShortDescription = false;
  bool LongDescription = false;
  bool ChannelNumber = false;
  bool Colored = false;
  bool SvCode = false;
};

struct TPrintSources {
  const TChSetup* ChannelSetup = nullptr;  // the channels' names
  const TUser* Settings = nullptr;         // the user's channel numbers
  std::string ProductTitle;                // the edition's title, in every page's header
};

// Called after each broadcast with its index and the count; false stops the pass.
using TLayoutProgress = std::function<bool(int Index, int Count)>;

// The two header lines of a page: who printed it, and when.
void PrintPageHeader(TPrinterSpooler& Spooler, const std::string& ProductTitle);

// The smallest printable area a listing can be laid out in, printer pixels: as wide as twice the
// title column, so that titles get as much room as time and channel, and as high as a page
// header, a day header and one line, so that every page takes a part of the listing.
QSize ListingMinimumArea(TPrinterSpooler& Spooler);
bool ListingFits(TPrinterSpooler& Spooler);

// Lays out every broadcast of List (sorted by start first) on the spooler's pages; false when
// the progress stopped it (the pages built so far stay). A printable area smaller than
// ListingMinimumArea gets no pages at all.
bool BuildPages(TPrinterSpooler& Spooler, TVD& List, const TPrintOptions& Options, const TPrintSources& Sources,
                const TLayoutProgress& Progress);

// Text cut to Width pixels at Size points, its end marked by "…"; the whole text when it fits,
// empty when not even the mark does.
std::string FitText(TPrinterSpooler& Spooler, const std::string& Text, int Width, int Size, TFontStyles Style);

// The end-time and duration line: "bis 21:45", "105 min" or both joined by ", ca."; empty
// when neither is chosen or the broadcast's end is unknown.
std::string EndTimeLine(double Start, double Stop, bool EndTime, bool Duration);

}  // namespace qv
