#pragma once
// A programme grid bound to a small line-up (channels 1, 2 and 3 in the current group), a
// local data base and the shared data set with the built-in colours, for drawing tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/gui_test_harness.h"

namespace qv::test {

// A Wednesday, 00:00.
constexpr TDateTime Day = 46000.0;
constexpr TDateTime Hour = 1.0 / 24;
constexpr TDateTime Minute = Hour / 60;

class GridFixture : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    TMemoryStream stream(ChannelFile({{1, 101, "Eins", 49, 18, "DE"}, {2, 102, "Zwei", 49, 18, "DE"},
                                      {3, 103, "Drei", 49, 18, "DE"}}));
    ASSERT_TRUE(channels_.LoadFromStream(&stream));
    channels_.LoadGroups({"group=[Alle]=1;2;3;"});
    channels_.SelectGroup(0);
    dataSet_.ParseColorSet(BuiltInColorSetLine);
    grid_ = std::make_unique<TTVBrowser>();
    grid_->SetDataSet(&dataSet_);
    grid_->SetDataSources(&data_, &channels_, nullptr);
    grid_->SetDateRange(Day, Day + 1);
  }
  void TearDown() override {
    grid_->SetDataSources(nullptr, nullptr, nullptr);
    grid_.reset();
  }

  TTVDat* Add(std::int32_t channel, TDateTime start, TDateTime stop, const std::string& title) {
    auto dat = std::make_unique<TTVDat>();
    dat->ChannelId = channel;
    dat->Start = start;
    dat->Stop = stop;
    dat->Title = title;
    data_.Add(std::move(dat));
    return data_.Records.back();
  }
  const TColorSet& Colors() const { return *dataSet_.ActiveColorSet(); }

  TChSetup channels_;
  TVD data_;
  TTVBrowserDataSet dataSet_;
  std::unique_ptr<TTVBrowser> grid_;
};

}  // namespace qv::test
