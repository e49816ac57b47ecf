#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier_std.h"
#include "download/inventory/file_control.h"
#include "download/window/frm_download.h"
#include "foundation/support/countries.h"
#include "ui/controls/enh_combo_box.h"
#include "foundation/files/global_paths.h"
#include "grid/colors/color_set_loading.h"
#include "grid/scrolling/scroll_menu.h"
#include "options/appearance/fra_brws.h"
#include "options/appearance/fra_colo.h"
#include "options/appearance/fra_disp.h"
#include "options/appearance/fra_skin.h"
#include "options/connection/fra_conn.h"
#include "options/datapage/fra_data.h"
#include "options/dialog/download_options_link.h"
#include "options/dialog/frm_options.h"
#include "options/dialog/options_window.h"
#include "options/dialog/options_menu_paint.h"
#include "options/location/fra_loco.h"
#include "options/overlay/fra_epg.h"
#include "options/overlay/overlay_settings.h"
#include "options/profile/fra_profile.h"
#include "options/reminders/fra_rema.h"
#include "options/reminders/fra_speech.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/core/program_messages.h"
#include "platform/gui/help_viewer.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/mask_edit.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class OptionsDialogTest : public OptionPageTest {
protected:
  OptionsDialogTest() {
    LastOptionsPage = 0;
    savedPaths_ = GlobalPaths;
    PointPathsAt(paths_, folder_.Path() + "/old");
    fs::create_directories(paths_.TVData);
    std::ofstream(paths_.TVData + "/vd45000.dat") << "day";
    inventory_.DataFolder = paths_.TVData;
    startWindow_ = AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
      if (msg == WM_QV_WRITEAUTORUN) calls_.push_back("autorun");
      return 0;
    });
    listener_ = AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
      if (msg == WM_QV_SETTINGSCHANGED) calls_.push_back(fs::exists(settings_.FileName) ? "notify saved" : "notify unsaved");
      return 0;
    });
    settings_.RegisterWindow(listener_);
  }
  ~OptionsDialogTest() override {
    settings_.UnregisterWindow(listener_);
    DeallocateHWnd(listener_);
    DeallocateHWnd(startWindow_);
    GlobalPaths = savedPaths_;
  }

  TOptionsServices Services() {
    TOptionsServices services;
    services.Settings = &settings_;
    services.Edition = &edition_;
    services.Inventory = &inventory_;
    services.ConnManager = &connections_;
    services.StartWindow = startWindow_;
    services.DataSet = &dataSet_;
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
    move.CopyFiles = [this](const std::vector<std::string>& sources, const std::string& target, QWidget*) {
      calls_.push_back("copy " + std::to_string(sources.size()) + " to " + target);
      for (const std::string& source : sources) fs::copy(source, target + "/" + fs::path(source).filename().string(), fs::copy_options::recursive);
      return true;
    };
    move.RecycleFiles = [this](const std::vector<std::string>& sources) {
      calls_.push_back("recycle " + std::to_string(sources.size()));
      for (const std::string& source : sources) fs::remove_all(source);
    };
    return services;
  }

  // Runs Execute while action works on the shown window.
  bool Run(TfrmOptions& dialog, std::uint8_t page, bool restrict, std::function<void(TfrmOptions&)> action) {
    WhileShown<TfrmOptions>(std::move(action));
    return dialog.Execute(page, restrict);
  }

  TModifierStd edition_;
  TTVBrowserDataSet dataSet_;
  TFileControl inventory_;
  TConnManager connections_;
  TDirs paths_;
  TDirs savedPaths_;
  HWND startWindow_ = 0;
  HWND listener_ = 0;
  std::vector<std::string> calls_;
};

TEST_F(OptionsDialogTest, ListsTheBuiltPagesAndOpensTheFirstThenTheLastOne) {
  TfrmOptions dialog(Services());
  const std::vector<std::pair<std::uint8_t, std::int32_t>> pages = {
      {TfraConn::PageId, 114120010}, {TfraSkin::PageId, 114120012}, {TfraColo::PageId, 114120014}, {TfraBrws::PageId, 114120016}, {TfraRema::PageId, 114120020},
      {TfraProfile::PageId, 114120026}, {TfraData::PageId, 114120028}, {TfraDisp::PageId, 114120032}, {TfraEPG::PageId, 114120034},
      {TfraSpeech::PageId, 114120036}, {TfraLoco::PageId, 114120038}};
  ASSERT_EQ(dialog.Pages().size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(dialog.Pages()[i]->PageId, pages[i].first);
    EXPECT_EQ(dialog.scrMenu->Items()[i].Text, language_.GetText(pages[i].second));
  }
  EXPECT_EQ(dialog.Caption(), language_.GetText(114120000));

  EXPECT_TRUE(Run(dialog, 0, false, [&](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), 1);
    EXPECT_TRUE(shown.fraConn->isVisible());
    EXPECT_EQ(shown.labChapter->text().toStdString(), language_.GetText(114120011));
    SaveSnapshot(RenderWidget(shown), "options_connection");
    shown.SelectPage(TfraData::PageId);
    EXPECT_FALSE(shown.fraConn->isVisible());
    EXPECT_TRUE(shown.fraData->isVisible());
    SaveSnapshot(RenderWidget(shown), "options_data");
    shown.btnOK->click();
  }));
  EXPECT_EQ(LastOptionsPage, TfraData::PageId);

  TfrmOptions later(Services());
  EXPECT_FALSE(Run(later, 0, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), TfraData::PageId);
    shown.btnCancel->click();
  }));
}

TEST_F(OptionsDialogTest, AMissingPageLeavesTheWorkAreaEmpty) {
  edition_.OptPageConnection = 0;
  TfrmOptions dialog(Services());
  EXPECT_EQ(dialog.FindPage(1), nullptr);
  Run(dialog, 1, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), 0);
    EXPECT_FALSE(shown.fraData->isVisible());
    EXPECT_TRUE(shown.labChapter->text().isEmpty());
    shown.btnCancel->click();
  });
  // An id of a page still to come (the recorder interface, 7) falls back the same way.
  TfrmOptions other(Services());
  Run(other, 7, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.GetCurrentPageId(), 0);
    shown.btnCancel->click();
  });
}

TEST_F(OptionsDialogTest, CancelWritesNothing) {
  settings_.DialUpConnection = true;
  TfrmOptions dialog(Services());
  EXPECT_FALSE(Run(dialog, 1, false, [](TfrmOptions& shown) {
    shown.fraConn->btnLoadGetLan->click();
    shown.fraData->ediDelDays->setValue(5);
    shown.fraData->ediDataPath->setText("/somewhere/else");
    PressKey(&shown, Qt::Key_Escape);
  }));
  EXPECT_EQ(dialog.ChangeFlags, 0);
  EXPECT_TRUE(settings_.DialUpConnection);
  EXPECT_FALSE(fs::exists(settings_.FileName));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(paths_.PublicDataRoot, folder_.Path() + "/old");
}

// The pages' values, the data move with the readers held, the machine's keep days, the dial-up
// switch, then the user file, the listeners and the autorun entry.
TEST_F(OptionsDialogTest, AppliesInItsOrder) {
  connections_.Disabled = false;
  const std::string target = folder_.Path() + "/new";
  TfrmOptions dialog(Services());
  EXPECT_TRUE(Run(dialog, 8, false, [&](TfrmOptions& shown) {
    shown.fraData->ediDataPath->setText(QString::fromStdString(target));
    shown.fraData->ediDelDays->setValue(9);
    shown.btnOK->click();
  }));
  EXPECT_EQ(dialog.ChangeFlags, ocDataFolder | ocKeepDays);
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
  EXPECT_TRUE(fs::exists(target + "/TVData/vd45000.dat"));
  EXPECT_EQ(paths_.TVData, target + "/TVData");
  EXPECT_EQ(inventory_.KeepDays, 9);
  EXPECT_TRUE(connections_.Disabled);
}

// The speech page needs both of the edition's speech switches.
TEST_F(OptionsDialogTest, TheSpeechPageNeedsTheSpeechFeature) {
  edition_.SpeechFeature = 0;
  TfrmOptions dialog(Services());
  EXPECT_EQ(dialog.FindPage(TfraSpeech::PageId), nullptr);
  EXPECT_EQ(dialog.fraSpeech, nullptr);
  EXPECT_NE(dialog.FindPage(TfraRema::PageId), nullptr);
}

// The reminder and speech values come in when the window opens and go out on OK only.
TEST_F(OptionsDialogTest, LoadsAndAppliesTheReminderAndSpeechPages) {
  settings_.LeadTimeIndex = 3;
  settings_.RemindAgain = true;
  settings_.GenreProfileMode = 0;
  settings_.SpeechSpeaker = 1;
  settings_.SpeechLevel = 2;
  std::vector<std::string> voices = {"Anna   weiblich"};
  std::vector<std::string> speech;
  TOptionsServices services = Services();
  services.Speech.Speakers = [&voices] { return voices; };
  services.Speech.FreeVoice = [&speech] { speech.push_back("free"); };
  services.Speech.SetSpeaker = [&speech, &voices](int Index, int Level) {
    speech.push_back("speaker " + std::to_string(Index) + " level " + std::to_string(Level));
    return voices[static_cast<std::size_t>(Index)];
  };
  TfrmOptions dialog(services);
  EXPECT_FALSE(Run(dialog, TfraSpeech::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraSpeech->boxSpeakers->currentIndex(), 1);
    EXPECT_EQ(shown.fraSpeech->boxLevel->currentIndex(), 1);
    SaveSnapshot(RenderWidget(shown), "options_speech");
    shown.fraSpeech->boxSpeakers->setCurrentIndex(0);
    shown.btnCancel->click();
  }));
  EXPECT_TRUE(speech.empty());
  EXPECT_EQ(settings_.SpeechSpeaker, 1);

  EXPECT_TRUE(Run(dialog, TfraRema::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraRema->boxRemBefore->currentIndex(), 3);
    EXPECT_TRUE(shown.fraRema->btnRemindAgain->Down());
    SaveSnapshot(RenderWidget(shown), "options_reminders");
    shown.fraRema->boxRemBefore->setCurrentIndex(9);
    EXPECT_EQ(shown.fraProfile->Mode(), 0);
    shown.fraProfile->btnProfManual->click();
    shown.fraSpeech->boxLevel->setCurrentIndex(3);
    shown.btnOK->click();
  }));
  EXPECT_EQ(settings_.LeadTimeIndex, 9);
  EXPECT_EQ(settings_.GenreProfileMode, 2);
  EXPECT_EQ(settings_.SpeechLevel, 4);
  EXPECT_EQ(speech, (std::vector<std::string>{"speaker 0 level 4"}));
}

TEST_F(OptionsDialogTest, LoadsAndAppliesTheLocation) {
  TCountries countries;
  countries.AddCountry(49, "Deutschland", "Germany", "00000;1; ", 0);
  countries.AddCountry(353, "Eire", "Ireland", "", 0);
  countries.SelectCountry(49);
  settings_.PostalCode = 1234;
  TOptionsServices services = Services();
  services.Countries = &countries;
  services.Languages = &language_;
  TfrmOptions dialog(services);
  EXPECT_TRUE(Run(dialog, TfraLoco::PageId, false, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.fraLoco->ediZIP->Text(), "01234");
    EXPECT_EQ(shown.fraLoco->GetLanguageIndex(), 0);
    SaveSnapshot(RenderWidget(shown), "options_location");
    shown.fraLoco->SetCountryIndex(1);
    shown.btnOK->click();
  }));
  EXPECT_EQ(countries.SelectedCode(), 353);
  EXPECT_EQ(settings_.CountryId, 353);
  EXPECT_EQ(settings_.PostalCode, 0);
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
    shown.fraBrws->btnBwsOptimized->click();
    shown.fraDisp->SetPlacement(2);
    shown.btnOK->click();
  }));
  EXPECT_EQ(dialog.ChangeFlags & ocGridLook, ocGridLook);
  EXPECT_FALSE(settings_.OrderSynchron);
  EXPECT_EQ(settings_.MultiMonitorMode, 2);
  EXPECT_EQ(WindowServices().MultiMonitorMode, 2);
  WindowServices().MultiMonitorMode = 0;
}

// A scheme picked on the colour page is in the grids at once and stays there after Cancel; only
// OK stores it, with the cell size, and tells the caller to redo the grids.
TEST_F(OptionsDialogTest, APickedColourSchemeStaysAfterCancelAndIsStoredOnOk) {
  std::vector<std::string> noBrandPack;
  LoadColorSetDefinitions(dataSet_, noBrandPack, QV_SHIPPED_DATA_DIR, [this](std::int32_t Id) { return language_.GetText(Id); });
  settings_.ColorSetId = 1;
  TfrmOptions dialog(Services());
  EXPECT_FALSE(Run(dialog, TfraColo::PageId, false, [](TfrmOptions& shown) {
    EXPECT_TRUE(shown.fraColo->isVisible());
    EXPECT_EQ(shown.fraColo->boxColorStyle->currentIndex(), 0);
    EXPECT_EQ(shown.fraColo->trkCellScale->value(), 110);
    shown.fraColo->boxColorStyle->setCurrentIndex(2);
    shown.fraColo->boxColorStyleChange();
    SaveSnapshot(RenderWidget(shown), "options_colours");
    shown.btnCancel->click();
  }));
  EXPECT_EQ(dataSet_.GetActiveColorSetId(), 3);
  EXPECT_EQ(settings_.ColorSetId, 1);
  EXPECT_EQ(dialog.ChangeFlags, 0);
  EXPECT_FALSE(fs::exists(settings_.FileName));

  EXPECT_TRUE(Run(dialog, TfraColo::PageId, false, [](TfrmOptions& shown) {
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
  for (const bool ok : {false, true}) {
    Run(dialog, TfraEPG::PageId, false, [ok](TfrmOptions& shown) {
      EXPECT_EQ(shown.fraEPG->ediSize->value(), 20);
      EXPECT_EQ(shown.fraEPG->ediTime->value(), 5);
      if (ok) SaveSnapshot(RenderWidget(shown), "options_overlay");
      shown.fraEPG->ediSize->setValue(30);
      (ok ? shown.btnOK : shown.btnCancel)->click();
    });
    EXPECT_EQ(ReadOverlaySetting(OverlayFontSizeValue, 0), ok ? 30 : 20);
  }
}

TEST_F(OptionsDialogTest, TheChannelsPageNeverShowsTheWindowButAppliesAndWritesAutorun) {
  TfrmOptions dialog(Services());
  EXPECT_TRUE(dialog.Execute(5, false));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(fs::exists(settings_.FileName));
  EXPECT_EQ(calls_, (std::vector<std::string>{"notify saved", "autorun"}));
  EXPECT_EQ(dialog.ChangeFlags, 0);
}

TEST_F(OptionsDialogTest, ARestrictedListKeepsOnlyTheConnectionPageSelectable) {
  TfrmOptions dialog(Services());
  Run(dialog, 1, true, [](TfrmOptions& shown) {
    EXPECT_EQ(shown.FindPage(8)->Enabled, 0);
    EXPECT_EQ(shown.FindPage(1)->Enabled, 1);
    EXPECT_EQ(shown.FindPage(TfraLoco::PageId)->Enabled, 0);
    EXPECT_EQ(shown.FindPage(TfraSpeech::PageId)->Enabled, 1);
    // A click on the grey entry does not change the page.
    SendMouse(shown.scrMenu, QEvent::MouseButtonPress, {60, 37 + 18});
    EXPECT_EQ(shown.GetCurrentPageId(), 1);
    SendMouse(shown.scrMenu, QEvent::MouseButtonRelease, {60, 37 + 18});
    SaveSnapshot(RenderWidget(shown), "options_restricted");
    shown.btnCancel->click();
  });
}

TEST_F(OptionsDialogTest, PaintsThePageList) {
  const QImage glyph = TfraConn(nullptr, nullptr).Icon();
  const TRect item{0, 0, 192, 37};
  const QImage plain = RenderPaint(192, 37, [&](TCanvas& canvas) {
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
  EXPECT_NE(SamplePixel(current, 0, 18), SamplePixel(plain, 0, 18));
  EXPECT_NE(SamplePixel(current, 2, 18), SamplePixel(plain, 2, 18));
  // The picture's middle, tinted towards the dark colour when the page is disabled.
  EXPECT_NE(SamplePixel(grey, 9 + 16, 18), SamplePixel(plain, 9 + 16, 18));

  const QImage ground = RenderPaint(100, 20, [&](TCanvas& canvas) { DrawOptionsMenuBackground(canvas, skin_, 100, 20); });
  EXPECT_EQ(SamplePixel(ground, 0, 5), skin_.ColGradientLight);
  EXPECT_EQ(SamplePixel(ground, 99, 5), skin_.ColGradientDark);
}

TEST_F(OptionsDialogTest, HelpOpensTheCurrentPagesTopic) {
  WindowServices().HelpFile = "/help/Quorvane.chm";
  TFakeHelpViewer viewer;
  ScopedService<THelpViewer> install{viewer};
  TfrmOptions dialog(Services());
  dialog.SelectPage(8);
  dialog.ShowHelp();
  ASSERT_EQ(viewer.requests.size(), 1u);
  EXPECT_EQ(viewer.requests[0].fileName, "/help/Quorvane.chm::/Help_OptDatas.htm");
}

// The download window's set-up button opens the connection page with the other pages grey;
// what the user chose there is in the user file when the window closes.
TEST_F(OptionsDialogTest, OpensFromTheDownloadWindowAndItsSettingReachesTheUserFile) {
  settings_.DialUpConnection = true;
  TDownloadServices download;
  download.User = &settings_;
  download.Inventory = &inventory_;
  download.Edition = &edition_;
  TfrmDownload window(download, "www.quorvane.de", true);
  ConnectDownloadOptions(window, [this] { return Services(); });
  WhileShown<TfrmOptions>([&window](TfrmOptions& shown) {
    EXPECT_EQ(OptionsWindow, &shown);
    EXPECT_EQ(shown.parentWidget(), &window);
    EXPECT_EQ(shown.GetCurrentPageId(), TfraConn::PageId);
    EXPECT_EQ(shown.FindPage(TfraData::PageId)->Enabled, 0);
    shown.fraConn->btnLoadGetLan->click();
    shown.fraConn->boxLoadGetTime->setCurrentIndex(3);
    shown.btnOK->click();
  });
  window.btnSetup->click();
  EXPECT_EQ(OptionsWindow, nullptr);
  TUser reread;
  reread.SecretKeyFileName = settings_.SecretKeyFileName;
  ASSERT_TRUE(reread.LoadFromFile(settings_.FileName));
  EXPECT_FALSE(reread.DialUpConnection);
  EXPECT_EQ(reread.DownloadDays, 21);
}

}  // namespace
}  // namespace qv
