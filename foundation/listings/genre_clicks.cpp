/*
 * Turns clicks in the genre list into selection states. The list is flat: a main genre, whose code
 * is a multiple of 100, is followed by its sub-genres, so position alone ties them together.
 * ClickGenre passes a main genre's new state down to its sub-genres, or works out the main genre's
 * state again after a single sub-genre changes.
 */
#include "foundation/listings/genre_clicks.h"

#include "foundation/listings/genres.h"

namespace qv {
namespace {

// The sub-genres of the main genre at Main: the genres after it up to the next main genre.
std::size_t SubGenresEnd(const TGenres& Genres, std::size_t Main) {
  // With codes 100, 101, 102, 200 and Main 0 the result is 3, one past the last sub-genre.
  std::size_t end = Main + 1;
  while (end < Genres.Items.size() && !IsMainGenreCode(Genres.Items[end].Code)) ++end;
  return end;
}

void SetState(TGenres& Genres, TGenre& Genre, std::uint8_t State) {
  if (Genre.State == State) return;
  Genre.State = State;
  Genres.Changed();
}

}  // namespace

bool IsMainGenreCode(std::uint16_t Code) { return Code % 100 == 0; }

std::size_t MainGenreOf(const TGenres& Genres, std::size_t Index) {
  // Testing before decrementing lets the unsigned index run from Index down to 0 without wrapping.
  for (std::size_t i = Index + 1; i-- > 0;)
    if (IsMainGenreCode(Genres.Items[i].Code)) return i;
  return Index;
}

void ClickGenre(TGenres& Genres, std::size_t Index) {
  if (Index >= Genres.Items.size()) return;
  Genres.BeginUpdate();
  TGenre& clicked = Genres.Items[Index];
  // A main genre without sub-genres gets Index + 1 as well and is toggled like a single genre
  // below.
  const std::size_t end = IsMainGenreCode(clicked.Code) ? SubGenresEnd(Genres, Index) : Index + 1;
  if (end > Index + 1) {
    // A PartlySelected main genre turns Selected, and its sub-genres with it.
    const std::uint8_t state = clicked.State == TGenre::Selected ? TGenre::NotSelected : TGenre::Selected;
    for (std::size_t i = Index; i < end; ++i) SetState(Genres, Genres.Items[i], state);
  } else {
    SetState(Genres, clicked, clicked.State == TGenre::Selected ? TGenre::NotSelected : TGenre::Selected);
    const std::size_t main = MainGenreOf(Genres, Index);
    if (main != Index) {
      // With 101 on, switching on 102 as the last one makes 100 Selected; switching 101 off again
      // makes it PartlySelected.
      bool allOn = true;
      for (std::size_t i = main + 1; i < SubGenresEnd(Genres, main); ++i)
        allOn = allOn && Genres.Items[i].State == TGenre::Selected;
      SetState(Genres, Genres.Items[main], allOn ? TGenre::Selected : TGenre::PartlySelected);
    }
  }
  Genres.EndUpdate();
}

void SetAllGenres(TGenres& Genres, std::uint8_t State) {
  // States are written directly, not through SetState, so that Changed is called once for the
  // whole list.
  for (TGenre& genre : Genres.Items) genre.State = State;
  Genres.Changed();
}

}  // namespace qv
