/*
 * Checks the channels page against a set-up of six channels: the wording of the count line, the
 * controls that depend on the edition, and the new count after the configuration dialog closes.
 * The fixture hands the page pointers to its own set-up and edition, so a test changes those
 * objects and calls ShowChannelCount to see the effect.
 */
#include <gtest/gtest.h>

#include "download/editions/modifier_std.h"
#include "foundation/listings/ch_setup.h"
#include "options/chanpage/fra_chan.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

class ChannelsPageTest : public PageTest<TfraChan> {
protected:
  ChannelsPageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser& Settings) {
          // Only addresses are taken here: edition_ is a member of this class and is constructed
          // after the PageTest base that receives this lambda.
          TConfigChannelsServices services;
          services.Settings = &Settings;
          services.ChannelSetup = &channels_;
          return std::make_unique<TfraChan>(Host, services, &edition_);
        }) {
    // Two of the six channels are in the one group.
    channels_.LoadGroups({"group=[Sport]=2;4;"});
    settings_.ChannelGroupLines = {"group=[Sport]=2;4;"};
  }
  TModifierStd edition_;
};

TEST_F(ChannelsPageTest, CountsTheGroupedChannelsAndShowsTheHeadEndChoiceOnlyWhereTheEditionHasIt) {
  page_->ShowChannelCount();
  EXPECT_EQ(page_->labS->text().toStdString(), "2 von 6 Sendern sind in Ihren Sendergruppen.");
  // isHidden rather than isVisible, which would also be false for a shown control whose window is
  // not on screen.
  for (QWidget* control : std::initializer_list<QWidget*>{page_->labConfigMan, page_->labConfigHead, page_->btnConfigHead})
    EXPECT_TRUE(control->isHidden());
  SaveSnapshot(RenderWidget(*page_), "options_channels_page");

  edition_.HeadEndSelection = 1;
  int selections = 0;
  page_->SelectHeadEnd = [&selections] { ++selections; };
  page_->ShowChannelCount();
  EXPECT_FALSE(page_->btnConfigHead->isHidden());
  page_->btnConfigHead->click();
  EXPECT_EQ(selections, 1);
  SaveSnapshot(RenderWidget(*page_), "options_channels_page_head_ends");
}

TEST_F(ChannelsPageTest, AChannelInSeveralGroupsCountsOnce) {
  channels_.LoadGroups({"group=[Sport]=2;4;", "group=[Film]=4;5;"});
  page_->ShowChannelCount();
  EXPECT_EQ(page_->labS->text().toStdString(), "3 von 6 Sendern sind in Ihren Sendergruppen.");
}

TEST_F(ChannelsPageTest, TheCountFollowsTheChannelConfiguration) {
  page_->ShowChannelCount();
  // Set up before the click, because the click returns only when the dialog has closed. The added
  // channel is not yet in a group, so the count rises from 2 to 3.
  WhileShown<TfrmConfigChannels>([](TfrmConfigChannels& shown) {
    shown.ChannelBoxAll->SelectChannel(shown.WorkSetup->FindChannel(1, 0), false);
    shown.btnAddChannel->click();
    shown.btnOK->click();
  });
  page_->btnConfigChn->click();
  EXPECT_EQ(page_->labS->text().toStdString(), "3 von 6 Sendern sind in Ihren Sendergruppen.");
}

}  // namespace
}  // namespace qv
