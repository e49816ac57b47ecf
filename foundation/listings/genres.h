#pragma once
// The table of programme genres with the user's genre selection. Its registered windows hear
// WM_QV_GENRESCHANGED (posted, 0, 0) when the selection changed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

struct TGenre {
  static constexpr std::uint8_t NotSelected = 0, Selected = 1, PartlySelected = 2;
  static constexpr std::int32_t MaxUseCount = 150;

  std::string Name;
  std::uint16_t Code = 0;  // a main genre is a multiple of 100; its sub-genres follow it
  std::uint8_t State = NotSelected;
  std::int32_t UseCount = 0;
};

class TGenres : public TCommonDB {
public:
  static constexpr std::int32_t GenreTextBase = 113000000;  // language text of a genre: base + code

  // Selects the default genres after a reset.
  std::function<void(TGenres& sender)> OnDefaults;
  // The language text of a genre by text number.
  std::function<void(std::int32_t id, std::string& text)> OnGetText;
  // 0: broadcasts get no genre state; 1: the selection follows the favourites; 2: manual.
  std::uint8_t Mode = 2;
  std::vector<TGenre> Items;

  int GetUpdateCount() const { return updateCount_; }
  bool IsChangePending() const { return changePending_; }

  void BeginUpdate();
  // At the outermost end a pending change is announced.
  void EndUpdate();
  // Announces a change at once at update depth 0 or 1, else keeps it pending.
  void Changed();

  // Appends a selected genre.
  void AddGenre(const std::string& name, std::uint16_t code);
  // The 95 built-in genres with their language texts, all selected.
  void BuildGenreTable();

  // "%3d" and a letter for every genre with a state: e selected, f partly selected ("100f101e").
  std::string GetSelection() const;
  // Every genre not in the text is cleared; a code without a letter after it counts as cleared.
  void SetSelection(const std::string& selection);
  // Counts a favourite's genre: it becomes selected, and its main genre selected, partly
  // selected or cleared by the states of the main genre's sub-genres.
  void CountGenreUse(std::uint16_t code);
  // The state of the broadcast's genre; 0 in mode 0, without a broadcast or genre, or for an
  // unknown code. A handler for the programme grids.
  void GetBroadcastGenreState(void* sender, const TTVDat* dat, std::uint8_t& state) const;
  // Whether broadcasts get genre states and at least one genre is selected or partly selected.
  bool SelectsAny() const;
  // In mode 1 with OnDefaults: every state cleared, then OnDefaults chooses.
  void ResetSelection();

private:
  TGenre* FindGenre(std::uint16_t code);
  void UpdateMainGenreState(std::uint16_t mainCode);

  int updateCount_ = 0;
  bool changePending_ = false;
};

}  // namespace qv
