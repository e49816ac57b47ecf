// The import window on a made-up older installation beside the own one: what it lists and
// checks, and what an import takes over, asks first or leaves alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "foundation/support/tests/shipped_language.h"
#include "options/datapage/folder_copy.h"
#include "platform/core/registry_tree.h"
#include "platform/core/tests/registry_value_kinds.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/user_input.h"
#include "recording/marks/tests/remarks_fixture.h"
#include "shell/import/frm_find_old_fav.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Builds two installations in one temporary folder, the own one below /own and the older one below
// /disk/old, and a prepared window that works on them. The window gets pointers to store, settings
// and language, so a test may change these at any time. The services struct itself is passed by
// value: a test that changes one of its fields must build a new window.
class FindOldFavTest : public ::testing::Test {
protected:
  FindOldFavTest() {
    TestApplication();
    language.ProductTitle = [] { return std::string("Quorvane"); };
    EXPECT_TRUE(ActivateShippedLanguage(language));
    for (const char* folder : {"/own/user", "/own/TVData", "/disk/old/user", "/disk/old/TVData"})
      fs::create_directories(temp.Path() + folder);
    store.FileName = Own() + "/remarks.dat";
    store.BackupFileName = Own() + "/remarks.bak";
    settings.FileName = Own() + "/config.dat";
    settings.SecretKeyFileName = temp.Path() + "/key";
    // The older installation: a favourite, settings of its own and three day files.
    WriteMarks(Old() + "/remarks.dat", "Tatort");
    TUser oldSettings;
    // The old file is written with the same key file that ImportSettings lends to its temporary
    // TUser when it reads the file back.
    oldSettings.SecretKeyFileName = settings.SecretKeyFileName;
    oldSettings.FileName = Old() + "/config.dat";
    oldSettings.SkinFileName = "old.qvrskin";  // tag 3: taken over
    oldSettings.PostalCode = 8001;             // tag 4: stays
    oldSettings.ProxyHost = "proxy.example";   // tag 37: taken over
    EXPECT_TRUE(oldSettings.SaveToFile());
    for (const char* day : {"vd0001_46370.dat", "vd0001_46371.dat", "vd0001_46372.dat"})
      std::ofstream(temp.Path() + "/disk/old/TVData/" + day) << day;
    services.Remarks = &store;
    services.Settings = &settings;
    services.Language = &language;
    services.UserFolder = Own();
    services.DataFolder = temp.Path() + "/own/TVData";
    services.HomeFolder = temp.Path();
    SetLogFileName(temp.Path() + "/log.txt");
    // The real owners, but for the paths a test gives to another user.
    services.PathOwner = [this](const std::string& path) {
      std::optional<TPathOwner> owner = ReadPathOwner(path);
      // Any id but the user's and root's will do here: root would still be accepted as the owner
      // of a folder. The set is looked up at each call, so a test can add paths after the window
      // was built. The path must be spelled exactly as the reader gets it.
      if (owner && foreign.contains(path)) owner->Uid = getuid() + 1;
      return owner;
    };
    // Given roots keep the search inside the temporary folder instead of walking the disks of the
    // machine that runs the test.
    services.FixedDrives = {temp.Path() + "/disk", temp.Path() + "/own"};
    services.ProgramFilesFolder = temp.Path() + "/programs";
    // Notes the source paths and then really copies, so a test can check both what was handed over
    // and what arrived in the data folder.
    services.CopyFiles = [this](const std::vector<std::string>& files, const std::string& target, QWidget*) {
      copied.insert(copied.end(), files.begin(), files.end());
      std::string error;
      return CopyIntoFolder(files, target, {}, error);
    };
    window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
    window->Prepare();
  }

  // The log is detached in the destructor's body, which runs before the members, and with them the
  // temporary folder, are destroyed.
  ~FindOldFavTest() override { SetLogFileName(""); }

  std::string Own() const { return temp.Path() + "/own/user"; }
  std::string LogText() const {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(temp.Path() + "/log.txt");
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Old() const { return temp.Path() + "/disk/old/user"; }

  // Creates the folder as well, so a test can plant a marks file anywhere below the temporary
  // folder. The favourite is released from its smart pointer because the store takes it over.
  static void WriteMarks(const std::string& file, const std::string& favourite) {
    fs::create_directories(fs::path(file).parent_path());
    TRemarks marks;
    marks.FileName = file;
    marks.AddFavorite(test::MakeFavorite(favourite).release());
    EXPECT_TRUE(marks.Save()) << marks.LastError;
  }

  // StartSearch returns only when the search is over, and SearchDone is set after a stopped search
  // too. A failed ASSERT leaves just this helper, not the test that called it.
  void Search() {
    window->StartSearch();
    ASSERT_TRUE(window->SearchDone);
  }

  // Null when there is no such node, which some tests expect. The pointer belongs to the window's
  // tree and must not be used once the window is replaced.
  TFavNode* Node(const std::string& folder, const std::string& name) const {
    for (TFavNode* node : window->Nodes())
      if (node->Folder == folder && node->FileName == name) return node;
    return nullptr;
  }

  // Day files are not listed one by one: their folder's node stands for them all, so it is looked
  // up by folder alone.
  TFavNode* DayFolder(const std::string& folder) const {
    for (TFavNode* node : window->Nodes())
      if (!node->IsFile && node->Folder == folder) return node;
    return nullptr;
  }

  // Each name ends in ";", so one comparison covers names, number and order: "Tatort;" means
  // exactly one favourite, and an empty text means none.
  std::string FavouriteNames() const {
    std::string names;
    for (int i = 0; i < store.Favorites.GetCount(); ++i) names += store.Favorites.GetItem(i)->SearchText + ";";
    return names;
  }

  // Members are destroyed in reverse order. The window therefore stands last, so that it goes
  // before the stores, services and boxes it uses, and useBoxes stands after the boxes it refers
  // to.
  TempFolder temp;
  TLanguage language;
  TRemarks store;
  TUser settings;
  TOldInstallServices services;
  TFakeMessageBox boxes;
  ScopedService<TMessageBox> useBoxes{boxes};
  std::vector<std::string> copied;
  std::set<std::string> foreign;  // paths that belong to another user
  std::unique_ptr<TfrmFindOldFav> window;
};

// The own marks file is written directly to disk while the store in memory stays empty. The old
// marks are therefore still expected to be checked; with marks in the store they would not be, as
// the test of the question shows.
TEST_F(FindOldFavTest, TheSearchListsTheOwnFilesWithoutACheckBoxAndChecksTheOldOnes) {
  WriteMarks(Own() + "/remarks.dat", "Eigener");
  EXPECT_TRUE(settings.SaveToFile());
  // The first entry stands for all drives, the drives follow, and the last one is the chosen
  // folder, the only one that shows the path field.
  ASSERT_EQ(window->boxWo->count(), 4);
  EXPECT_EQ(window->boxWo->itemText(0).toStdString(), "Auf allen Laufwerken");
  EXPECT_EQ(window->boxWo->itemText(1).toStdString(), temp.Path() + "/disk");
  EXPECT_FALSE(window->ediPath->isVisibleTo(window.get())) << "only for the chosen folder";
  Search();
  const TFavNode* ownMarks = Node(Own(), "remarks.dat");
  ASSERT_NE(ownMarks, nullptr);
  EXPECT_FALSE(ownMarks->Checkable());
  EXPECT_EQ(ownMarks->text(0).toStdString(), "Favoriten und Erinnerungen    (diese Installation)");
  EXPECT_FALSE(Node(Own(), "config.dat")->Checkable());
  const TFavNode* oldMarks = Node(Old(), "remarks.dat");
  ASSERT_NE(oldMarks, nullptr);
  EXPECT_TRUE(oldMarks->Checked());
  // The size is read from the disk because the length of a saved marks file is not fixed by this
  // test.
  EXPECT_EQ(oldMarks->text(0).toStdString(),
            "Favoriten und Erinnerungen    (remarks.dat, " + std::to_string(fs::file_size(Old() + "/remarks.dat")) + " Bytes)");
  EXPECT_TRUE(Node(Old(), "config.dat")->Checked());
  ASSERT_NE(DayFolder(temp.Path() + "/disk/old/TVData"), nullptr);
  EXPECT_TRUE(DayFolder(temp.Path() + "/disk/old/TVData")->Checked());
  EXPECT_EQ(window->RemarksChecked, 1);
  EXPECT_EQ(window->ConfigChecked, 1);
  // The folder holds three day files, yet it counts once.
  EXPECT_EQ(window->DayFoldersChecked, 1) << "one day-file node a folder";
  EXPECT_EQ(window->labExplain->text().toStdString(),
            language.GetText(114340071));
  EXPECT_TRUE(window->btnImport->isEnabled());
  // This window is never shown, so it gets its size by hand before it is drawn.
  window->resize(TfrmFindOldFav::FormWidth, TfrmFindOldFav::FormHeight);
  SaveSnapshot(RenderWidget(*window), "find_old_fav_found");
}

// Files another user could have planted are not offered: Enter, Enter searches and imports
// only what is the user's own, so a stranger's settings never reach the user.
TEST_F(FindOldFavTest, OnlyTheUsersOwnFilesInFoldersOnlyTheUserCanWriteAreOffered) {
  const std::string shared = temp.Path() + "/disk/shared";
  // Each case makes one condition of MayOffer fail and names the folder whose config.dat must then
  // be missing. A foreign file fails on its own owner, a foreign folder on the folder's owner, and
  // mode 0777 on the write bits of group and others. In the last case the file and its folder
  // pass, and the refusal comes from the climb to /disk/old.
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string folder;
  } cases[] = {
      {"a file of another owner", [&] { foreign.insert(Old() + "/config.dat"); }, Old()},
      {"a folder of another owner", [&] { foreign.insert(Old()); }, Old()},
      {"a folder others can write",
       [&] { fs::permissions(Old(), fs::perms::all); }, Old()},
      {"a shared folder like the temporary one",
       [&] {
         fs::create_directories(shared);
         fs::copy_file(Old() + "/config.dat", shared + "/config.dat");
         // The original is renamed so that the shared copy is the only config.dat left; otherwise
         // the old one would be offered and its proxy imported.
         fs::rename(Old() + "/config.dat", Old() + "/config.old");
         // The sticky bit does not help here: it counts only for a folder of root above the file's
         // folder, and this folder holds the file itself.
         fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
       },
       shared},
      {"a folder others can write above", [&] { fs::permissions(temp.Path() + "/disk/old", fs::perms::all); }, Old()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one set of folders, so all that an earlier one changed is put back before
    // the next is planted: the proxy, the owners, the modes 0744 and 0700, the renamed file and
    // the shared folder.
    settings.ProxyHost.clear();
    foreign.clear();
    fs::permissions(Old(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(temp.Path() + "/disk/old", fs::perms::owner_all);
    if (fs::exists(Old() + "/config.old")) fs::rename(Old() + "/config.old", Old() + "/config.dat");
    fs::remove_all(shared);
    c.plant();
    window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
    window->Prepare();
    // The key is sent as a user would press it, so the window has to be shown and active first.
    ASSERT_TRUE(ShowActive(*window));
    EXPECT_TRUE(UserKey(Qt::Key_Return));  // searches, imports what is checked and closes
    EXPECT_TRUE(window->SearchDone);
    EXPECT_EQ(Node(c.folder, "config.dat"), nullptr);
    EXPECT_EQ(settings.ProxyHost, "") << "no stranger's proxy";
    EXPECT_NE(LogText().find("import: not offered, not the user's own: " + c.folder + "/config.dat"), std::string::npos);
  }
}

// An older installation outside the user's own folders is offered, but taken only when the user
// checks it.
TEST_F(FindOldFavTest, FilesOutsideTheUsersFoldersAreOfferedUnchecked) {
  // With the home folder narrowed to /own, the old files below /disk lie outside it. They still
  // belong to the user, so they pass MayOffer and get a check box, but it stays empty.
  services.HomeFolder = temp.Path() + "/own";
  window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
  window->Prepare();
  Search();
  for (TFavNode* node : {Node(Old(), "remarks.dat"), Node(Old(), "config.dat"), DayFolder(temp.Path() + "/disk/old/TVData")}) {
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Checkable()) << node->text(0).toStdString();
    EXPECT_FALSE(node->Checked()) << node->text(0).toStdString();
  }
  EXPECT_FALSE(window->btnImport->isEnabled());
}

TEST_F(FindOldFavTest, AnImportTakesOverTheMarksTheChosenSettingsAndTheMissingDayFiles) {
  // Shares its name with one of the three old day files but not its content. MissingDayFiles goes
  // by name, so this file must be neither copied nor overwritten, which leaves two day files and
  // kanum.txt to copy.
  std::ofstream(temp.Path() + "/own/TVData/vd0001_46370.dat") << "mine";
  // The day-file folder goes over with its other files; its sub-folders stay behind.
  std::ofstream(temp.Path() + "/disk/old/TVData/kanum.txt") << "0010001";
  fs::create_directory(temp.Path() + "/disk/old/TVData/logos");
  Search();
  window->ImportSelected();
  EXPECT_TRUE(window->Imported);
  EXPECT_EQ(FavouriteNames(), "Tatort;");
  // Reads the file back into a second store, to show that the marks reached the disk and not only
  // the memory.
  TRemarks saved;
  ASSERT_TRUE(saved.LoadFromFile(Own() + "/remarks.dat"));
  EXPECT_EQ(saved.Favorites.GetCount(), 1);
  EXPECT_EQ(settings.SkinFileName, "old.qvrskin");
  EXPECT_EQ(settings.ProxyHost, "proxy.example");
  EXPECT_EQ(settings.PostalCode, 0) << "not a tag the import takes";
  // The order is that of the sorted list, so kanum.txt comes before the day files.
  EXPECT_EQ(copied, (std::vector<std::string>{temp.Path() + "/disk/old/TVData/kanum.txt",
                                              temp.Path() + "/disk/old/TVData/vd0001_46371.dat",
                                              temp.Path() + "/disk/old/TVData/vd0001_46372.dat"}));
  EXPECT_EQ(ReadWholeFile(temp.Path() + "/own/TVData/vd0001_46370.dat"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
  for (const TFavNode* node : window->Nodes()) {
    // Plain folder nodes have no check box and are never marked as done.
    if (!node->Checkable()) continue;
    EXPECT_TRUE(node->Done) << node->text(0).toStdString();
    EXPECT_FALSE(node->Checked());
  }
  EXPECT_FALSE(window->btnImport->isEnabled()) << "nothing checked any more";
  EXPECT_EQ(window->labExplain->text().toStdString(), language.GetText(114340099));
  // One box only, the closing summary: the user's store was empty, so no question came before it.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, language.GetText(114340100) + "\n\n-  Einstellungen\n-  Favoriten und Erinnerungen\n-  Programmdaten\n");
  SaveSnapshot(RenderWidget(*window), "find_old_fav_imported");
}

TEST_F(FindOldFavTest, MarksOfTheUserAreReplacedOnlyAfterTheQuestion) {
  struct TCase {
    const char* name;
    bool recordingOnly;
    int answer;
    std::string expected;
  };
  // The third case holds a recording and no favourite. HoldsMarks counts recordings too, so the
  // question must come here as well, and the expected list of favourites is empty.
  for (const TCase& c : {TCase{"favourite, No", false, IDNO, "Eigener;"}, TCase{"favourite, Yes", false, IDYES, "Tatort;"},
                         TCase{"recording only, No", true, IDNO, ""}}) {
    SCOPED_TRACE(c.name);
    window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
    window->Prepare();
    // The "Yes" case before this one left the imported favourite in the store, so it is emptied
    // first. The new window sees the change through its pointer.
    store.Clear();
    if (c.recordingOnly) {
      TRec rec;
      test::FillRecord(rec, 3, 45000.75, "Film", 2);
      store.AddRecord(rec, 2, false, 0);
    } else {
      store.AddFavorite(test::MakeFavorite("Eigener").release());
    }
    // Saved so that the file exists and its bytes can be compared after a "No".
    ASSERT_TRUE(store.Save());
    const std::vector<std::uint8_t> before = ReadWholeFile(Own() + "/remarks.dat");
    boxes.shown.clear();
    boxes.answer = c.answer;
    Search();
    TFavNode* oldMarks = Node(Old(), "remarks.dat");
    EXPECT_FALSE(oldMarks->Checked()) << "the user's marks are not offered for replacing";
    oldMarks->setCheckState(0, Qt::Checked);
    // Only the marks stay checked. Otherwise the settings or day files would be imported even
    // after a "No", and Imported would be true.
    Node(Old(), "config.dat")->setCheckState(0, Qt::Unchecked);
    DayFolder(temp.Path() + "/disk/old/TVData")->setCheckState(0, Qt::Unchecked);
    window->ImportSelected();
    ASSERT_FALSE(boxes.shown.empty());
    // The question is the first box; after a "Yes" others may follow, so their number is not
    // checked.
    EXPECT_EQ(boxes.shown[0].text, language.GetText(114340080));
    EXPECT_EQ(boxes.shown[0].flags, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(FavouriteNames(), c.expected);
    if (c.answer == IDNO) {
      EXPECT_EQ(ReadWholeFile(Own() + "/remarks.dat"), before) << "the store's file is untouched";
      EXPECT_EQ(store.Recordings.GetCount(), c.recordingOnly ? 1 : 0);
      EXPECT_FALSE(window->Imported);
    }
  }
}

TEST_F(FindOldFavTest, ADamagedOldMarksFileLeavesTheUsersMarksAsTheyWere) {
  store.AddFavorite(test::MakeFavorite("Eigener").release());
  ASSERT_TRUE(store.Save());
  const std::vector<std::uint8_t> before = ReadWholeFile(Own() + "/remarks.dat");
  std::vector<std::uint8_t> damaged = ReadWholeFile(Old() + "/remarks.dat");
  // Half of the file is enough to make the load fail. ImportRemarks then returns before it saves,
  // so neither the user's file nor the store in memory is touched.
  damaged.resize(damaged.size() / 2);
  std::ofstream(Old() + "/remarks.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  // With "Yes" as the answer, only the failed load can be what keeps the user's marks.
  boxes.answer = IDYES;
  Search();
  TFavNode* oldMarks = Node(Old(), "remarks.dat");
  oldMarks->setCheckState(0, Qt::Checked);
  Node(Old(), "config.dat")->setCheckState(0, Qt::Unchecked);
  DayFolder(temp.Path() + "/disk/old/TVData")->setCheckState(0, Qt::Unchecked);
  window->ImportSelected();
  EXPECT_TRUE(oldMarks->Failed);
  EXPECT_EQ(FavouriteNames(), "Eigener;");
  EXPECT_EQ(ReadWholeFile(Own() + "/remarks.dat"), before);
  EXPECT_EQ(window->labExplain->text().toStdString(), language.GetText(114340098));
  EXPECT_FALSE(window->Imported);
}

// An import replaces the whole store, so two marks files cannot both be taken over; the button
// stays off until just one is checked.
TEST_F(FindOldFavTest, ASecondCheckedMarksFileDisablesTheImport) {
  fs::create_directories(temp.Path() + "/disk/older");
  WriteMarks(temp.Path() + "/disk/older/remarks.dat", "Krimi");
  Search();
  TFavNode* second = Node(temp.Path() + "/disk/older", "remarks.dat");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->Checked()) << "only the first one found is checked";
  EXPECT_TRUE(window->btnImport->isEnabled());
  // Setting the check box is enough: the window counts again and updates its button without a
  // further call from the test.
  second->setCheckState(0, Qt::Checked);
  EXPECT_EQ(window->RemarksChecked, 2);
  EXPECT_FALSE(window->btnImport->isEnabled());
  second->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(window->btnImport->isEnabled());
}

// MissingDayFiles returns an empty list here. That counts as a success: the folder is done, not
// failed, and the import as a whole is reported as made.
TEST_F(FindOldFavTest, ADayFolderWhoseFilesAreAllPresentCopiesNothingAndCountsAsDone) {
  for (const auto& entry : fs::directory_iterator(temp.Path() + "/disk/old/TVData"))
    fs::copy_file(entry.path(), fs::path(temp.Path() + "/own/TVData") / entry.path().filename());
  Search();
  Node(Old(), "remarks.dat")->setCheckState(0, Qt::Unchecked);
  Node(Old(), "config.dat")->setCheckState(0, Qt::Unchecked);
  window->ImportSelected();
  EXPECT_TRUE(copied.empty());
  EXPECT_TRUE(DayFolder(temp.Path() + "/disk/old/TVData")->Done);
  EXPECT_FALSE(DayFolder(temp.Path() + "/disk/old/TVData")->Failed);
  EXPECT_TRUE(window->Imported);
}

TEST_F(FindOldFavTest, TheChosenFolderIsSearchedAndALinkLoopThereIsNotFollowed) {
  // The link leads back to a folder above itself. If it were followed, the same marks file would
  // turn up again below loop/old/user, and the count further down would be more than one.
  fs::create_directory_symlink(temp.Path() + "/disk", temp.Path() + "/disk/old/loop");
  // The trailing "/" is typed on purpose: the nodes found must still carry their folders without
  // it, or the lookup by Old() would fail.
  window->ediPath->setText(QString::fromStdString(temp.Path() + "/disk/old/"));
  window->boxWo->setCurrentIndex(window->boxWo->count() - 1);
  EXPECT_TRUE(window->ediPath->isVisibleTo(window.get()));
  Search();
  int marks = 0;
  for (const TFavNode* node : window->Nodes()) marks += node->IsFile && node->Kind == ofkRemarks ? 1 : 0;
  EXPECT_EQ(marks, 1);
  EXPECT_NE(Node(Old(), "remarks.dat"), nullptr);
}

TEST_F(FindOldFavTest, NothingFoundSaysSoAndEnterSearchesImportsAndCloses) {
  // The own folders remain but hold no files yet, so the search has nothing at all to list.
  fs::remove_all(temp.Path() + "/disk/old");
  Search();
  EXPECT_EQ(window->labExplain->text().toStdString(), language.GetText(114340070));
  EXPECT_FALSE(window->btnImport->isEnabled());
  // A fresh window on the installation: one Enter does it all.
  WriteMarks(temp.Path() + "/disk/old2/remarks.dat", "Tatort");
  window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
  window->Prepare();
  window->show();
  // The event goes straight to the window, whatever has the focus, and is handled before sendEvent
  // returns, so the results can be checked right after it.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(window->Imported);
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(FavouriteNames(), "Tatort;");
}

TEST_F(FindOldFavTest, StoppingASearchKeepsWhatWasFoundAndEscapeClosesTheWindow) {
  // Forty marks files give at least forty nodes in a full search, so fewer than forty prove that
  // it ended early.
  for (int i = 0; i < 40; ++i) WriteMarks(temp.Path() + "/disk/many/" + std::to_string(i) + "/remarks.dat", "F");
  window->show();
  // The stop button comes first because it leaves the window open for the second pass, while
  // Escape closes it.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "stop button");
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // A timer of zero fires whenever the running search lets events through. It acts only once
      // something is listed, so that the stopped search has a find to keep.
      if (!window->Searching || window->Nodes().empty()) return;
      if (escape) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &key);
      } else {
        EXPECT_EQ(window->btnGoStop->text().toStdString(), "&Anhalten");
        EXPECT_FALSE(window->btnDone->isEnabled());
        window->btnGoStop->click();
      }
    });
    watch.start(0);
    Search();
    const std::size_t found = window->Nodes().size();
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, 40u) << "the search stopped early";
    EXPECT_FALSE(window->Searching);
    EXPECT_TRUE(window->btnDone->isEnabled());
    EXPECT_EQ(window->isVisible(), !escape);
  }
}

TEST_F(FindOldFavTest, AnInstallFolderOfAnotherKindLeavesTheFolderEmpty) {
  // The registry is moved into the temporary folder for this test, so the user's real values are
  // neither read nor changed.
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", temp.Path() + "/registry");
  for (const test::TRegistryValueKind& kind : test::RegistryValueKinds()) {
    SCOPED_TRACE(kind.Name);
    test::WriteRegistryValueOfKind(HKEY_CURRENT_USER, "\\SOFTWARE\\Ostrel-Systems\\Quorvane", "InstallDir", kind);
    window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
    // Execute blocks until the window closes, so the checks are queued beforehand and run inside
    // its event loop. The Escape at their end is what lets Execute return.
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(ShowActive(*window));
      // Only the two string types may fill the path field; a value of another kind must leave it
      // empty instead of being shown as text.
      const bool text = kind.Type == REG_SZ || kind.Type == REG_EXPAND_SZ;
      EXPECT_EQ(window->ediPath->text().toStdString(), text ? "5" : "");
      EXPECT_TRUE(UserKey(Qt::Key_Escape));
    });
    window->Execute();
  }
}

// Closing the window mid-search, as a user does, ends the search at once instead of letting it
// walk the rest of the disk unseen.
TEST_F(FindOldFavTest, ClosingTheWindowDuringTheSearchEndsTheSearch) {
  const std::string disk = temp.Path() + "/large";
  for (int i = 0; i < 30; ++i)
    for (int k = 0; k < 30; ++k) {
      const std::string folder = disk + "/" + std::to_string(i) + "/" + std::to_string(k);
      fs::create_directories(folder);
      // The content does not matter, as the search goes by the name alone.
      std::ofstream(folder + "/config.dat") << "x";
    }
  // 30 times 30 folders with one file each give 900 folder nodes and 900 file nodes, 1800 in all.
  const std::size_t allNodes = 2 * 30 * 30;
  services.FixedDrives = {disk};
  services.ProgramFilesFolder.clear();
  for (const bool titleBar : {false, true}) {
    SCOPED_TRACE(titleBar ? "close button of the title bar" : "Escape");
    window = std::make_unique<TfrmFindOldFav>(nullptr, services, QPixmap());
    std::size_t nodesAtClose = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      // Waits for 20 nodes, so that the search is well under way, and closes only once: a count
      // other than zero also marks the window as closed.
      if (nodesAtClose || window->Nodes().size() < 20) return;
      nodesAtClose = window->Nodes().size();
      if (titleBar) UserCloseWindow(*window);
      else EXPECT_TRUE(UserKey(Qt::Key_Escape));
    });
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(ShowActive(*window));
      // Started before the click, because the search runs within it: a timer started afterwards
      // would find the search already over.
      closer.start(0);
      UserClick(*window, window->btnGoStop->geometry().center());
    });
    EXPECT_FALSE(window->Execute());
    ASSERT_GT(nodesAtClose, 0u) << "the window was closed during the search";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Searching);
    // One more entry can add two nodes, its folder and its file.
    EXPECT_LE(window->Nodes().size(), nodesAtClose + 2) << "at most the entry being read when it closed";
    EXPECT_LT(window->Nodes().size(), allNodes);
  }
}

}  // namespace
}  // namespace qv
