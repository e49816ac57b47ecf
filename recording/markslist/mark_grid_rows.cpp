/*
 * Lays out the columns of the three grids and writes a mark's values into a row's cells. Column
 * builders and fill functions agree only by position: a column added, removed or moved in a
 * builder changes the cell numbers and the cell count in the matching fill function, and the
 * colFav constants where they apply. A fill function first resets the row, then sets the cells
 * that have something to show, so it serves new and kept rows alike. The row's Key must be set
 * beforehand. Dates are judged by the moment passed in, not by a clock read here.
 */
#include "recording/markslist/mark_grid_rows.h"

#include <cmath>

#include "foundation/listings/ch_setup.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/language.h"
#include "foundation/time/format_date_time.h"
#include "recording/marks/fav.h"
#include "recording/marks/rec.h"
#include "recording/marks/rem.h"
#include "recording/markslist/mark_cell_painter.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Without a window language the result is empty, so a header joined from two such texts shrinks to
// its separator.
std::string PlainText(std::int32_t Id) {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetTextNoAccel(Id) : std::string();
}

// The running number and the key, then one cell per column.
void StartRow(int Row, std::size_t Columns, TMarkGridRow& Target) {
  // Assigning fresh cells wipes the old texts and sets the images back to -1. Without it a kept
  // row would still show a picture or count whose condition no longer holds, because the fill
  // functions skip cells that do not apply. Columns must be at least 2 for the two writes below.
  Target.Cells.assign(Columns, {});
  Target.Cells[colKey].Text = std::to_string(Target.Key);
  Target.Cells[colNumber].Text = std::to_string(Row + 1);
}

std::string ChannelName(const TMarkRowContext& Context, std::int32_t ChannelId) {
  return Context.Channels ? Context.Channels->GetChannelName(ChannelId) : std::string();
}

// The whole part of a TDateTime counts days and the fraction is the time of day, so 45000.75 gives
// 45000.
double Day(TDateTime Value) { return std::floor(Value); }

std::string AttemptsSuffix(const TRec& Rec) {
  return " (" + WindowText(270001002) + ": " + std::to_string(Rec.Attempts) + ")";
}

// A HeaderId of 0 means no text lookup; the caller may set Header afterwards. The picture and text
// offsets keep their defaults unless the caller changes them.
TMarkGridColumn Column(std::int32_t HeaderId, int Width, TPictureSet Pictures = TPictureSet::psNone) {
  TMarkGridColumn column;
  column.Header = HeaderId ? WindowText(HeaderId) : std::string();
  column.Width = Width;
  column.Pictures = Pictures;
  return column;
}

// Key and running number, every grid's first two columns.
std::vector<TMarkGridColumn> LeadColumns() {
  // Hidden but still present, so that the column numbers match the cell indexes, with the key at
  // colKey.
  TMarkGridColumn key = Column(0, 1);
  key.Hidden = true;
  TMarkGridColumn number = Column(0, 34);
  number.Header = "#";
  number.Centered = true;
  return {key, number};
}

}  // namespace

// Twelve columns, the number FillFavoriteRow passes to StartRow.
std::vector<TMarkGridColumn> FavoriteColumns() {
  std::vector<TMarkGridColumn> columns = LeadColumns();
  columns.push_back(Column(0, 30, TPictureSet::psFavorite));
  columns.push_back(Column(114090414, 180));
  columns.push_back(Column(114090070, 150));
  // The reference holds only until the next column is added, since the vector may then reallocate;
  // each column is therefore finished before the next one.
  TMarkGridColumn& kind = columns.emplace_back(Column(0, 32, TPictureSet::psSearchKind));
  kind.Header = PlainText(114080020) + ", " + PlainText(114080030);
  TMarkGridColumn& channels = columns.emplace_back(Column(0, 32, TPictureSet::psFavorite));
  channels.Header = PlainText(114300030);
  // The order counts: the first header lands at colFavRemind (7), the second at colFavRecord (8).
  for (const std::int32_t header : {114090410, 114090411}) {
    TMarkGridColumn& count = columns.emplace_back(Column(header, 60, TPictureSet::psFavorite));
    count.ImageLeft = 3;
    count.TextLeft = 36;
  }
  TMarkGridColumn& window = columns.emplace_back(Column(114090412, 113, TPictureSet::psFavorite));
  window.ImageLeft = 2;
  window.TextLeft = 30;
  columns.push_back(Column(114090420, 130));
  columns.push_back(Column(114090419, 130));
  return columns;
}

std::vector<TMarkGridColumn> ReminderColumns() {
  std::vector<TMarkGridColumn> columns = LeadColumns();
  columns.push_back(Column(0, 30, TPictureSet::psFavorite));
  columns.push_back(Column(114090413, 150));
  columns.push_back(Column(114090415, 100));
  columns.push_back(Column(114090414, 260));
  return columns;
}

std::vector<TMarkGridColumn> RecordingColumns() {
  std::vector<TMarkGridColumn> columns = LeadColumns();
  columns.push_back(Column(0, 30, TPictureSet::psRecordState));
  columns.push_back(Column(114090416, 100));
  columns.push_back(Column(114090417, 60));
  columns.push_back(Column(114010021, 50));
  columns.push_back(Column(114090415, 90));
  columns.push_back(Column(114090414, 220));
  columns.push_back(Column(114090418, 190));
  columns.push_back(Column(114090421, 200));
  return columns;
}

void FillFavoriteRow(const TFav& Fav, int Row, const TMarkRowContext& Context, TMarkGridRow& Target) {
  StartRow(Row, 12, Target);
  auto& cells = Target.Cells;
  cells[3].Text = Fav.Name;
  cells[4].Text = Fav.SearchText;
  // An exact title wins over the description flag; 0 stands for titles and descriptions, 1 for
  // titles alone.
  cells[5].Image = Fav.ExactTitle ? 2 : Fav.SearchDescriptions ? 0 : 1;
  // A missing channel list and an empty one both count as all channels.
  cells[6].Image = Fav.Channels && Fav.Channels->GetCount() > 0 ? 4 : 5;
  // The count appears only while the flag is set; entries left in the list with the flag off leave
  // the cell blank.
  if (Fav.Remind) cells[colFavRemind] = {std::to_string(Fav.Reminders.size()), 1};
  if (Fav.Record) cells[colFavRecord] = {std::to_string(Fav.Recordings.size()), 2};
  if (Fav.UseTimeWindow) {
    const std::string format = WindowText(114010010);
    cells[colFavWindow] = {FormatDateTime(format, Fav.WindowFrom) + " - " + FormatDateTime(format, Fav.WindowTo), 6};
  }
  cells[colFavLastPlanned].Text = FavoriteDateText(Fav.LastPlanned, Context.Now);
  cells[colFavModified].Text = FavoriteDateText(Fav.Modified, Context.Now);
}

// Rem.Cast is read without a test, so it must be set.
void FillReminderRow(const TRem& Rem, int Row, const TMarkRowContext& Context, TMarkGridRow& Target) {
  StartRow(Row, 6, Target);
  auto& cells = Target.Cells;
  cells[2].Image = 3;
  cells[3].Text = FormatDateTime(WindowText(114010013), Rem.Cast->Start);
  cells[4].Text = ChannelName(Context, Rem.Cast->ChannelId);
  cells[5].Text = Rem.Cast->Title;
}

// Start, stop and name come from the recording itself, only the channel from its Cast, which must
// be set.
void FillRecordingRow(const TRec& Rec, int Row, const TMarkRowContext& Context, TMarkGridRow& Target) {
  StartRow(Row, 10, Target);
  auto& cells = Target.Cells;
  cells[2].Image = RecordingStateImage(Rec, Context.Now);
  cells[3].Text = FormatDateTime(WindowText(114010013), Rec.Start);
  cells[4].Text = FormatDateTime(WindowText(114010010), Rec.Stop);
  cells[5].Text = std::to_string(Rec.GetDurationMinutes());
  cells[6].Text = ChannelName(Context, Rec.Cast->ChannelId);
  cells[7].Text = Rec.Name;
  // Calling an empty std::function throws, hence the test. Without a name the cell still shows the
  // ID.
  const std::string recorder = Context.RecorderName ? Context.RecorderName(Rec.RecorderId) : std::string();
  cells[8].Text = recorder + "  (ID:" + std::to_string(Rec.RecorderId) + ")";
  cells[9].Text = RecordingStatusText(Rec);
  Target.TextColor = RecordingTextColor(Rec, clNone);
}

int RecordingStateImage(const TRec& Rec, TDateTime Now) {
  // Later tests overrule earlier ones, so their order is the priority. With Start 10, Stop 11, Now
  // 12, a nonzero TransferState and ResultCode 5, the image goes 1, 2, 3 and ends at 5. Both ends
  // of the interval count as running.
  int image = 1;
  if (Now >= Rec.Start && Now <= Rec.Stop) image = 4;
  if (Now > Rec.Stop) image = 2;
  if (Rec.TransferState != 0) image = 3;
  if (Rec.ResultCode > 0) image = 5;
  return image;
}

std::string RecordingStatusText(const TRec& Rec) {
  // A positive result code hides the transfer state altogether.
  if (Rec.ResultCode > 0) {
    return " (" + WindowText(114010601) + " " + GetErrorCodeText(Rec.ResultCode) + ": " + std::to_string(Rec.ResultCode) +
           ") \"" + Rec.Text1 + "\"" + AttemptsSuffix(Rec);
  }
  // Any other state, 2 included, gives an empty text.
  switch (Rec.TransferState) {
    case 0: return WindowText(114090360);
    case 1: return WindowText(114090361) + AttemptsSuffix(Rec);
    case 3: return WindowText(114090362) + AttemptsSuffix(Rec);
    default: return {};
  }
}

std::string FavoriteDateText(TDateTime Value, TDateTime Today) {
  if (Value == 0) return " --";
  // Calendar days are compared, not elapsed hours: with Today at 45000.1, a Value of 44999.9 is
  // already yesterday. Later days, tomorrow included, fall through to the full date.
  if (Day(Value) == Day(Today)) return WindowText(114010041);
  if (Day(Value) == Day(Today) - 1) return WindowText(114010040);
  return FormatDateTime(WindowText(114010012) + "  " + WindowText(114010010), Value);
}

std::string FormatDayLabel(TDateTime Today, TDateTime Date) {
  if (Date < 0) return {};
  // A Today of 0 or less turns the day words off.
  if (Today > 0) {
    const double offset = Day(Date) - Day(Today);
    if (offset >= -1 && offset <= 1) {
      // The three texts have consecutive ids around today's, so offset -1 picks 114010040 and
      // offset 1 picks 114010042.
      return WindowText(114010041 + static_cast<std::int32_t>(offset)) + " " + FormatDateTime("ddddd", Date);
    }
  }
  return FormatDateTime("dddd ddddd", Date);
}

std::string CountLabelText(int Count) {
  return std::to_string(Count) + " " + WindowText(Count == 1 ? 114010540 : 114010541);
}

}  // namespace qv
