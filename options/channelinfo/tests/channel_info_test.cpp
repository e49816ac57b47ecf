/*
 * Exercises TfrmChannelInfo against a small channel list, with fakes for the recorder call and the
 * shell. The fixture fills channels_ and countries_, and Services() hands them to each window
 * together with the settings. Channel numbers the window passes on collect in positions_, opened
 * addresses in shell_. The tests act as a user would, by showing channels, typing numbers,
 * clicking and dropping files, and then compare the controls, the settings and the files in
 * folder_ with what is expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QBuffer>
#include <QImage>

#include "foundation/graphics/ext_picture.h"
#include "foundation/listings/channel.h"
#include "foundation/support/countries.h"
#include "options/channelinfo/frm_channel_info.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/controls/mask_edit.h"

namespace qv {
namespace {

class ChannelInfoTest : public MarkDialogTest {
protected:
  // Channels 1 to 6 get the KANUM 101 to 106. Only channel 1 then receives a long name, addresses
  // and a logo by hand.
  ChannelInfoTest() {
    // Channel 7 with KANUM 12345 beside channels 1 to 6 of the group [Alle].
    std::vector<test::TChannelEntry> entries;
    for (int id = 1; id <= 6; ++id) entries.push_back({id, 100 + id, "Sender " + std::to_string(id), 49, 18, "DE"});
    entries.push_back({7, 12345, "Sieben", 999, 200, "DE"});
    TMemoryStream stream(test::ChannelFile(entries));
    channels_.LoadFromStream(&stream);
    // The second group holds just channels 2 and 4, which gives the step test a group that lacks
    // channel 1.
    channels_.LoadGroups({test::GroupOfFirstChannels(6), "group=[Sport]=2;4;"});
    channels_.SelectGroup(0);
    countries_.BuildCountryTable();
    TChannel* first = channels_.FindChannel(1, 0);
    first->NameLong = "Erstes Deutsches Fernsehen";
    first->Address = "Arnulfstraße 42, 80335 München";
    first->WebLink = "https://www.daserste.de";
    first->EMail = "info@daserste.de";
    first->Provider = "Quorvane Daten";
    first->Charakter = 0;
    // A logo file as the channel files carry it.
    QImage logo(90, 50, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 40));
    QByteArray bytes;
    // The picture is encoded in memory, so the logo gets its 90 by 50 pixels without a file on
    // disk.
    QBuffer buffer(&bytes);
    logo.save(&buffer, "PNG");
    first->Logo = std::make_unique<TExtPicture>();
    EXPECT_TRUE(first->Logo->LoadFromData(TPictureKind::Png, {bytes.begin(), bytes.end()}));
  }

  // The callback captures this, so a window must not outlive the fixture. Debug is not listed and
  // keeps its default, false.
  TChannelInfoServices Services() {
    return {&settings_, &channels_, &countries_, [this](const std::vector<std::string>* lines) {
              // A null list is recorded as an empty one, so that a call without lines still counts
              // in positions_.
              positions_.push_back(lines ? *lines : std::vector<std::string>{});
            }};
  }

  TCountries countries_;
  std::vector<std::vector<std::string>> positions_;
  TFakeShellOpen shell_;
  // Declared after shell_, which therefore exists before it is installed and is destroyed after it
  // is taken out again.
  ScopedService<TShellOpen> installShell_{shell_};
};

TEST_F(ChannelInfoTest, ShowsTheChannelsDataAndIsPictured) {
  settings_.SetChannelNumber(1, "12");
  TfrmChannelInfo window(Services());
  window.ShowChannel(1);
  EXPECT_EQ(window.labShort->text().toStdString(), "Sender 1");
  EXPECT_EQ(window.labLong->text().toStdString(), "Erstes Deutsches Fernsehen");
  EXPECT_EQ(window.labCountry->text().toStdString(), countries_.FindCountry(49)->NativeName);
  EXPECT_EQ(window.labCharakter->text().toStdString(), language_.GetText(114160001) + "  Vollprogramm");
  EXPECT_EQ(window.labKANUM->Caption(), "KANUM: 0000101");
  EXPECT_EQ(window.ediNum->Text(), "12");
  EXPECT_EQ(window.img->size(), QSize(90, 50));
  // The name starts 15 pixels to the right of the logo, whose width is 90 here.
  EXPECT_EQ(window.labShort->x(), window.img->x() + 90 + 15);
  EXPECT_TRUE(window.labLink->isVisibleTo(&window));
  EXPECT_TRUE(window.labmail->isVisibleTo(&window));
  EXPECT_FALSE(window.labWiki->isVisibleTo(&window));
  SaveSnapshot(RenderWidget(window), "channel_info");

  // An id as four digits, a KANUM as seven; a character beyond the list and an unknown country.
  window.ShowChannel(7);
  EXPECT_EQ(window.labID->Caption(), language_.GetText(114160002) + " 0007");
  EXPECT_EQ(window.labKANUM->Caption(), "KANUM: 0012345");
  EXPECT_EQ(window.labCharakter->text().toStdString(), language_.GetText(114160001) + "  Sonstige");
  EXPECT_FALSE(window.labCountry->isVisibleTo(&window));
  EXPECT_FALSE(window.labLink->isVisibleTo(&window));

  // No channel has the id 99: dashes appear, and nothing of channel 7 may be left behind.
  window.ShowChannel(99);
  EXPECT_EQ(window.labShort->text().toStdString(), "-");
  EXPECT_EQ(window.labKANUM->Caption(), "-");
  EXPECT_TRUE(window.labAddress->text().isEmpty());
  SaveSnapshot(RenderWidget(window), "channel_info_unknown");
}

TEST_F(ChannelInfoTest, TheSameChannelTwiceRefillsNothing) {
  TfrmChannelInfo window(Services());
  window.ShowChannel(2);
  window.ediNum->SetText("9");
  // The record changes behind the window. The old name after the second call shows that it was not
  // read again, and the surviving 9 that the field was not refilled.
  channels_.FindChannel(2, 0)->NameShort = "Umbenannt";
  window.ShowChannel(2);
  EXPECT_EQ(window.labShort->text().toStdString(), "Sender 2");
  EXPECT_EQ(window.ediNum->Text(), "9");
  EXPECT_TRUE(positions_.empty());
}

TEST_F(ChannelInfoTest, NextAndClosingSaveTheTypedNumber) {
  // Storing a number also writes the settings file, so its name has to point into the test's own
  // folder.
  settings_.FileName = folder_.Path() + "/config.dat";
  TfrmChannelInfo window(Services());
  window.ShowChannel(1);
  window.ediNum->SetText("ab");
  // The step stores the number for channel 1, the one being left, and only then is channel 2
  // shown. The typed ab is kept as AB.
  window.btnNext->click();
  EXPECT_EQ(window.ChannelId, 2);
  std::string number;
  settings_.GetChannelNumber(1, number);
  EXPECT_EQ(number, "AB");
  ASSERT_EQ(positions_.size(), 1u);
  EXPECT_EQ(positions_[0], settings_.ChannelNumbers.Lines());
  EXPECT_TRUE(std::filesystem::exists(settings_.FileName));

  window.btnPrev->click();
  EXPECT_EQ(window.ChannelId, 1);
  EXPECT_EQ(positions_.size(), 1u) << "an unchanged number is not stored again";
  // An empty field differs from the stored AB, so it clears the number and causes the second call.
  window.ediNum->SetText("");
  window.btnOK->click();
  settings_.GetChannelNumber(1, number);
  EXPECT_EQ(number, "");
  EXPECT_EQ(positions_.size(), 2u);
}

// The number field has the keys once the window opens: what the user types replaces the number
// shown (in capitals), also after a Tab, and a click on OK stores it.
TEST_F(ChannelInfoTest, TypedKeysReplaceTheShownNumberAndOkStoresThem) {
  settings_.FileName = folder_.Path() + "/config.dat";
  struct Case {
    std::string stored;
    bool tabFirst;
    QString typed;
    std::string shown, number;
  };
  // The field shows an underscore for each free place of its three: 57 reads 57_ on the screen,
  // yet is stored as 57.
  for (const Case& c : {Case{"12", false, "57", "57_", "57"}, Case{"", true, "7", "7__", "7"},
                        Case{"9", true, "3ab", "3AB", "3AB"}}) {
    SCOPED_TRACE(c.typed.toStdString());
    settings_.SetChannelNumber(1, c.stored);
    TfrmChannelInfo window(Services());
    window.ShowChannel(1);
    ASSERT_TRUE(ShowActive(window));
    if (c.tabFirst) {
      ASSERT_TRUE(UserKey(Qt::Key_Tab));
    }
    ASSERT_TRUE(UserTypes(c.typed));
    EXPECT_EQ(window.ediNum->EditText(), c.shown);
    UserClick(window, window.btnOK->mapTo(&window, window.btnOK->rect().center()));
    EXPECT_FALSE(window.isVisible());
    std::string number;
    settings_.GetChannelNumber(1, number);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(ChannelInfoTest, TheStepButtonsFollowThePlaceInTheCurrentGroup) {
  struct Case {
    int group;
    std::int32_t channel;
    bool previous, next;
  };
  TfrmChannelInfo window(Services());
  // In the second group channel 4 comes last, so only the step back is open. Channel 1 is not in
  // that group and has neither step.
  for (const Case& c : {Case{0, 1, false, true}, Case{0, 3, true, true}, Case{0, 6, true, false},
                        Case{1, 4, true, false}, Case{1, 1, false, false}}) {
    channels_.SelectGroup(c.group);
    window.ShowChannel(c.channel);
    EXPECT_EQ(window.btnPrev->isEnabled(), c.previous) << c.channel;
    EXPECT_EQ(window.btnNext->isEnabled(), c.next) << c.channel;
  }
}

TEST_F(ChannelInfoTest, OnlyWebAddressesAreOpened) {
  TfrmChannelInfo window(Services());
  TChannel* channel = channels_.FindChannel(3, 0);
  for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "", "HTTP://www.sender.de", "www.sender.de"}) {
    channel->WebLink = address;
    // ShowChannel refills nothing for the id already shown, so the id is reset to make it read the
    // new address.
    window.ChannelId = 0;
    window.ShowChannel(3);
    window.OpenWebAddress();
  }
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{"HTTP://www.sender.de", "http://www.sender.de"}));
}

TEST_F(ChannelInfoTest, ADroppedLogoIsRenamedForTheChannelOnlyUnderTheDebugSwitch) {
  TfrmChannelInfo plain(Services());
  plain.ShowChannel(1);
  EXPECT_FALSE(plain.acceptDrops());

  TChannelInfoServices services = Services();
  services.Debug = true;
  TfrmChannelInfo window(services);
  window.ShowChannel(1);
  EXPECT_TRUE(window.acceptDrops());
  const std::string logo = folder_.Path() + "/logo.JPG", text = folder_.Path() + "/notiz.txt";
  std::ofstream(logo) << "x";
  std::ofstream(text) << "x";
  window.DropFiles({text});
  // Two files dropped together change nothing, even with a logo among them.
  window.DropFiles({logo, text});
  EXPECT_TRUE(std::filesystem::exists(logo));
  // Dropped alone, the logo becomes hr, the KANUM 101 as seven digits and the extension in small
  // letters.
  window.DropFiles({logo});
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/hr0000101.jpg"));
  EXPECT_TRUE(std::filesystem::exists(text));
  // A second logo does not replace the first.
  std::ofstream(logo) << "y";
  window.DropFiles({logo});
  EXPECT_TRUE(std::filesystem::exists(logo));
}

}  // namespace
}  // namespace qv
