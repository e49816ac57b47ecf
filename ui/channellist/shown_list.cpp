#include "ui/channellist/shown_list.h"

#include "ui/channellist/channel_box.h"

namespace qv {

void FillShownList(TIntObjList& List, const std::vector<TChannelRow>& Rows) {
  List.Clear();
  List.SetSorted(false);
  for (const TChannelRow& row : Rows) List.AddObject(row.Channel->ID, row.Channel);
  List.SetSorted(true);
  // With distinct IDs every order sorts to the same list. Twins end up in the order the binary
  // search of each insertion gives them, so only then are the rows added one at a time.
  for (int i = 1; i < List.GetCount(); ++i) {
    if (List.GetKey(i - 1) != List.GetKey(i)) continue;
    List.Clear();
    for (const TChannelRow& row : Rows) List.AddObject(row.Channel->ID, row.Channel);
    return;
  }
}

}  // namespace qv
