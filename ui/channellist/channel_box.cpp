/*
 * Holds channels in a list and shows them as rows of equal height that can be filtered, sorted,
 * selected, checked and handed to a partner box. A change to the list marks the cached order
 * stale, and RebuildTree makes the rows anew from it; MoveSelected works the other way, from the
 * rows to the list. A rebuild drops the selection, so operations that keep it remember the channel
 * and select it afterwards. Rows and order hold bare pointers, and the box frees channels only
 * when it works on its own copies.
 */
#include "ui/channellist/channel_box.h"

#include "foundation/graphics/color_math.h"
#include "ui/channellist/row_variants.h"
#include "ui/channellist/shown_list.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <QScrollBar>

namespace qv {
namespace {

// The list stores untyped objects and the cast checks nothing, so lists given to the box must hold
// TChannel objects.
TChannel* ChannelOf(const TIntObjList& list, int index) { return static_cast<TChannel*>(list.GetObject(index)); }

// Pixels per click on the scroll bar's arrow; a wheel notch moves the lines the desktop sets.
constexpr int ScrollIncrement = 16;

TChannel* CopyOf(const TChannel* channel) {
  auto* copy = new TChannel;
  copy->Assign(channel);
  return copy;
}

// The checked IDs sorted once, so that every row's look-up costs log time.
std::vector<std::int32_t> SortedIds(const TIntObjList* list) {
  std::vector<std::int32_t> ids;
  if (!list) return ids;
  ids.reserve(static_cast<std::size_t>(list->GetCount()));
  for (int i = 0; i < list->GetCount(); ++i) ids.push_back(list->GetKey(i));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The IDs must be sorted ascending, as SortedIds leaves them, or the search misses entries.
bool Contains(const std::vector<std::int32_t>& sortedIds, std::int32_t id) {
  return std::binary_search(sortedIds.begin(), sortedIds.end(), id);
}

}  // namespace

TChannelBox::TChannelBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Mouse events of a scroll area come through its viewport, which without tracking reports moves
  // only while a button is down.
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(ScrollIncrement);
  ApplyStyleType();
}

TChannelBox::~TChannelBox() {
  // Both directions of the partnership are cut, so that a box outliving this one doesn't reach it
  // through a stale pointer.
  if (partner_ && partner_->partnerOf_ == this) partner_->partnerOf_ = nullptr;
  if (partnerOf_ && partnerOf_->partner_ == this) partnerOf_->partner_ = nullptr;
  ClearRows();
  ClearOwnCopies();
}

void TChannelBox::ClearRows() {
  rows_.clear();
  focusedRow_ = anchorRow_ = -1;
}

// The rows point at the same channels, so they must be gone before the copies are freed.
void TChannelBox::ClearOwnCopies() {
  if (ownCopies_)
    for (int i = 0; i < ChannelList.GetCount(); ++i) delete ChannelOf(ChannelList, i);
  ChannelList.Clear();
  ChannelOrderChanged();
}

void TChannelBox::SetChannelList(const TIntObjList& List, bool OwnCopies) {
  ClearRows();
  currentChannel_ = previousChannel_ = hotChannel_ = previousHotChannel_ = nullptr;
  // Goes by the ownership of the outgoing list, so the new flag may be set only afterwards. It
  // also marks the order stale for the rebuild below.
  ClearOwnCopies();
  ownCopies_ = OwnCopies;
  if (OwnCopies) {
    ChannelList.SetSorted(List.GetSorted());
    for (int i = 0; i < List.GetCount(); ++i) ChannelList.AddObject(List.GetKey(i), CopyOf(ChannelOf(List, i)));
  } else {
    ChannelList.Assign(List);
  }
  RebuildTree();
}

// Reads the rows, not ChannelList, so channels held back by the filter are left out. With Copies
// the caller has to free the channels.
void TChannelBox::GetChannelList(TIntObjList& List, bool Copies) const {
  List.Clear();
  for (const TChannelRow& row : rows_) List.AddObject(row.Channel->ID, Copies ? CopyOf(row.Channel) : row.Channel);
}

TChannel* TChannelBox::GetChannel(int Index) const {
  return Index < 0 || Index >= ChannelList.GetCount() ? nullptr : ChannelOf(ChannelList, Index);
}

// The rebuild forgets the current channel, so it is remembered and selected again;
// OnChannelChanged then comes with a null previous channel. If the filter hides the channel,
// nothing is selected.
void TChannelBox::SetChannelSortBy(TChannelSortBy Value) {
  if (Value == sortBy_) return;
  TChannel* remembered = currentChannel_;
  sortBy_ = Value;
  ChannelList.SetSorted(Value != TChannelSortBy::sorIndividual);
  ChannelOrderChanged();
  RebuildTree();
  SelectChannel(remembered, true);
}

void TChannelBox::SetUseFilter(bool Value) {
  useFilter_ = Value;
  RebuildTree();
}

void TChannelBox::ChannelOrderChanged() { orderValid_ = false; }

// Sorts a working copy, so ChannelList keeps its own sequence. The search names match order_ by
// index and would belong to other channels after a new sort, so they are dropped until a filter
// needs them.
void TChannelBox::MakeChannelOrder() {
  TIntObjList work;
  work.Assign(ChannelList);
  SortChannelList(work, sortBy_);
  order_.resize(static_cast<std::size_t>(work.GetCount()));
  for (int i = 0; i < work.GetCount(); ++i) order_[static_cast<std::size_t>(i)] = ChannelOf(work, i);
  searchNames_.clear();
  orderValid_ = true;
}

// logoCount_ covers the whole list, while the other counts and the widest logo cover the rows that
// pass. Positions run from 1 among the shown rows: if the 2nd and 4th of five channels pass, they
// get 1 and 2.
void TChannelBox::RebuildTree() {
  ClearRows();
  maxLogoWidth_ = 0;
  longestNumberText_.clear();
  if (!orderValid_) MakeChannelOrder();
  shownCount_ = logoCount_ = shownLogoCount_ = 0;
  if (FilterMatrix) FilterMatrix->MatchCount = 0;
  std::optional<TFilterPass> filter;
  // A matrix that isn't in use lets everything through, and its MatchCount then ends at the full
  // channel count.
  if (FilterMatrix && useFilter_) filter.emplace(*FilterMatrix);
  if (filter && searchNames_.size() != order_.size()) {
    searchNames_.reserve(order_.size());
    for (const TChannel* channel : order_) searchNames_.push_back(SearchNamesOf(*channel));
  }
  const std::vector<std::int32_t> checked = SortedIds(CheckedIds.get());
  rows_.reserve(order_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) {
    TChannel* channel = order_[i];
    const bool passes = !filter || filter->Matches(*channel, searchNames_[i]);
    const bool hasLogo = channel->Logo3 && channel->Logo3->HasGraphic();
    if (hasLogo) ++logoCount_;
    if (!passes) continue;
    if (hasLogo) ++shownLogoCount_;
    ++shownCount_;
    TChannelRow& row = rows_.emplace_back();
    row.Channel = channel;
    row.Position = shownCount_;
    row.Checked = Contains(checked, channel->ID);
    if (FilterMatrix) ++FilterMatrix->MatchCount;
    if (channel->Logo2) maxLogoWidth_ = std::max(maxLogoWidth_, channel->Logo2->Pixels().Width());
    if (OnGetChannelNumber) {
      std::string number;
      OnGetChannelNumber(channel->ID, number);
      if (number.size() > longestNumberText_.size()) longestNumberText_ = number;
    }
  }
  FillShownList(ShownList, rows_);
  const auto count = order_.size();
  if (count > 9999) digitCount_ = 5;
  else if (count > 999) digitCount_ = 4;
  else if (count > 99) digitCount_ = 3;
  else if (count > 9) digitCount_ = 2;
  // The new rows carry no selection, so these are reset with them; after a deletion they could
  // also point at a freed channel.
  currentChannel_ = previousChannel_ = hotChannel_ = previousHotChannel_ = nullptr;
  ApplyStyleType();
}

// Style 0 becomes 101. A style without a variant keeps the former row height, and so does an
// editor-sized one while there is no editor. The scroll range depends on the height and is
// therefore set last.
void TChannelBox::ApplyStyleType() {
  if (styleType_ == 0) styleType_ = 101;
  if (const TRowVariant* variant = FindRowVariant(styleType_)) {
    if (variant->Height != EditorHeightPlus4) rowHeight_ = variant->Height;
    else if (editor_) rowHeight_ = editor_->height() + 4;
  }
  UpdateScrollRange();
}

void TChannelBox::SetStyleType(std::uint32_t Value) {
  if (Value == styleType_) return;
  styleType_ = Value;
  ApplyStyleType();
  PlaceEditor();
  viewport()->update();
}

void TChannelBox::SetShowPositionMarkers(bool Value) {
  showPositionMarkers_ = Value;
  viewport()->update();
}

void TChannelBox::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  // Twenty rows of 36 pixels in a viewport of 500 give 0..220; rows that fit give 0..0.
  bar->setRange(0, std::max(0, RowCount() * rowHeight_ - viewport()->height()));
  viewport()->update();
}

int TChannelBox::OffsetY() const { return verticalScrollBar()->value(); }

void TChannelBox::SetOffsetY(int offset) { verticalScrollBar()->setValue(offset); }

// Takes y in viewport pixels: at offset 100 and row height 36, y = 50 gives 150 / 36, row 4. Above
// the viewport or below the last row the result is -1.
int TChannelBox::RowAt(int y) const {
  if (y < 0 || rowHeight_ <= 0) return -1;
  const int index = (y + OffsetY()) / rowHeight_;
  return index < RowCount() ? index : -1;
}

// Selection

int TChannelBox::SelectedCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const TChannelRow& row) { return row.Selected; }));
}

int TChannelBox::IndexOfRowChannel(const TChannel* channel) const {
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[static_cast<std::size_t>(i)].Channel == channel) return i;
  return -1;
}

void TChannelBox::SetRowSelected(int index, bool selected) {
  rows_[static_cast<std::size_t>(index)].Selected = selected;
  viewport()->update();
}

void TChannelBox::FocusRow(int index) {
  focusedRow_ = index;
  viewport()->update();
}

// The topmost selected row gives the current channel: with rows 2 and 5 selected it is row 2,
// whichever was clicked last. With nothing selected the current channel stays and no event is
// sent.
void TChannelBox::SelectionChanged() {
  const auto first = std::find_if(rows_.begin(), rows_.end(), [](const TChannelRow& row) { return row.Selected; });
  if (first != rows_.end()) {
    previousChannel_ = currentChannel_;
    currentChannel_ = first->Channel;
    if (OnChannelChanged) OnChannelChanged(previousChannel_, currentChannel_);
    // The editor still holds the previous channel's contents, so they are stored before the new
    // ones are loaded.
    StoreEditorContents(previousChannel_);
    LoadEditorContents(currentChannel_);
  }
  PlaceEditor();
}

// A row that is already selected sends no event, and a null channel clears the selection without
// one. With multi-selection the other rows stay selected.
void TChannelBox::SelectChannel(TChannel* Channel, bool ScrollIntoView) {
  if (!Channel) {
    for (int i = 0; i < RowCount(); ++i)
      if (rows_[static_cast<std::size_t>(i)].Selected) SetRowSelected(i, false);
    currentChannel_ = previousChannel_ = nullptr;
  } else {
    for (int i = 0; i < RowCount(); ++i) {
      TChannelRow& row = rows_[static_cast<std::size_t>(i)];
      if (row.Channel == Channel) {
        if (!row.Selected) {
          SetRowSelected(i, true);
          previousChannel_ = currentChannel_;
          currentChannel_ = Channel;
          if (OnChannelChanged) OnChannelChanged(previousChannel_, currentChannel_);
          StoreEditorContents(previousChannel_);
          LoadEditorContents(currentChannel_);
          FocusRow(i);
          anchorRow_ = i;
        }
        if (ScrollIntoView) ScrollRowIntoView(i);
      } else if (row.Selected && !multiSelect_) {
        SetRowSelected(i, false);
      }
    }
  }
  PlaceEditor();
}

void TChannelBox::SelectFirst() {
  if (!rows_.empty()) SelectChannel(rows_.front().Channel, true);
}

void TChannelBox::ScrollRowIntoView(int index) {
  const int top = RowTop(index), bottom = top + rowHeight_;
  // A row's top counts from the viewport's upper edge: a row ending at 530 in a viewport of 500
  // moves the offset on by 30, one starting at -12 moves it back by 12.
  if (bottom > viewport()->height()) SetOffsetY(OffsetY() + bottom - viewport()->height());
  else if (top < 0) SetOffsetY(OffsetY() + top);
}

// Ctrl toggles one row and makes it the anchor. Shift selects exactly the span from the anchor,
// which stays put for further Shift clicks: anchor 3 and index 1 select 1 to 3. Without an anchor
// Shift acts as a plain click.
void TChannelBox::ClickRow(int index, Qt::KeyboardModifiers modifiers) {
  if (index < 0 || index >= RowCount()) return;
  if (multiSelect_ && (modifiers & Qt::ControlModifier)) {
    SetRowSelected(index, !Row(index).Selected);
    anchorRow_ = index;
  } else if (multiSelect_ && (modifiers & Qt::ShiftModifier) && anchorRow_ >= 0) {
    const int from = std::min(anchorRow_, index), to = std::max(anchorRow_, index);
    for (int i = 0; i < RowCount(); ++i) SetRowSelected(i, i >= from && i <= to);
  } else {
    for (int i = 0; i < RowCount(); ++i) SetRowSelected(i, i == index);
    anchorRow_ = index;
  }
  FocusRow(index);
  SelectionChanged();
}

// Checking

void TChannelBox::SetCheckBoxes(bool Value) {
  if (Value == checkBoxes_) return;
  checkBoxes_ = Value;
  focusedSelectionColor_ = BlendColors(ColRowStart, ColSelection, SelectionPercent);
  focusedSelectionBorderColor_ = ColInfoSelected;
  viewport()->update();
}

void TChannelBox::SetCheckStates() {
  const std::vector<std::int32_t> checked = SortedIds(CheckedIds.get());
  for (TChannelRow& row : rows_) row.Checked = Contains(checked, row.Channel->ID);
  viewport()->update();
}

void TChannelBox::SetCheckedChannels(const TIntObjList& List) {
  if (!CheckedIds) {
    CheckedIds = std::make_unique<TIntObjList>();
    CheckedIds->SetSorted(false);
  }
  // IDs without a row are kept too, so a channel hidden by the filter shows its check when it
  // appears again.
  CheckedIds->Assign(List);
  SetCheckStates();
}

void TChannelBox::GetCheckedChannels(TIntObjList* Dest) const {
  if (!Dest) return;
  if (CheckedIds) Dest->Assign(*CheckedIds);
  else Dest->Clear();
}

// The shown channels replace the former list, so checks on filtered-out channels are dropped.
void TChannelBox::CheckAll() {
  if (!CheckedIds) CheckedIds = std::make_unique<TIntObjList>();
  CheckedIds->Assign(ShownList);
  SetCheckStates();
}

void TChannelBox::UncheckAll() {
  if (CheckedIds) CheckedIds->Clear();
  SetCheckStates();
}

int TChannelBox::CheckedCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const TChannelRow& row) { return row.Checked; }));
}

void TChannelBox::ToggleCheck(int index) {
  if (index < 0 || index >= RowCount()) return;
  TChannelRow& row = rows_[static_cast<std::size_t>(index)];
  row.Checked = !row.Checked;
  // The list has to follow the row, as the next rebuild takes the check states from it.
  if (CheckedIds) {
    const int found = CheckedIds->IndexOf(row.Channel->ID);
    if (row.Checked && found < 0) CheckedIds->AddObject(row.Channel->ID, row.Channel);
    if (!row.Checked && found >= 0) CheckedIds->Delete(found);
  }
  viewport()->update();
}

// Reordering and transfer

void TChannelBox::MoveSelected(int Delta) {
  // With a filter the rows may lack channels, and RefillFromRows would drop those from the list.
  if (FilterMatrix || Delta == 0) return;
  sortBy_ = TChannelSortBy::sorIndividual;
  const int count = RowCount();
  const int step = Delta > 0 ? 1 : -1;
  TChannel* firstMoved = nullptr;
  for (int times = std::abs(Delta); times > 0; --times) {
    // A selected row at the end stops the selected rows next to it, so a block keeps its order.
    std::vector<bool> blocked(static_cast<std::size_t>(count), false);
    for (int k = 0; k < count; ++k) {
      // Visits the rows from the end they move towards, so the way ahead is already clear: with A
      // and B selected in A B C, moving down gives A C B, then C A B.
      const int i = step > 0 ? count - 1 - k : k;
      const int next = i + step;
      if (!rows_[static_cast<std::size_t>(i)].Selected) continue;
      if (next < 0 || next >= count || (rows_[static_cast<std::size_t>(next)].Selected && blocked[static_cast<std::size_t>(next)])) {
        blocked[static_cast<std::size_t>(i)] = true;
        continue;
      }
      std::swap(rows_[static_cast<std::size_t>(i)], rows_[static_cast<std::size_t>(next)]);
      if (!firstMoved) firstMoved = rows_[static_cast<std::size_t>(next)].Channel;
      if (focusedRow_ == i) focusedRow_ = next;
      else if (focusedRow_ == next) focusedRow_ = i;
    }
  }
  // Positions travelled along with the swapped rows and are numbered anew.
  for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(i)].Position = i + 1;
  if (count > 0) {
    // Aims one row beyond the leading moved row, within the list; if nothing could move, it takes
    // the end row in that direction.
    const int shown = firstMoved ? std::clamp(IndexOfRowChannel(firstMoved) + step, 0, count - 1) : (step > 0 ? count - 1 : 0);
    ScrollRowIntoView(shown);
  }
  RefillFromRows();
  viewport()->update();
  if (OnChannelListChanged) OnChannelListChanged(this);
}

// Clear drops the pointers without freeing the channels, which come straight back from the rows.
// The rows must therefore hold the whole list.
void TChannelBox::RefillFromRows() {
  ChannelList.Clear();
  for (const TChannelRow& row : rows_) ChannelList.AddObject(row.Channel->ID, row.Channel);
  ChannelOrderChanged();
}

// A count above zero also proves that there is a first row to look at. A selected top row gives
// false, even if rows further down could move.
bool TChannelBox::CanMoveUp() const { return SelectedCount() > 0 && !rows_.front().Selected; }

bool TChannelBox::CanMoveDown() const { return SelectedCount() > 0 && !rows_.back().Selected; }

void TChannelBox::SetPartner(TChannelBox* Value) {
  if (!Value) {
    if (partner_) partner_->partnerOf_ = nullptr;
    partner_ = nullptr;
    return;
  }
  partner_ = Value;
  // The way back lets the partner repaint this box when its own list changes.
  Value->partnerOf_ = this;
}

void TChannelBox::TransferSelected() {
  TIntObjList selected;
  // Unsorted, so the channels keep the order of the rows.
  selected.SetSorted(false);
  for (const TChannelRow& row : rows_)
    if (row.Selected) selected.AddObject(row.Channel->ID, row.Channel);
  if (selected.GetCount() > 0 && partner_) partner_->AddChannels(selected);
}

// Takes the channels whose ID the list lacks and puts them before the current channel, if there is
// one. The insert position moves on each time, so X and Y put before C in A B C give A B X Y C.
void TChannelBox::AddChannels(const TIntObjList& List) {
  TChannel* former = currentChannel_;
  int insertAt = former ? ChannelList.IndexOfObject(former) : -1;
  std::vector<TChannel*> fresh;
  for (int i = 0; i < List.GetCount(); ++i) {
    TChannel* channel = ChannelOf(List, i);
    if (ChannelList.IndexOf(channel->ID) < 0) fresh.push_back(channel);
  }
  if (fresh.empty()) return;
  // A sorted list keeps its own order, so nothing can go before the current channel: refused
  // as a whole before anything changed, and the box stays as it was.
  if (insertAt >= 0 && ChannelList.GetSorted()) throw std::runtime_error(SortedPartnerText);
  for (TChannel* channel : fresh) {
    TChannel* entry = ownCopies_ ? CopyOf(channel) : channel;
    if (insertAt >= 0) ChannelList.InsertObject(insertAt++, channel->ID, entry);
    else ChannelList.AddObject(channel->ID, entry);
  }
  ChannelOrderChanged();
  const int offset = OffsetY();
  RebuildTree();
  SetOffsetY(offset);
  if (former) SelectChannel(former, true);
  else SetOffsetY(verticalScrollBar()->maximum());
  if (partnerOf_) partnerOf_->viewport()->update();
  if (OnChannelListChanged) OnChannelListChanged(this);
}

// The selection must follow the rebuild, which clears it, so a channel passed in must not have
// been freed.
void TChannelBox::AfterListChange(TChannel* select, bool scroll) {
  const int offset = OffsetY();
  RebuildTree();
  SetOffsetY(offset);
  SelectChannel(select, scroll);
  if (partnerOf_) partnerOf_->viewport()->update();
  if (OnChannelListChanged) OnChannelListChanged(this);
}

void TChannelBox::DeleteSelected() {
  TChannel* after = nullptr;
  std::vector<TChannel*> removed;
  for (int i = 0; i < RowCount(); ++i) {
    if (!rows_[static_cast<std::size_t>(i)].Selected) continue;
    removed.push_back(rows_[static_cast<std::size_t>(i)].Channel);
    // The last selected row decides: with B and C selected in A B C D, D is selected afterwards;
    // if the bottom row goes, nothing is.
    after = i + 1 < RowCount() ? rows_[static_cast<std::size_t>(i + 1)].Channel : nullptr;
  }
  if (removed.empty()) return;
  for (TChannel* channel : removed) {
    ChannelList.Delete(ChannelList.IndexOfObject(channel));
    if (ownCopies_) delete channel;
  }
  // Without this the rebuild would reuse the cached order with the deleted channels in it.
  ChannelOrderChanged();
  AfterListChange(after, true);
}

void TChannelBox::DeleteChannel(std::int32_t ChannelID) {
  const int index = ChannelList.IndexOf(ChannelID);
  if (index < 0) return;
  TChannel* channel = ChannelOf(ChannelList, index);
  // Compared before the channel may be freed; deleting the current channel leaves nothing
  // selected, while another one stays current without scrolling.
  TChannel* former = currentChannel_ == channel ? nullptr : currentChannel_;
  ChannelList.Delete(index);
  if (ownCopies_) delete channel;
  ChannelOrderChanged();
  AfterListChange(former, false);
}

}  // namespace qv
