/*
 * Tests the recorder options page against a real recorder manager filled with scripted recorders.
 * Each test changes the manager or the page, triggers a button or picture, and checks the page's
 * labels, its margins or the addresses passed to the shell. For a modal dialog the test first
 * hands WhileShown the steps to perform inside it and then clicks the button that opens it. The
 * fixture keeps the manager in a separate base class so that it outlives the page.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

#include "download/editions/modifier_std.h"
#include "download/editions/modifier_tellmar.h"
#include "options/parts/tests/option_page_fixture.h"
#include "options/recorderpage/fra_rein.h"
#include "options/recorderpage/frm_recorder_std_options.h"
#include "platform/gui/qt_color.h"
#include "foundation/support/xml_parser.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "recording/manager/recorders.h"
#include "recording/onlinerec/recorder_save_tv.h"
#include "recording/recorderdialogs/frm_recorder_config.h"
#include "recording/recorderdialogs/recorder_list.h"
#include "recording/tasks/tests/scripted_recorder.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

// The manager comes before the page, which asks it when it is dressed.
struct RecorderManagerHolder {
  TModifierStd edition_;
  TRecorders recorders_;
};

// Base classes are constructed in the order listed and destroyed in reverse, so edition_ and
// recorders_ exist before PageTest and are still there when the page goes. Swapping the bases
// would leave the page with dangling pointers.
class RecorderPageTest : public RecorderManagerHolder, public PageTest<TfraReIn> {
protected:
  RecorderPageTest()
      : PageTest([this](QWidget* Host, TLanguage& Language, TUser&) {
          BindLanguageToEdition(Language, edition_);
          return std::make_unique<TfraReIn>(Host, TRecorderDialogServices{&recorders_}, &channels_, &edition_);
        }) {
    // The paths are set in the body because folder_ belongs to PageTest, which is ready only by
    // then.
    recorders_.RegistryKey = GlobalRegistryKey;
    recorders_.RecordersIniPath = folder_.Path() + "/recorders.ini";
    recorders_.InterfacesFolder = folder_.Path() + "/Interfaces/";
    recorders_.UserFolder = folder_.Path() + "/user";
  }

  // An active recorder, ready or not.
  void Activate(std::int32_t Id, const std::string& Name, bool Ready) {
    // The manager takes over the unique_ptr, and the returned pointer serves to reach the recorder
    // afterwards. Initialized is set after activation, so the requested value holds whatever
    // activation leaves there.
    TRecorder* recorder = recorders_.WireRecorder(std::make_unique<test::TScriptedRecorder>(Id, Name));
    recorders_.ActivateRecorder(Id);
    recorder->Initialized = Ready;
  }

  // Reads the palette entry the label draws its text with; rgb() drops the alpha value, so only
  // the colour itself is compared.
  TColor StateColour() const { return FromQRgb(page_->labError->palette().color(QPalette::WindowText).rgb()); }
};

// Goes through three states on one page: no active recorder, two ready ones, and one of the two no
// longer ready. Text and colour are checked together each time.
TEST_F(RecorderPageTest, TheStateLineSaysWhetherTheActiveRecordersAreReady) {
  page_->ShowRecorderState();
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraReIn::TextNoRecorder));
  EXPECT_EQ(StateColour(), skin_.ColTextSmall);

  // An installed recorder that is not switched on does not count.
  recorders_.WireRecorder(std::make_unique<test::TScriptedRecorder>(103, "Aus"));
  Activate(101, "Videorekorder", true);
  Activate(102, "TV-Karte", true);
  page_->ShowRecorderState();
  EXPECT_EQ(page_->labError->text().toStdString(), "2 Rekorder eingerichtet und bereit.");
  EXPECT_EQ(StateColour(), skin_.ColTextStd);

  // One unready recorder among the active ones is enough to replace the count with the warning.
  recorders_.FindRecorder(102)->Initialized = false;
  page_->ShowRecorderState();
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraReIn::TextNotReady));
  EXPECT_EQ(StateColour(), skin_.ColTextWarning);
  SaveSnapshot(RenderWidget(*page_), "options_recorder_page");
}

// The margins dialog takes the whole range, clamps beyond it, and Enter confirms; Esc drops.
TEST_F(RecorderPageTest, TheMarginsDialogTakesMinus99To99AndEnterConfirms) {
  page_->StartMargin = -5;
  page_->EndMargin = 10;
  // These steps must be registered before the click on btnStdOpt, because that click returns only
  // once the modal dialog has closed.
  WhileShown<TfrmRecorderStdOptions>([](TfrmRecorderStdOptions& shown) {
    EXPECT_EQ(shown.ediStart->value(), -5);
    EXPECT_EQ(shown.ediEnd->value(), 10);
    SaveSnapshot(RenderWidget(shown), "options_recorder_margins");
    shown.ediStart->setValue(-99);
    // 150 lies beyond MarginLimit, so the box holds 99 at once, and 99 is what the page receives.
    shown.ediEnd->setValue(150);
    EXPECT_EQ(shown.ediEnd->value(), 99);
    shown.ediStart->setFocus();
    PressKey(&shown, Qt::Key_Return);
  });
  page_->btnStdOpt->click();
  EXPECT_EQ(page_->StartMargin, -99);
  EXPECT_EQ(page_->EndMargin, 99);

  // The second round changes the start to 3 and leaves with Escape, so the page keeps the -99 of
  // the first round.
  WhileShown<TfrmRecorderStdOptions>([](TfrmRecorderStdOptions& shown) {
    shown.ediStart->setValue(3);
    PressKey(&shown, Qt::Key_Escape);
  });
  page_->btnStdOpt->click();
  EXPECT_EQ(page_->StartMargin, -99);
}

TEST_F(RecorderPageTest, TheSetUpButtonOpensTheRecorderList) {
  Activate(101, "Videorekorder", true);
  // Starts false, so the test also fails if the dialog never appears and the steps never run.
  bool listed = false;
  WhileShown<TfrmRecorderConfig>([&listed](TfrmRecorderConfig& shown) {
    listed = shown.vtv->count() == 1;
    shown.btnOK->click();
  });
  page_->btnSetupRecorder->click();
  EXPECT_TRUE(listed);
}

// The online service's sign-up page, offered in the standard edition only.
TEST_F(RecorderPageTest, TheSignUpPictureOpensTheServicesPageInTheStandardEditionOnly) {
  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed{shell};
  EXPECT_FALSE(page_->imgSaveTV->isHidden());
  RenderWidget(*page_);  // lays the hidden page out
  // QRect::bottom() is top + height - 1, hence the + 1: the picture has to end exactly 10 pixels
  // above the page's lower edge.
  EXPECT_EQ(page_->imgSaveTV->geometry().bottom() + 1, page_->height() - 10);
  SendMouse(page_->imgSaveTV, QEvent::MouseButtonPress, {5, 5});
  SendMouse(page_->imgSaveTV, QEvent::MouseButtonRelease, {5, 5});
  // With no online recorder wired yet, the click falls back to the default address.
  EXPECT_EQ(shell.opened, std::vector<std::string>{SaveTVDefaultSignUpUrl});

  // Once the online recorder is installed, its setting names the page.
  const std::string settings = folder_.Path() + "/savetv";
  {
    TxmlParser document;
    document.ForcePath("recorder/settings/private");
    document.WriteString("SignUpUrl", "https://signup.example/stv/index.cfm?AI=4711", true);
    // The folder has to exist before the document is saved into it as setup.xml, the file whose
    // address is expected after ReadSetup.
    std::filesystem::create_directories(settings);
    ASSERT_TRUE(document.SaveToFile(settings + "/setup.xml", true));
  }
  auto online = std::make_unique<TRecorderSaveTV>();
  online->RecorderID = SaveTVRecorderId;
  online->SettingsFolder = settings;
  // The setup is read before the hand-over, since online is empty after the move.
  ASSERT_EQ(online->ReadSetup(), 0);
  recorders_.WireRecorder(std::move(online));
  // Drops the first address so that the last comparison sees only the second click.
  shell.opened.clear();
  host_.resize(page_->size());
  ASSERT_TRUE(ShowActive(host_));
  UserClick(*page_->imgSaveTV, {5, 5});
  EXPECT_EQ(shell.opened, std::vector<std::string>{"https://signup.example/stv/index.cfm?AI=4711"});

  // A second page with another edition. The edition is declared first and therefore outlives the
  // page that points to it.
  TModifierTellmar mediaCentre;
  TfraReIn other(&host_, {&recorders_}, nullptr, &mediaCentre);
  EXPECT_TRUE(other.imgSaveTV->isHidden());
}

}  // namespace
}  // namespace qv
