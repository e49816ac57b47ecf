#pragma once
// The columns of the three grids of the marks list window and how a row is written from its
// mark: favourites, reminders and planned recordings, with the recording's state picture and
// status text, the day words of the favourite dates and the count line under each grid. Texts
// come from the window language.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "recording/markslist/mark_grid.h"

namespace qv {

class TChSetup;
class TFav;
class TRec;
class TRem;

// What a row shows besides its mark.
struct TMarkRowContext {
  const TChSetup* Channels = nullptr;
  // The recorder's name by ID; unset: none.
  std::function<std::string(std::int32_t RecorderId)> RecorderName;
  TDateTime Now = 0;  // local
};

// Column numbers the window refers to.
constexpr int colKey = 0, colNumber = 1;
constexpr int colFavRemind = 7, colFavRecord = 8, colFavWindow = 9, colFavLastPlanned = 10, colFavModified = 11;

std::vector<TMarkGridColumn> FavoriteColumns();
std::vector<TMarkGridColumn> ReminderColumns();
std::vector<TMarkGridColumn> RecordingColumns();

void FillFavoriteRow(const TFav& Fav, int Row, const TMarkRowContext& Context, TMarkGridRow& Target);
void FillReminderRow(const TRem& Rem, int Row, const TMarkRowContext& Context, TMarkGridRow& Target);
void FillRecordingRow(const TRec& Rec, int Row, const TMarkRowContext& Context, TMarkGridRow& Target);

// 1 still to come, 4 running, 2 over; then 3 while a transfer is pending, 5 after an error.
int RecordingStateImage(const TRec& Rec, TDateTime Now);
std::string RecordingStatusText(const TRec& Rec);
// " --" for none, the words for today and yesterday, else date and time.
std::string FavoriteDateText(TDateTime Value, TDateTime Today);
// "dddd ddddd" of Date; yesterday, today and tomorrow (from Today) by their words.
std::string FormatDayLabel(TDateTime Today, TDateTime Date);
// "1 Eintrag", "n Einträge".
std::string CountLabelText(int Count);

}  // namespace qv
