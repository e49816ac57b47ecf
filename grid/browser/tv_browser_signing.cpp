// The hosts' bulk marking of the grid's shown broadcasts. Marks live in the data base: every
// change goes through TVD::SetMarked, whose message repaints the cells of every grid on it.
#include "grid/browser/tv_browser.h"

#include "foundation/listings/tvd.h"
#include "grid/cells/day_part.h"

namespace qv {

bool TTVBrowser::SigningAllowed() const { return layoutValid_ && (conditions_ & bcAllowSigning) && data_; }

void TTVBrowser::SignWhere(const std::function<bool(const TCell&)>& Pick, std::uint8_t Mode) {
  if (!SigningAllowed()) return;
  // Each mark sends a message to the grids and their hosts.
  WalkCells([&](TCell& cell) {
    if (cell.Score > 0 && cell.Dat && Pick(cell)) data_->SetMarked(cell.Dat, Mode);
    return true;
  });
  Fire(OnSelectChanged);
}

void TTVBrowser::SignEntry() {
  if (!SigningAllowed()) return;
  data_->SetMarked(hoverDat_, TVD::MarkSet);
  Fire(OnSelectChanged);
}

void TTVBrowser::UnsignEntry() {
  if (!SigningAllowed()) return;
  data_->SetMarked(hoverDat_, TVD::MarkClear);
  Fire(OnSelectChanged);
}

void TTVBrowser::SignAll() {
  SignWhere([](const TCell&) { return true; }, TVD::MarkSet);
}

void TTVBrowser::UnsignAll() {
  SignWhere([](const TCell&) { return true; }, TVD::MarkClear);
}

void TTVBrowser::SignChannel(std::int32_t ChannelId, std::uint8_t Mode) {
  SignWhere([ChannelId](const TCell& c) { return c.Dat->ChannelId == ChannelId; }, Mode);
}

void TTVBrowser::SignByDayPart(std::uint8_t DayPart, std::uint8_t Mode) {
  SignWhere([DayPart](const TCell& c) { return DayPartOf(c.Dat->Start).Part == DayPart; }, Mode);
}

void TTVBrowser::SignByAttributes(std::uint8_t Mask, std::uint8_t Mode) {
  SignWhere([Mask](const TCell& c) { return (c.Dat->Byte9 & Mask) != 0; }, Mode);
}

void TTVBrowser::SignByRemarks(bool Favourite, bool Remind, bool Record, std::uint8_t Mode) {
  SignWhere([=](const TCell& c) {
    return (Favourite && c.IsFavorite) || (Remind && c.HasReminder) || (Record && c.RecordState != rsNone);
  }, Mode);
}

void TTVBrowser::SignByGenre(std::uint8_t Mode) {
  SignWhere([](const TCell& c) { return c.GenreMatch; }, Mode);
}

}  // namespace qv
