/*
 * Drives the options window as a user would and checks what reaches the settings, the user file,
 * the grids and the data folder. The fixture supplies services whose callbacks, with two message
 * windows, write into one call log, so a test can compare the order of side effects as a list of
 * strings. A typical test sets values in settings_, builds a window, lets an action change
 * controls and close it, then looks at the settings, the change flags and the log. Later tests
 * work through real clicks and keys, and one paints the page list by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier_std.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/window/frm_download.h"
#include "foundation/support/countries.h"
#include "ui/controls/enh_combo_box.h"
#include "foundation/files/global_paths.h"
#include "grid/colors/color_set_loading.h"
#include "grid/scrolling/scroll_menu.h"
#include "options/about/fra_abou.h"
#include "options/appearance/fra_brws.h"
#include "options/appearance/fra_colo.h"
#include "options/appearance/fra_disp.h"
#include "options/appearance/fra_skin.h"
#include "options/chanpage/fra_chan.h"
#include "options/connection/fra_conn.h"
#include "options/datapage/fra_data.h"
#include "options/dialog/download_options_link.h"
#include "options/dialog/frm_options.h"
#include "options/dialog/options_window.h"
#include "options/dialog/options_menu_paint.h"
#include "options/extras/fra_extr.h"
#include "options/location/fra_loco.h"
#include "options/overlay/fra_epg.h"
#include "options/overlay/overlay_settings.h"
#include "options/profile/fra_profile.h"
#include "options/recorderpage/fra_rein.h"
#include "options/recorderpage/frm_recorder_std_options.h"
#include "options/reminders/fra_rema.h"
#include "options/reminders/fra_speech.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/testing/user_input.h"
#include "recording/manager/recorders.h"
#include "recording/tasks/tests/scripted_recorder.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/controls/mask_edit.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Holds the objects the services point to, so they outlive the windows a test builds from
// Services(). Settings, language, skin, channels and the temporary folder come from the base
// class.
class OptionsDialogTest : public OptionPageTest {
protected:
  OptionsDialogTest() {
    // This global outlives a window and decides what page 0 opens, so a value left by an earlier
    // test would change the result of the next.
    LastOptionsPage = 0;
    // Kept before the paths are pointed at the temporary folder; the destructor puts it back.
    savedPaths_ = GlobalPaths;
    PointPathsAt(paths_, folder_.Path() + "/old");
    fs::create_directories(paths_.TVData);
    // One day file gives the data move something to carry, and its arrival in the new folder can
    // be checked.
    std::ofstream(paths_.TVData + "/vd45000.dat") << "day";
    inventory_.DataFolder = paths_.TVData;
    startWindow_ = AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
      if (msg == WM_QV_WRITEAUTORUN) calls_.push_back("autorun");
      return 0;
    });
    // Logs whether the user file exists at the moment the message arrives. That turns the order of
    // saving and notifying into a visible difference: "notify unsaved" would mean the listeners
    // were told first.
    listener_ = AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
      if (msg == WM_QV_SETTINGSCHANGED) calls_.push_back(fs::exists(settings_.FileName) ? "notify saved" : "notify unsaved");
      return 0;
    });
    settings_.RegisterWindow(listener_);
    BindLanguageToEdition(language_, edition_);
    recorders_.RegistryKey = GlobalRegistryKey;
    recorders_.RecordersIniPath = folder_.Path() + "/recorders.ini";
    recorders_.InterfacesFolder = folder_.Path() + "/Interfaces/";
    recorders_.UserFolder = folder_.Path() + "/user";
  }
  ~OptionsDialogTest() override {
    // Unregistered before its handle is freed, so the settings do not keep a handle that no longer
    // exists.
    settings_.UnregisterWindow(listener_);
    DeallocateHWnd(listener_);
    DeallocateHWnd(startWindow_);
    GlobalPaths = savedPaths_;
  }

  // Builds a new bundle on each call, but the pointers and the captured this lead to the same
  // fixture members. Two windows made from two bundles therefore share settings and log. A test
  // that needs countries, speech or a brand pack adds them to its own copy.
  TOptionsServices Services() {
    TOptionsServices services;
    services.Settings = &settings_;
    services.Edition = &edition_;
    services.Inventory = &inventory_;
    services.ConnManager = &connections_;
    services.StartWindow = startWindow_;
    services.DataSet = &dataSet_;
    services.Recorders = &recorders_;
    services.ChannelSetup = &channels_;
    TDataMoveServices& move = services.DataMove;
    move.Paths = &paths_;
    move.Inventory = &inventory_;
    move.IsUserAdmin = [] { return true; };
    move.Readers.StopDirWatcher = [this] { calls_.push_back("stop watcher"); };
    move.Readers.StartDirWatcher = [this] { calls_.push_back("start watcher"); };
    move.Readers.SetDataFolder = [this](const std::string& folder) { calls_.push_back("cache " + folder); };
    move.Readers.ReleaseUnused = [this] { calls_.push_back("release"); };
    move.Readers.PausePlanner = [this] { calls_.push_back("pause planner"); };
    move.Readers.ResumePlanner = [this] { calls_.push_back("resume planner"); };
    // Really copies, so a test can check the files as well as the log. A source folder keeps its
    // name below target: ".../old/TVData" lands in target + "/TVData". fs::copy makes just that
    // last folder, so target itself must exist by the time this is called.
    move.CopyFiles = [this](const std::vector<std::string>& sources, const std::string& target, QWidget*) {
      calls_.push_back("copy " + std::to_string(sources.size()) + " to " + target);
      for (const std::string& source : sources) fs::copy(source, target + "/" + fs::path(source).filename().string(), fs::copy_options::recursive);
      return true;
    };
    // Deletes for good instead of using a recycle bin, which is enough to see that the old data
    // has gone.
    move.RecycleFiles = [this](const std::vector<std::string>& sources) {
      calls_.push_back("recycle " + std::to_string(sources.size()));
      for (const std::string& source : sources) fs::remove_all(source);
    };
    return services;
  }

  // Runs Execute while action works on the shown window.
  bool Run(TfrmOptions& dialog, std::uint8_t page, bool restrict, std::function<void(TfrmOptions&)> action) {
    // Set up before Execute, because Execute does not return until the window closes. For the same
    // reason action has to end by closing the window, with OK, Cancel or Escape.
    WhileShown<TfrmOptions>(std::move(action));
    return dialog.Execute(page, restrict);
  }

  TModifierStd edition_;
  TTVBrowserDataSet dataSet_;
  TRecorders recorders_;
  TFileControl inventory_;
  TConnManager connections_;
  TDirs paths_;
  TDirs savedPaths_;
  HWND startWindow_ = 0;
  HWND listener_ = 0;
  // The side effects in the order they happened, from the service callbacks and both message
  // windows together. Tests compare the whole list, so an extra call fails them as much as a
  // missing one.
  std::vector<std::string> calls_;
};

TEST_F(OptionsDialogTest, ListsTheBuiltPagesAndOpensTheFirstThenTheLastOne) {
  TfrmOptions dialog(Services());
  // Page id and text id of each entry in the order of the list, which is not the order of the text
  // ids: the reminder page (114120024) comes before the recorder page (114120022).
  const std::vector<std::pair<std::uint8_t, std::int32_t>> pages = {
      {TfraConn::PageId, 114120010}, {TfraSkin::PageId, 114120012}, {TfraColo::PageId, 114120014}, {TfraBrws::PageId, 114120016},
      {TfraChan::PageId, 114120018}, {TfraRema::PageId, 114120024}, {TfraReIn::PageId, 114120022}, {TfraProfile::PageId, 114120026},
      {TfraData::PageId, 114120028}, {TfraExtr::PageId, 114120030}, {TfraDisp::PageId, 114120032}, {TfraEPG::PageId, 114120034},
      {TfraSpeech::PageId, 114120036}, {TfraLoco::PageId, 114120038}, {TfraAbou::PageId, 114120040}};
  // Stops the test here on a different count, since the loop below indexes both lists with the
  // same i.
  ASSERT_EQ(dialog.Pages().size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(dialog.Pages()[i]->PageId, pages[i].first);
    EXPECT_EQ(dialog.scrMenu->Items()[i].Text, language_.GetText(pages[i].second));
  }
  // Each entry names its own page: none is the media-centre menu's "Favoriten anzeigen".
  for (const auto& item : dialog.scrMenu->Items()) EXPECT_NE(item.Text, language_.GetText(114120020));
  EXPECT_EQ(dialog.Caption(), language_.GetText(114120000));

  // Page 0 asks for the page used last. LastOptionsPage is still 0 at this point, so the first
  // entry, id 1, opens.
  EXPECT_TRUE(Run(dialog, 0, false, [&](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), 1);
    EXPECT_TRUE(shown.fraConn->isVisible());
    // The chapter heading has its own text, one id above the entry's: 114120010 in the list,
    // 114120011 here.
    EXPECT_EQ(shown.labChapter->text().toStdString(), language_.GetText(114120011));
    SaveSnapshot(RenderWidget(shown), "options_connection");
    shown.SelectPage(TfraData::PageId);
    EXPECT_FALSE(shown.fraConn->isVisible());
    EXPECT_TRUE(shown.fraData->isVisible());
    SaveSnapshot(RenderWidget(shown), "options_data");
    shown.btnOK->click();
  }));
  EXPECT_EQ(LastOptionsPage, TfraData::PageId);

  // A second window, so the remembered page can come just from the global and not from the state
  // of the first window.
  TfrmOptions later(Services());
  EXPECT_FALSE(Run(later, 0, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), TfraData::PageId);
    shown.btnCancel->click();
  }));
}

TEST_F(OptionsDialogTest, AMissingPageLeavesTheWorkAreaEmpty) {
  // Has to be set before the window is built, because the constructor already decides which pages
  // exist: FindPage returns null before Execute has run.
  edition_.OptPageConnection = 0;
  TfrmOptions dialog(Services());
  EXPECT_EQ(dialog.FindPage(1), nullptr);
  Run(dialog, 1, false, [](TfrmOptions& shown) {
    // No other page steps in for the missing one. The current id is 0, no page is shown and the
    // heading is empty.
    EXPECT_EQ(shown.GetCurrentPageId(), 0);
    EXPECT_FALSE(shown.fraData->isVisible());
    EXPECT_TRUE(shown.labChapter->text().isEmpty());
    shown.btnCancel->click();
  });
  // An id no page has (10) falls back the same way.
  TfrmOptions other(Services());
  Run(other, 10, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), 0);
    shown.btnCancel->click();
  });
}

TEST_F(OptionsDialogTest, CancelWritesNothing) {
  settings_.DialUpConnection = true;
  TfrmOptions dialog(Services());
  // Changes values on two pages, one of them not on screen, and leaves with Escape, which has to
  // count as Cancel.
  EXPECT_FALSE(Run(dialog, 1, false, [](TfrmOptions& shown) {
    shown.fraConn->btnLoadGetLan->click();
    shown.fraData->ediDelDays->setValue(5);
    shown.fraData->ediDataPath->setText("/somewhere/else");
    PressKey(&shown, Qt::Key_Escape);
  }));
  EXPECT_EQ(dialog.ChangeFlags, 0);
  EXPECT_TRUE(settings_.DialUpConnection);
  // The settings object could be unchanged and still have been saved; a missing file shows that no
  // save took place.
  EXPECT_FALSE(fs::exists(settings_.FileName));
  // An empty log means no data move, no message to the listeners and no autorun entry.
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(paths_.PublicDataRoot, folder_.Path() + "/old");
}

// The pages' values, the data move with the readers held, the machine's keep days, the dial-up
// switch, then the user file, the listeners and the autorun entry.
TEST_F(OptionsDialogTest, AppliesInItsOrder) {
  // Starts at the opposite of the value expected at the end, so the true below must come from
  // applying the settings.
  connections_.Disabled = false;
  const std::string target = folder_.Path() + "/new";
  TfrmOptions dialog(Services());
  EXPECT_TRUE(Run(dialog, 8, false, [&](TfrmOptions& shown) {
    shown.fraData->ediDataPath->setText(QString::fromStdString(target));
    shown.fraData->ediDelDays->setValue(9);
    shown.btnOK->click();
  }));
  // Compared as a whole, not masked: the new folder and the keep days set their flags and nothing
  // else may add one.
  EXPECT_EQ(dialog.ChangeFlags, ocDataFolder | ocKeepDays);
  // The readers let go first: the watcher stops, the cache gets an empty folder and releases what
  // it holds, and the planner pauses. Then the one source is copied and the old one removed. After
  // that the cache gets the new folder and the others start again. Saving comes later, as "notify
  // saved" shows, so the user file is written with the move already finished.
  const std::vector<std::string> expected = {"stop watcher",
                                             "cache ",
                                             "release",
                                             "pause planner",
                                             "copy 1 to " + target,
                                             "recycle 1",
                                             "cache " + target + "/TVData",
                                             "start watcher",
                                             "resume planner",
                                             "notify saved",
                                             "autorun"};
  EXPECT_EQ(calls_, expected);
  // The day file lies below TVData in the target, so the single source in "copy 1" was the folder
  // and not the file.
  EXPECT_TRUE(fs::exists(target + "/TVData/vd45000.dat"));
  EXPECT_EQ(paths_.TVData, target + "/TVData");
  EXPECT_EQ(inventory_.KeepDays, 9);
  EXPECT_TRUE(connections_.Disabled);
}

// The speech page needs both of the edition's speech switches.
TEST_F(OptionsDialogTest, TheSpeechPageNeedsTheSpeechFeature) {
  // Set before the window is built, as the pages are made in its constructor.
  edition_.SpeechFeature = 0;
  TfrmOptions dialog(Services());
  EXPECT_EQ(dialog.FindPage(TfraSpeech::PageId), nullptr);
  // The page object itself is missing, not just its list entry, so code using fraSpeech has to
  // check for null.
  EXPECT_EQ(dialog.fraSpeech, nullptr);
  // The reminder page does not depend on the speech switch and stays.
  EXPECT_NE(dialog.FindPage(TfraRema::PageId), nullptr);
}

// The reminder and speech values come in when the window opens and go out on OK only.
TEST_F(OptionsDialogTest, LoadsAndAppliesTheReminderAndSpeechPages) {
  settings_.LeadTimeIndex = 3;
  settings_.RemindAgain = true;
  settings_.GenreProfileMode = 0;
  settings_.SpeechSpeaker = 1;
  settings_.SpeechLevel = 2;
  // One voice, while the box is expected at index 1 below: the box has an entry in front of the
  // voices. Box index 1 is therefore voices[0], and SetSpeaker receives 0 for it.
  std::vector<std::string> voices = {"Anna   weiblich"};
  std::vector<std::string> speech;
  TOptionsServices services = Services();
  services.Speech.Speakers = [&voices] { return voices; };
  services.Speech.FreeVoice = [&speech] { speech.push_back("free"); };
  // Logs what it is asked for and returns the voice's name. The index counts from 0 and must lie
  // inside voices, as the vector does not check it.
  services.Speech.SetSpeaker = [&speech, &voices](int Index, int Level) {
    speech.push_back("speaker " + std::to_string(Index) + " level " + std::to_string(Level));
    return voices[static_cast<std::size_t>(Index)];
  };
  TfrmOptions dialog(services);
  EXPECT_FALSE(Run(dialog, TfraSpeech::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraSpeech->boxSpeakers->currentIndex(), 1);
    // The level is stored one higher than its place in the box: level 2 shows as index 1, and
    // index 3, chosen further down, is stored as 4.
    EXPECT_EQ(shown.fraSpeech->boxLevel->currentIndex(), 1);
    SaveSnapshot(RenderWidget(shown), "options_speech");
    shown.fraSpeech->boxSpeakers->setCurrentIndex(0);
    shown.btnCancel->click();
  }));
  // The other speaker picked before Cancel reached neither the speech service nor the settings.
  EXPECT_TRUE(speech.empty());
  EXPECT_EQ(settings_.SpeechSpeaker, 1);

  // The same window runs again, so its pages have to be filled from the settings once more. If the
  // cancelled choice of box entry 0 had stayed, the log at the end would not show speaker 0, the
  // voice behind box entry 1.
  EXPECT_TRUE(Run(dialog, TfraRema::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraRema->boxRemBefore->currentIndex(), 3);
    EXPECT_TRUE(shown.fraRema->btnRemindAgain->Down());
    SaveSnapshot(RenderWidget(shown), "options_reminders");
    // Changes three pages while the reminder page is the one opened; OK has to collect the values
    // of hidden pages too.
    shown.fraRema->boxRemBefore->setCurrentIndex(9);
    EXPECT_EQ(shown.fraProfile->Mode(), 0);
    shown.fraProfile->btnProfManual->click();
    shown.fraSpeech->boxLevel->setCurrentIndex(3);
    shown.btnOK->click();
  }));
  EXPECT_EQ(settings_.LeadTimeIndex, 9);
  EXPECT_EQ(settings_.GenreProfileMode, 2);
  EXPECT_EQ(settings_.SpeechLevel, 4);
  // One call carries both values: the unchanged speaker and the new level.
  EXPECT_EQ(speech, (std::vector<std::string>{"speaker 0 level 4"}));
}

TEST_F(OptionsDialogTest, LoadsAndAppliesTheLocation) {
  // Two countries are enough to tell the postal code rules apart: the first has a mask of five
  // digits, the second has none.
  TCountries countries;
  countries.AddCountry(49, "Deutschland", "Germany", "00000;1; ", 0);
  countries.AddCountry(353, "Eire", "Ireland", "", 0);
  countries.SelectCountry(49);
  // Stored as a number, so the leading zero is lost here and has to come back in the field: 1234
  // shows as "01234" under the five-digit mask.
  settings_.PostalCode = 1234;
  TOptionsServices services = Services();
  services.Countries = &countries;
  services.Languages = &language_;
  TfrmOptions dialog(services);
  EXPECT_TRUE(Run(dialog, TfraLoco::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraLoco->ediZIP->Text(), "01234");
    EXPECT_EQ(shown.fraLoco->GetLanguageIndex(), 0);
    SaveSnapshot(RenderWidget(shown), "options_location");
    // Index 1 is the country with code 353. Its mask is empty, and the postal code of the country
    // before is not kept: 0 is stored instead of 1234.
    shown.fraLoco->SetCountryIndex(1);
    shown.btnOK->click();
  }));
  EXPECT_EQ(countries.SelectedCode(), 353);
  EXPECT_EQ(settings_.CountryId, 353);
  EXPECT_EQ(settings_.PostalCode, 0);
  // The language was left at index 0, so OK loads the language listed there.
  EXPECT_EQ(language_.LoadedId, language_.GetLanguageIdAt(0));
}

// The arrangement and wrapped-titles buttons tell the caller to redo the grids; the placement
// reaches the windows at once.
TEST_F(OptionsDialogTest, AppliesTheGridAndDisplayPages) {
  settings_.MultiMonitorMode = 0;
  settings_.OrderSynchron = true;
  TfrmOptions dialog(Services());
  EXPECT_TRUE(Run(dialog, TfraBrws::PageId, false, [](TfrmOptions& shown) {
    EXPECT_TRUE(shown.fraBrws->btnBwsSynchron->Down());
    SaveSnapshot(RenderWidget(shown), "options_grid");
    // The two arrangement buttons exclude each other: pressing this one must release
    // btnBwsSynchron, which shows later as OrderSynchron being false.
    shown.fraBrws->btnBwsOptimized->click();
    shown.fraDisp->SetPlacement(2);
    shown.btnOK->click();
  }));
  // Masked, so that other flags may be set as well; what counts is that ocGridLook is complete.
  EXPECT_EQ(dialog.ChangeFlags & ocGridLook, ocGridLook);
  EXPECT_FALSE(settings_.OrderSynchron);
  EXPECT_EQ(settings_.MultiMonitorMode, 2);
  EXPECT_EQ(WindowServices().MultiMonitorMode, 2);
  // WindowServices() is shared by the whole program, so the value is put back for the tests that
  // follow.
  WindowServices().MultiMonitorMode = 0;
}

// A scheme picked on the colour page is in the grids at once and stays there after Cancel; only
// OK stores it, with the cell size, and tells the caller to redo the grids.
TEST_F(OptionsDialogTest, APickedColourSchemeStaysAfterCancelAndIsStoredOnOk) {
  std::vector<std::string> noBrandPack;
  // The schemes come from the shipped data with no brand pack, and their names from the language
  // in use.
  LoadColorSetDefinitions(dataSet_, noBrandPack, QV_SHIPPED_DATA_DIR, [this](std::int32_t Id) { return language_.GetText(Id); });
  settings_.ColorSetId = 1;
  TfrmOptions dialog(Services());
  EXPECT_FALSE(Run(dialog, TfraColo::PageId, false, [](TfrmOptions& shown) {
    EXPECT_TRUE(shown.fraColo->isVisible());
    // Scheme ids count from 1 and the box from 0: id 1 is index 0, and index 2, picked below,
    // becomes id 3.
    EXPECT_EQ(shown.fraColo->boxColorStyle->currentIndex(), 0);
    EXPECT_EQ(shown.fraColo->trkCellScale->value(), 110);
    shown.fraColo->boxColorStyle->setCurrentIndex(2);
    // The pick is set in code, so the test calls the handler itself to bring the scheme into the
    // grids.
    shown.fraColo->boxColorStyleChange();
    SaveSnapshot(RenderWidget(shown), "options_colours");
    shown.btnCancel->click();
  }));
  // After Cancel the grids and the settings differ on purpose: the data set shows scheme 3 while
  // scheme 1 is still the stored one.
  EXPECT_EQ(dataSet_.GetActiveColorSetId(), 3);
  EXPECT_EQ(settings_.ColorSetId, 1);
  EXPECT_EQ(dialog.ChangeFlags, 0);
  EXPECT_FALSE(fs::exists(settings_.FileName));

  EXPECT_TRUE(Run(dialog, TfraColo::PageId, false, [](TfrmOptions& shown) {
    // Back at index 0 although the grids still use scheme 3, so the page fills its box from the
    // settings and not from the data set.
    EXPECT_EQ(shown.fraColo->boxColorStyle->currentIndex(), 0);
    shown.fraColo->boxColorStyle->setCurrentIndex(1);
    shown.fraColo->boxColorStyleChange();
    shown.fraColo->trkCellScale->setValue(150);
    shown.btnOK->click();
  }));
  EXPECT_EQ(settings_.ColorSetId, 2);
  EXPECT_EQ(settings_.CellScale, 150);
  EXPECT_EQ(dialog.ChangeFlags & ocGridLook, ocGridLook);
}

// The on-screen info's values live in the machine's settings and are written on OK only.
TEST_F(OptionsDialogTest, TheOnScreenInfoPageWritesItsValuesOnOk) {
  WriteOverlaySetting(OverlayFontSizeValue, 20);
  TfrmOptions dialog(Services());
  // Cancel runs first. The second pass again expects 20 in the field, so it also proves that the
  // cancelled 30 was not written.
  for (const bool ok : {false, true}) {
    Run(dialog, TfraEPG::PageId, false, [ok](TfrmOptions& shown) {
      EXPECT_EQ(shown.fraEPG->ediSize->value(), 20);
      // No time was written by this test; 5 is what the page shows without one.
      EXPECT_EQ(shown.fraEPG->ediTime->value(), 5);
      if (ok) SaveSnapshot(RenderWidget(shown), "options_overlay");
      shown.fraEPG->ediSize->setValue(30);
      (ok ? shown.btnOK : shown.btnCancel)->click();
    });
    // The fallback of 0 is neither 20 nor 30, so a value missing from the store fails the check
    // instead of passing by chance.
    EXPECT_EQ(ReadOverlaySetting(OverlayFontSizeValue, 0), ok ? 30 : 20);
  }
}

TEST_F(OptionsDialogTest, TheChannelsPageNeverShowsTheWindowButAppliesAndWritesAutorun) {
  TfrmOptions dialog(Services());
  // Starts as true, so the check below also fails if the channel window never opens and the action
  // does not run.
  bool optionsShown = true;
  // Waits for the channel window instead of using Run, which waits for the options window and
  // would not find it here.
  WhileShown<TfrmConfigChannels>([&](TfrmConfigChannels& shown) {
    optionsShown = dialog.isVisible();
    shown.btnCancel->click();
  });
  // True although the channel window was cancelled: on this way Cancel there does not count as
  // Cancel of the options, and the user file is still saved.
  EXPECT_TRUE(dialog.Execute(5, false));
  EXPECT_FALSE(optionsShown);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(fs::exists(settings_.FileName));
  EXPECT_EQ(calls_, (std::vector<std::string>{"notify saved", "autorun"}));
  EXPECT_EQ(dialog.ChangeFlags, 0);
}

// The recorder page, picked in the list: its state line follows the manager's messages and
// its margins reach the settings on OK.
TEST_F(OptionsDialogTest, TheRecorderPageFollowsTheManagerAndStoresTheMargins) {
  settings_.RecorderValue1 = -2;
  settings_.RecorderValue2 = 5;
  // The settings' list of recorders is not used; a scripted one is wired in, and the pointer is
  // kept so that its state can be changed while the window is open.
  TRecorder* recorder = recorders_.WireRecorder(std::make_unique<test::TScriptedRecorder>(101, "Videorekorder"));
  recorders_.ActivateRecorder(101);
  TfrmOptions dialog(Services());
  EXPECT_TRUE(Run(dialog, 1, false, [&](TfrmOptions& shown) {
    const auto& pages = shown.Pages();
    // The list shows its entries in the order of Pages(), so the position found here is also the
    // row to click.
    const int entry = static_cast<int>(std::find_if(pages.begin(), pages.end(), [](const auto& page) {
                                         return page->PageId == TfraReIn::PageId;
                                       }) - pages.begin());
    ASSERT_LT(entry, static_cast<int>(pages.size()));
    // Rows are 37 high and 18 is about the middle of one. The recorder page is entry 6, so the
    // click lands at 37 * 6 + 18 = 240.
    SendMouse(shown.scrMenu->Client(), QEvent::MouseButtonPress, {60, 37 * entry + 18});
    SendMouse(shown.scrMenu->Client(), QEvent::MouseButtonRelease, {60, 37 * entry + 18});
    EXPECT_EQ(shown.GetCurrentPageId(), TfraReIn::PageId);
    EXPECT_TRUE(shown.fraReIn->isVisible());
    EXPECT_EQ(shown.labChapter->text().toStdString(), language_.GetText(114120023));
    EXPECT_EQ(shown.fraReIn->labError->text().toStdString(), language_.GetText(TfraReIn::TextNotReady));
    // Changing the flag alone tells the page nothing; it reads the state again when the manager's
    // message arrives.
    recorder->Initialized = true;
    recorders_.PostToWindows(WM_QV_RECORDERSCHANGED, 0, rcChanged);
    // The message is posted, not sent, so it has to be taken from the queue before the label can
    // change.
    ProcessMessages();
    EXPECT_EQ(shown.fraReIn->labError->text().toStdString(), "1 Rekorder eingerichtet und bereit.");
    SaveSnapshot(RenderWidget(shown), "options_recorder");
    // Arranged before the click on btnStdOpt, because the margins window is modal and the click
    // returns after it has closed.
    WhileShown<TfrmRecorderStdOptions>([](TfrmRecorderStdOptions& margins) {
      EXPECT_EQ(margins.ediStart->value(), -2);
      margins.ediStart->setValue(-10);
      margins.ediEnd->setValue(15);
      margins.btnOK->click();
    });
    shown.fraReIn->btnStdOpt->click();
    shown.btnOK->click();
  }));
  // Both windows were closed with OK: the margins window passed its values on, and the options
  // window stored them.
  EXPECT_EQ(settings_.RecorderValue1, -10);
  EXPECT_EQ(settings_.RecorderValue2, 15);
}

// The clock asks the main window for a new layout; the start-window value goes to the machine's
// settings on OK only.
TEST_F(OptionsDialogTest, TheExtrasPageAppliesItsOptionsAndTheStartWindowValue) {
  settings_.ShowClock = false;
  settings_.StandbyMode = 2;
  // Opens the registry anew on each call, so it sees what is stored now. A missing key or value
  // counts as false, and the checks run from left to right so that ReadBool meets an existing
  // value.
  const auto hidden = [] {
    TRegistry registry;
    return registry.OpenKeyReadOnly(GlobalRegistryKey) && registry.ValueExists(TfraExtr::HideStartWindowValue) &&
           registry.ReadBool(TfraExtr::HideStartWindowValue);
  };
  TfrmOptions dialog(Services());
  EXPECT_FALSE(Run(dialog, TfraExtr::PageId, false, [](TfrmOptions& shown) {
    shown.fraExtr->btnNeverShowStart->click();
    shown.btnCancel->click();
  }));
  EXPECT_FALSE(hidden());
  EXPECT_TRUE(Run(dialog, TfraExtr::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraExtr->boxGotoStandby->currentIndex(), 2);
    SaveSnapshot(RenderWidget(shown), "options_extras");
    shown.fraExtr->btnShowClock->click();
    // The page starts from the stored state again, so after the cancelled run one click is enough
    // to switch the value on.
    shown.fraExtr->btnNeverShowStart->click();
    shown.fraExtr->boxGotoStandby->setCurrentIndex(0);
    shown.btnOK->click();
  }));
  // Masked, because other flags may accompany the new layout.
  EXPECT_EQ(dialog.ChangeFlags & ocRelayout, ocRelayout);
  EXPECT_TRUE(settings_.ShowClock);
  EXPECT_EQ(settings_.StandbyMode, 0);
  EXPECT_TRUE(hidden());
}

TEST_F(OptionsDialogTest, TheChannelsAndAboutPagesShowInTheWindow) {
  // The pack has to live as long as the window, which gets a pointer to it.
  TBrandpack pack;
  pack.FirmUrlText = "www.quorvane.de";
  pack.ServiceMailText = "service@quorvane.de";
  TOptionsServices services = Services();
  services.Brandpack = &pack;
  TfrmOptions dialog(services);
  Run(dialog, TfraAbou::PageId, false, [](TfrmOptions& shown) {
    EXPECT_TRUE(shown.fraAbou->isVisible());
    EXPECT_EQ(shown.fraAbou->labFirmURL->Caption(), "www.quorvane.de");
    // The pack is given a company address and a mail address but nothing for a forum, so that link
    // stays hidden.
    EXPECT_TRUE(shown.fraAbou->hhlForum->isHidden());
    SaveSnapshot(RenderWidget(shown), "options_about");
    // Chosen from inside the open window, the channels page appears like the others; Execute(5)
    // opens the channel window instead.
    shown.SelectPage(TfraChan::PageId);
    EXPECT_EQ(shown.fraChan->labS->text().toStdString(), "6 von 6 Sendern sind in Ihren Sendergruppen.");
    SaveSnapshot(RenderWidget(shown), "options_channels");
    shown.btnCancel->click();
  });
}

TEST_F(OptionsDialogTest, ARestrictedListKeepsOnlyTheConnectionPageSelectable) {
  TfrmOptions dialog(Services());
  // The true restricts the list. The entries stay in it and FindPage still finds them; their
  // Enabled turns to 0.
  Run(dialog, 1, true, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.FindPage(8)->Enabled, 0);
    EXPECT_EQ(shown.FindPage(1)->Enabled, 1);
    EXPECT_EQ(shown.FindPage(TfraLoco::PageId)->Enabled, 0);
    // The speech page keeps its 1 under the restriction, so disabled pages are those the window
    // picks, not simply the rest of the list.
    EXPECT_EQ(shown.FindPage(TfraSpeech::PageId)->Enabled, 1);
    // A click on the grey entry does not change the page.
    SendMouse(shown.scrMenu->Client(), QEvent::MouseButtonPress, {60, 37 + 18});
    // Checked between press and release, because an enabled entry might already react to the
    // press. The click at y = 37 + 18 = 55 hits the second row, the skin page.
    EXPECT_EQ(shown.GetCurrentPageId(), 1);
    SendMouse(shown.scrMenu->Client(), QEvent::MouseButtonRelease, {60, 37 + 18});
    SaveSnapshot(RenderWidget(shown), "options_restricted");
    shown.btnCancel->click();
  });
}

TEST_F(OptionsDialogTest, PaintsThePageList) {
  // The temporary page is gone after this statement. The picture is kept here because the entries
  // below hold just a pointer to it.
  const QImage glyph = TfraConn(nullptr, nullptr).Icon();
  const TRect item{0, 0, 192, 37};
  const QImage plain = RenderPaint(192, 37, [&](TCanvas& canvas) {
    // The three flags stand for current, enabled and list focused, in that order; the three
    // pictures differ from each other in these alone.
    DrawOptionsMenuItem(canvas, skin_, item, {"Verbindung", &glyph, false, true, false});
  });
  const QImage current = RenderPaint(192, 37, [&](TCanvas& canvas) {
    DrawOptionsMenuItem(canvas, skin_, item, {"Verbindung", &glyph, true, true, true});
  });
  const QImage grey = RenderPaint(192, 37, [&](TCanvas& canvas) {
    DrawOptionsMenuItem(canvas, skin_, item, {"Verbindung", &glyph, false, false, false});
  });
  SaveSnapshot(current, "options_menu_item");
  // The gradient runs from the dark colour on the left to the light one on the right.
  EXPECT_EQ(SamplePixel(plain, 0, 18), skin_.ColGradientDark);
  // The outer line of the frame runs along the edge of the row, so column 0 differs as soon as the
  // entry is current.
  EXPECT_NE(SamplePixel(current, 0, 18), SamplePixel(plain, 0, 18));
  // The inner line is inset by 2 and would be missed by a check of the edge alone.
  EXPECT_NE(SamplePixel(current, 2, 18), SamplePixel(plain, 2, 18));
  // The picture's middle, tinted towards the dark colour when the page is disabled.
  EXPECT_NE(SamplePixel(grey, 9 + 16, 18), SamplePixel(plain, 9 + 16, 18));

  const QImage ground = RenderPaint(100, 20, [&](TCanvas& canvas) { DrawOptionsMenuBackground(canvas, skin_, 100, 20); });
  // Both ends must be exact. Column 99 of 100 gives 99 * 100 / 99 = 100 percent of the dark
  // colour; dividing by the width would stop at 99 percent.
  EXPECT_EQ(SamplePixel(ground, 0, 5), skin_.ColGradientLight);
  EXPECT_EQ(SamplePixel(ground, 99, 5), skin_.ColGradientDark);
}

TEST_F(OptionsDialogTest, HelpOpensTheCurrentPagesTopic) {
  WindowServices().HelpFile = "/help/Quorvane.chm";
  // Declared before install, so it still exists when the scope ends and the service is taken out
  // again.
  TFakeHelpViewer viewer;
  ScopedService<THelpViewer> install{viewer};
  TfrmOptions dialog(Services());
  // The page can be chosen and help asked for without the window being shown.
  dialog.SelectPage(8);
  dialog.ShowHelp();
  ASSERT_EQ(viewer.requests.size(), 1u);
  // The topic is joined to the help file with "::/", the form for a page inside a compiled help
  // file.
  EXPECT_EQ(viewer.requests[0].fileName, "/help/Quorvane.chm::/Help_OptDatas.htm");
}

// The download window's set-up button opens the connection page with the other pages grey;
// what the user chose there is in the user file when the window closes, and after OK (only)
// the running download queue takes it.
TEST_F(OptionsDialogTest, OpensFromTheDownloadWindowAndItsSettingsReachTheRunningDownloads) {
  // Starts on dial-up, so that the click on the LAN button is a real change.
  settings_.DialUpConnection = true;
  TDownloadServices download;
  // The same settings object the options window works on; the download window sees a change
  // without a copy.
  download.User = &settings_;
  download.Inventory = &inventory_;
  download.Edition = &edition_;
  TfrmDownload window(download, "www.quorvane.de", true);
  // The callback builds the services when they are asked for, so both openings in the loop get a
  // bundle of their own.
  ConnectDownloadOptions(window, [this] {
    TOptionsServices services = Services();
    // Logs the value found in the settings at that moment. "LAN" therefore proves that the new
    // choice was already applied when the downloads took it.
    services.TakeDownloadSettings = [this] {
      calls_.push_back(std::string("downloads take ") + (settings_.DialUpConnection ? "dial-up" : "LAN"));
    };
    return services;
  });
  // Clicks and keys go to the active window, so nothing below would work before this one is
  // active.
  ASSERT_TRUE(ShowActive(window));
  const auto center = [](QWidget* widget) { return widget->rect().center(); };
  // Cancel first: it has to leave the settings on dial-up for the pass with OK.
  for (const bool ok : {false, true}) {
    // Emptied for each pass, so the lists compared below hold the calls of one opening.
    calls_.clear();
    const int shown = CountModalWindows([&] { UserClick(*window.btnSetup, center(window.btnSetup)); },
                                        [&](QWidget& modal) {
                                          auto* options = dynamic_cast<TfrmOptions*>(&modal);
                                          // Stops the action if another window opened, before the
                                          // pointer is used.
                                          ASSERT_NE(options, nullptr);
                                          EXPECT_TRUE(options->isActiveWindow()) << "the options take the keys";
                                          EXPECT_EQ(OptionsWindow, options);
                                          EXPECT_EQ(options->parentWidget(), &window);
                                          EXPECT_EQ(options->GetCurrentPageId(), TfraConn::PageId);
                                          EXPECT_EQ(options->FindPage(TfraData::PageId)->Enabled, 0);
                                          TfraConn& page = *options->fraConn;
                                          UserClick(*page.btnLoadGetLan, center(page.btnLoadGetLan));
                                          // The days list opens on a click; End and Enter pick its last entry.
                                          UserClick(*page.boxLoadGetTime, center(page.boxLoadGetTime));
                                          UserKey(Qt::Key_End);
                                          UserKey(Qt::Key_Return);
                                          if (ok) SaveSnapshot(RenderWidget(*options), "options_from_download_window");
                                          TSpeedButton97* close = ok ? options->btnOK : options->btnCancel;
                                          UserClick(*close, center(close));
                                        });
    EXPECT_EQ(shown, 1);
    // The cell has to be empty after Cancel as well as after OK, otherwise the next opening would
    // be refused.
    EXPECT_EQ(OptionsWindow, nullptr);
    // The downloads come last, after the file is saved and the listeners are told. After Cancel
    // the log stays empty.
    EXPECT_EQ(calls_, ok ? (std::vector<std::string>{"notify saved", "autorun", "downloads take LAN"})
                         : std::vector<std::string>{});
  }
  // Reads the file into a new object, so the values checked are those on disk and not those in
  // memory. It gets the same key file name before loading.
  TUser reread;
  reread.SecretKeyFileName = settings_.SecretKeyFileName;
  ASSERT_TRUE(reread.LoadFromFile(settings_.FileName));
  EXPECT_FALSE(reread.DialUpConnection);
  // 21 is the last entry of the days list, the one End and Enter picked.
  EXPECT_EQ(reread.DownloadDays, 21);
}

// A folder name without its path, typed on the data page: OK says what is wrong and moves
// nothing.
TEST_F(OptionsDialogTest, ATypedRelativeDataFolderIsRefusedWithItsOwnMessage) {
  QWidget owner;
  owner.resize(200, 100);
  ASSERT_TRUE(ShowActive(owner));
  TfrmOptions dialog(Services(), &owner);
  std::vector<std::string> messages;
  // The action is called for both modal windows, the options and the message opened over them by
  // OK. It tells them apart by type, the message first.
  const int shown = CountModalWindows([&] { dialog.Execute(TfraData::PageId, false); }, [&](QWidget& modal) {
    if (auto* message = dynamic_cast<TfrmQuestion*>(&modal)) {
      messages.push_back(message->labQuest->text().toStdString());
      SaveSnapshot(RenderWidget(*message), "options_data_relative_folder");
      UserKey(Qt::Key_Return);
      return;
    }
    // A cast to a reference throws for another type, so an unexpected window fails the test.
    auto& options = dynamic_cast<TfrmOptions&>(modal);
    QLineEdit& folder = *options.fraData->ediDataPath;
    UserClick(folder, folder.rect().center());
    // Selects the old path, so the typed name replaces it instead of being added to it.
    UserKey(Qt::Key_A, Qt::ControlModifier);
    UserTypes("daten");
    EXPECT_TRUE(options.fraData->labNewDir->isVisible());
    UserClick(*options.btnOK, options.btnOK->rect().center());
  });
  // Two windows and one message: the refusal is shown once and not repeated.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(messages, std::vector<std::string>{language_.GetText(114630006)});
  EXPECT_EQ(paths_.PublicDataRoot, folder_.Path() + "/old");
  // Searches for the first step of the move instead of expecting an empty log, since the check
  // concerns the move alone.
  EXPECT_TRUE(std::find(calls_.begin(), calls_.end(), "stop watcher") == calls_.end()) << "no reader was held";
  // A relative name would be resolved against the current folder, so that is where a wrongly made
  // folder would appear.
  EXPECT_FALSE(fs::exists(fs::current_path() / "daten"));
}

}  // namespace
}  // namespace qv
