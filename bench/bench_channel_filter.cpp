// The channel configuration's search: what one keystroke in the search field costs over a
// large line-up (the filter applied, the list of all channels rebuilt and its buttons set).
#include "options/channels/frm_config_channels.h"

#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "options/channels/tests/generated_line_up.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/channellist/channel_box.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace qv {
namespace {

constexpr int ChannelCount = 3000;

// A user typing a channel's name and deleting it again, one keystroke per step.
std::vector<QString> Keystrokes(const std::string& word) {
  std::vector<QString> texts;
  for (std::size_t n = 1; n <= word.size(); ++n) texts.push_back(QString::fromStdString(word.substr(0, n)));
  for (std::size_t n = word.size() - 1; n > 0; --n) texts.push_back(QString::fromStdString(word.substr(0, n)));
  texts.push_back({});
  return texts;
}

void BM_SearchKeystroke(benchmark::State& state) {
  TestApplication();
  TChSetup channels;
  test::LoadGeneratedLineUp(channels, ChannelCount);
  TUser settings;
  settings.ConfigChannelBoxStyle = 610;
  TfrmConfigChannels dialog({&settings, &channels, nullptr, nullptr, {}});
  dialog.Prepare();
  const std::vector<QString> strokes = Keystrokes("nachrichten 12");
  std::size_t next = 0;
  for (auto _ : state) {
    dialog.ediSearch->setText(strokes[next]);
    benchmark::DoNotOptimize(dialog.ChannelBoxAll->ShownCount());
    next = (next + 1) % strokes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
