#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/apartment.h"
#include "platform/com/activation.h"
#include "platform/com/late_binding.h"
#include "platform/com/registration.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/word/odt_output.h"
#include "platform/word/tests/fake_desktop_opener.h"
#include "platform/word/tests/odt_content.h"
#include "platform/word/word_objects.h"
#include "platform/word/word_standin.h"

namespace qv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Types a short listing as the export does: every path resolved anew from the application.
void TypeListing(const TAutoObject& word) {
  word.Write("Visible", TVariant(true));
  word.Call("Documents.Add");
  word.Write("Selection.Font.Name", TVariant("Arial"));
  word.Write("Selection.Font.Size", TVariant(16));
  word.Write("Selection.Font.Bold", TVariant(true));
  // The text goes in as a named argument, so the positional list stays empty.
  word.Call("Selection.TypeText", {}, {{"Text", TVariant("Quorvane - Programmliste")}});
  word.Write("Selection.Font.Bold", TVariant(false));
  word.Call("Selection.TypeParagraph");
  word.Write("Selection.Font.Size", TVariant(9));
  // Colours are numbered blue-green-red: 128 is 0x000080, a red of 128, which the file shows as
  // #800000.
  word.Write("Selection.Font.Color", TVariant(128));
  word.Call("Selection.TypeText", {}, {{"Text", TVariant("20:15\t")}});
  // 8388608 is 0x800000, a blue of 128, so #000080 in the file.
  word.Write("Selection.Font.Color", TVariant(8388608));
  word.Call("Selection.TypeText", {}, {{"Text", TVariant("Das Erste\t")}});
  word.Call("Selection.TypeParagraph");
  // Set after the paragraph break, because an indent also changes the paragraph the selection is
  // in; one step earlier it would move the programme line too.
  word.Write("Selection.ParagraphFormat.LeftIndent", TVariant(145));
  word.Write("Selection.Font.Color", TVariant(8421504));
  // The two spaces are deliberate: the file keeps the first as a character and the second as a
  // text:s element, which the tests look for.
  word.Call("Selection.TypeText", {}, {{"Text", TVariant("Krimi,  Deutschland")}});
}

// Each test runs with COM initialised on its thread and a temporary folder of its own.
class WordStandInTest : public ::testing::Test {
protected:
  WordStandInTest() { TestApplication(); }
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    // Lets COM unload server libraries that are no longer in use while it is still initialised.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  TempFolder folder_;
};

TEST_F(WordStandInTest, RecordsTheCallsAndWritesRunsColoursAndIndentIntoTheText) {
  // The test's own share keeps the session alive after the application object is gone, so its log
  // and documents can still be read.
  auto session = std::make_shared<TWordSession>();
  {
    // Attach takes over the reference that NewWordApplication already counted for its caller.
    TAutoObject word(TComPtr<IDispatch>::Attach(NewWordApplication(session)));
    EXPECT_EQ(word.Read("Version").ToString(), "16.0");
    TypeListing(word);
  }
  EXPECT_THAT(session->Calls, ::testing::Contains("Font.Color=8388608"));
  EXPECT_THAT(session->Calls, ::testing::Contains("TypeText(20:15\t)"));
  ASSERT_EQ(session->Documents().size(), 1u);
  // Two TypeParagraph calls make three paragraphs, which plain text joins with line feeds.
  EXPECT_EQ(session->Documents()[0]->toPlainText().toStdString(),
            "Quorvane - Programmliste\n20:15\tDas Erste\t\nKrimi,  Deutschland");

  const std::vector<std::string> files = WriteDocuments(*session, folder_.Path());
  ASSERT_EQ(files.size(), 1u);
  const std::string content = test::OdtMember(files[0], "content.xml");
  for (const char* part : {"Quorvane - Programmliste", "20:15", "<text:tab/>", "Das Erste", "Krimi, <text:s/>Deutschland",
                           "fo:color=\"#800000\"", "fo:color=\"#000080\"", "fo:color=\"#808080\"",
                           "fo:font-weight=\"bold\"", "fo:font-size=\"16pt\"", "fo:font-size=\"9pt\"",
                           "fo:margin-left=\"145pt\"", "fo:font-family=\"Arial\""}) {
    EXPECT_THAT(content, HasSubstr(part));
  }
}

TEST_F(WordStandInTest, PanesCountFromOneAndASelectionNeedsADocument) {
  auto session = std::make_shared<TWordSession>();
  // The split is set on the session itself, as the automation objects only let SplitSpecial be
  // read.
  session->SplitSpecial = 3;
  session->PaneCount = 2;
  TAutoObject word(TComPtr<IDispatch>::Attach(NewWordApplication(session)));
  // Selection is refused with a described error while no document is open, hence EOleException;
  // the bad pane index below is a bare result code and raises EOleSysError.
  EXPECT_THROW(word.Write("Selection.Font.Bold", TVariant(true)), EOleException);
  word.Call("Documents.Add");
  EXPECT_EQ(word.Read("ActiveWindow.View.SplitSpecial").ToInt(), 3);
  EXPECT_THROW(word.Object("ActiveWindow.Panes", {TVariant(0)}), EOleSysError);
  // Closing one of the two panes also resets SplitSpecial from 3 to 0.
  word.Object("ActiveWindow.Panes", {TVariant(1)}).Call("Close");
  EXPECT_EQ(word.Read("ActiveWindow.View.SplitSpecial").ToInt(), 0);
  word.Write("ActiveWindow.ActivePane.View.Type", TVariant(3));
  EXPECT_EQ(word.Read("ActiveWindow.ActivePane.View.Type").ToInt(), 3);
}

// The server library, registered per user on first use, opens what was typed as an
// OpenDocument text once the program lets go of it.
TEST_F(WordStandInTest, TheServerLibraryRegistersOnFirstUseAndOpensTheDocument) {
  test::FakeDesktopOpener opener(folder_.Path());
  CLSID clsid;
  // The ProgID has to be free here, or EnsureWordStandIn could return S_OK without registering
  // anything.
  ASSERT_NE(CLSIDFromProgID(WordProgId, &clsid), S_OK);
  ASSERT_EQ(EnsureWordStandIn(QV_WORD_STANDIN), S_OK);
  ASSERT_EQ(CLSIDFromProgID(WordProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_WordStandIn);
  // The ProgID now leads to a class whose library loads, so this path is not used.
  EXPECT_EQ(EnsureWordStandIn("/nowhere/WordStandIn.so"), S_OK);  // already there

  // The application is a temporary, released at the end of this statement; that release is what
  // lets the document be written and opened.
  TypeListing(TAutoObject::Create(WordProgId));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !opener.Opened().empty(); }));
  EXPECT_EQ(std::filesystem::path(opener.Opened()).parent_path(), folder_.Path());
  EXPECT_THAT(test::OdtMember(opener.Opened(), "content.xml"), HasSubstr("Krimi, <text:s/>Deutschland"));
}

TEST_F(WordStandInTest, AStaleRegistrationIsMadeAnewAndAnotherProgramsIsLeftAlone) {
  test::FakeDesktopOpener opener(folder_.Path());
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
  const std::vector<TRegistrationKey> keys = ClassRegistrationKeys(WordStandInRegistration());
  // Registered from a program folder that has since moved.
  ASSERT_EQ(ApplyRegistration(keys, TRegistrationScope::PerUser, folder_.Path() + "/moved/WordStandIn.so"), S_OK);
  // The ProgID resolves but its library cannot be loaded, which is the state EnsureWordStandIn has
  // to recognise.
  EXPECT_THROW(TAutoObject::Create(WordProgId), EOleSysError);
  ASSERT_EQ(EnsureWordStandIn(QV_WORD_STANDIN), S_OK);
  TypeListing(TAutoObject::Create(WordProgId));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !opener.Opened().empty(); }));

  // A word processor of another class under the ProgID keeps its registration.
  ASSERT_EQ(RemoveRegistration(keys, TRegistrationScope::PerUser), S_OK);
  TClassRegistration other = WordStandInRegistration();
  // A different class under the same ProgID marks the entry as another program's;
  // EnsureWordStandIn compares the class first and does not try to load it, so the library path
  // need not exist.
  other.clsid = Guid("{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
  ASSERT_EQ(ApplyRegistration(ClassRegistrationKeys(other), TRegistrationScope::PerUser, "/elsewhere/word.so"), S_OK);
  EXPECT_EQ(EnsureWordStandIn(QV_WORD_STANDIN), S_OK);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(WordProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, other.clsid);
}

TEST_F(WordStandInTest, AMissingServerLibraryIsReportedAndLeavesTheProgIdFree) {
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
  EXPECT_TRUE(FAILED(EnsureWordStandIn(folder_.Path() + "/WordStandIn.so")));
  EXPECT_THROW(TAutoObject::Create(WordProgId), EOleSysError);
}

}  // namespace
}  // namespace qv
