#pragma once
// The connection list of the marks list window: the reminders and recordings one favourite
// planned, by the start of their broadcast, two lines each (title and channel, day and time)
// beside a speaker or a camera. An entry keeps the mark's key and what it shows, never the mark
// itself, so that a mark the store drops before the next refresh leaves nothing dangling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>

#include "platform/core/clock.h"
#include "platform/gui/canvas.h"

namespace qv {

class TChSetup;
class TFav;
struct TMarkColors;

// One entry: a reminder or a recording.
struct TConnectionItem {
  bool Reminder = true;
  std::int32_t Key = 0;
  std::string Title;
  std::int32_t ChannelId = 0;
  TDateTime Start = 0;  // the broadcast's
  // The reminder's broadcast start, the recording's Start.
  TDateTime SortKey = 0;
};

// The favourite's reminders, then its recordings, sorted by their key (a stable sort: equal keys
// keep that order).
std::vector<TConnectionItem> ConnectionItems(const TFav& Fav);

// Title and channel cut from the end to fit Width, with "..." when anything was cut.
std::string FitConnectionTitle(TCanvas& Canvas, const std::string& Title, const std::string& Channel, int Width);
void DrawConnectionItem(TCanvas& Canvas, const TRect& Rect, const TConnectionItem& Item, bool Selected, bool Focused,
                        const TMarkColors& Colors, const TChSetup* Channels, TDateTime Today);
// Twice the height of "Ä" in the list's font, and 12.
int ConnectionItemHeight();

class TConnectionList : public QListWidget {
public:
  explicit TConnectionList(QWidget* Parent = nullptr);

  // Paints one item; without it items stay empty.
  std::function<void(TCanvas& Canvas, const TRect& Rect, const TConnectionItem& Item, bool Selected, bool Focused)>
      OnDrawItem;

  void Assign(std::vector<TConnectionItem> Items);
  void Clear();
  const std::vector<TConnectionItem>& Items() const { return items_; }
  std::vector<TConnectionItem> SelectedItems() const;

private:
  std::vector<TConnectionItem> items_;
};

}  // namespace qv
