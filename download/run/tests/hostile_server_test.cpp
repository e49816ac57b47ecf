// Runs against servers that answer wrongly or with hostile intent, and against data folders
// that take no more files.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "download/inventory/brandpack_writer.h"
#include "download/run/tests/loopback_fixture.h"

namespace qv::testing {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

bool HasKindOf(const TDownloadRun& run, std::uint8_t kind) { return (run.ReceivedKinds >> kind) & 1; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// However a stored pack weighs its servers, a run draws in range and gets its data.
TEST_F(LoopbackRun, StoredServerWeightsOutOfRangeNeverBreakARun) {
  peers::TDataServer& server = Serve("srv");
  for (const std::int32_t weight : {-5, Max, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(weight);
    brandpack_.Servers.clear();
    AddServer(server, weight);
    AddServer(server, weight);
    fs::remove_all(Path("local/TVData"));
    fs::create_directories(Path("local/TVData"));
    start_.Closings = 0;
    TDownloadRun& run = MakeRun();
    std::mt19937 generator(1);
    run.Random = [&](int total) {
      EXPECT_GE(total, 1);
      return std::uniform_int_distribution<int>(1, std::max(1, total))(generator);
    };
    RunInBackground();
    EXPECT_TRUE(run.DataComplete);
    EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  }
}

// A brand pack that could not serve a run, or names what is not to be fetched, is not stored;
// the check reads it under the edition's password, whatever key the pack in use carries.
TEST_F(LoopbackRun, BrandPacksThatCouldNotServeARunAreNotStored) {
  const std::string name = "bps0002_" + std::to_string(today_) + ".dat";
  struct Case {
    const char* what;
    std::string mask;
    std::int32_t weight, secondWeight;
    bool stored;
    std::vector<std::string> script = {};
  } cases[] = {
      {"sound", "http://127.0.0.1/data/", 1, 1, true, {"<Start>", "[b=button]", ".x = 4096"}},
      {"gopher", "gopher://127.0.0.1/data/", 1, 1, false},
      {"file", "{dir_*.dat} file:///etc/", 1, 1, false},
      {"negative weight", "http://127.0.0.1/data/", 1, -1, false},
      {"weights overflow", "http://127.0.0.1/data/", Max, Max, false},
      {"weights all 0", "http://127.0.0.1/data/", 0, 0, false},
      {"script out of range", "http://127.0.0.1/data/", 1, 1, false, {"<Start>", "[b=button]", ".x = 2147483000"}},
  };
  // The pack in place, which a refused one leaves as it is.
  const std::string storedName = "bps0002_" + std::to_string(today_ - 1) + ".dat";
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBrandpack pack;
    pack.Key = edition_.BrandPackPassword;
    pack.RemarksScript = c.script;
    for (const std::int32_t weight : {c.weight, c.secondWeight}) {
      auto server = std::make_unique<TConnection>();
      server->Name = "s";
      server->MaskText = c.mask;
      server->HourWeights.fill(weight);
      pack.Servers.push_back(std::move(server));
    }
    const std::string folder = "srv" + std::to_string(++round);
    peers::TDataServer& server = Serve(folder);
    const auto bytes = WriteBrandpack(pack, {});
    std::ofstream(Path(folder + "/data/" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    RunQvdata({"make-index", Path(folder + "/data"), Path(folder + "/data/dir_410.dat")});
    fs::remove_all(Path("local/Brand"));
    fs::create_directories(Path("local/Brand"));
    std::ofstream(Path("local/Brand/" + storedName)) << "in place";
    brandpack_.Servers.clear();
    brandpack_.Key = "a key of the pack";  // a key the pack in use took from its own records
    AddServer(server, 1);
    start_.Closings = 0;
    MakeRun();
    TDownloadRun& run = RunInBackground();
    EXPECT_EQ(LocalFiles("local/Brand").size(), c.stored ? 2u : 1u);
    EXPECT_EQ(ReadWholeFile(Path("local/Brand/" + storedName)), (std::vector<std::uint8_t>{'i', 'n', ' ', 'p', 'l', 'a', 'c', 'e'}));
    EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
    EXPECT_EQ(HasKindOf(run, FileKindBrandPack), c.stored);
  }
  EXPECT_NE(LogText().find("Setupdownload refused, " + name + ": server address not http: gopher://127.0.0.1/data/"),
            std::string::npos);
  EXPECT_NE(LogText().find(name + ": page script out of range: .x = 2147483000"), std::string::npos);
  EXPECT_EQ(LogText().find("CRC error"), std::string::npos) << "none of them is damaged";
}

TEST_F(LoopbackRun, ARedirectToAnotherHostIsNotStored) {
  peers::TDataServer& elsewhere = Serve("elsewhere");
  peers::TDataServerOptions redirect;
  redirect.FaultPattern = "data/vd002*";
  redirect.Status = 302;
  redirect.Location = "http://localhost:" + std::to_string(elsewhere.Port()) + "/data/" + MadeDayFiles()[0];
  AddServer(Serve("srv", redirect), 1);
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  for (const std::string& name : LocalFiles("local/TVData")) EXPECT_NE(name.rfind("vd002", 0), 0u) << name;
  EXPECT_EQ(LocalFiles("local/TVData").size(), MadeDayFiles().size() - 3);
  EXPECT_TRUE(elsewhere.RequestedPaths().empty());
  EXPECT_NE(LogText().find("redirect not followed"), std::string::npos);
  EXPECT_EQ(run.MissedFiles, 3);
  EXPECT_FALSE(run.DataComplete);
}

// Files refused for their size or their time limit are missing from the data: the run says so
// and does not count as a download, so the next automatic one comes soon.
TEST_F(LoopbackRun, FilesOverTheirSizeBoundOrTimeLimitMakeTheRunIncomplete) {
  const std::vector<std::string> made = MadeDayFiles();
  std::vector<std::string> days;
  std::ranges::copy_if(made, std::back_inserter(days), [](const std::string& name) { return name.starts_with("vd"); });
  ASSERT_GE(days.size(), 2u);
  const std::string tooLarge = days[0], trickling = days[1];
  peers::TDataServerOptions trickle;
  trickle.FaultPattern = "data/" + trickling;
  trickle.Endless = true;
  trickle.TrickleMs = 20;
  peers::TDataServer& server = Serve("srv", trickle);
  fs::resize_file(Path("srv/data/" + tooLarge), std::uintmax_t{17} << 20);
  AddServer(server, 1);
  user_.DownloadStamp27 = 1;
  MakeRun().TransferTimeLimit = 1500;
  TDownloadRun& run = RunInBackground();
  EXPECT_EQ(run.State, dsFinished);
  EXPECT_EQ(run.MissedFiles, 2);
  EXPECT_FALSE(run.DataComplete);
  EXPECT_EQ(run.StatusText, "T114020619");
  EXPECT_NE(run.RasText.find(", T114020620 2)"), std::string::npos) << run.RasText;
  EXPECT_EQ(user_.DownloadStamp27, 1);
  std::vector<std::string> stored = made;
  std::erase(stored, tooLarge);
  std::erase(stored, trickling);
  EXPECT_EQ(LocalFiles("local/TVData"), stored);
  EXPECT_NE(LogText().find(tooLarge + " too large"), std::string::npos);
  EXPECT_NE(LogText().find(trickling + " time limit"), std::string::npos);

  // Once every file arrives, the run is complete and counts as a download.
  brandpack_.Servers.clear();
  AddServer(Serve("srv2"), 1);
  run.GoStopClick();
  run.GoStopClick();
  ASSERT_TRUE(PumpUntil([&] { return run.State == dsFinished; }));
  EXPECT_EQ(run.MissedFiles, 0);
  EXPECT_TRUE(run.DataComplete);
  EXPECT_EQ(run.StatusText, "T114020617");
  EXPECT_GT(user_.DownloadStamp27, 1);
}

// A folder that takes no more files ends the data phase with one line, and the run is no
// download: the next automatic one stays due.
TEST_F(LoopbackRun, AFullOrReadOnlyDataFolderEndsTheDataPhaseAndLeavesTheNextRunDue) {
  struct Case {
    TStoreFault fault;
    const char* line;
  } cases[] = {{TStoreFault::DiscFull, "disc full, data files not stored in "},
               {TStoreFault::ReadOnly, "folder read-only, data files not stored in "}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int stores = 0;
    bool full = true;
    storeFile_ = [&](const std::string& path, std::span<const std::uint8_t> bytes) -> TStoreOutcome {
      if (++stores <= 2 || !full) return StoreDataFile(path, bytes);
      return {c.fault, "cannot write " + path};
    };
    fs::remove_all(Path("local/TVData"));
    fs::create_directories(Path("local/TVData"));
    brandpack_.Servers.clear();
    peers::TDataServer& server = Serve("srv" + std::to_string(++round));
    AddServer(server, 1);
    user_.DownloadStamp27 = 1;
    start_.Closings = 0;
    MakeRun().ParallelLimit = 1;
    TDownloadRun& run = RunInBackground();
    EXPECT_EQ(run.State, dsFinished);
    EXPECT_TRUE(run.StoreFailed);
    EXPECT_FALSE(run.DataComplete);
    EXPECT_EQ(user_.DownloadStamp27, 1);
    EXPECT_EQ(LocalFiles("local/TVData").size(), 2u);
    EXPECT_EQ(stores, 3);
    EXPECT_EQ(server.RequestedPaths().size(), 4u);  // the index and three data files
    EXPECT_EQ(Count(LogText(), c.line), 1u);
    EXPECT_NE(LogText().find(std::to_string(MadeDayFiles().size() - 3) + " further files not fetched"),
              std::string::npos);

    // With room again, the window's next round fetches the rest and counts as a download.
    full = false;
    run.GoStopClick();
    run.GoStopClick();
    ASSERT_TRUE(PumpUntil([&] { return run.State == dsFinished; }));
    EXPECT_TRUE(run.DataComplete);
    EXPECT_FALSE(run.StoreFailed);
    EXPECT_GT(user_.DownloadStamp27, 1);
    EXPECT_EQ(LocalFiles("local/TVData"), MadeDayFiles());
  }
}

}  // namespace
}  // namespace qv::testing
