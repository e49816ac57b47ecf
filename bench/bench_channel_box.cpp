// The channel list: rebuilding and sorting a large line-up, and painting a full list.
#include "ui/channellist/channel_box.h"

#include "platform/gui/gui_test_harness.h"
#include "ui/channellist/tests/png_picture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

namespace qv {
namespace {

constexpr int ChannelCount = 5000;

std::unique_ptr<TExtPicture> Logo(int width, int height, int index) {
  QImage image(width, height, QImage::Format_RGB32);
  // The hue steps by 37, which shares no factor with 360, so the 64 logos get different hues:
  // index 10 gives 370 % 360 = 10.
  image.fill(QColor::fromHsv(index * 37 % 360, 200, 180));
  return PngPicture(image);
}

// The vector owns the channels and the list holds plain pointers to them, so a line-up is declared
// before the box that shows it and destroyed after it.
struct TLineUp {
  std::vector<std::unique_ptr<TChannel>> channels;
  TIntObjList list;

  TLineUp() {
    list.SetSorted(false);
    for (int i = 0; i < ChannelCount; ++i) {
      auto channel = std::make_unique<TChannel>();
      // 7919, 104729 and 31 share no factor with 5000, so IDs, names and numbers are each unique
      // but in scrambled order. For i = 1 the ID is 1002919 and the short name "Sender 4729".
      channel->ID = 1000000 + (i * 7919) % ChannelCount;
      channel->NameShort = "Sender " + std::to_string((i * 104729) % ChannelCount);
      channel->NameLong = channel->NameShort + " Fernsehen";
      channel->Kanum = (i * 31) % ChannelCount;
      if (i < 64) channel->Logo3 = Logo(60, 40, i);
      list.AddObject(channel->ID, channel.get());
      // Moved last, since the move empties the local pointer that the lines above still use.
      channels.push_back(std::move(channel));
    }
  }
};

void BM_RebuildAndSortByName(benchmark::State& state) {
  TestApplication();
  TLineUp lineUp;
  TChannelBox box;
  box.SetChannelList(lineUp.list, false);
  box.SetChannelSortBy(TChannelSortBy::sorNameShort);
  for (auto _ : state) {
    box.RebuildTree();
    benchmark::DoNotOptimize(box.ShownCount());
  }
}
BENCHMARK(BM_RebuildAndSortByName)->Unit(benchmark::kMillisecond);

void BM_RebuildFiltered(benchmark::State& state) {
  TestApplication();
  TLineUp lineUp;
  TChannelBox box;
  box.SetChannelList(lineUp.list, false);
  box.FilterMatrix = std::make_unique<TFilterMatrix>();
  box.FilterMatrix->SearchText = "SENDER 12";
  for (auto _ : state) {
    box.SetUseFilter(true);
    benchmark::DoNotOptimize(box.ShownCount());
  }
}
BENCHMARK(BM_RebuildFiltered)->Unit(benchmark::kMillisecond);

// A full list of 620 pixels in the main window's variant with logos.
void BM_PaintFullList(benchmark::State& state) {
  TestApplication();
  TLineUp lineUp;
  TChannelBox box;
  box.resize(280, 620);
  box.show();
  box.SetStyleType(static_cast<std::uint32_t>(state.range(0)));
  box.SetChannelList(lineUp.list, false);
  box.ClickRow(3);
  for (auto _ : state) benchmark::DoNotOptimize(RenderWidget(box));
  // Adds one for a partly visible last row: a row height of 18 gives 620 / 18 + 1 = 35.
  state.SetLabel(std::to_string(620 / box.DefaultNodeHeight() + 1) + " rows");
}
BENCHMARK(BM_PaintFullList)->Arg(202)->Arg(280)->Arg(620)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
