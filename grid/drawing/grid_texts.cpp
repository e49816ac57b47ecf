/*
 * Answers an id from the hook or from the switch, never from both, so a bound hook has to supply
 * each id it is asked for.
 */
#include "grid/drawing/grid_texts.h"

namespace qv {

std::string GridText(const TGetTextEvent& hook, int id) {
  std::string text;
  if (hook) {
    hook(id, text);
    return text;
  }
  switch (id) {
    case TextTimeFormat: return "hh\":\"nn";
    case TextDateFormat: return "dd.mm.yyyy";
    case TextMinutes: return "min";
    case TextDuration: return "Dauer";
    case TextUntil: return "bis";
    case TextYesterday: return "gestern";
    case TextToday: return "heute";
    case TextTomorrow: return "morgen";
    case TextAgeAdvice: return "Altersempfehlung: ab %d Jahre";
    // Still empty here, since only the hook writes to it.
    default: return text;
  }
}

}  // namespace qv
