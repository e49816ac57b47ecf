/*
 * Drives one set-up dialog at a time and records what it tells the user. A test first prepares the
 * surroundings with RegisterScriptInterface, InstallDevice and SetCardChannels, because the dialog
 * starts connecting when it is shown. Show() returns while that may still be running, Open() only
 * after waiting for its end. Message boxes don't appear on screen: the callback passed to the
 * dialog appends them to shown_ and takes the reply from answers_. Both outlive a dialog, so a
 * test that opens several resets them itself.
 */
#pragma once
// The set-up dialog against the script interface beside the set-up program, registered in the
// test's registry, and the fake driver with a channel list of the test's choosing; the program
// file in a folder of its own, message boxes answered by the test on the window's thread.
#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/tests/shipped_language.h"
#include "platform/com/registration.h"
#include "platform/core/registry.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_box.h"
#include "tvcard/scriptif/tests/script_interface_fixture.h"
#include "tvcard/setup/device_models.h"
#include "tvcard/setup/dialog/channel_map_dialog.h"

namespace qv {

struct TShownMessage {
  std::string text;
  std::string caption;
  unsigned style = 0;
  // Whether the box was requested on the application's thread, the one where widgets may be used.
  bool onWindowThread = false;

  // Lets a test compare text, caption, style and thread in one step.
  friend bool operator==(const TShownMessage&, const TShownMessage&) = default;
};

class ChannelMapDialogTest : public ScriptInterfaceTest {
protected:
  // program_ is only a path here. A test that needs a real program file puts one there before it
  // opens the dialog.
  ChannelMapDialogTest() {
    TestApplication();
    ActivateShippedLanguage(language_);
    skin_.LoadArchive(QV_SETUP_SKIN_ZIP);
    program_ = programFolder_.Path() + "/Setup4Quorvane";
  }

  // A failed ASSERT leaves only this helper and the test runs on; the same holds for
  // InstallDevice.
  void RegisterScriptInterface() {
    ASSERT_EQ(RegisterServerLibrary(QV_SETUP_SCRIPT_INTERFACE, TRegistrationScope::PerMachine, true), S_OK);
  }
  // Creates the model's registry key for the current user. The type must have a model name, as the
  // result is dereferenced; type 11 gives the key "VEXA WDM".
  static void InstallDevice(std::int32_t deviceType) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Wendrake Systems\\" + *DeviceModelName(deviceType), true));
  }
  // Replaces the whole list, so an empty vector stands for a card without channels. The lock keeps
  // the fake driver from reading a half-filled list.
  void SetCardChannels(const std::vector<TFakeChannel>& channels) {
    std::lock_guard lock(script_.mutex);
    script_.channels.clear();
    for (const TFakeChannel& channel : channels) script_.channels.push_back(MakeRawChannelEntry(channel));
  }

  // Opens the dialog and waits for a connection it starts by itself.
  CChannelMapDialog& Open() {
    Show();
    EXPECT_TRUE(ProcessEventsUntil([this] { return !dialog_->Connecting(); }));
    return *dialog_;
  }
  // Opens the dialog.
  CChannelMapDialog& Show() {
    // The new dialog is built before the assignment destroys the previous one, so references from
    // an earlier Open() or Show() are invalid afterwards.
    dialog_ = std::make_unique<CChannelMapDialog>(
        skin_, language_, program_, [this](const std::string& text, const std::string& caption, unsigned style, QWidget*) {
          shown_.push_back({text, caption, style, QThread::currentThread() == qApp->thread()});
          // Without a prepared answer a box returns IDOK, which for a yes/no question is neither
          // IDYES nor IDNO.
          if (answers_.empty()) return IDOK;
          const int answer = answers_.front();
          answers_.pop_front();
          return answer;
        });
    dialog_->show();
    return *dialog_;
  }
  // The cast is unchecked: the id must belong to a push button, and for Combo to a combo box.
  QPushButton& Button(int id) const { return *static_cast<QPushButton*>(dialog_->Control(id)); }
  QComboBox& Combo(int id) const { return *static_cast<QComboBox*>(dialog_->Control(id)); }
  void Click(int id) const { Button(id).click(); }
  // The enabled controls, by id.
  std::vector<int> Enabled() const {
    std::vector<int> ids;
    for (const int id : {1, 2, 1000, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009})
      if (dialog_->Control(id)->isEnabled()) ids.push_back(id);
    return ids;
  }
  std::vector<std::string> MappingRows() const {
    std::vector<std::string> rows;
    // A row reads card channel first, then program channel, such as "Eins = ARD, (Erstes Deutsches
    // Fernsehen)".
    auto& table = *static_cast<QTreeWidget*>(dialog_->Control(CChannelMapDialog::IdMappingTable));
    for (int i = 0; i < table.topLevelItemCount(); ++i)
      rows.push_back((table.topLevelItem(i)->text(0) + " = " + table.topLevelItem(i)->text(1)).toStdString());
    return rows;
  }
  // The text must match an entry in full and in case; otherwise findText gives -1 and the box ends
  // up with no entry chosen.
  void Choose(int comboId, const std::string& text) const {
    QComboBox& box = Combo(comboId);
    box.setCurrentIndex(box.findText(QString::fromStdString(text)));
  }
  std::string File(const char* name) const { return programFolder_.Path() + "/" + name; }

  CSkin skin_;
  TLanguage language_;
  TempFolder programFolder_;
  std::string program_;
  // Declared after the skin and the language it is built with, so it is destroyed before them.
  std::unique_ptr<CChannelMapDialog> dialog_;
  std::vector<TShownMessage> shown_;
  std::deque<int> answers_;
};

}  // namespace qv
