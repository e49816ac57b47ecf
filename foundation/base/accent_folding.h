#pragma once
// Case folding for searches: the ASCII letters plus the accented Latin-1 letters that occur in
// German, French and Spanish titles. Every other character (sharp s, the other accented
// letters, anything outside Latin-1) is kept, and so is the length of the text. Works on UTF-8
// text character by character.
#include <string>
#include <string_view>

namespace qv {

// a..z and the small letters 225 226 228 231 233 234 237 238 241 243 244 246 250 251 252 253
// onto their capitals (32 lower).
std::string UpperCaseAccented(std::string_view S);
// The same in place, for loops that fold many texts into one buffer.
void UpperCaseAccentedInPlace(std::string& S);
// The exact inverse.
std::string LowerCaseAccented(std::string_view S);

}  // namespace qv
