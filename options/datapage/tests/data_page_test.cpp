/*
 * Runs the data page, the move of the data root, the folder copy, the shortcut and the folder
 * chooser against real files in a test folder. The fixture builds a small old root, loads the page
 * from it and supplies move services whose reader hooks note their calls in order. A move test
 * types a target into the page, lets helpers answer the messages, and then compares the disk, the
 * machine's settings, the paths and the noted calls. Tests that need a modal window install its
 * handler first, since the call that opens the window returns only after it closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QTest>

#include "download/inventory/file_control.h"
#include "foundation/files/global_paths.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/vd_file_names.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "options/datapage/data_move_target.h"
#include "options/datapage/folder_copy.h"
#include "options/datapage/fra_data.h"
#include "options/datapage/frm_copy_progress.h"
#include "options/datapage/frm_open_dir.h"
#include "options/datapage/move_data_path.h"
#include "options/datapage/start_log_shortcut.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/core/registry.h"
#include "platform/gui/testing/user_input.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_dialog2.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream creates a file but no folder. A file already
// there is emptied and written anew.
void Touch(const std::string& path, const std::string& text = "x") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// The day or week file of channel 1 on a day.
std::string DayFile(const char* kind, TDateTime day) {
  // The kind is compared as a std::string, since comparing two char pointers would compare
  // addresses. Whatever is not "vd" gives the week file's name, and the cast drops the time of
  // day.
  return kind == std::string("vd") ? MakeVdFileName(1, static_cast<int>(day), 0) : MakeNgFileName(1, static_cast<int>(day), 0);
}

// Every entry below Folder, links not followed.
std::vector<std::string> Listing(const std::string& Folder) {
  std::vector<std::string> entries;
  // The " link" mark keeps a link apart from a real file or folder of the same name, so a
  // comparison of two listings also notices when one has turned into the other.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder))
    entries.push_back(fs::relative(entry.path(), Folder).string() + (entry.is_symlink() ? " link" : ""));
  // The iterator gives no fixed order; without sorting, two listings of an unchanged folder could
  // differ.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Each test gets its own old root with one file in two of the data folders, a user file that
// travels (kanum.txt) and one that has to stay behind (config.ini).
class DataPageTest : public OptionPageTest {
protected:
  DataPageTest() {
    oldRoot_ = folder_.Path() + "/old";
    // Has to come before the files are made, as their places are read from paths_.
    PointPathsAt(paths_, oldRoot_);
    Touch(paths_.TVData + "/vd45000.dat", "day");
    Touch(paths_.TVOther + "/bps1_45000a.dat", "brand");
    Touch(oldRoot_ + "/kanum.txt", "0000101");
    Touch(oldRoot_ + "/config.ini", "stays");
    inventory_.DataFolder = paths_.TVData;
    page_.resize(461, 363);
    TranslateComponents(language_, &page_);
    page_.ApplySkin();
    // The root given here is the one the page compares the typed folder with; 45 is the number of
    // days it starts from.
    page_.LoadSettings(oldRoot_, 45);
    // The wastebasket lies below this folder, so the recycled copies land in the test's own
    // xdg/Trash, where a test can look for them, and not in the user's.
    env_.Set("XDG_DATA_HOME", folder_.Path() + "/xdg");
    SetDataFolderFollower([this](const TDirs& paths) { followed_.push_back(paths.TVLogos + " " + paths.TVTemp); });
  }
  // The follower is one for the whole program and its lambda holds this fixture. Left in place, it
  // would write into a destroyed object when a later move calls it.
  ~DataPageTest() override {
    SetDataFolderFollower({});
    SetLogFileName("");
  }

  // Copying and recycling stay the real ones, so a move changes files on disk. Only three reader
  // hooks are filled, and calls_ shows just these. The lambdas hold the fixture and read admin_
  // when called, so a test may change it after fetching the services.
  TDataMoveServices Services() {
    TDataMoveServices services = StandardDataMoveServices();
    services.Paths = &paths_;
    services.Inventory = &inventory_;
    services.IsUserAdmin = [this] { return admin_; };
    services.Readers.PausePlanner = [this] { calls_.push_back("pause"); };
    services.Readers.ResumePlanner = [this] { calls_.push_back("resume"); };
    services.Readers.SetDataFolder = [this](const std::string& folder) { calls_.push_back("cache " + folder); };
    return services;
  }

  // Reads the settings afresh rather than paths_, so a test can tell a root that was recorded from
  // one that only the running program uses. Gives an empty text when the key cannot be opened.
  std::string MachineDataRoot() {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return registry.OpenKeyReadOnly(GlobalRegistryKey) ? registry.ReadString("PublicDataRoot") : std::string();
  }

  // Moves to target, answering any message; the texts shown are kept.
  bool Move(const std::string& target, TDataMoveServices services) {
    page_.ediDataPath->setText(QString::fromStdString(target));
    // Messages may come in either of two dialog types, so both get an answerer. They are set up
    // before the move and live until it returns, because an unanswered modal dialog would hold the
    // test.
    Answerer<TfrmQuestion> messages([this](TfrmQuestion& shown) {
      messages_.push_back(shown.labQuest->text().toStdString());
      shown.ModalResult = mrOk;
    });
    Answerer<TQuestionDialog2> warnings([this](TQuestionDialog2& shown) {
      messages_.push_back(shown.labQuest->text().toStdString());
      shown.ModalResult = mrOk;
    });
    return MoveDataPath(host_, page_, services);
  }

  // What the services answer when the move asks for administrator rights.
  bool admin_ = true;
  std::string oldRoot_;
  TDirs paths_;
  TFileControl inventory_;
  QWidget host_;
  // Declared after host_ and inventory_ because it is given their addresses: members are built in
  // this order and destroyed in reverse, so the page goes before both.
  TfraData page_{&host_, &inventory_};
  // One list for all hooks, so that the order between cache and planner calls can be checked. A
  // "cache " entry with nothing after it is the call that lets go of the folder.
  std::vector<std::string> calls_;
  std::vector<std::string> messages_;
  std::vector<std::string> followed_;
};

TEST_F(DataPageTest, ShowsTheNewFolderNoteOnlyForAnotherFolder) {
  // The host is not shown here, so isVisible() would be false for every label. isVisibleTo() tells
  // whether the label would show if the page did.
  EXPECT_FALSE(page_.labNewDir->isVisibleTo(&page_));
  page_.ediDataPath->setText(QString::fromStdString(folder_.Path() + "/new"));
  EXPECT_TRUE(page_.labNewDir->isVisibleTo(&page_));
  EXPECT_TRUE(page_.PathChanged());
  // A trailing slash is another spelling of the same folder, so the note has to go away again.
  page_.ediDataPath->setText(QString::fromStdString(oldRoot_ + "/"));
  EXPECT_FALSE(page_.labNewDir->isVisibleTo(&page_));
  page_.ediDataPath->setText(QString::fromStdString(oldRoot_));
  EXPECT_FALSE(page_.PathChanged());
}

TEST_F(DataPageTest, KeepDaysComeFromTheMachineAndGoBack) {
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteInteger("DeleteOldFiles", 30);
  }
  // The days come from the argument: 21 is shown although the key holds 30, and 21 is then the
  // value that counts as unchanged.
  page_.LoadSettings(oldRoot_, 21);
  EXPECT_EQ(page_.ediDelDays->value(), 21);
  EXPECT_FALSE(page_.DaysChanged());
  page_.ediDelDays->setValue(6);
  EXPECT_TRUE(page_.DaysChanged());
  // One call has to reach two places, the running inventory and the machine's key, which is read
  // back below through a new registry object.
  page_.StoreDeleteOldDays();
  EXPECT_EQ(inventory_.KeepDays, 6);
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(GlobalRegistryKey));
  EXPECT_EQ(registry.ReadInteger("DeleteOldFiles"), 6);
}

// Yesterday's day file and week files more than seven days back go; today's day file and the
// week file of seven days back stay.
TEST_F(DataPageTest, DeletingOldDataKeepsTodaysDayFiles) {
  const TDateTime today = InventoryToday();
  inventory_.VdFiles = {DayFile("vd", today - 1), DayFile("vd", today)};
  inventory_.NgFiles = {DayFile("ng", today - 8), DayFile("ng", today - 7)};
  // Set by hand, as the files made below hold one byte each: 3 * 1048576 / 2 = 1572864 bytes,
  // which is 1.5 MB and is shown with a decimal comma.
  inventory_.TotalBytes = 3 * 1024 * 1024 / 2;
  // The names in the inventory need real files behind them, otherwise the checks for files that
  // stay would fail and those for deleted ones would prove nothing.
  for (const auto* list : {&inventory_.VdFiles, &inventory_.NgFiles})
    for (const std::string& name : *list) Touch(paths_.TVData + "/" + name);
  page_.UpdateDataInfo();
  EXPECT_EQ(page_.labDataSize->text().toStdString(), "1,5 MB");
  EXPECT_TRUE(page_.btndelOldDatas->isEnabled());
  SaveSnapshot(RenderWidget(page_), "options_data_page");

  Answerer<TfrmQuestion> yes([](TfrmQuestion& shown) { shown.ModalResult = mrYes; });
  page_.btndelOldDatas->click();
  EXPECT_EQ(yes.Count, 1);
  EXPECT_FALSE(fs::exists(paths_.TVData + "/" + DayFile("vd", today - 1)));
  EXPECT_TRUE(fs::exists(paths_.TVData + "/" + DayFile("vd", today)));
  EXPECT_FALSE(fs::exists(paths_.TVData + "/" + DayFile("ng", today - 8)));
  EXPECT_TRUE(fs::exists(paths_.TVData + "/" + DayFile("ng", today - 7)));
}

TEST_F(DataPageTest, RefusesTargetsThatAreNoNewHome) {
  fs::create_directories(folder_.Path() + "/elsewhere");
  // A second way into the old root, so that targets can name it without sharing its text.
  fs::create_symlink(oldRoot_, folder_.Path() + "/link");
  // The cases need resolved paths, not compared text. "/etc/../usr" is "/usr", and "link/neu" lies
  // in the old root although "neu" does not exist yet. "older" begins with the same letters as
  // "old" but is a sibling, so a plain prefix test would wrongly refuse it.
  const struct {
    std::string target;
    TTargetVerdict verdict;
  } cases[] = {
      {"/", TTargetVerdict::tvSystemFolder},
      {"/usr", TTargetVerdict::tvSystemFolder},
      {"/usr/", TTargetVerdict::tvSystemFolder},
      {"/etc/../usr", TTargetVerdict::tvSystemFolder},
      {"/proc/self", TTargetVerdict::tvSystemFolder},
      {"daten", TTargetVerdict::tvNotAbsolute},
      {"", TTargetVerdict::tvNotAbsolute},
      {oldRoot_, TTargetVerdict::tvSameFolder},
      {oldRoot_ + "/", TTargetVerdict::tvSameFolder},
      {folder_.Path() + "/elsewhere/../old", TTargetVerdict::tvSameFolder},
      {folder_.Path() + "/link", TTargetVerdict::tvSameFolder},
      {oldRoot_ + "/TVData/neu", TTargetVerdict::tvInsideOldRoot},
      {folder_.Path() + "/link/neu", TTargetVerdict::tvInsideOldRoot},
      {folder_.Path() + "/older", TTargetVerdict::tvAllowed},
      {folder_.Path() + "/elsewhere", TTargetVerdict::tvAllowed},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckDataRootTarget(c.target, oldRoot_), c.verdict) << c.target;

  // Refused moves touch nothing: no reader is held, no folder made, nothing copied.
  // The same folder spelled otherwise and a system folder quietly; a folder inside the old root
  // and a relative name with a message.
  for (const std::string& target : {std::string("/usr"), oldRoot_ + "/", oldRoot_ + "/inner", std::string("daten")}) {
    EXPECT_FALSE(Move(target, Services())) << target;
    EXPECT_TRUE(calls_.empty()) << target;
    EXPECT_EQ(paths_.PublicDataRoot, oldRoot_);
  }
  EXPECT_FALSE(fs::exists(oldRoot_ + "/inner"));
  // The four moves share messages_, so its two entries, in loop order, belong to the inner folder
  // and the relative name. A message for either of the first two targets would show up as an extra
  // entry.
  EXPECT_EQ(messages_, (std::vector<std::string>{language_.GetText(114630002), language_.GetText(114630006)}));
}

TEST_F(DataPageTest, OnlyAnAdministratorMoves) {
  admin_ = false;
  EXPECT_FALSE(Move(folder_.Path() + "/new", Services()));
  EXPECT_EQ(messages_, (std::vector<std::string>{language_.GetText(270000001)}));
  // No call noted means that the rights are checked before the cache lets go of its folder and the
  // planner is paused.
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(fs::exists(folder_.Path() + "/new"));
}

TEST_F(DataPageTest, MovesTheDataAndTheUserFilesThatTravel) {
  SetLogFileName(oldRoot_ + "/startlog.txt");
  // Writing a line makes the start log exist in the old root, so that there is a second user file
  // to travel.
  WriteLog(LogPlain, "before the move");
  const std::string target = folder_.Path() + "/new";
  EXPECT_TRUE(Move(target, Services()));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(fs::exists(target + "/TVData/vd45000.dat"));
  EXPECT_TRUE(fs::exists(target + "/TVOther/bps1_45000a.dat"));
  EXPECT_TRUE(fs::exists(target + "/kanum.txt"));
  EXPECT_TRUE(fs::exists(target + "/startlog.txt"));
  EXPECT_FALSE(fs::exists(target + "/config.ini"));
  // The old copies are in the wastebasket; what did not travel keeps the old root.
  EXPECT_FALSE(fs::exists(oldRoot_ + "/TVData"));
  EXPECT_TRUE(fs::exists(folder_.Path() + "/xdg/Trash/files/TVData/vd45000.dat"));
  EXPECT_TRUE(fs::exists(oldRoot_ + "/config.ini"));
  EXPECT_EQ(MachineDataRoot(), target);
  EXPECT_EQ(paths_.PublicDataRoot, target);
  EXPECT_EQ(paths_.TVLogos, target + "/TVLogos");
  EXPECT_EQ(paths_.DataRootCopy, target);
  EXPECT_EQ(inventory_.DataFolder, target + "/TVData");
  EXPECT_EQ(inventory_.BrandPackFolder, target + "/TVOther");
  // A single entry shows that the follower was told once, and its text shows that the paths
  // already named the new root by then.
  EXPECT_EQ(followed_, (std::vector<std::string>{target + "/TVLogos " + target + "/TVTemp"}));
  EXPECT_EQ(LogFileName(), target + "/startlog.txt");
  // The order matters: the cache lets go before anything is copied, and it has the new folder
  // before the planner runs again.
  EXPECT_EQ(calls_, (std::vector<std::string>{"cache ", "pause", "cache " + target + "/TVData", "resume"}));
}

// Links keep reaching what they reached from the old root, and the new root is whole after
// the old copies are gone: a link below the root brings what it points to, others still point
// to the same place.
TEST_F(DataPageTest, LinksInTheDataRootStillLeadToTheirDataAfterAMove) {
  const std::string store = folder_.Path() + "/logostore", absolute = folder_.Path() + "/temp";
  Touch(store + "/1.png", "logo");
  Touch(absolute + "/part.tmp", "temp");
  // Relative to the old root this leads to logostore beside it. The same text in deeper/down/new
  // would lead to deeper/down/logostore, which does not exist, so the moved link has to be
  // rewritten to the full path.
  fs::create_directory_symlink("../logostore", paths_.TVLogos);
  fs::create_directory_symlink(absolute, paths_.TVTemp);
  Touch(paths_.TVConfig + "/channels.dat", "config");
  fs::create_directories(paths_.TVLines);
  // Leads to a folder that itself goes into the wastebasket. A link kept to the old place would
  // end up dead, so the new root must hold a real folder with the contents.
  fs::create_directory_symlink("../TVConfig", paths_.TVLines + "/config");
  // A link to nothing must not fail the copy. It arrives as a link still, with the full path of
  // the place it named in the old root.
  fs::create_symlink("missing.dat", paths_.TVData + "/dead.dat");
  const std::string target = folder_.Path() + "/deeper/down/new";
  ASSERT_TRUE(Move(target, Services()));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(fs::read_symlink(target + "/TVLogos"), fs::path(store));
  EXPECT_EQ(fs::read_symlink(target + "/TVTemp"), fs::path(absolute));
  EXPECT_EQ(fs::read_symlink(target + "/TVData/dead.dat"), fs::path(oldRoot_ + "/TVData/missing.dat"));
  EXPECT_FALSE(fs::is_symlink(target + "/TVLines/config"));
  EXPECT_TRUE(fs::exists(target + "/TVLines/config/channels.dat"));
  // paths_ names the new root by now. is_directory() follows links, so the two folders that are
  // links pass only if they lead to a real folder.
  for (const std::string* folder : {&paths_.TVData, &paths_.TVLines, &paths_.TVConfig, &paths_.TVOther,
                                    &paths_.TVTemp, &paths_.TVLogos})
    EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
  EXPECT_TRUE(fs::exists(paths_.TVLogos + "/1.png"));
  EXPECT_TRUE(fs::exists(paths_.TVTemp + "/part.tmp"));
  // What lay outside the old root was reached, never taken.
  EXPECT_TRUE(fs::exists(store + "/1.png"));
  EXPECT_TRUE(fs::exists(absolute + "/part.tmp"));
}

TEST_F(DataPageTest, ALinkBackIntoItsOwnFolderFailsTheCopyInsteadOfRunningForever) {
  fs::create_directories(paths_.TVData + "/sub");
  // The link in TVData/sub leads back to TVData, so following it would give sub/loop/sub/loop and
  // so on without end. The error has to name the link, and nothing copied so far may stay in the
  // target.
  fs::create_directory_symlink("..", paths_.TVData + "/sub/loop");
  std::string error;
  const std::string target = folder_.Path() + "/new";
  fs::create_directories(target);
  EXPECT_FALSE(CopyIntoFolder({paths_.TVData}, target, nullptr, error));
  EXPECT_NE(error.find("loop"), std::string::npos);
  EXPECT_TRUE(Listing(target).empty());
}

// A failed or cancelled copy leaves the machine's root, the paths and the inventory as they
// were, the cache on its old folder and the target as it found it.
TEST_F(DataPageTest, AFailedOrCancelledCopyChangesNothing) {
  const std::string target = folder_.Path() + "/new";
  Touch(target + "/keep.txt", "was there");
  // TVData comes before TVOther in the order of the sources, so the real copy has already written
  // files when it meets this one. They have to be taken out again, while both files made here
  // stay.
  Touch(target + "/TVOther", "a file where a folder goes: the copy fails after TVData");
  const std::vector<std::string> before = Listing(target);
  TDataMoveServices halfway = Services();
  TDataMoveServices failing = Services();
  failing.CopyFiles = [](const std::vector<std::string>&, const std::string&, QWidget*) { return false; };
  TDataMoveServices cancelled = Services();
  // The user cancels before the first file is done.
  cancelled.CopyFiles = [](const std::vector<std::string>& sources, const std::string& into, QWidget* owner) {
    TfrmCopyProgress window(owner);
    // A timer of zero runs only once events are handled, that is, inside Execute, when the copy
    // window is up. With the window as its context it is dropped if the window goes first.
    QTimer::singleShot(0, &window, [&window] {
      SaveSnapshot(RenderWidget(window), "options_copy_progress");
      window.btnCancel->click();
    });
    return window.Execute(sources, into);
  };
  // All three use the same target, so anything one of them left behind would also spoil the
  // listing for the next.
  for (const TDataMoveServices* services : {&halfway, &failing, &cancelled}) {
    calls_.clear();
    messages_.clear();
    EXPECT_FALSE(Move(target, *services));
    EXPECT_EQ(messages_, (std::vector<std::string>{language_.GetText(282003001)}));
    EXPECT_EQ(calls_, (std::vector<std::string>{"cache ", "pause", "cache " + oldRoot_ + "/TVData", "resume"}));
    EXPECT_EQ(MachineDataRoot(), "");
    EXPECT_EQ(paths_.PublicDataRoot, oldRoot_);
    EXPECT_EQ(inventory_.DataFolder, oldRoot_ + "/TVData");
    EXPECT_TRUE(fs::exists(oldRoot_ + "/TVData/vd45000.dat"));
    EXPECT_EQ(Listing(target), before);
    // The follower hears of a move only when the paths change, so a failed copy must not reach it.
    EXPECT_TRUE(followed_.empty());
  }
  // A root the move made for the copy goes with it.
  const std::string made = folder_.Path() + "/made";
  // This target does not exist beforehand, unlike the one above, so here the folder itself has to
  // vanish too.
  EXPECT_FALSE(Move(made, cancelled));
  EXPECT_FALSE(fs::exists(made));
}

// Where the machine's settings cannot take the new root, the next start would look in the old
// one: the data stays there and the program keeps using it.
TEST_F(DataPageTest, ANewRootTheMachineCannotRecordKeepsTheOldOne) {
  // Makes every write to the machine's settings fail, so the copy succeeds and the move breaks off
  // at the recording of the new root.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, [](const std::string&) { return true; });
  const std::string target = folder_.Path() + "/new";
  EXPECT_FALSE(Move(target, Services()));
  // Taken away before the checks, as the fault is not tied to this fixture and would otherwise hit
  // later writes as well.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});
  EXPECT_EQ(messages_, (std::vector<std::string>{language_.GetText(114630004)}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"cache ", "pause", "cache " + oldRoot_ + "/TVData", "resume"}));
  EXPECT_EQ(paths_.PublicDataRoot, oldRoot_);
  // The old files still being there shows that they go to the wastebasket only after the new root
  // has been recorded.
  EXPECT_TRUE(fs::exists(oldRoot_ + "/TVData/vd45000.dat"));
  EXPECT_TRUE(fs::exists(oldRoot_ + "/kanum.txt"));
}

// Nothing to take along: the settings stay and the cache keeps its folder.
TEST_F(DataPageTest, AnOldRootWithoutDataMovesNothing) {
  fs::remove_all(oldRoot_);
  // The root itself exists but holds none of the folders or user files that travel, so the list of
  // sources comes out empty.
  fs::create_directories(oldRoot_);
  EXPECT_FALSE(Move(folder_.Path() + "/new", Services()));
  // Unlike a refused target, an empty root is noticed only after the readers are quieted, so both
  // have to be put back.
  EXPECT_EQ(calls_, (std::vector<std::string>{"cache ", "pause", "cache " + oldRoot_ + "/TVData", "resume"}));
  EXPECT_EQ(MachineDataRoot(), "");
  EXPECT_EQ(paths_.PublicDataRoot, oldRoot_);
}

TEST_F(DataPageTest, TheCopyReportsFailuresAndStopsWhenCancelled) {
  const std::string target = folder_.Path() + "/new";
  fs::create_directories(target);
  Touch(target + "/TVData", "a file where the folder goes");
  std::string error;
  EXPECT_FALSE(CopyIntoFolder({paths_.TVData}, target, nullptr, error));
  EXPECT_FALSE(error.empty());

  // A second file beside vd45000.dat, so that a copy which went on after the cancel would call
  // back again and raise the count above 1.
  Touch(paths_.TVData + "/vd45001.dat");
  int files = 0;
  EXPECT_FALSE(CopyIntoFolder({paths_.TVData}, folder_.Path() + "/other", [&](const TCopyProgress& progress) {
    ++files;
    EXPECT_GT(progress.BytesTotal, 0u);
    return false;
  }, error));
  EXPECT_EQ(files, 1);
  // A cancel is told from a failure by the empty error. The variable still held the text of the
  // failed copy above, so the call has to clear it itself.
  EXPECT_TRUE(error.empty());
}

TEST_F(DataPageTest, TheStartLogShortcutFollowsTheNewRoot) {
  // No program group is recorded yet, so there is nowhere to put a link.
  EXPECT_FALSE(RelinkStartLogShortcut(folder_.Path() + "/new"));
  const std::string group = folder_.Path() + "/menu";
  fs::create_directories(group);
  // The old entry is a plain file and not a link, so it is found by exists() and has to be removed
  // before the link can take its name.
  Touch(group + "/startlog.txt.lnk", "old link");
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteString("InstalledProgGrp_Root", group);
  }
  EXPECT_TRUE(RelinkStartLogShortcut(folder_.Path() + "/new"));
  // read_symlink gives the text of the link without following it, so the new root and its log need
  // not exist.
  EXPECT_EQ(fs::read_symlink(group + "/startlog.txt.lnk"), fs::path(folder_.Path() + "/new/startlog.txt"));
}

TEST_F(DataPageTest, TheFolderChooserAllowsOnlyExistingFolders) {
  const std::string chosen = folder_.Path() + "/Mixed Case";
  fs::create_directories(chosen);
  TfrmOpenDir chooser(&page_);
  // Set up before Execute, which returns only when the chooser closes. The folder's name has
  // capitals and a space, so the result also shows that its spelling is kept.
  WhileShown<TfrmOpenDir>([&](TfrmOpenDir& shown) {
    EXPECT_EQ(shown.labTitel->text().toStdString(), "Wohin?");
    EXPECT_EQ(shown.Caption(), language_.GetText(114270000));
    shown.SelectPath(chosen);
    EXPECT_TRUE(shown.btnOK->isEnabled());
    SaveSnapshot(RenderWidget(shown), "options_open_dir");
    shown.btnOK->click();
  });
  EXPECT_TRUE(chooser.Execute(oldRoot_, "Wohin?"));
  EXPECT_EQ(chooser.ChosenDir, chosen);
}

// "Alle Daten löschen" and the user's yes: the size line and the buttons show at once what is
// left, before the folder watcher tells the inventory.
TEST_F(DataPageTest, DeletingAllDataShowsTheSizeLeftAtOnce) {
  const TDateTime today = InventoryToday();
  // Two files of 1048576 bytes each make the 2,0 MB expected below. Both are today's, which
  // deleting old data would spare but deleting all must take.
  for (const char* kind : {"vd", "ng"}) Touch(paths_.TVData + "/" + DayFile(kind, today), std::string(1024 * 1024, 'x'));
  // The scans fill the inventory from the disk, so the size and the number of files in the
  // question are counted and not set by hand.
  inventory_.ScanVdFiles();
  inventory_.ScanNgFiles();
  page_.UpdateDataInfo();
  EXPECT_EQ(page_.labDataSize->text().toStdString(), "2,0 MB");
  // The host has to be as large as the page and really on screen, because the clicks go to points
  // inside the buttons.
  host_.resize(page_.size());
  ASSERT_TRUE(ShowActive(host_));
  std::string asked;
  const int shown = CountModalWindows([&] { UserClick(*page_.btnDelAllData, page_.btnDelAllData->rect().center()); },
                                      [&asked](QWidget& modal) {
                                        // A cast to a reference throws if some other window opens,
                                        // so a wrong dialog cannot pass unnoticed.
                                        auto& question = dynamic_cast<TfrmQuestion&>(modal);
                                        asked = question.labQuest->text().toStdString();
                                        TSpeedButton97& yes = *question.ButtonList.front();
                                        // The caption may carry an "&" that marks the shortcut
                                        // key, so it is taken out before comparing.
                                        EXPECT_EQ(QString::fromStdString(yes.Caption()).remove(QChar('&')).toStdString(), "Ja");
                                        UserClick(yes, yes.rect().center());
                                      });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(asked, "Sollen 2 Dateien mit Programmdaten endgültig gelöscht werden?");
  // The test neither rescans nor updates the page after the click, so the page itself has to show
  // what is left.
  EXPECT_EQ(page_.labDataSize->text().toStdString(), "0,0 MB");
  EXPECT_FALSE(page_.btnDelAllData->isEnabled());
  EXPECT_FALSE(page_.btndelOldDatas->isEnabled());
  SaveSnapshot(RenderWidget(page_), "options_data_page_emptied");
}

// The browse button opens the chooser at the folder typed: among many sibling folders the tree
// shows it, once the folders on its way have been read.
TEST_F(DataPageTest, TheFolderChooserOpensScrolledToTheTypedFolder) {
  const std::string siblings = folder_.Path() + "/many";
  // The names run from f1000 to f1299, all with four digits, so sorting by text gives the order of
  // the numbers and f1250 stands at row 250, counted from 0.
  for (int i = 0; i < 300; ++i) fs::create_directories(siblings + "/f" + std::to_string(1000 + i));
  const std::string start = siblings + "/f1250";
  page_.ediDataPath->setText(QString::fromStdString(start));
  host_.resize(page_.size());
  ASSERT_TRUE(ShowActive(host_));
  const int shown = CountModalWindows([&] { UserClick(*page_.btnDefineProg, page_.btnDefineProg->rect().center()); },
                                      [&](QWidget& modal) {
                                        auto& chooser = dynamic_cast<TfrmOpenDir&>(modal);
                                        QTreeView& tree = *chooser.DirTree;
                                        EXPECT_EQ(chooser.SelectedPath(), start);
                                        // Read and sorted: the start folder is the 251st of its folder.
                                        const QPersistentModelIndex current = tree.currentIndex();
                                        // The folders are read while events run, so row 250 of 300
                                        // is reached only when all are read and sorted. The
                                        // persistent index follows its folder while rows are added
                                        // and moved; a plain one could go stale.
                                        EXPECT_TRUE(QTest::qWaitFor([&] {
                                          return current.row() == 250 && tree.model()->rowCount(current.parent()) == 300;
                                        }, 10000));
                                        // Lets further events run, so that the view can settle
                                        // before the row is measured.
                                        QTest::qWait(200);
                                        const QRect row = tree.visualRect(current);
                                        // The rectangle is invalid when the row is not shown, and
                                        // contains() asks for the whole row, so one cut off at the
                                        // edge fails too.
                                        EXPECT_TRUE(row.isValid() && tree.viewport()->rect().contains(row))
                                            << "the start folder is in view";
                                        SaveSnapshot(RenderWidget(chooser), "options_open_dir_start");
                                        UserClick(*chooser.btnOK, chooser.btnOK->rect().center());
                                      });
  EXPECT_EQ(shown, 1);
  // Confirming without choosing anything else gives back the folder the chooser opened at.
  EXPECT_EQ(page_.ediDataPath->text().toStdString(), start);
}

}  // namespace
}  // namespace qv
