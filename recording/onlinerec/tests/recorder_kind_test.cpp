/*
 * Checks that the kind name "RCT_SaveTV" yields a Save.TV recorder with its fixed number, name and
 * abilities, and that a call with the second argument true yields no recorder.
 */
#include <gtest/gtest.h>

#include "recording/manager/recorder_kinds.h"
#include "recording/onlinerec/recorder_save_tv.h"

namespace qv {
namespace {

TEST(SaveTVKind, TheManagerMakesItForItsKindUnlessTheBrandPackWithholdsIt) {
  const std::unique_ptr<TRecorder> made = CreateRecorderOfKind("RCT_SaveTV", false);
  ASSERT_NE(dynamic_cast<TRecorderSaveTV*>(made.get()), nullptr);
  EXPECT_EQ(made->RecorderID, 10);
  EXPECT_EQ(made->Name, "Save-TV");
  EXPECT_TRUE(made->CanAddRecord && made->CanEnumerate && made->HasSetupDialog);
  EXPECT_FALSE(made->CleanUpFinished);
  EXPECT_EQ(CreateRecorderOfKind("rct_savetv", true), nullptr);
}

}  // namespace
}  // namespace qv
