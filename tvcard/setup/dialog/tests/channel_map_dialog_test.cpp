/*
 * Takes the set-up dialog through connecting, pairing, saving and leaving, and checks which
 * controls it enables, which messages it shows and what it writes. The registry, the devices and
 * the card's channels are prepared before the dialog opens, since it reads them while connecting.
 * Most steps use Click(), which presses a button directly; tests about keys, focus and the close
 * box send user input and therefore activate the window first. Results follow the dialog's own
 * codes: 1 after OK, 2 after cancelling, 0 while it has not ended.
 */
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/core/whole_file.h"
#include "platform/gui/testing/user_input.h"
#include "tvcard/setup/dialog/tests/channel_map_dialog_fixture.h"
#include "tvcard/setup/interface_registry.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using D = CChannelMapDialog;
// Enabled() reports ids in a fixed order and the vectors are compared element by element, so both
// lists must keep that order. Connected holds every control Enabled() looks at except IdSelect.
const std::vector<int> Connected = {D::IdOk, D::IdCancel, D::IdProgramChannels, D::IdCardChannels, D::IdMappingTable,
                                    D::IdAdd, D::IdRemove, D::IdAutoAssign, D::IdApply, D::IdDevices};
// Without a connection the user can only leave or choose a device and try again.
const std::vector<int> NotConnected = {D::IdCancel, D::IdDevices, D::IdSelect};

const char SavedMessage[] = "Die Einstellungen wurden erfolgreich gespeichert.";

// One installed device is enough for the dialog to connect without a click on IdSelect, which then
// stays disabled.
TEST_F(ChannelMapDialogTest, TheOnlyDeviceConnectsByItselfAndStaysChosen) {
  RegisterScriptInterface();
  InstallDevice(11);
  SetCardChannels({{.id = 42, .name = u"ARD"}, {.id = 43, .name = u"Mein K\u00e4nal \u0141"}});
  CChannelMapDialog& dialog = Open();
  EXPECT_EQ(dialog.windowTitle(), "Wendrake Systems Konfiguration f\u00fcr Quorvane");
  EXPECT_THAT(shown_, IsEmpty());
  EXPECT_EQ(Enabled(), Connected) << "\"Ausw\u00e4hlen\" stays off";
  EXPECT_EQ(Combo(D::IdDevices).currentText(), "VEXA WDM");
  // A character the code page lacks is shown as the TV-card software's code page shows it.
  EXPECT_EQ(Combo(D::IdCardChannels).itemText(1), "Mein K\u00e4nal ?");
  EXPECT_EQ(Combo(D::IdProgramChannels).count(), 141);
  EXPECT_EQ(Combo(D::IdProgramChannels).itemText(0), "13th S, (Premiere 13th Street)") << "sorted";
  EXPECT_FALSE(dialog.Modified());
}

// The built program carries the product's icon; the window system gets it for the dialog's
// title bar and task entry.
TEST_F(ChannelMapDialogTest, TheWindowShowsTheProductsIconFromTheProgramFile) {
  // The link must exist before the dialog is built, because the icon is taken from the file at
  // program_.
  std::filesystem::create_symlink(QV_SETUP_PROGRAM, program_);
  CChannelMapDialog& dialog = Show();
  // A widget has a window handle only once its native window exists, hence Show() first.
  ASSERT_NE(dialog.windowHandle(), nullptr);
  const QImage icon = dialog.windowHandle()->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), QSize(16, 16));
  SaveSnapshot(icon.scaled(128, 128), "setup_window_icon");
  int opaque = 0;
  std::set<QRgb> colours;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      // Only fully opaque pixels count; blended edge pixels would add colours that say nothing
      // about the picture.
      if (qAlpha(icon.pixel(x, y)) < 255) continue;
      ++opaque;
      colours.insert(icon.pixel(x, y));
    }
  // More than 128 of the 256 pixels must be opaque.
  EXPECT_GT(opaque, 16 * 16 / 2) << "a picture over most of the icon";
  EXPECT_GT(colours.size(), 3u) << "a drawing, not a filled square";
}

// No device key is installed, so opening starts no connection and IdSelect has nothing to connect
// to.
TEST_F(ChannelMapDialogTest, WithoutADeviceOnlyCancelEscapeAndTheCloseBoxLead) {
  RegisterScriptInterface();
  // Each way of leaving ends the dialog, so each gets a newly opened one.
  const std::function<void(CChannelMapDialog&)> leaves[] = {
      [this](CChannelMapDialog&) { Click(D::IdCancel); },
      [](CChannelMapDialog& dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
      },
      [](CChannelMapDialog& dialog) { dialog.close(); },
  };
  for (const auto& leave : leaves) {
    CChannelMapDialog& dialog = Open();
    EXPECT_EQ(Enabled(), NotConnected);
    // IdSelect is enabled but finds no device: it starts no connection, shows no message and
    // changes no control.
    Click(D::IdSelect);
    EXPECT_FALSE(dialog.Connecting());
    EXPECT_EQ(Enabled(), NotConnected);
    leave(dialog);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_THAT(shown_, IsEmpty());
}

// Each case breaks the connection at a later step than the one before and expects exactly one
// message for it. The last field of the expected message demands that it was raised on the
// window's thread.
TEST_F(ChannelMapDialogTest, EveryFailedConnectionStepIsReportedOnTheWindowsThread) {
  struct Case {
    const char* name;
    bool registered;
    std::vector<std::string> failing;
    std::vector<TFakeChannel> channels;
    const char* message;
  };
  // The unregistered case must come first, because nothing here takes a registration back.
  const Case cases[] = {
      {"not registered", false, {}, {{.id = 1, .name = u"ARD"}},
       "Das Wendrake Systems Ger\u00e4te Interface ist nicht installiert!"},
      {"card does not open", true, {"Hardware.OpenOwner", "Hardware.OpenClient"}, {{.id = 1, .name = u"ARD"}},
       "Das Wendrake Systems Ger\u00e4t konnte nicht angesprochen werden!"},
      {"no channels", true, {}, {}, "F\u00fcr das Wendrake Systems Ger\u00e4t wurde noch keine Kanalliste angelegt!"},
  };
  bool registered = false;
  for (const Case& c : cases) {
    // Registers once, at the first case that needs it: the first case skips it, the second
    // registers, and the third finds it done.
    if (c.registered && !registered) RegisterScriptInterface();
    registered = c.registered;
    InstallDevice(18);
    {
      std::lock_guard lock(script_.mutex);
      // The script lives as long as the test, so failures set for one case would otherwise reach
      // the next.
      script_.failures.clear();
    }
    for (const std::string& call : c.failing) Fail(call);
    SetCardChannels(c.channels);
    // Emptied just before opening, so the list holds only the messages of this connection attempt.
    shown_.clear();
    Open();
    EXPECT_THAT(shown_, ElementsAre(TShownMessage{c.message, "Fehler", MB_OK, true})) << c.name;
    EXPECT_EQ(Enabled(), NotConnected) << c.name;
    Click(D::IdCancel);
  }
}

// Auto-assigning makes an unsaved change, then the dialog is left once by each button. Neither way
// may leave a file or a registry key behind.
TEST_F(ChannelMapDialogTest, OkAsksForUnsavedChangesAndNoWritesNothingWhileCancelNeverAsks) {
  RegisterScriptInterface();
  InstallDevice(6);
  SetCardChannels({{.id = 42, .name = u"ZDF"}});
  for (const int button : {D::IdOk, D::IdCancel}) {
    shown_.clear();
    CChannelMapDialog& dialog = Open();
    Click(D::IdAutoAssign);
    // Without a change OK would close at once and the question would never come up.
    ASSERT_TRUE(dialog.Modified());
    answers_ = {IDOK, IDNO};
    Click(button);
    EXPECT_EQ(dialog.result(), button == D::IdOk ? 1 : 2);
    // The report of the automatic assignment is always the first message. OK adds the question and
    // makes it two; Cancel adds none.
    EXPECT_EQ(shown_.size(), button == D::IdOk ? 2u : 1u);
    if (button == D::IdOk) {
      EXPECT_EQ(shown_[1], (TShownMessage{"Die Einstellungen haben sich ge\u00e4ndert. M\u00f6chten Sie die "
                                          "Einstellungen speichern?",
                                          "Einstellungen speichern", MB_YESNO, true}));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(File("channels.dat")));
  EXPECT_FALSE(std::filesystem::exists(File("names.dat")));
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The registry is part of saving too, so the program's key must not have appeared.
  EXPECT_FALSE(reg.KeyExists(ProgramKeyPath));
}

// Walks through the refusals one after another in a single dialog; the expected list at the end
// holds five messages in the order of the clicks.
TEST_F(ChannelMapDialogTest, AddRemoveAndSavingGiveTheirMessages) {
  RegisterScriptInterface();
  InstallDevice(8);
  SetCardChannels({{.id = 42, .name = u"Eins"}, {.id = 43, .name = u"Zwei"}});
  CChannelMapDialog& dialog = Open();
  // Two clicks on Apply with nothing changed bring the question twice. The first gets IDNO, the
  // second finds the queue empty and gets IDOK; neither goes on to save.
  answers_ = {IDNO};
  Click(D::IdApply);
  Click(D::IdApply);
  Choose(D::IdCardChannels, "Eins");
  Choose(D::IdProgramChannels, "ARD, (Erstes Deutsches Fernsehen)");
  Click(D::IdAdd);
  Choose(D::IdCardChannels, "Zwei");
  // The program list still stands on ARD, which is paired with "Eins", so the program channel is
  // refused.
  Click(D::IdAdd);
  Choose(D::IdCardChannels, "Eins");
  Choose(D::IdProgramChannels, "ZDF, (Zweites Deutsches Fernsehen)");
  // Now the program channel is free but "Eins" is already paired, so the card channel is refused.
  Click(D::IdAdd);
  // "Drei" is no channel of the card. Add ignores it without a message, which is why the list
  // below has no entry for this click.
  Combo(D::IdCardChannels).setEditText("Drei");
  Click(D::IdAdd);
  EXPECT_THAT(MappingRows(), ElementsAre("Eins = ARD, (Erstes Deutsches Fernsehen)"));
  // Remove works on the selected row, so the row is selected first.
  static_cast<QTreeWidget*>(dialog.Control(D::IdMappingTable))->topLevelItem(0)->setSelected(true);
  Click(D::IdRemove);
  EXPECT_THAT(MappingRows(), IsEmpty());
  // The table is as empty as at the start, yet the dialog counts as modified. The next Apply
  // therefore skips the question about unchanged settings and goes straight to the report of the
  // empty table.
  EXPECT_TRUE(dialog.Modified());
  Click(D::IdApply);
  const std::string save = "Einstellungen speichern";
  const std::string add = "Zuordnung hinzuf\u00fcgen";
  EXPECT_THAT(shown_,
              ElementsAre(TShownMessage{"Die Einstellungen haben sich nicht ge\u00e4ndert, trotzdem speichern?", save,
                                        MB_YESNO, true},
                          TShownMessage{"Die Einstellungen haben sich nicht ge\u00e4ndert, trotzdem speichern?", save,
                                        MB_YESNO, true},
                          TShownMessage{"Der Quorvane Kanal existiert bereits in der Zuordungstabelle.", add, MB_OK, true},
                          TShownMessage{"Der Wendrake Kanal existiert bereits in der Zuordungstabelle.", add, MB_OK, true},
                          TShownMessage{"Die Einstellungen wurden nicht gespeichert. Es sind keine Eintr\u00e4ge in der "
                                        "Zuordnungstabelle.",
                                        save, MB_OK, true}));
  EXPECT_FALSE(std::filesystem::exists(File("channels.dat")));
}

// Saving writes channels.dat, then names.dat, then the registry, and stops at the first failure.
// What was written before it stays.
TEST_F(ChannelMapDialogTest, AFailedFileWriteIsReportedAndStopsTheSave) {
  RegisterScriptInterface();
  InstallDevice(11);
  SetCardChannels({{.id = 42, .name = u"ARD"}});
  // A folder of that name makes opening the file for writing fail, whatever rights the test runs
  // with.
  std::filesystem::create_directory(File("names.dat"));
  CChannelMapDialog& dialog = Open();
  Click(D::IdAutoAssign);
  Click(D::IdApply);
  // Only the last message matters; the report of the automatic assignment came before it.
  EXPECT_EQ(shown_.back(), (TShownMessage{"Die Datei \"names.dat\" konnte nicht geschrieben werden.", "Fehler", MB_OK, true}));
  // Still modified, so the unsaved state is not lost and the user can try again.
  EXPECT_TRUE(dialog.Modified());
  // One line for each pair: the program channel's number, the device type 11 and the card's
  // channel id 42, ended by CR LF.
  EXPECT_EQ(ReadWholeFileText(File("channels.dat")), "0010001 11 42\r\n");
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The registry comes after the files, so Quorvane is not pointed to a half-saved set-up.
  EXPECT_FALSE(reg.KeyExists(ProgramKeyPath));
}

// While the connection runs, "Abbrechen" is disabled, and Escape and the close box do nothing
// either; once it is done they end the dialog.
TEST_F(ChannelMapDialogTest, EscapeAndTheCloseBoxWaitForTheConnection) {
  RegisterScriptInterface();
  InstallDevice(11);
  SetCardChannels({{.id = 42, .name = u"ARD"}});
  // Show() instead of Open(), because the connection must still be running when the keys arrive.
  CChannelMapDialog& dialog = Show();
  ASSERT_TRUE(ShowActive(dialog));
  // Ends the test if the connection is already over, since the checks below would then prove
  // nothing.
  ASSERT_TRUE(dialog.Connecting());
  EXPECT_FALSE(dialog.Control(D::IdCancel)->isEnabled());
  UserKey(Qt::Key_Escape);
  UserCloseWindow(dialog);
  EXPECT_TRUE(dialog.isVisible());
  // 0 is the result of a dialog that has not ended.
  EXPECT_EQ(dialog.result(), 0);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.Connecting(); }));
  // Still open after the connection: the earlier Escape and close request were dropped, not kept
  // for later.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_THAT(MappingRows(), IsEmpty());
  UserCloseWindow(dialog);
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_THAT(shown_, IsEmpty());
}

// Enter presses the focused button, the default while it has the focus; elsewhere OK is the
// default and Enter presses it.
TEST_F(ChannelMapDialogTest, EnterPressesTheFocusedButtonElseOk) {
  RegisterScriptInterface();
  InstallDevice(6);
  SetCardChannels({{.id = 42, .name = u"ZDF"}});
  struct Case {
    int focused;
    bool open;  // after Enter
    int result;
    std::size_t messages;
  };
  // Apply brings two messages: the question about unchanged settings, answered with IDYES, and the
  // report that the table is empty. The device list is no button, so Enter goes to OK, which
  // closes without a question because nothing changed.
  for (const Case& c : {Case{D::IdCancel, false, 2, 0}, Case{D::IdAutoAssign, true, 0, 1},
                        Case{D::IdApply, true, 0, 2}, Case{D::IdDevices, false, 1, 0}}) {
    SCOPED_TRACE(c.focused);
    shown_.clear();
    answers_ = {IDYES};
    CChannelMapDialog& dialog = Open();
    ASSERT_TRUE(ShowActive(dialog));
    // Starts from a button each time, so that the case of the device list also shows the default
    // going back from Cancel to OK.
    dialog.Control(D::IdCancel)->setFocus(Qt::TabFocusReason);
    dialog.Control(c.focused)->setFocus(Qt::TabFocusReason);
    // Null for the device list, which is a combo box; the checks below use this to tell the two
    // kinds apart.
    auto* button = qobject_cast<QPushButton*>(dialog.Control(c.focused));
    EXPECT_EQ(Button(D::IdCancel).isDefault(), c.focused == D::IdCancel);
    EXPECT_EQ(Button(D::IdOk).isDefault(), button == nullptr);
    EXPECT_TRUE(button == nullptr || button->isDefault());
    ASSERT_TRUE(UserKey(Qt::Key_Return));
    EXPECT_EQ(dialog.isVisible(), c.open);
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(shown_.size(), c.messages);
    // Auto-assign and Apply leave the dialog open, so it is closed here before the next case.
    if (c.open) {
      Click(D::IdCancel);
    }
  }
}

// What the user types into a list's field stays as typed: a device name begun is no device.
TEST_F(ChannelMapDialogTest, TypedTextIsNotCompletedToAnEntry) {
  RegisterScriptInterface();
  InstallDevice(6);
  InstallDevice(11);
  CChannelMapDialog& dialog = Open();
  ASSERT_TRUE(ShowActive(dialog));
  QComboBox& devices = Combo(D::IdDevices);
  SystemClick(*devices.lineEdit(), devices.lineEdit()->rect().center());
  // The click lands on the line edit, but Qt lets the combo box hold the focus for it.
  ASSERT_EQ(QApplication::focusWidget(), &devices);
  // Selects the whole text, so that the typing replaces it instead of adding to it.
  ASSERT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(UserTypes("VEXA S"));
  EXPECT_EQ(devices.currentText(), "VEXA S");
  // The typed beginning matches no device in full, so the click starts no connection and leaves
  // the text alone.
  SystemClick(Button(D::IdSelect), Button(D::IdSelect).rect().center());
  EXPECT_FALSE(dialog.Connecting());
  EXPECT_EQ(Enabled(), NotConnected);
  EXPECT_EQ(devices.currentText(), "VEXA S");
}

}  // namespace
}  // namespace qv
