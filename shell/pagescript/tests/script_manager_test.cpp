/*
 * Checks the script engine from the text lines to the pages on screen, using the host window,
 * recorded pauses and event log of the fixture. The parser tests load short scripts and look at
 * the objects, widgets and host bounds that result. The page tests move through the sequence with
 * posted messages or direct ShowPage calls, then compare the event log, the widget positions and
 * the number of pauses. Since the fixture's Pause just records, the count of pauses is the count
 * of slide rounds.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QImage>

#include <cstdlib>
#include <functional>

#include "shell/pagescript/script_controls.h"
#include "shell/pagescript/tests/script_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"

namespace qv::test {
namespace {

using ScriptParserTest = ScriptHostTest;
using ScriptPagesTest = ScriptHostTest;

// One engine and one host serve the whole table, so the loop at the end resets what a case can
// leave behind. Each check gets the engine and the host after its script was loaded.
TEST_F(ScriptParserTest, LinesBecomePagesWindowBoundsControlsAndProperties) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    std::function<void(const TScriptmanager&, const QWidget&)> check;
  };
  const auto label = [](const TScriptmanager& e, const char* name) { return e.FindLabel(name); };
  const Case cases[] = {
      {"a comment declares nothing", {"// [lab=TLabel]", "  //<Page>"},
       [](const TScriptmanager& e, const QWidget&) {
         // The indented "//<Page>" counts as a comment because lines are trimmed before their
         // first characters are tested.
         EXPECT_TRUE(e.StaticObjects().empty());
         EXPECT_TRUE(e.AllPages().empty());
       }},
      {"a page name is trimmed; its controls are its own", {"[s=TLabel]", "  <  Page One  >  ", "[p=TLabel]"},
       [](const TScriptmanager& e, const QWidget&) {
         ASSERT_EQ(e.AllPages().size(), 1u);
         EXPECT_EQ(e.AllPages()[0]->Name, "Page One");
         EXPECT_TRUE(e.AllPages()[0]->Enabled);
         ASSERT_EQ(e.AllPages()[0]->Objects.size(), 1u);
         EXPECT_EQ(e.AllPages()[0]->Objects[0]->Control->objectName(), "p");
         // "s" comes before the first page line and so is static, while "p" belongs to the page.
         ASSERT_EQ(e.StaticObjects().size(), 1u);
         EXPECT_EQ(e.ActivePages().size(), 1u);
       }},
      {"setwindow sets the host's bounds; a malformed number changes nothing",
       {"setwindow.w = 610", "setwindow.H=414", "setwindow.x = 7", "setwindow.y = abc"},
       [](const TScriptmanager&, const QWidget& host) {
         // "setwindow.H" shows that the letter case of the bound's name does not matter.
         EXPECT_EQ(host.size(), QSize(610, 414));
         // "abc" is no number, so y keeps the 0 the loop gave it.
         EXPECT_EQ(host.pos(), QPoint(7, 0));
       }},
      {"\"=\" at position 3 or later declares a control", {"[a=TLabel]", "[=TLabel]", " [ bc = tlabel ] "},
       [](const TScriptmanager& e, const QWidget&) {
         // In "[=TLabel]" the "=" is the second character, which leaves no room for a name, so two
         // of the three lines declare a control.
         ASSERT_EQ(e.StaticObjects().size(), 2u);
         EXPECT_EQ(e.StaticObjects()[0]->Control->objectName(), "a");
         EXPECT_EQ(e.StaticObjects()[1]->Control->objectName(), "bc");
         // Loading a script shows nothing; controls become visible when a page slides in.
         EXPECT_TRUE(e.StaticObjects()[1]->Control->isHidden());
       }},
      {"each type makes its control, kinds for the back and forward buttons",
       {"[a=TSpeedButton97]", "[b=TSpeedButton]", "[c=TButton]", "[d=tbtnBack]", "[e=TBTNFORW]", "[f=TComboBox]",
        "[g=TEdit]", "[h=TMaskEdit]", "[i=TCheckBox]", "[j=TCustomShape]", "[k=TLabel]", "[l=THyperlink]",
        "[m=TImage]"},
       [](const TScriptmanager& e, const QWidget&) {
         using T = TScriptControlType;
         std::vector<T> types;
         // Static objects keep script order, so the list of types can be compared with the script
         // entry by entry.
         for (const auto& object : e.StaticObjects()) types.push_back(object->Type);
         EXPECT_EQ(types, (std::vector<T>{T::SkinSpeedButton, T::SpeedButton, T::Button, T::BackButton,
                                          T::ForwardButton, T::ComboBox, T::Edit, T::MaskEdit, T::CheckBox,
                                          T::Shape, T::Label, T::Hyperlink, T::Image}));
         EXPECT_EQ(e.Find("d")->Kind, pkBack);
         EXPECT_EQ(e.Find("e")->Kind, pkForward);
         // The casts look at the real widget class, which the stored Type alone would not prove.
         EXPECT_NE(dynamic_cast<QCheckBox*>(e.Find("i")->Control.data()), nullptr);
         EXPECT_NE(dynamic_cast<TCustomShape*>(e.Find("j")->Control.data()), nullptr);
         EXPECT_NE(dynamic_cast<QLineEdit*>(e.Find("g")->Control.data()), nullptr);
         EXPECT_EQ(e.FindComboBox("f")->Style(), TComboBoxStyle::csDropDownList);
       }},
      {"an unknown type keeps the current object", {"[first=TLabel]", "[second=TWhatever]", ".x=7"},
       [](const TScriptmanager& e, const QWidget&) {
         ASSERT_EQ(e.StaticObjects().size(), 1u);
         // The failed "[second=TWhatever]" leaves "first" current, so ".x=7" lands there.
         EXPECT_EQ(e.StaticObjects()[0]->X, 7);
         EXPECT_EQ(e.Find("second"), nullptr);
       }},
      {"a property before any control is ignored; a page ends the current object",
       {".x=5", "[lab=TLabel]", "<P>", ".x=9"},
       [](const TScriptmanager& e, const QWidget&) { EXPECT_EQ(e.Find("lab")->X, 0); }},
      {"values are coerced by kind",
       {"[lab=TLabel]", ".X = 12", ".y=abc", ".Tag=114060010", ".fontcol=$000000FF", ".fontsize=16", ".fontstyle=BU",
        ".fadein=LEFT", ".fadeout=diagonal", "[red=TLabel]", ".fontcol=clRed", "[brace=TLabel]", ".fontcol={x}",
        "[down=TSpeedButton]", ".groupindex=1", ".down=True", ".allowallup=maybe"},
       [label](const TScriptmanager& e, const QWidget&) {
         const TPageObj* lab = e.Find("lab");
         EXPECT_EQ(lab->X, 12);
         // "abc" does not parse, so Y stays at 0.
         EXPECT_EQ(lab->Y, 0);
         EXPECT_EQ(lab->Tag, 114060010);
         EXPECT_EQ(label(e, "lab")->Font().Color, 0x0000FFu);
         EXPECT_EQ(label(e, "lab")->Font().Size(), 16);
         EXPECT_EQ(label(e, "lab")->Font().Style, fsBold | fsUnderline);
         EXPECT_EQ(lab->FadeIn, fdLeft);
         // "diagonal" is no direction, so the control leaves without a slide.
         EXPECT_EQ(lab->FadeOut, fdNone);
         EXPECT_EQ(label(e, "red")->Font().Color, clRed);
         EXPECT_EQ(label(e, "brace")->Font().Color, clBlack);
         EXPECT_TRUE(e.FindSpeedButton("down")->Down());
         // "maybe" does not count as true.
         EXPECT_FALSE(e.FindSpeedButton("down")->AllowAllUp());
       }},
      {"quotes around a caption go, \"|\" breaks the line and an edit mask holds the field",
       {"[lab=TLabel]", ".cap='Zeile 1|Zeile 2'", "[btn=TButton]", ".cap=OK|", "[zip=TMaskEdit]", ".cap='0000'",
        ".editmask='00000;1;_'"},
       [label](const TScriptmanager& e, const QWidget&) {
         EXPECT_EQ(label(e, "lab")->Caption(), "Zeile 1\nZeile 2");
         // A "|" at the very end still becomes a line break.
         EXPECT_EQ(e.FindButton("btn")->text().toStdString(), "OK\n");
         // The mask has five places and the caption fills four. Text gives the four digits, while
         // EditText also shows the open place as "_".
         EXPECT_EQ(e.FindMaskEdit("zip")->Text(), "0000");
         EXPECT_EQ(e.FindMaskEdit("zip")->EditText(), "0000_");
         EXPECT_EQ(e.Find("zip")->EditMask, "00000;1;_");
       }},
      {"a size makes a label wrap and an image stretch",
       {"[lab=TLabel]", ".w=200", ".h=30", "[img=TImage]", ".w=40"},
       [label](const TScriptmanager& e, const QWidget&) {
         EXPECT_FALSE(label(e, "lab")->AutoSize());
         EXPECT_TRUE(label(e, "lab")->WordWrap());
         EXPECT_EQ(label(e, "lab")->size(), QSize(200, 30));
         const auto* image = static_cast<const QLabel*>(e.Find("img")->Control.data());
         // One size line is enough to switch an image to stretching.
         EXPECT_TRUE(image->hasScaledContents());
         EXPECT_EQ(image->width(), 40);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The setwindow case moves and resizes the host, so each case starts from the same bounds.
    host_.setGeometry(0, 0, 400, 300);
    // LoadScript keeps the old Lines when it is given an empty script, so they are cleared to keep
    // the cases apart.
    engine_->Lines.clear();
    Load(c.script);
    c.check(*engine_, host_);
  }
}

TEST_F(ScriptParserTest, AnImageCopiesThePictureOfTheHostsImageOfThatName) {
  // The source image sits on a panel and not on the host itself, so the search has to go down into
  // child widgets. Both are local and are destroyed in reverse order, each leaving its parent
  // first, so the host does not delete them again.
  QWidget panel(&host_);
  QLabel source(&panel);
  source.setObjectName("imgBar");
  QPixmap bar(30, 4);
  bar.fill(Qt::red);
  source.setPixmap(bar);
  // The prefix is written once as "Form:" and once as "form:", and both must work. "sized" gets
  // its size before the picture, which tests that loading does not overwrite it.
  Load({"[pic=TImage]", ".loadfrom=Form:imgBar", "[none=TImage]", ".loadfrom=form:imgMissing", "[sized=TImage]",
        ".w=60", ".h=8", ".loadfrom=form:imgBar"});
  const auto image = [&](const char* name) { return static_cast<const QLabel*>(ControlOf(name)); };
  // Without a size of its own the image takes that of the picture, 30 by 4.
  EXPECT_EQ(image("pic")->size(), QSize(30, 4));
  EXPECT_FALSE(image("pic")->pixmap().isNull());
  // A name the host lacks leaves the image empty and does not stop the lines that follow.
  EXPECT_TRUE(image("none")->pixmap().isNull());
  EXPECT_EQ(image("sized")->size(), QSize(60, 8));
}

TEST_F(ScriptParserTest, LabelsLinksAndSkinButtonsAreDressedAtCreation) {
  TSkinNew skin;
  UseStandardSkin(skin);
  // Set before Load, because the skin is handed to each control while the script is parsed.
  engine_->Skin = &skin;
  Load({"[lab=TLabel]", "[url=THyperlink]", ".cap=x", "[btn=TSpeedButton97]"});
  const TTranspLabel* label = engine_->FindLabel("lab");
  EXPECT_EQ(label->Font().Name, "Arial");
  EXPECT_EQ(label->Font().Color, skin.ColTextSmall);  // a font below 10 points
  EXPECT_EQ(label->BackGroundAlphaValue(), 0);
  const THyperlinkLabel* link = engine_->FindHyperlink("url");
  // The three link colours, at rest, under the mouse and when clicked, come from three separate
  // skin fields.
  EXPECT_EQ(link->Font().Color, skin.ColURLStd);
  EXPECT_EQ(link->Font().Size(), 40);
  EXPECT_EQ(link->HyperlinkMouseOverColor(), skin.ColURLHover);
  EXPECT_EQ(link->HyperlinkClickedColor(), skin.ColURLPressed);
  const TSpeedButton97* button = engine_->FindSpeedButton("btn");
  EXPECT_EQ(button->NumGlyphs(), 5);
  EXPECT_TRUE(button->StrechedGlyph());
  EXPECT_EQ(button->Layout(), TExtendedButtonLayout::blGlyphBehind);
}

TEST_F(ScriptParserTest, FindReturnsTheFirstOfEqualNamesAndTypedLookUpsCheckTheKind) {
  Load({"[lab=TLabel]", ".x=1", "<A>", "[LAB=TLabel]", ".x=2", "[btn=tbtnForw]", "<B>", "[lab=TLabel]", ".x=3"});
  // Three controls share the name in differing letter case; the static one has X 1 and is found
  // before those on the pages.
  EXPECT_EQ(engine_->Find("Lab")->X, 1);
  // Looking up by widget reaches the label on page B, which the name search never returns because
  // earlier ones match.
  EXPECT_EQ(engine_->Find(engine_->AllPages()[1]->Objects[0]->Control)->X, 3);
  EXPECT_NE(engine_->FindLabel("lab"), nullptr);
  // The first "lab" is a label, so asking for a button of that name gives null.
  EXPECT_EQ(engine_->FindButton("lab"), nullptr);
  EXPECT_NE(engine_->FindButton("btn"), nullptr);
  // A forward button is a push button, not a speed button.
  EXPECT_EQ(engine_->FindSpeedButton("btn"), nullptr);
  EXPECT_EQ(engine_->Find("missing"), nullptr);
  // "LAB" and "btn" on page A and "lab" on page B make three.
  EXPECT_EQ(engine_->PageControls().size(), 3u);
  EXPECT_EQ(engine_->StaticControls().size(), 1u);
}

// With no pages the count is 0, so the posted index 0 is already one past the last page. No page
// was on screen, so no "leave" is logged before "finish".
TEST_F(ScriptPagesTest, AScriptWithoutPagesFinishesAtOnce) {
  Load({"[lab=TLabel]", ".cap=static"});
  engine_->Start();
  ProcessMessages();
  EXPECT_EQ(events_, std::vector<std::string>{"finish"});
  // Static controls slide in together with a page, so without one the label is never shown.
  EXPECT_TRUE(ControlOf("lab")->isHidden());
}

TEST_F(ScriptPagesTest, ForwardAndBackMoveThroughThePagesAndPastTheirEnds) {
  host_.show();
  // Both navigation buttons stand before the first page line, which makes them static and keeps
  // them on both pages. "go" is an ordinary button that moves by its "onclick" text instead of its
  // kind.
  Load({"[back=tbtnBack]", ".x=10", ".y=250", "[next=TBtnForw]", ".x=200", ".y=250", "<One>", "[one=TLabel]",
        ".x=20", ".y=20", ".fadeIn=left", ".tag=114060010", "<Two>", "[two=TLabel]", ".x=20", ".y=20",
        "[go=TSpeedButton97]", ".onclick=Page:Prev"});
  const auto caption = [&](const char* name) { return engine_->FindButton(name)->text().toStdString(); };
  engine_->Start();
  // Start just posts; the page is shown when the message is delivered here.
  ProcessMessages();
  EXPECT_EQ(engine_->CurrentPageName(), "One");
  EXPECT_EQ(ControlOf("one")->pos(), QPoint(20, 20));
  // The script gives this label no caption, so the text comes from the language by its tag.
  EXPECT_EQ(engine_->FindLabel("one")->Caption(), "Wählen Sie eine Sprache aus");
  // On the first page the back button would leave the script, so it reads as cancel.
  EXPECT_EQ(caption("back"), "&Abbrechen");
  EXPECT_EQ(caption("next"), "&Weiter >");

  Click("next");
  EXPECT_EQ(engine_->CurrentPageName(), "Two");
  EXPECT_TRUE(ControlOf("one")->isHidden());
  // Page Two is the last one, so the same two buttons now read back and finish.
  EXPECT_EQ(caption("back"), "< &Zurück");
  EXPECT_EQ(caption("next"), "&Fertig");
  Click("go");
  EXPECT_EQ(engine_->CurrentPageName(), "One");
  Click("next");

  // Past the last page: the end, and the page stays on screen.
  Click("next");
  // Next leaves One, "go" leaves Two, next leaves One again, and the last next leaves Two and
  // finishes.
  EXPECT_EQ(events_, (std::vector<std::string>{"leave One", "leave Two", "leave One", "leave Two", "finish"}));
  EXPECT_FALSE(ControlOf("two")->isHidden());

  events_.clear();
  Click("back");
  Click("back");
  // The first click goes from Two to One. The second posts index -1, which cancels without a
  // "leave", and One stays current.
  EXPECT_EQ(events_, (std::vector<std::string>{"leave Two", "cancel"}));
  EXPECT_EQ(engine_->CurrentPageName(), "One");
}

TEST_F(ScriptPagesTest, ASlideHalvesTheDistanceEachRound) {
  EXPECT_EQ(TScriptmanager::SlideStep(1000), 500);
  EXPECT_EQ(TScriptmanager::SlideStep(-1), -1);
  // 3 / 2 truncates to 1, which leaves 2 for the next round.
  EXPECT_EQ(TScriptmanager::SlideStep(3), 1);
  EXPECT_EQ(TScriptmanager::SlideStep(0), 0);
  struct Case {
    int distance;
    std::size_t rounds;
  };
  for (const Case c : {Case{1, 1}, Case{1000, 11}, Case{0, 0}}) {
    SCOPED_TRACE(c.distance);
    pauses_.clear();
    // Sliding in from the top starts the control its height above the host.
    Load({"<P>", "[img=TImage]", ".w=10", ".h=10", ".fadein=top", ".y=" + std::to_string(c.distance - 10)});
    engine_->ShowPage(0);
    // From 1000 the distance falls to 500, 250, 125, 63, 32, 16, 8, 4, 2, 1 and 0: eleven rounds
    // with one pause each. The last pass, which finds nothing to move, adds none. For 0 the start
    // is already the target.
    EXPECT_EQ(pauses_, std::vector<int>(c.rounds, TScriptmanager::SlideInPauseMs));
    EXPECT_EQ(ControlOf("img")->y(), c.distance - 10);
  }
}

// A brand pack's script asks for sizes and places no window has: the engine keeps them within
// its limits, so every control paints and every slide ends.
TEST_F(ScriptPagesTest, SizesPlacesAndFontsOfAScriptAreKeptWithinLimits) {
  host_.show();
  const std::string longCaption = ".cap='" + std::string(3000, 'W') + "'";
  // The values lie at or near the ends of the 32-bit range, where adding or subtracting positions
  // without limits could overflow. The four fades cover the four sides, and the long captions make
  // labels grow by their text.
  Load({"setwindow.w = 2147483647", "setwindow.h = 99999", "setwindow.x = -2147483648", "setwindow.y = 99999999",
        "<P>",
        "[huge=TLabel]", ".w=2147483647", ".h=70000", ".x=2147483647", ".y=-2147483648", ".fadein=left",
        "[font=TLabel]", ".fontsize=2147483647", longCaption, ".fadein=bottom", ".fadeout=top",
        "[link=THyperlink]", ".fontsize=-2147483648", longCaption, ".x=-2147483647", ".fadein=right",
        "[img=TImage]", ".w=-7", ".h=123456789", ".y=2147483646", ".fadein=top", "<Q>"});
  EXPECT_EQ(host_.size(), QSize(MaxScriptExtent, MaxScriptExtent));
  // A place keeps its sign when it is limited, so x ends at the negative bound and y at the
  // positive one.
  EXPECT_EQ(host_.pos(), QPoint(-MaxScriptExtent, MaxScriptExtent));
  // Gives the host an ordinary size again, since slides from the right and from the bottom start
  // at its edges.
  host_.setGeometry(0, 0, 400, 300);
  engine_->ShowPage(0);
  // Halving takes about one round per binary digit of the distance, so even the largest places
  // stay far below 100 rounds.
  EXPECT_LT(pauses_.size(), 100u) << "the slide ends";
  for (const char* name : {"huge", "font", "link", "img"}) {
    SCOPED_TRACE(name);
    const TPageObj* object = engine_->Find(name);
    const QWidget* control = object->Control;
    EXPECT_LE(control->width(), MaxScriptExtent);
    EXPECT_LE(control->height(), MaxScriptExtent);
    EXPECT_GE(control->width(), 0);
    // Animate stops when a widget's position equals its target, so the stored X and Y must be
    // places the widget can really take.
    EXPECT_EQ(control->pos(), QPoint(object->X, object->Y)) << "arrived";
    EXPECT_LE(std::abs(object->X), MaxScriptExtent);
    EXPECT_LE(std::abs(object->Y), MaxScriptExtent);
    // "img" has width 0, and an image without width could not be painted on, so the picture is at
    // least one pixel each way.
    QImage picture(control->size().boundedTo(QSize(MaxScriptExtent, MaxScriptExtent)).expandedTo(QSize(1, 1)),
                   QImage::Format_ARGB32);
    EXPECT_NO_THROW(const_cast<QWidget*>(control)->render(&picture));
  }
  EXPECT_EQ(engine_->Find("huge")->Control->size(), QSize(MaxScriptExtent, MaxScriptExtent));
  EXPECT_EQ(engine_->Find("huge")->X, MaxScriptExtent);
  // A negative size becomes 0 rather than its absolute value; the height is cut to the upper
  // limit.
  EXPECT_EQ(engine_->Find("img")->Control->size(), QSize(0, MaxScriptExtent));
  // The size may be negative, as "link" asks for, so its magnitude is compared.
  EXPECT_EQ(std::abs(engine_->Find("font")->Font.Size()), MaxScriptFontSize);
  EXPECT_EQ(std::abs(engine_->Find("link")->Font.Size()), MaxScriptFontSize);
  pauses_.clear();
  // Page Q has no controls and there are no static ones, so the pauses counted here come from the
  // slide out of P.
  engine_->ShowPage(1);
  EXPECT_LT(pauses_.size(), 100u) << "the slide out ends";
}

TEST_F(ScriptPagesTest, SlidingOutLeavesThePageHiddenLeftOfTheHost) {
  host_.show();
  Load({"<A>", "[a=TLabel]", ".w=50", ".x=30", ".fadeout=right", "<B>", "[b=TLabel]"});
  engine_->ShowPage(0);
  // Drops the pauses of the first slide in, so that the first entry below belongs to the slide
  // out.
  pauses_.clear();
  engine_->ShowPage(1);
  ASSERT_FALSE(pauses_.empty());
  EXPECT_EQ(pauses_.front(), TScriptmanager::SlideOutPauseMs);
  EXPECT_TRUE(ControlOf("a")->isHidden());
  // The label leaves to the right but is then parked by its width of 50 left of the host, whatever
  // its fade direction was.
  EXPECT_EQ(ControlOf("a")->x(), -50);
}

TEST_F(ScriptPagesTest, TakingPagesOutAndInKeepsThePageOnScreenUnlessItIsTheOneTakenOut) {
  host_.show();
  Load({"<One>", "[one=TLabel]", "<Two>", "[two=TLabel]", "<Three>", "[three=TLabel]"});
  // Before the start only the sequence changes.
  engine_->SetPageEnabled("One", false);
  // No page is on screen yet, so taking out One neither slides nor logs a "leave".
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(engine_->ActivePages().size(), 2u);
  engine_->Start();
  ProcessMessages();
  // Index 0 now means the first enabled page, which is Two.
  EXPECT_EQ(engine_->CurrentPageName(), "Two");

  // A later page: the page on screen stays, without sliding again.
  pauses_.clear();
  engine_->SetPageEnabled("Three", false);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(pauses_.empty());
  EXPECT_EQ(engine_->CurrentPageIndex(), 0);

  // An earlier page comes back: the same page stays current at its new place.
  engine_->SetPageEnabled("One", true);
  // The sequence is One, Two again, so Two moves from index 0 to 1 without being shown anew.
  EXPECT_EQ(engine_->CurrentPageIndex(), 1);
  EXPECT_EQ(engine_->CurrentPageName(), "Two");
  engine_->SetPageEnabled("Three", true);

  // The page on screen: the page that followed it is shown.
  engine_->SetPageEnabled("Two", false);
  // Two was at index 1 of One, Two, Three. Without it the sequence is One, Three, and index 1
  // shows Three, so the index asserted below does not change.
  EXPECT_EQ(events_, std::vector<std::string>{"leave Two"});
  EXPECT_EQ(engine_->CurrentPageName(), "Three");
  EXPECT_EQ(engine_->CurrentPageIndex(), 1);
  EXPECT_TRUE(ControlOf("two")->isHidden());
  EXPECT_FALSE(ControlOf("three")->isHidden());
  engine_->SetPageEnabled("Nowhere", false);
  // An unknown page name changes nothing, so the "leave Two" from before is still the one event.
  EXPECT_EQ(events_.size(), 1u);
}

}  // namespace
}  // namespace qv::test
