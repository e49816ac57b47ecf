#pragma once
// Demo programme data as "qvdata make-listings" writes it, read back into a line-up and a data
// base: a dozen channels over two days from DemoFirstDay (or what the options say), all in one
// channel group.
#include <string>

#include <gtest/gtest.h>

#include "foundation/codecs/compressor.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/day_file.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "tools/listings/stored_listings.h"

namespace qv::test {

constexpr int DemoFirstDay = 46370;
constexpr int DemoChannels = 12;

inline void LoadDemoListings(TChSetup& channels, TVD& data,
                             const listings::TListingsOptions& options = {
                                 .Channels = DemoChannels, .Days = 2, .FirstDay = DemoFirstDay, .Seed = 1}) {
  TempFolder folder;
  const listings::TListingsResult written = listings::CopyStoredListings(folder.Path(), options);
  ASSERT_TRUE(channels.LoadChannelFile(written.ChannelFile));
  channels.LoadGroups({GroupOfFirstChannels(options.Channels)});
  channels.SelectGroup(0);
  for (const std::string& path : written.DayFiles) {
    TCompressor::TBytes bytes = ReadWholeFile(path);
    std::uint8_t level = 0;
    TCompressor().UnpackStreamLevel(bytes, level);
    TMemoryStream content(std::move(bytes));
    std::vector<std::unique_ptr<TTVDat>> records;
    ASSERT_TRUE(ReadDayFileContent(content, records, [&](std::int32_t id) { return channels.GetKanumOf(id); }));
    for (auto& record : records) data.Add(std::move(record));
  }
}

}  // namespace qv::test
