#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QPainter>
#include <QTextDocument>

#include "foundation/listings/tv_dat.h"
#include "foundation/listings/tvd.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "foundation/time/format_date_time.h"
#include "options/export/frm_word_export.h"
#include "options/export/word_export_texts.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/word/odt_output.h"
#include "platform/word/tests/fake_desktop_opener.h"
#include "platform/word/tests/odt_content.h"
#include "platform/word/word_objects.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

// The whole part counts days and the fraction is the time of day, so Day1 + 20.25 / 24 is 20:15
// and Day1 + 0.5 is noon.
constexpr TDateTime Day1 = 46300;  // a Monday

// A Stop of 0 stands for a broadcast without an end time. Marked defaults to true because the list
// leaves out unmarked records.
std::unique_ptr<TTVDat> Broadcast(std::int32_t Channel, TDateTime Start, TDateTime Stop, const std::string& Title,
                                  bool Marked = true) {
  auto dat = std::make_unique<TTVDat>();
  dat->ChannelId = Channel;
  dat->Start = Start;
  dat->Stop = Stop;
  dat->Title = Title;
  dat->Marked = Marked;
  return dat;
}

int CountOf(const std::vector<std::string>& Calls, const std::string& Prefix) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const std::string& call) { return call.rfind(Prefix, 0) == 0; }));
}

TEST(WordExportTexts, TheCellsAndTheVersionReadAsTheListNeedsThem) {
  struct Case {
    std::string version;
    int major;
  };
  // "16.0.4266" is cut at its first point. ".5" is kept whole because the point comes first, then
  // fails as a number and gives 9, like "abc" and the empty text.
  for (const Case& c : {Case{"8.0", 8}, Case{"12", 12}, Case{"16.0.4266", 16}, Case{"abc", 9}, Case{".5", 9}, Case{"", 9}}) {
    EXPECT_EQ(WordMajorVersion(c.version), c.major) << c.version;
  }
  const auto noStop = Broadcast(1, Day1 + 20.25 / 24, 0, "Tagesschau");
  const auto withStop = Broadcast(1, Day1 + 9.0 / 24, Day1 + 10.75 / 24, "Morgen");
  // The first tab takes the place of the missing stop and the second ends the cell, so the columns
  // after it stay in line.
  EXPECT_EQ(ListTimeCell(*noStop, true, "hh\":\"nn"), "20:15\t\t");
  EXPECT_EQ(ListTimeCell(*withStop, true, "hh\":\"nn"), "9:00 - 10:45\t");
  EXPECT_EQ(ListTimeCell(*withStop, false, "hh\":\"nn"), "9:00\t");
  EXPECT_EQ(ListChannelCell("Sender 2", true, "7"), "Sender 2\t  7\t");
  EXPECT_EQ(ListChannelCell("Sender 2", false, "7"), "Sender 2\t");
  // The cell is 18 wide: "()" needs 16 blanks before it, "(4711)" only 12.
  EXPECT_EQ(ListCodeCell(""), std::string(16, ' ') + "()\t");
  EXPECT_EQ(ListCodeCell("4711"), std::string(12, ' ') + "(4711)\t");
  EXPECT_EQ(ListShortText("Krimi\r\nDeutschland\r\n2024"), "Krimi,  Deutschland,  2024");
  EXPECT_EQ(ListShortText(""), "");
}

// The log file of one test.
class TestLog {
public:
  // The log file name outlives this object, so the destructor replaces it; otherwise later tests
  // would go on writing to this test's file.
  explicit TestLog(std::string File) : file_(std::move(File)) { SetLogFileName(file_); }
  ~TestLog() { SetLogFileName(""); }
  // Reads the whole file; one that cannot be opened gives an empty text.
  std::string Text() const {
    std::ifstream in(file_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

private:
  std::string file_;
};

class WordExportTest : public MarkDialogTest {
protected:
  WordExportTest() {
    SetErrorTextHook([this](std::int32_t code) { return language_.GetText(code); });
    settings_.ShowWordExport = false;
    settings_.WordExportOption1 = true;
    settings_.WordExportOption2 = true;
    settings_.WordExportOption4 = true;
    settings_.WordExportOption5 = true;
    // Only channel 2 gets a number, so broadcasts on channel 1 show what the list does without
    // one.
    settings_.SetChannelNumber(2, "7");
  }
  // The hook captured this, so it must be gone before the fixture is.
  ~WordExportTest() override { SetErrorTextHook(nullptr); }

  TWordExportServices Services() {
    TWordExportServices services{&settings_, &channels_, nullptr, "Quorvane", {}};
    services.CreateWord = [this] {
      // Counting the creations lets a test prove that a cancelled export never asked for the word
      // processor.
      ++created_;
      return TAutoObject(TComPtr<IDispatch>::Attach(NewWordApplication(session_)));
    };
    return services;
  }
  bool Export(TVD& Source) { return TfrmWordExport(Services()).Execute(Source); }

  // Shared with the application object, so that the document and the calls can still be read after
  // the export has released the word processor.
  std::shared_ptr<TWordSession> session_ = std::make_shared<TWordSession>();
  int created_ = 0;
};

TEST_F(WordExportTest, WithTheDialogOffTheListIsWrittenAtOnce) {
  TVD tvd;
  // Added later broadcast first, so the expected text also proves the sorting by start.
  tvd.Add(Broadcast(2, Day1 + 20.25 / 24, 0, "Tatort"));
  tvd.Add(Broadcast(1, Day1 + 19.0 / 24, Day1 + 19.25 / 24, "Nachrichten"));
  tvd.Add(Broadcast(3, Day1 + 21.0 / 24, 0, "Nicht markiert", false));
  ASSERT_TRUE(Export(tvd));
  ASSERT_EQ(session_->Documents().size(), 1u);
  const std::string text = session_->Documents()[0]->toPlainText().toStdString();
  const std::string day = FormatDateTime("dddd ddddd", Day1);
  EXPECT_THAT(text, HasSubstr("Quorvane - " + language_.GetText(114010700) + "\n"));
  // Channel 1 has no number, which leaves three blanks between the tabs where channel 2 shows "
  // 7".
  EXPECT_THAT(text, HasSubstr("\n" + day + "\n\n19:00 - 19:15\tSender 1\t   \tNachrichten\n"
                              "20:15\t\tSender 2\t  7\tTatort\n"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("Nicht markiert")));
  EXPECT_TRUE(session_->Visible);
  // Dark red is written once for each listed broadcast, before its time cell; no other colour
  // value of the export begins with 128.
  EXPECT_EQ(CountOf(session_->Calls, "Font.Color=128"), 2);
}

TEST_F(WordExportTest, AnOldWordProcessorGetsNoColoursAndABadVersionCountsAsNine) {
  struct Case {
    std::string version;
    bool colours;
  };
  // Colours need version 9 or later: 8 is just too old, while "abc" is read as 9 and passes. The
  // colour option is on in all three cases.
  for (const Case& c : {Case{"8.0", false}, Case{"12", true}, Case{"abc", true}}) {
    // A fresh session for each case keeps the colour calls of the previous one out of the count.
    session_ = std::make_shared<TWordSession>();
    session_->Version = c.version;
    TVD tvd;
    tvd.Add(Broadcast(1, Day1 + 0.5, 0, "Mittag"));
    ASSERT_TRUE(Export(tvd));
    EXPECT_EQ(CountOf(session_->Calls, "Font.Color=") > 0, c.colours) << c.version;
  }
}

// A split window loses its first pane (the collection counts from 1); an outline or draft view
// becomes the page view.
TEST_F(WordExportTest, TheDocumentWindowIsUnsplitAndShownAsPages) {
  session_->SplitSpecial = 3;
  session_->PaneCount = 2;
  session_->ViewType = 2;
  auto cast = Broadcast(1, Day1 + 0.5, 0, "Mittag");
  ASSERT_TRUE(TfrmWordExport(Services()).Execute(*cast));
  // Checks only that these calls were made, not their order or what else was called.
  EXPECT_THAT(session_->Calls, ::testing::IsSupersetOf({"Panes(1).Close()", "View.Type=3", "View.SeekView=0"}));
  EXPECT_EQ(session_->PaneCount, 1);
}

TEST_F(WordExportTest, SortedByChannelADayGetsAHeadingEachTimeItChanges) {
  settings_.WordExportOption5 = false;
  TVD tvd;
  // In channel order the days run 1, 2, 3 for the first channel and start again at 1 for the
  // second. Each of the six records therefore differs in day from the one before it, which gives
  // six headings, two of them for Day1.
  for (int channel : {1, 2}) {
    for (int day = 0; day < 3; ++day) tvd.Add(Broadcast(channel, Day1 + day + 0.8, 0, "Film"));
  }
  ASSERT_TRUE(Export(tvd));
  const std::string text = session_->Documents()[0]->toPlainText().toStdString();
  std::size_t headings = 0;
  for (std::size_t at = text.find(FormatDateTime("dddd ddddd", Day1)); at != std::string::npos;
       at = text.find(FormatDateTime("dddd ddddd", Day1), at + 1)) {
    ++headings;
  }
  EXPECT_EQ(headings, 2u);
  EXPECT_EQ(CountOf(session_->Calls, "TypeText(" + FormatDateTime("dddd", Day1)), 2);
  // Size 11 is used for day headings alone, so this counts them.
  EXPECT_EQ(CountOf(session_->Calls, "Font.Size=11"), 6);
}

TEST_F(WordExportTest, TheDocumentReadBackHasTheRunsColoursAndIndent) {
  settings_.WordExportOption3 = true;
  settings_.WordExportOption6 = true;
  TVD tvd;
  auto dat = Broadcast(2, Day1 + 20.25 / 24, Day1 + 21.75 / 24, "Tatort");
  dat->ShortDescription = "Krimi\r\nDeutschland";
  tvd.Add(std::move(dat));
  tvd.Add(Broadcast(1, Day1 + 22.0 / 24, 0, "Ohne Text"));
  ASSERT_TRUE(Export(tvd));
  QTextDocument& document = *session_->Documents()[0];
  document.setTextWidth(620);
  // The text is laid out 620 wide and drawn 10 in from the corner, which leaves an equal margin on
  // both sides of the 640.
  QImage page(640, static_cast<int>(document.size().height()) + 20, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.translate(10, 10);
  document.drawContents(&painter);
  painter.end();
  SaveSnapshot(page, "word_export_document");
  const std::vector<std::string> files = WriteDocuments(*session_, folder_.Path());
  ASSERT_EQ(files.size(), 1u);
  const std::string content = test::OdtMember(files[0], "content.xml");
  // The colour numbers hold red in their lowest byte, so 128 is read back as #800000 and 8388608
  // as #000080. The separator ",  " has two blanks, the second of which is stored as a text:s
  // element.
  for (const std::string part : {"Tatort", "Krimi, <text:s/>Deutschland", "fo:margin-left=\"145pt\"",
                                 "fo:color=\"#800000\"", "fo:color=\"#000080\"", "fo:color=\"#808080\"",
                                 "fo:font-family=\"Arial\"", "fo:font-weight=\"bold\"", "fo:font-size=\"8pt\"",
                                 "<text:s text:c=\"16\"/>()"}) {
    EXPECT_THAT(content, HasSubstr(part));
  }
  // An empty short description still ends with its two paragraphs.
  EXPECT_THAT(session_->Documents()[0]->toPlainText().toStdString(), ::testing::EndsWith("Ohne Text" + std::string(16, ' ') + "()\t\n\n\n"));
}

TEST_F(WordExportTest, TheDetailPageHasTheDateChannelAndTitleLines) {
  settings_.WordExportOption6 = true;
  // From 20:15 to 21:45 is the 90 minutes expected in the first line.
  auto cast = Broadcast(2, Day1 + 20.25 / 24, Day1 + 21.75 / 24, "Tatort");
  cast->Actors = "Axel Prahl";
  cast->SvCode = "4711";
  ASSERT_TRUE(TfrmWordExport(Services()).Execute(*cast));
  // The empty descriptions leave no gap: the code follows the actors after a single blank line.
  EXPECT_EQ(session_->Documents()[0]->toPlainText().toStdString(),
            FormatDateTime("ddddd", Day1) + "  " + FormatDateTime(language_.GetText(114010011), cast->Start) + "  (" +
                language_.GetText(114010030) + " 90 " + language_.GetText(114010020) + ")\nSender 2\nTatort\n\n"
                "  Axel Prahl\n\n(4711)\n\n");
}

TEST_F(WordExportTest, TheDialogStoresTheChoiceOnOkAndNothingOnCancel) {
  settings_.ShowWordExport = true;
  TVD tvd;
  tvd.Add(Broadcast(1, Day1 + 0.5, 0, "Mittag"));
  {
    // Lives in its own block, so that it is gone before the second answerer is set up.
    Answerer<TfrmWordExport> cancel([](TfrmWordExport& dialog) {
      EXPECT_TRUE(dialog.btnEndtime->Down());
      EXPECT_FALSE(dialog.btnShort->Down());
      EXPECT_TRUE(dialog.btnTimeSort->Down());
      EXPECT_FALSE(dialog.btnChannelSort->Down());
      EXPECT_TRUE(dialog.boxAgain->isChecked());
      // Changes an option before cancelling, to show that the change is dropped.
      dialog.btnShort->click();
      dialog.btnCancel->click();
    });
    EXPECT_FALSE(Export(tvd));
    EXPECT_EQ(cancel.Count, 1);
  }
  EXPECT_FALSE(settings_.WordExportOption3);
  EXPECT_EQ(created_, 0);

  Answerer<TfrmWordExport> ok([](TfrmWordExport& dialog) {
    SaveSnapshot(RenderWidget(dialog), "word_export");
    dialog.btnShort->click();
    dialog.btnChannelSort->click();
    dialog.btnEndtime->click();
    dialog.labAgain->setFocus();
    // The box is toggled through its caption, which reacts to the release of the left button.
    SendMouse(dialog.labAgain, QEvent::MouseButtonPress, {3, 3});
    SendMouse(dialog.labAgain, QEvent::MouseButtonRelease, {3, 3});
    dialog.btnOK->click();
  });
  EXPECT_TRUE(Export(tvd));
  EXPECT_TRUE(settings_.WordExportOption3);
  EXPECT_FALSE(settings_.WordExportOption1);
  // Pressing the channel button released the time button of the same group, and that is stored as
  // false.
  EXPECT_FALSE(settings_.WordExportOption5);
  EXPECT_FALSE(settings_.ShowWordExport);
  EXPECT_EQ(created_, 1);
}

// Without a word processor of its own the program registers its stand-in beside it on first use,
// which opens the list as a document.
TEST_F(WordExportTest, TheStandInBesideTheProgramIsRegisteredAndOpensTheList) {
  test::FakeDesktopOpener opener(folder_.Path());
  ScopedEnvironment env;
  env.Set("QUORVANE_PROGRAM_DIR", std::filesystem::path(QV_WORD_STANDIN).parent_path().string());
  TWordExportServices services = Services();
  services.CreateWord = nullptr;
  TVD tvd;
  tvd.Add(Broadcast(2, Day1 + 20.25 / 24, 0, "Tatort"));
  ASSERT_TRUE(TfrmWordExport(services).Execute(tvd));
  // The document may reach the opener only after Execute has returned, so events are run until it
  // does.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !opener.Opened().empty(); }));
  EXPECT_THAT(test::OdtMember(opener.Opened(), "content.xml"), HasSubstr("Tatort"));
}

TEST_F(WordExportTest, AWordProcessorThatCannotBeCreatedIsReportedAndTheExportFails) {
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
  env.Set("QUORVANE_PROGRAM_DIR", folder_.Path());  // no server library there
  TestLog log(folder_.Path() + "/log.txt");
  std::vector<std::string> questions;
  // Answers the failure question with its first button, as the modal question would otherwise wait
  // for a user.
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ButtonList.front()->click();
  });
  TWordExportServices services = Services();
  services.CreateWord = nullptr;
  TVD tvd;
  tvd.Add(Broadcast(1, Day1 + 0.5, 0, "Mittag"));
  EXPECT_FALSE(TfrmWordExport(services).Execute(tvd));
  auto cast = Broadcast(1, Day1 + 0.5, 0, "Mittag");
  EXPECT_FALSE(TfrmWordExport(services).Execute(*cast));
  const std::string text = language_.GetText(282000050);
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(questions.size(), 2u);
  // The list's question is the failure text alone, with its line breaks as the label holds them.
  // The detail page puts another text in front, so the next check only looks for the failure text
  // within it.
  EXPECT_EQ(questions[0], QString::fromStdString(text).replace("\r\n", "\n").toStdString());
  EXPECT_THAT(questions[1], HasSubstr(text));
  EXPECT_THAT(log.Text(), HasSubstr(" error: (282000050) " + text + "\r\n"));
}

}  // namespace
}  // namespace qv
