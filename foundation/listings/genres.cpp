/*
 * Holds the genre table in Items and turns edits of it into change messages for the registered
 * windows. Methods that may change several states bracket their work with BeginUpdate and
 * EndUpdate, and the nesting depth decides whether Changed posts at once or leaves one message for
 * the outermost EndUpdate. The selection travels as text: GetSelection writes it and SetSelection
 * reads it back through the same code and letter format. Main genre states are derived from the
 * sub-genres that follow them, so the order of Items matters.
 */
#include "foundation/listings/genres.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/program_messages.h"

namespace qv {
namespace {

// Each main code stands directly before its sub-genres; UpdateMainGenreState relies on this order.
constexpr std::uint16_t BuiltInCodes[] = {
    100, 101, 102, 103, 104, 105, 106, 108, 109, 110, 112, 113, 114, 115, 116, 117, 119, 121, 122, 123,
    200, 201, 202, 203, 205, 206, 207, 208, 209, 210, 211, 212, 213, 215, 216, 217, 218, 219, 220, 221, 222, 223,
    300, 301, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343,
    400, 401, 406, 418, 450, 451, 452, 453,
    500, 501, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 570, 571, 572,
    600, 601, 680, 681, 682, 683, 684,
    700, 701, 790, 791, 792, 793, 794,
};
static_assert(std::size(BuiltInCodes) == 95);

// Added to a state, it gives the letter: 'd' + 1 is 'e', 'd' + 2 is 'f'.
constexpr char StateLetterBase = 'd';

std::string CodeText(std::uint16_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", code);
  return text;
}

bool IsMainCode(std::uint16_t code) { return code % 100 == 0; }

}  // namespace

void TGenres::BeginUpdate() { ++updateCount_; }

void TGenres::EndUpdate() {
  // An unmatched call leaves the depth at 0 instead of making it negative.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ != 0) return;
  if (changePending_) PostToWindows(WM_QV_GENRESCHANGED, 0, 0);
  changePending_ = false;
}

void TGenres::Changed() {
  // Depth 1 still posts at once; only nested updates collect. SetSelection called from
  // ResetSelection runs at depth 2, so its changes end as one message.
  if (updateCount_ < 2)
    PostToWindows(WM_QV_GENRESCHANGED, 0, 0);
  else
    changePending_ = true;
}

void TGenres::AddGenre(const std::string& name, std::uint16_t code) {
  Items.push_back(TGenre{name, code, TGenre::Selected, 0});
  Changed();
}

void TGenres::BuildGenreTable() {
  BeginUpdate();
  for (const std::uint16_t code : BuiltInCodes) {
    std::string name;
    if (OnGetText) OnGetText(GenreTextBase + code, name);
    AddGenre(name, code);
  }
  Changed();
  EndUpdate();
}

std::string TGenres::GetSelection() const {
  std::string selection;
  for (const TGenre& genre : Items)
    if (genre.State != TGenre::NotSelected)
      selection += CodeText(genre.Code) + static_cast<char>(StateLetterBase + genre.State);
  return selection;
}

void TGenres::SetSelection(const std::string& selection) {
  BeginUpdate();
  for (TGenre& genre : Items) {
    const std::uint8_t before = genre.State;
    // In "100f101e" the letters part the codes, so a three-digit code matches only at its own
    // entry.
    const std::size_t at = selection.find(CodeText(genre.Code));
    // A code not found keeps npos, which fails the size test below just as a missing letter does,
    // and the genre is cleared.
    const std::size_t letter = at == std::string::npos ? at : at + CodeText(genre.Code).size();
    genre.State = letter < selection.size()
                      ? static_cast<std::uint8_t>(static_cast<unsigned char>(selection[letter]) - StateLetterBase)
                      : TGenre::NotSelected;
    if (genre.State != before) Changed();
  }
  EndUpdate();
}

void TGenres::CountGenreUse(std::uint16_t code) {
  BeginUpdate();
  if (TGenre* genre = FindGenre(code)) {
    genre->UseCount = std::min(genre->UseCount + 1, TGenre::MaxUseCount);
    if (genre->State != TGenre::Selected) {
      genre->State = TGenre::Selected;
      Changed();
    }
    // Integer division drops the last two digits: 331 gives 300. Runs after the state is set,
    // because the main genre is worked out from it.
    UpdateMainGenreState(static_cast<std::uint16_t>(code / 100 * 100));
  }
  EndUpdate();
}

void TGenres::GetBroadcastGenreState(void*, const TTVDat* dat, std::uint8_t& state) const {
  state = TGenre::NotSelected;
  if (Mode == 0 || !dat || dat->GenreCode == 0) return;
  const auto found = std::find_if(Items.begin(), Items.end(), [&](const TGenre& g) { return g.Code == dat->GenreCode; });
  if (found != Items.end()) state = found->State;
}

bool TGenres::SelectsAny() const {
  return Mode != 0 && std::any_of(Items.begin(), Items.end(), [](const TGenre& g) { return g.State != TGenre::NotSelected; });
}

void TGenres::ResetSelection() {
  if (Mode != 1 || !OnDefaults) return;
  BeginUpdate();
  SetSelection({});
  OnDefaults(*this);
  EndUpdate();
}

// The pointer goes into Items and is valid only until the vector grows or is reordered.
TGenre* TGenres::FindGenre(std::uint16_t code) {
  const auto found = std::find_if(Items.begin(), Items.end(), [&](const TGenre& g) { return g.Code == code; });
  return found == Items.end() ? nullptr : &*found;
}

// Not announced: it follows from the sub-genres' states, whose changes were.
void TGenres::UpdateMainGenreState(std::uint16_t mainCode) {
  const auto main = std::find_if(Items.begin(), Items.end(), [&](const TGenre& g) { return g.Code == mainCode; });
  if (main == Items.end()) return;
  bool anySet = false, anyClear = false;
  // The walk ends at the next main code. Sub-genre states 1 and 0 set both flags, giving
  // PartlySelected; a main genre without sub-genres sets neither and is cleared.
  for (auto sub = main + 1; sub != Items.end() && !IsMainCode(sub->Code); ++sub)
    (sub->State != TGenre::NotSelected ? anySet : anyClear) = true;
  main->State = anySet && anyClear ? TGenre::PartlySelected : anySet ? TGenre::Selected : TGenre::NotSelected;
}

}  // namespace qv
