// The welcome window on the edition's script, with the program's services it reads: every page
// rendered, the pages it leaves out, the language switch, the result it hands the start.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "download/editions/modifier_std.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "platform/gui/screens.h"
#include "platform/gui/testing/user_input.h"
#include "shell/import/frm_find_old_fav.h"
#include "shell/pagescript/script_manager.h"
#include "shell/services/global_services.h"
#include "shell/welcome/frm_wellcome.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/window/tests/standard_look.h"
#include "foundation/graphics/color_math.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Equals the primaryid that the fixture writes into english.lng; the German file goes by 7.
constexpr std::uint16_t English = 9;

// Builds the global services afresh for each test, with one window on them. Execute blocks in its
// modal loop, so Run brings the test's steps in through a timer, and Click, GoTo and SelectCountry
// then work the script's controls through the engine by name.
class WelcomeWindowTest : public ::testing::Test {
protected:
  WelcomeWindowTest() {
    TestApplication();
    // Beside the shipped German file a small English one, for the language switch.
    fs::create_directories(folder_);
    fs::copy_file(std::string(QV_SHIPPED_DATA_DIR) + "/deutsch.lng", folder_ + "/deutsch.lng");
    // 114060000 is the window's CaptionText. Its {ProgramTitel} is filled from ProductTitle, which
    // gives the "Welcome to Quorvane" that the language test expects.
    std::ofstream(folder_ + "/english.lng") << "[name]=English\n[primaryid]=9\n"
                                            << "114060000=Welcome to {ProgramTitel}\n114060002=&Next >\n"
                                            << "114060001=&Cancel\n114060004=< &Back\n";
    GlobalLanguage = std::make_unique<TLanguage>();
    GlobalLanguage->ProductTitle = [] { return std::string("Quorvane"); };
    GlobalLanguage->LangFolder = folder_;
    // The folder has to be set before the scan, and the scan has to find the files before a
    // language can be activated. Tests therefore begin in German.
    GlobalLanguage->ScanLanguageFiles();
    GlobalLanguage->SelectedId = 7;
    GlobalLanguage->ActivateLanguage();
    GlobalModifier = std::make_unique<TModifierStd>();
    GlobalModifier->ProductTitle = "Quorvane";
    GlobalModifier->ModuleFileName = QV_STRUCT_KV_PATH;
    GlobalCountries = std::make_unique<TCountries>();
    GlobalCountries->BuildCountryTable();
    GlobalSettings = std::make_unique<TUser>();
    GlobalSkin = std::make_unique<TSkinNew>();
    UseStandardSkin(*GlobalSkin);
    // Takes the place of the start window and records what LoadBehind posts to it.
    StartWindowHandle = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      startMessages_.push_back({msg, w, l});
      return 0;
    });
    window_ = std::make_unique<TfrmWellcome>();
    // An empty Pause keeps the engine from waiting during the tests.
    window_->Engine().Pause = [](int) {};
    // Reads the member at the time of the call, so a test can set dayFiles_ up to the moment it
    // calls Run.
    window_->DayFileCount = [this] { return dayFiles_; };
  }

  ~WelcomeWindowTest() override {
    // The window goes first: its destructor unregisters from GlobalLanguage, and its engine holds
    // plain pointers to the language and the skin.
    window_.reset();
    DeallocateHWnd(StartWindowHandle);
    StartWindowHandle = 0;
    GlobalSkin.reset();
    GlobalSettings.reset();
    GlobalCountries.reset();
    GlobalModifier.reset();
    GlobalLanguage.reset();
    fs::remove_all(folder_);
  }

  // Runs the window modally; Steps act on it once its first page is on screen.
  TWelcomeResult Run(const std::function<void()>& Steps) {
    // The timer fires once exec spins the event loop, when the window has been shown and the
    // engine started. Capturing by reference works because Run does not return before Execute
    // does.
    QTimer::singleShot(0, window_.get(), [&] {
      // Handles the messages still waiting, so the steps find the first page in place.
      ProcessMessages();
      Steps();
      // A test that left the window open closes it as the user would.
      if (window_->isVisible()) window_->reject();
    });
    return window_->Execute();
  }

  // Clicks through the button's own click(), so its position and the focus do not matter, then
  // handles the messages that the click has posted. A failed ASSERT leaves this helper but not the
  // test that called it.
  void Click(const std::string& Name) {
    TPageObj* object = window_->Engine().Find(Name);
    ASSERT_NE(object, nullptr) << Name;
    static_cast<QAbstractButton*>(object->Control.data())->click();
    ProcessMessages();
  }

  void GoTo(const std::string& Page) {
    // Goes forwards only. The limit of ten clicks turns a page that was left out into a failed
    // check instead of an endless loop.
    for (int i = 0; i < 10 && window_->Engine().CurrentPageName() != Page; ++i) Click("btnNext");
    ASSERT_EQ(window_->Engine().CurrentPageName(), Page);
  }

  // The caption of the current page's first label: its title.
  std::string Title() const {
    for (const auto& object : window_->Engine().CurrentPage()->Objects)
      if (object->Type == TScriptControlType::Label)
        return static_cast<const TTranspLabel*>(object->Control.data())->Caption();
    return {};
  }

  // Qt calls a widget visible only when its window is shown too, so this tells something just
  // inside Run. The name has to exist in the script.
  bool Visible(const std::string& Name) const { return window_->Engine().Find(Name)->Control->isVisible(); }

  void SelectCountry(std::uint16_t Code) {
    TEnhComboBox* box = window_->Engine().FindComboBox("boxCountry");
    // The window fills its box in the order of this list, so the index fits both. Setting a
    // different index fires the window's CountryChanged; an unknown code changes nothing.
    for (int i = 0; i < static_cast<int>(GlobalCountries->List().size()); ++i)
      if (GlobalCountries->List()[i].Country.Code == Code) box->setCurrentIndex(i);
  }

  struct TMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };

  // The process id keeps test processes that run at the same time out of each other's folder. As a
  // member initializer it is ready before the constructor body copies files there.
  std::string folder_ = fs::temp_directory_path() / ("qv_welcome_" + std::to_string(::getpid()));
  TQtMessagePump pump_;
  std::vector<TMessage> startMessages_;
  int dayFiles_ = 0;
  std::unique_ptr<TfrmWellcome> window_;
};

TEST_F(WelcomeWindowTest, EveryPageShowsItsGermanTextsAndTheWindowsPictures) {
  // In the order in which the pages come. Plus is missing because Prepare turns it off; Dataload
  // is in because dayFiles_ is 0.
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"Language", "Wählen Sie eine Sprache aus"},  {"Welcome", "Willkommen bei Quorvane"},
      {"Country", "Land"},                          {"Internet", "Internetverbindung"},
      {"FavImport", "Favoriten und persönliche Einstellungen"}, {"Dataload", "Wo sind die Sendungen ?"}};
  const TWelcomeResult result = Run([&] {
    EXPECT_EQ(window_->windowTitle().toStdString(), "Willkommen bei Quorvane");
    // The size set by the script, no longer the 607 x 366 of the constructor.
    EXPECT_EQ(window_->size(), QSize(610, 414));
    for (std::size_t page = 0; page < titles.size(); ++page) {
      SCOPED_TRACE(titles[page].first);
      ASSERT_EQ(window_->Engine().CurrentPageName(), titles[page].first);
      EXPECT_EQ(Title(), titles[page].second);
      const QImage picture = RenderWidget(*window_);
      SaveSnapshot(picture, "welcome_window_" + std::to_string(page + 1) + "_" + titles[page].first);
      // The light face of the window's background behind the body texts, the edition's logo
      // at the bottom left.
      EXPECT_GT(GetColorLightness(SamplePixel(picture, 600, 300)), 80);
      EXPECT_FALSE(window_->imgBrandmark->pixmap().isNull());
      // QRect::bottom() is the last row inside the rectangle, hence the + 1. The logo ends at 414
      // - 42 = 372, measured from the script's height, which shows that the logos were placed
      // again after loading.
      EXPECT_EQ(window_->imgBrandmark->geometry().bottom() + 1, 414 - 42);
      // On the last page this click finishes the script, which accepts the dialog and makes the
      // result a success.
      Click("btnNext");
    }
  });
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.Country, GlobalModifier->DefaultCountry) << "the edition's country is offered first";
  EXPECT_FALSE(result.DialUp);
  EXPECT_EQ(result.Language, 7);
}

TEST_F(WelcomeWindowTest, TheCountryPageShowsThePostalCodeOnlyForCountriesThatHaveOne) {
  // As a number the code has no leading zero; the five-digit mask of the country offered first has
  // to bring it back.
  window_->SetPostalCode(8001);
  const TWelcomeResult result = Run([&] {
    GoTo("Country");
    EXPECT_TRUE(Visible("ediZIP"));
    EXPECT_TRUE(Visible("labZIP"));
    EXPECT_EQ(window_->Engine().FindMaskEdit("ediZIP")->Text(), "08001") << "the stored code, its leading zero kept";
    SelectCountry(7);  // France: no postal codes
    EXPECT_FALSE(Visible("ediZIP"));
    EXPECT_FALSE(Visible("labZIP"));
    SaveSnapshot(RenderWidget(*window_), "welcome_window_country_without_postal_code");
    SelectCountry(2);  // Austria: four digits
    EXPECT_TRUE(Visible("ediZIP"));
    EXPECT_EQ(window_->Engine().FindMaskEdit("ediZIP")->Text(), "0000");
    window_->Engine().FindMaskEdit("ediZIP")->SetText("1010");
    // Leaves 1010 in a field that is now hidden, so the checks below show that the field stays
    // away even with text in it.
    SelectCountry(7);
    // Leaving the page and coming back keeps the field hidden.
    Click("btnNext");
    // After the first page this button goes back one page instead of ending the welcome.
    Click("btnCancel");
    EXPECT_EQ(window_->Engine().CurrentPageName(), "Country");
    EXPECT_FALSE(Visible("ediZIP"));
    SelectCountry(2);
    // Returning to Austria has reset the field to "0000", so the code is typed once more; this
    // entry is the one that reaches the result.
    window_->Engine().FindMaskEdit("ediZIP")->SetText("1010");
    GoTo("Dataload");
    Click("btnNext");
  });
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.Country, 2);
  EXPECT_EQ(result.PostalCode, 1010);
}

TEST_F(WelcomeWindowTest, LoadingInTheBackgroundStartsTheDownloadAndLeavesTheDataPageOut) {
  const TWelcomeResult result = Run([&] {
    GoTo("Dataload");
    Click("btnLoadbehind");
    // Click has already handled the posted message, so it is recorded by now.
    ASSERT_EQ(startMessages_.size(), 1u);
    EXPECT_EQ(startMessages_[0].msg, WM_QV_STARTDOWNLOAD);
    EXPECT_EQ(startMessages_[0].wParam, 1u);
    EXPECT_EQ(startMessages_[0].lParam, 1);
  });
  // The data page was the last: leaving it out ends the welcome as its forward button would.
  EXPECT_TRUE(result.Success);
  // The window is closed but still exists, so its engine can be asked afterwards.
  for (const TScriptPage* page : window_->Engine().ActivePages()) EXPECT_NE(page->Name, "Dataload");
}

TEST_F(WelcomeWindowTest, MoreThanTenDayFilesLeaveTheDataPageOut) {
  // Both sides of FewDayFiles: 10 is not more than 10 and keeps the page, 11 drops it.
  for (const int files : {10, 11}) {
    SCOPED_TRACE(files);
    dayFiles_ = files;
    // A window starts its script once, so each round needs a new one, and with it the empty Pause
    // and the counter again.
    window_ = std::make_unique<TfrmWellcome>();
    window_->Engine().Pause = [](int) {};
    window_->DayFileCount = [this] { return dayFiles_; };
    std::string last;
    Run([&] {
      GoTo("FavImport");
      Click("btnNext");
      // With the data page left out, the click on FavImport ends the welcome, and there is no
      // current page worth asking for.
      last = window_->isVisible() ? window_->Engine().CurrentPageName() : "finished";
    });
    EXPECT_EQ(last, files > 10 ? "finished" : "Dataload");
  }
}

TEST_F(WelcomeWindowTest, ALanguageChosenOnTheFirstPageCaptionsTheFollowingPages) {
  const TWelcomeResult result = Run([&] {
    TEnhComboBox* languages = window_->Engine().FindComboBox("boxLanguage");
    // One entry for each of the two language files in the fixture's folder.
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->currentIndex(), GlobalLanguage->IndexOfLanguage(7));
    languages->setCurrentIndex(GlobalLanguage->IndexOfLanguage(English));
    // Choosing in the list changes nothing yet; the language is activated when the page is left.
    Click("btnNext");
    EXPECT_EQ(GlobalLanguage->LoadedId, English);
    EXPECT_EQ(Title(), "Welcome to Quorvane");
    EXPECT_EQ(static_cast<QPushButton*>(window_->Engine().Find("btnNext")->Control.data())->text().toStdString(),
              "&Next >");
    // The title is renewed by a message to the window's handle, so waiting messages are handled
    // before it is read.
    ProcessMessages();
    EXPECT_EQ(window_->windowTitle().toStdString(), "Welcome to Quorvane");
    GoTo("Dataload");
    Click("btnNext");
  });
  EXPECT_EQ(result.Language, English);
}

TEST_F(WelcomeWindowTest, CancelOnTheFirstPageEndsTheWelcome) {
  const TWelcomeResult result = Run([&] {
    // On the first page the button carries the cancel text, and here it ends the dialog.
    EXPECT_EQ(static_cast<QPushButton*>(window_->Engine().Find("btnCancel")->Control.data())->text().toStdString(),
              "&Abbrechen");
    Click("btnCancel");
    EXPECT_FALSE(window_->isVisible());
  });
  // A rejected dialog never reaches Apply, so Success keeps its default.
  EXPECT_FALSE(result.Success);
}

// Each page comes in with the focus on "Weiter", never on "Abbrechen": Enter goes on from every
// page to the end, also from the postal code the user typed into.
TEST_F(WelcomeWindowTest, EnterGoesOnFromEveryPage) {
  const std::vector<std::string> pages = {"Language", "Welcome", "Country", "Internet", "FavImport", "Dataload"};
  const TWelcomeResult result = Run([&] {
    // Keyboard focus needs an active window; without it focusWidget() could not be compared below.
    ASSERT_TRUE(ShowActive(*window_));
    // One button serves all pages, so the same pointer is compared on each of them.
    const QWidget* forward = window_->Engine().Find("btnNext")->Control;
    for (const std::string& page : pages) {
      SCOPED_TRACE(page);
      ASSERT_EQ(window_->Engine().CurrentPageName(), page);
      EXPECT_EQ(QApplication::focusWidget(), forward);
      if (page == "Country") {
        // Picks a country with a five-digit pattern, to match the code typed below.
        SelectCountry(1);
        QWidget* zip = window_->Engine().Find("ediZIP")->Control;
        // Clicks close to the left edge, so that typing begins at the first digit of the mask.
        UserClick(*zip, {4, zip->height() / 2});
        ASSERT_EQ(QApplication::focusWidget(), zip);
        UserTypes("80331");
      }
      // On the Country page the key goes to the postal code field, which has the focus, and still
      // has to lead on.
      ASSERT_TRUE(UserKey(Qt::Key_Return));
      ProcessMessages();
    }
    EXPECT_FALSE(window_->isVisible());
  });
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.PostalCode, 80331);
}

TEST_F(WelcomeWindowTest, TheConnectionAndTheImportReachTheResult) {
  // Starts with an entry, so that the check inside RunImport can prove the clearing.
  GlobalSettings->OldFavoritesList = {"an old favourite"};
  int imports = 0;
  window_->RunImport = [&](QWidget* owner) {
    EXPECT_EQ(owner, window_.get());
    EXPECT_TRUE(GlobalSettings->OldFavoritesList.empty()) << "cleared before the import";
    // The first run returns false and the second true, so Imported must follow from a single
    // success.
    return ++imports == 2;
  };
  const TWelcomeResult result = Run([&] {
    GoTo("Internet");
    EXPECT_TRUE(window_->Engine().FindSpeedButton("btnLan")->Down());
    // Pressing the dial button releases the LAN button, and Apply reads dial-up from that released
    // state.
    Click("btnDial");
    EXPECT_FALSE(window_->Engine().FindSpeedButton("btnLan")->Down());
    GoTo("FavImport");
    SaveSnapshot(RenderWidget(*window_), "welcome_window_favimport");
    Click("btnFavAuto");
    Click("btnFavAuto");
    GoTo("Dataload");
    Click("btnNext");
  });
  EXPECT_EQ(imports, 2);
  EXPECT_TRUE(result.Success);
  EXPECT_TRUE(result.DialUp);
  EXPECT_TRUE(result.Imported);
}

TEST_F(WelcomeWindowTest, TheImportButtonOpensTheImportWindowWithItsHeader) {
  bool opened = false;
  Run([&] {
    GoTo("FavImport");
    // Set before the click, because the click blocks in the import window's own modal loop; the
    // timer fires inside that loop, where the import is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* import = dynamic_cast<TfrmFindOldFav*>(QApplication::activeModalWidget());
      ASSERT_NE(import, nullptr);
      opened = true;
      EXPECT_EQ(import->parentWidget(), window_.get());
      EXPECT_FALSE(import->Image1->pixmap().isNull());
      SaveSnapshot(RenderWidget(*import), "find_old_fav_opened");
      import->btnDone->click();
    });
    Click("btnFavAuto");
  });
  // Fails when the timer found no import window, since its ASSERT leaves the lambda alone.
  EXPECT_TRUE(opened);
}

// The first start's windows open where the user looks: the welcome centred on the screen, the
// import centred on the welcome, both inside the screen, also on one smaller than they are.
TEST_F(WelcomeWindowTest, TheWelcomeAndItsImportWindowOpenCentredInsideTheScreen) {
  struct Case {
    const char* what;
    std::vector<TMonitor> monitors;  // the primary first
    bool fits;
  };
  const TMonitor wide{{0, 0, 1600, 900}, {0, 0, 1600, 860}, true};
  // The primary screen starts neither at x 0 nor, with its work area, at y 0, so a position that
  // forgot the area's origin would be noticed.
  const TMonitor right{{1920, 0, 3200, 1024}, {1920, 30, 3200, 1024}, true};
  const TMonitor left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, false};
  // Narrower and lower than the 610 x 414 of the welcome, which therefore cannot fit.
  const TMonitor small{{0, 0, 600, 400}, {0, 0, 600, 400}, true};
  const Case cases[] = {
      {"a wide screen", {wide}, true},
      {"a primary screen right of another", {right, left}, true},
      {"a screen smaller than the windows", {small}, false},
  };
  // The outer bounds centred over a rectangle.
  const auto centred = [](const QRect& around, QSize size) {
    return QPoint(around.left() + (around.width() - size.width()) / 2,
                  around.top() + (around.height() - size.height()) / 2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeScreens screens;
    screens.monitors = c.monitors;
    // Replaces the screens for this round, before Execute asks for the work area.
    ScopedService<TScreens> useScreens(screens);
    const TRect& work = c.monitors.front().WorkArea;
    const QRect area(work.Left, work.Top, work.Right - work.Left, work.Bottom - work.Top);
    window_ = std::make_unique<TfrmWellcome>();
    window_->Engine().Pause = [](int) {};
    QRect welcome, import;
    QSize client, importClient;
    Run([&] {
      // The frame counts for the position on the screen because it includes the title bar; size()
      // gives the client area that the script sets.
      welcome = window_->frameGeometry();
      client = window_->size();
      GoTo("FavImport");
      QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TfrmFindOldFav*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        import = dialog->frameGeometry();
        importClient = dialog->size();
        UserClick(*dialog, dialog->btnDone->geometry().center());
      });
      QWidget* button = window_->Engine().Find("btnFavAuto")->Control;
      UserClick(*window_, button->geometry().center());
    });
    EXPECT_FALSE(window_->isVisible()) << "gone once it has ended";
    EXPECT_EQ(client, QSize(610, 414));
    EXPECT_EQ(importClient, QSize(TfrmFindOldFav::FormWidth, TfrmFindOldFav::FormHeight));
    if (c.fits) {
      EXPECT_EQ(welcome.topLeft(), centred(area, welcome.size()));
      EXPECT_EQ(import.topLeft(), centred(welcome, import.size()));
      EXPECT_TRUE(area.contains(welcome) && area.contains(import));
    } else {
      // A window larger than the area starts at its top left corner and hangs over on the right
      // and at the bottom.
      EXPECT_EQ(welcome.topLeft(), area.topLeft()) << "the title bar stays on the screen";
      // Sideways the import is still centred on the welcome; only its top is held at the upper
      // edge of the area.
      EXPECT_EQ(import.topLeft(), QPoint(centred(welcome, import.size()).x(), area.top()));
      EXPECT_LE(import.right(), area.right());
    }
  }
}

TEST_F(WelcomeWindowTest, TheCountryListOpensWithFifteenLines) {
  Run([&] {
    GoTo("Country");
    TEnhComboBox* countries = window_->Engine().FindComboBox("boxCountry");
    // With more than 20 countries the list is longer than its limit, so the 15 lines come from the
    // limit and not from a short list.
    ASSERT_GT(countries->count(), 20);
    UserClick(*countries, countries->rect().center());
    QAbstractItemView* list = countries->view();
    ASSERT_TRUE(list->isVisible());
    SaveSnapshot(RenderWidget(*list->window()), "welcome_window_country_list");
    // Height of the visible part divided by the height of one row; the integer division drops a
    // remainder smaller than a row.
    EXPECT_EQ(list->viewport()->height() / list->sizeHintForRow(0), 15);
    // Escape closes the open list; the dialog stays up until Run closes it.
    EXPECT_TRUE(UserKey(Qt::Key_Escape));
    EXPECT_FALSE(list->isVisible());
  });
}

}  // namespace
}  // namespace qv
