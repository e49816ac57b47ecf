#pragma once
// The few texts the grid shows itself, by language id: from the host's text hook when one is
// bound (the language table), else from the built-in German texts.
#include <functional>
#include <string>

namespace qv {

using TGetTextEvent = std::function<void(int id, std::string& text)>;

constexpr int TextTimeFormat = 114010010;  // 'hh":"nn'
constexpr int TextDateFormat = 114010012;  // "dd.mm.yyyy"
constexpr int TextMinutes = 114010020;     // "min"
constexpr int TextDuration = 114010030;    // "Dauer"
constexpr int TextUntil = 114010031;       // "bis"
constexpr int TextYesterday = 114010040;   // "gestern"
constexpr int TextToday = 114010041;       // "heute"
constexpr int TextTomorrow = 114010042;    // "morgen"
constexpr int TextAgeAdvice = 114010814;   // "Altersempfehlung: ab %d Jahre"

// The hook's text when it is bound (whatever it leaves, empty included); else the built-in
// text, empty for an id without one.
std::string GridText(const TGetTextEvent& hook, int id);

}  // namespace qv
