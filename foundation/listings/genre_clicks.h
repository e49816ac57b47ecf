#pragma once
// What a click in the genre tree does to a genre table whose main genres (codes that are whole
// multiples of 100) each stand before their sub-genres.
#include <cstddef>
#include <cstdint>

namespace qv {

class TGenres;

// The genre at Index: a main genre with sub-genres switches all of them on, or off when it was
// on; any other genre toggles. Then a sub-genre's main genre is on when all its sub-genres are,
// else mixed. Each change is signalled within one update of Genres.
void ClickGenre(TGenres& Genres, std::size_t Index);
// Every genre on or off, with one change signal.
void SetAllGenres(TGenres& Genres, std::uint8_t State);
// The index of the main genre the genre at Index belongs to (itself for a main genre); Index
// itself when no main genre stands before it.
std::size_t MainGenreOf(const TGenres& Genres, std::size_t Index);
bool IsMainGenreCode(std::uint16_t Code);

}  // namespace qv
