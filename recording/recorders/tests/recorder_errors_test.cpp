/*
 * Pins the wording that GetErrorCodeText gives for a fixed list of recorder error codes, some
 * texts German and some English.
 */
#include <gtest/gtest.h>

#include "foundation/support/error_codes.h"

namespace qv {
namespace {

TEST(RecorderErrors, EveryRecorderCodeHasItsText) {
  // The expected wording is exact, so a change to any of these texts, even to its spelling, has to
  // be made here as well.
  const std::pair<std::int32_t, const char*> codes[] = {
      {281000000, "The operating system is out of memory or resources."},
      {281003001, "Rekorderdatei nicht gefunden."},
      {281003003, "recorder is bussy, a process still running, call denied!"},
      {281003100, "Unable to load recorder settings"},
      {281003101, "Unable to store recorder settings"},
      {281005009, "recorder function not implemented"},
      {281005010, "external programm execution failed"},
      {281005020, "Setupfile inside recorderdirectory was not found or broken."},
      {281005039, "Encapsulation error accessing recorder."},
      {281005047, "failure: scheduler reports start time after stop time."},
      {281005048, "external programm did not end in time"},
      {281005050, "TV-Channel not supported by this Interface."},
      {281005060, "Deletion failed, RecordID unknown!"},
      {281005102, "DLL function not found"},
      {281005110, "Scriptfile not found"},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed code tells which row failed.
  for (const auto& [code, text] : codes) EXPECT_EQ(GetErrorCodeText(code), text) << code;
}

}  // namespace
}  // namespace qv
