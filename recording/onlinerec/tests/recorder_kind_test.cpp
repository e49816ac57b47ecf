#include <gtest/gtest.h>

#include "recording/manager/recorder_kinds.h"
#include "recording/onlinerec/recorder_save_tv.h"

namespace qv {
namespace {

TEST(SaveTVKind, TheManagerMakesItForItsKindUnlessTheBrandPackWithholdsIt) {
  const TRecorderKindResult made = CreateRecorderOfKind("RCT_SaveTV", false);
  ASSERT_NE(dynamic_cast<TRecorderSaveTV*>(made.Recorder.get()), nullptr);
  EXPECT_EQ(made.Recorder->RecorderID, 10);
  EXPECT_EQ(made.Recorder->Name, "Save-TV");
  EXPECT_TRUE(made.Recorder->CanAddRecord && made.Recorder->CanEnumerate && made.Recorder->HasSetupDialog);
  EXPECT_FALSE(made.Recorder->CleanUpFinished);
  const TRecorderKindResult withheld = CreateRecorderOfKind("rct_savetv", true);
  EXPECT_EQ(withheld.Recorder, nullptr);
  EXPECT_TRUE(withheld.Refusal.empty());
}

}  // namespace
}  // namespace qv
