// The channel configuration's search: what one keystroke in the search field costs over a
// large line-up (the filter applied, the list of all channels rebuilt and its buttons set), at
// three line-up sizes, without channel numbers and with a number for every channel, those
// looked up as the settings keep them and, as the reference, by a search of the numbers' lines
// for each shown channel, the former way. Next to it the step that used to grow with the square of the shown
// channels, the list of the shown channels by ID, filled the former way (one sorted insertion
// per row) and the present way, from the rows in the order the search's sort gives them.
#include "options/channels/frm_config_channels.h"

#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "options/channels/tests/generated_line_up.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/channellist/channel_box.h"
#include "ui/channellist/shown_list.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

enum class TNumbers { None, LookedUp, Searched };

// The channel configuration dialog over a generated line-up.
struct TSearchDialog {
  TChSetup channels;
  TUser settings;
  std::unique_ptr<TfrmConfigChannels> dialog;
  explicit TSearchDialog(int count, TNumbers numbers = TNumbers::None) {
    TestApplication();
    test::LoadGeneratedLineUp(channels, count);
    settings.ConfigChannelBoxStyle = 610;
    if (numbers != TNumbers::None)
      for (int i = 0; i < channels.GetChannelCount(); ++i)
        settings.SetChannelNumber(channels.GetChannel(i)->ID, std::to_string(i + 1));
    dialog = std::make_unique<TfrmConfigChannels>(TConfigChannelsServices{&settings, &channels, nullptr, nullptr, {}});
    dialog->Prepare();
    if (numbers == TNumbers::Searched) dialog->ChannelBoxAll->OnGetChannelNumber = SearchedNumber(settings);
  }

  // The former look-up, kept as the reference: the first line of the channel's id.
  static TOnGetChannelNumber SearchedNumber(const TUser& user) {
    return [&user](std::int32_t id, std::string& text) {
      text.clear();
      const std::string wanted = std::to_string(id);
      for (const std::string& line : user.ChannelNumbers.Lines())
        if (IdPart(line) == wanted) {
          text = NumberPart(line);
          return;
        }
    };
  }
};

// A user typing a channel's name and deleting it again, one keystroke per step.
std::vector<QString> Keystrokes(const std::string& word) {
  std::vector<QString> texts;
  for (std::size_t n = 1; n <= word.size(); ++n) texts.push_back(QString::fromStdString(word.substr(0, n)));
  for (std::size_t n = word.size() - 1; n > 0; --n) texts.push_back(QString::fromStdString(word.substr(0, n)));
  texts.push_back({});
  return texts;
}

template <TNumbers Numbers>
void BM_SearchKeystroke(benchmark::State& state) {
  TSearchDialog search(static_cast<int>(state.range(0)), Numbers);
  const std::vector<QString> strokes = Keystrokes("nachrichten 12");
  std::size_t next = 0;
  for (auto _ : state) {
    search.dialog->ediSearch->setText(strokes[next]);
    benchmark::DoNotOptimize(search.dialog->ChannelBoxAll->ShownCount());
    next = (next + 1) % strokes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchKeystroke<TNumbers::None>)
    ->Name("BM_SearchKeystroke")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke<TNumbers::Searched>)
    ->Name("BM_SearchKeystroke/numbered/former")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke<TNumbers::LookedUp>)
    ->Name("BM_SearchKeystroke/numbered/present")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMicrosecond);

// The rows of the list of all channels with nothing searched: every channel, in search order.
std::vector<TChannelRow> AllRows(const TChannelBox& box) {
  std::vector<TChannelRow> rows(static_cast<std::size_t>(box.RowCount()));
  for (int i = 0; i < box.RowCount(); ++i) rows[static_cast<std::size_t>(i)].Channel = box.Row(i).Channel;
  return rows;
}

// The former fill, kept as the reference.
void FillShownListByInsertion(TIntObjList& list, const std::vector<TChannelRow>& rows) {
  list.Clear();
  for (const TChannelRow& row : rows) list.AddObject(row.Channel->ID, row.Channel);
}

template <void (*Fill)(TIntObjList&, const std::vector<TChannelRow>&)>
void BM_ShownList(benchmark::State& state) {
  TSearchDialog search(static_cast<int>(state.range(0)));
  const std::vector<TChannelRow> rows = AllRows(*search.dialog->ChannelBoxAll);
  TIntObjList shown;
  for (auto _ : state) {
    Fill(shown, rows);
    benchmark::DoNotOptimize(shown.GetCount());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ShownList<FillShownListByInsertion>)
    ->Name("BM_ShownList/former")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShownList<FillShownList>)
    ->Name("BM_ShownList/present")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
