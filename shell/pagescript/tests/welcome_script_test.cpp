/*
 * Loads the editions' welcome script into the script engine and checks what comes out of it: the
 * pages, their order, the static controls and the look of every page. The fixture first gives the
 * host window the skin, the background and the named pictures, since a test's Load works on that
 * prepared host. The last test then starts the engine and walks the pages by clicking the next
 * button, taking a picture of each before it moves on. The click on the last page has to end in a
 * finish event.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

#include "download/editions/modifier_std.h"
#include "download/editions/modifier_tellmar.h"
#include "download/editions/welcome_script.h"
#include "shell/pagescript/tests/script_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"

namespace qv::test {
namespace {

// A picture of the welcome window's: a rounded block of one colour.
QPixmap Picture(int width, int height, QColor colour) {
  // A new pixmap holds undefined pixels, so it is cleared first; the corners outside the rounded
  // block then stay see-through.
  QPixmap picture(width, height);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0, 0, width, height), 6, 6);
  return picture;
}

// The welcome window's look as the script expects it: a dark band at the top behind the
// titles, a light face below behind the body texts, and the pictures the script names.
class WelcomeScriptTest : public ScriptHostTest {
protected:
  // The base class goes first because engine_ and host_ are used right after it. The face covers y
  // 84 to 333, so the black of the host shows above it and, at the script's height of 414, below
  // it too.
  void SetUp() override {
    ScriptHostTest::SetUp();
    UseStandardSkin(skin_);
    engine_->Skin = &skin_;
    host_.setAutoFillBackground(true);
    QPalette palette = host_.palette();
    palette.setColor(QPalette::Window, Qt::black);
    host_.setPalette(palette);
    face_ = new QLabel(&host_);
    face_->setGeometry(0, 84, 610, 250);
    face_->setStyleSheet("background: #e4e4e4;");
    const struct {
      const char* name;
      int width, height;
      QColor colour;
    } pictures[] = {{"imgBar", 610, 4, QColor(200, 120, 0)},  {"imgLips", 150, 60, QColor(180, 40, 60)},
                    {"ImageE", 120, 120, QColor(40, 80, 160)}, {"imgEarth", 80, 80, QColor(60, 140, 200)},
                    {"imgDots", 40, 40, QColor(150, 150, 150)}, {"imgEarthLink", 90, 90, QColor(60, 160, 120)},
                    {"imgFav", 90, 90, QColor(220, 180, 40)},   {"imgDataload", 90, 90, QColor(120, 90, 200)}};
    for (const auto& p : pictures) {
      // The host owns the labels as their parent. Each one carries the picture's name as its
      // object name, and an explicit hide() keeps it out of sight when the host itself is shown
      // later.
      auto* image = new QLabel(&host_);
      image->setObjectName(p.name);
      image->setPixmap(Picture(p.width, p.height, p.colour));
      image->hide();
    }
  }

  TSkinNew skin_;
  QLabel* face_ = nullptr;
};

TEST_F(WelcomeScriptTest, BothEditionsCarryTheWelcomePages) {
  EXPECT_EQ(TModifierStd().WelcomeScript, EditionWelcomeScript());
  EXPECT_EQ(TModifierTellmar().WelcomeScript, EditionWelcomeScript());
  // This first line sets the width that the next test finds again in the host's size, 610 by 414.
  EXPECT_EQ(EditionWelcomeScript().front(), "setwindow.w = 610");
}

TEST_F(WelcomeScriptTest, TheScriptParsesIntoItsPagesInOrderWithTheStaticElementsOnEach) {
  Load(EditionWelcomeScript());
  EXPECT_EQ(host_.size(), QSize(610, 414));
  std::vector<std::string> names;
  // Comparing whole vectors checks the order and the number of the pages, so an added or moved
  // page fails here as well as a lost one.
  for (const auto& page : engine_->AllPages()) names.push_back(page->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Language", "Welcome", "Country", "Internet", "FavImport", "Dataload"}));
  std::vector<std::string> statics;
  for (QWidget* control : engine_->StaticControls()) statics.push_back(control->objectName().toStdString());
  EXPECT_EQ(statics, (std::vector<std::string>{"btnCancel", "btnNext", "picTopBar1", "picTopBar2", "labVersion"}));
  // The controls the welcome window fills, reads and wires, each of its kind.
  EXPECT_NE(engine_->FindLabel("labVersion"), nullptr);
  EXPECT_NE(engine_->FindComboBox("boxLanguage"), nullptr);
  EXPECT_NE(engine_->FindComboBox("boxCountry"), nullptr);
  EXPECT_NE(engine_->FindMaskEdit("ediZIP"), nullptr);
  EXPECT_NE(engine_->FindLabel("labZIP"), nullptr);
  EXPECT_NE(engine_->FindSpeedButton("btnLan"), nullptr);
  // The language button has to be down straight after loading, before the engine is started.
  EXPECT_TRUE(engine_->FindSpeedButton("btnLan")->Down());
  EXPECT_NE(engine_->FindSpeedButton("btnFavAuto"), nullptr);
  EXPECT_NE(engine_->FindButton("btnLoadbehind"), nullptr);
}

TEST_F(WelcomeScriptTest, EveryPageShowsItsTextsAndThePicturesOfTheWindow) {
  Load(EditionWelcomeScript());
  // The test plays the welcome window's part here and puts in a caption, one entry for each box
  // and a ZIP, before the first page is shown.
  engine_->FindLabel("labVersion")->SetCaption("Quorvane 1.0");
  engine_->FindComboBox("boxLanguage")->addItem("Deutsch");
  engine_->FindComboBox("boxCountry")->addItem("Deutschland");
  engine_->FindMaskEdit("ediZIP")->setText("00000");
  host_.show();
  engine_->Start();
  ProcessMessages();
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"Language", "Wählen Sie eine Sprache aus"}, {"Welcome", "Willkommen bei Quorvane"},
      {"Country", "Land"},                         {"Internet", "Internetverbindung"},
      {"FavImport", "Favoriten und persönliche Einstellungen"}, {"Dataload", "Wo sind die Sendungen ?"}};
  // Six titles mean six clicks: five lead on to the next page, the sixth leaves Dataload.
  for (std::size_t page = 0; page < titles.size(); ++page) {
    SCOPED_TRACE(titles[page].first);
    // A wrong page ends the test at once, since the title and the picture would otherwise be
    // compared with those of another page.
    ASSERT_EQ(engine_->CurrentPageName(), titles[page].first);
    const auto& objects = engine_->CurrentPage()->Objects;
    // The title is taken to be the first label among the page's objects, so a script that puts
    // another label before it fails here. The type found is also what makes the cast to
    // TTranspLabel below valid.
    const auto title = std::ranges::find(objects, TScriptControlType::Label, [](const auto& o) { return o->Type; });
    ASSERT_NE(title, objects.end());
    EXPECT_EQ(static_cast<const TTranspLabel*>((*title)->Control.data())->Caption(), titles[page].second);
    const QImage picture = RenderWidget(host_);
    SaveSnapshot(picture, "welcome_page_" + std::to_string(page + 1) + "_" + titles[page].first);
    // The bar of the window at the top, slid in to its place.
    EXPECT_EQ(SamplePixel(picture, 300, 7), 0x0078C8u);
    Click("btnNext");
  }
  EXPECT_EQ(events_.back(), "finish");
}

}  // namespace
}  // namespace qv::test
