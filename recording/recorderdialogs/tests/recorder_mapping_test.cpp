/*
 * Tests how edits in the channel mapping dialog reach the recorder's allocation table, its map
 * file and its task queue. Run replaces the modal loop, the question and the file dialog with
 * functions, lets the test edit the channels and returns once the dialog has dealt with the
 * answer. The dialog is gone by then, so results are read from the recorder, mostly through
 * Allocated. The file name rule alone is tested without a dialog.
 */
#include "recording/recorderdialogs/frm_recorder_mapping_table.h"

#include <filesystem>

#include "foundation/listings/channel.h"
#include "platform/gui/testing/user_input.h"
#include "recording/recorderdialogs/channel_map_editing.h"
#include "recording/recorderdialogs/tests/recorder_dialog_fixture.h"
#include "recording/recorders/channel_map.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::test {
namespace {

class RecorderMappingTest : public RecorderDialogTest {
protected:
  RecorderMappingTest() {
    for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{1, "Das Erste"}, {2, "ZDF"}, {3, "arte"}}) {
      // channels_ owns the channels and list_ holds plain pointers to them. These stay valid as
      // the vector grows, since only the unique_ptrs move.
      auto& channel = *channels_.emplace_back(std::make_unique<TChannel>());
      channel.ID = id;
      channel.NameShort = name;
      channel.NameLong = name;
      list_.AddObject(id, &channel);
    }
    recorder_ = &Running(100, "Festplatte");
    recorder_->SupportsChannelMap = true;
    recorder_->ChannelPresets = std::make_unique<TChnMapTable>(true);
    int key = 0;
    for (const std::string name : {"ARD HD", "ZDF HD"}) {
      auto* entry = new TChannelMappingEntry;
      entry->ChnS = name;
      // ARD HD gets key 0 and position 1, ZDF HD key 1 and position 2. The tests choose an entry
      // by an EditTag counted from 1, so tag 2 means ZDF HD.
      entry->posI = key + 1;
      recorder_->ChannelPresets->AddEntry(key++, entry);
    }
  }

  TRecorderDialogServices MapServices() {
    TRecorderDialogServices services = DialogServices();
    services.Channels = &list_;
    services.Settings = &user_;
    return services;
  }

  // Runs the dialog with Act in place of the user; the dialog's answer to its question.
  void Run(std::function<int(TfrmRecorderMappingTable&)> Act, int Answer = mrYes) {
    TfrmRecorderMappingTable dialog(MapServices());
    // Act takes the place of the modal loop, and what it returns counts as the button that closed
    // the dialog.
    dialog.RunModal = std::move(Act);
    dialog.Ask = [this, Answer](QWidget*, const std::string&, const std::string& Text, bool) {
      questions.push_back(Text);
      return Answer;
    };
    dialog.FileDialog = [this](QWidget*, TFileChoice, const std::string&, const std::string&, const std::string&) {
      return chosenFile;
    };
    dialog.Execute(*recorder_);
  }

  static TChannel& Channel(TfrmRecorderMappingTable& Dialog, int Id) {
    for (TChannel* channel : Dialog.AllChannels())
      if (channel->ID == Id) return *channel;
    // A reference cannot say that there is none, so an unknown ID ends the test with an exception.
    throw std::runtime_error("no channel");
  }

  // Null means either that the recorder has no allocation table yet or that the channel is not in
  // it.
  TChannelMappingEntry* Allocated(int ChannelId) const {
    if (!recorder_->ChannelAllocation) return nullptr;
    const int index = recorder_->ChannelAllocation->IndexOf(ChannelId);
    return index < 0 ? nullptr : recorder_->ChannelAllocation->Entry(index);
  }

  std::vector<std::unique_ptr<TChannel>> channels_;
  TIntObjList list_;
  TSetupRecorder* recorder_ = nullptr;
  std::vector<std::string> questions;
  std::string chosenFile;
};

TEST_F(RecorderMappingTest, ProgrammeNumbersWithoutANumberAreDropped) {
  // Channels 1 and 3 have the numbers 101 and 103, channel 2 has none and must get no entry.
  user_.ChannelNumbers = {"1=101", "3=103"};
  Run([](TfrmRecorderMappingTable& dialog) {
    dialog.btnUse->click();
    return mrYes;
  });
  ASSERT_NE(Allocated(1), nullptr);
  EXPECT_EQ(Allocated(1)->posS, "101");
  EXPECT_TRUE(Allocated(1)->user);
  EXPECT_EQ(Allocated(2), nullptr);
  EXPECT_EQ(Allocated(3)->posS, "103");
  // A confirmed mapping restarts the recorder, so the switch-off has to be queued before the
  // switch-on.
  EXPECT_EQ(QueuedKinds(), (std::vector<std::int32_t>{tkSwitchOff, tkSwitchOn}));
}

TEST_F(RecorderMappingTest, TwoChannelsShareOneRecorderEntry) {
  Run([](TfrmRecorderMappingTable& dialog) {
    Channel(dialog, 1).EditTag = 2;
    Channel(dialog, 2).EditTag = 2;
    return mrYes;
  });
  ASSERT_NE(Allocated(1), nullptr);
  // Compares the pointers: both channels must refer to one and the same entry, not to two equal
  // ones.
  EXPECT_EQ(Allocated(1), Allocated(2));
  EXPECT_EQ(Allocated(1)->ChnS, "ZDF HD");
  EXPECT_EQ(recorder_->ChannelPresets->GetCount(), 2);
}

TEST_F(RecorderMappingTest, ATypedTextSurvivesSaveAndReloadButIsNotOffered) {
  // Chosen without an extension, so the file on disk is expected with ".xml" added.
  chosenFile = folder.Path() + "/meine_zuordnung";
  Run([](TfrmRecorderMappingTable& dialog) {
    Channel(dialog, 3).EditText = "Kanal 44";
    Channel(dialog, 1).EditTag = 1;
    dialog.btnSave->click();
    return mrCancel;
  });
  EXPECT_TRUE(std::filesystem::exists(chosenFile + ".xml"));
  // Both tables are dropped, so whatever is found after loading can only come from the file.
  recorder_->ChannelAllocation.reset();
  recorder_->ChannelPresets.reset();
  ASSERT_EQ(recorder_->LoadChannelMap(chosenFile + ".xml"), 0);
  ASSERT_NE(Allocated(3), nullptr);
  EXPECT_TRUE(Allocated(3)->user);
  EXPECT_EQ(Allocated(3)->posS, "Kanal 44");
  Run([](TfrmRecorderMappingTable& dialog) {
    EXPECT_EQ(Channel(dialog, 3).EditText, "Kanal 44");
    // Tag 0 marks a text that belongs to no recorder entry. The box accordingly offers just the
    // two presets, ARD HD and ZDF HD.
    EXPECT_EQ(Channel(dialog, 3).EditTag, 0);
    EXPECT_EQ(dialog.boxIntChannels->count(), 2);
    for (int i = 0; i < dialog.boxIntChannels->count(); ++i)
      EXPECT_EQ(dialog.boxIntChannels->itemText(i).indexOf("Kanal 44"), -1);
    return mrYes;
  });
  // Confirmed again, the text stays as typed.
  ASSERT_NE(Allocated(3), nullptr);
  EXPECT_EQ(Allocated(3)->posS, "Kanal 44");
}

// The user's own texts for two channels and an entry's text for a third, each typed key by key
// into the field over the channel's row: a text is kept whole, however it ends and with what
// Backspace took away, and a text naming an entry maps to that entry.
TEST_F(RecorderMappingTest, TextsTypedKeyByKeyAreStoredAsTyped) {
  struct TCase {
    int row;
    QString keys;
    bool backspace;
  };
  std::vector<int> typedFor;
  QString entryText;
  Run([&](TfrmRecorderMappingTable& dialog) {
    // The lambda returns a value, so the ASSERT macros, which return nothing, cannot be used in
    // it. The number of typed rows is asserted after Run instead, before typedFor is indexed.
    EXPECT_TRUE(ShowActive(dialog));
    TChannelBox& box = *dialog.ChannelBoxAll;
    TEnhComboBox& field = *dialog.boxIntChannels;
    // Read from the field itself, because the dialog composes the entry's text. Item 1 is the
    // second preset, ZDF HD.
    entryText = field.itemText(1);
    for (const TCase& c : {TCase{0, QString::fromUtf8("Kanal 5 Öffentlich-rechtl."), false}, TCase{1, entryText, false},
                           TCase{2, "Kanal 99", true}}) {
      UserClick(*box.viewport(), {10, box.RowTop(c.row) + box.DefaultNodeHeight() / 2});
      // The test does not presume which channel stands in which row but notes the one the click
      // selected.
      typedFor.push_back(box.CurrentChannel()->ID);
      UserClick(field, {10, field.height() / 2});
      EXPECT_TRUE(UserTypes(c.keys));
      if (c.backspace) {
        EXPECT_TRUE(UserKey(Qt::Key_Backspace));
      }
      // For the third case the Backspace turns "Kanal 99" into "Kanal 9".
      EXPECT_EQ(field.currentText(), c.backspace ? c.keys.chopped(1) : c.keys);
    }
    return mrYes;
  });
  ASSERT_EQ(typedFor.size(), 3u);
  for (const auto& [channel, typed] :
       {std::pair{typedFor[0], "Kanal 5 Öffentlich-rechtl."}, std::pair{typedFor[2], "Kanal 9"}}) {
    ASSERT_NE(Allocated(channel), nullptr);
    EXPECT_EQ(Allocated(channel)->posS, typed);
    EXPECT_TRUE(Allocated(channel)->user);
  }
  ASSERT_NE(Allocated(typedFor[1]), nullptr);
  EXPECT_EQ(Allocated(typedFor[1])->ChnS, "ZDF HD") << entryText.toStdString();
  // Typing an entry's exact text counts as choosing that entry, so it is not marked as the user's
  // own.
  EXPECT_FALSE(Allocated(typedFor[1])->user);
}

TEST_F(RecorderMappingTest, CancelAfterChangesAsksAndOnlyYesApplies) {
  // No has to come first: its check expects channel 2 without an entry, and the entry that Yes
  // leaves behind would break it.
  for (const int answer : {mrNo, mrYes}) {
    questions.clear();
    Run(
        [](TfrmRecorderMappingTable& dialog) {
          dialog.btnDeleteAll->click();
          Channel(dialog, 2).EditTag = 1;
          return mrCancel;
        },
        answer);
    // The whole list is compared, so a question asked twice fails as well.
    EXPECT_EQ(questions, std::vector<std::string>{language_.GetText(114010550)});
    EXPECT_EQ(Allocated(2) != nullptr, answer == mrYes) << answer;
  }
}

TEST_F(RecorderMappingTest, CancelWithoutChangesDoesNotAsk) {
  Run([](TfrmRecorderMappingTable&) { return mrCancel; });
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(QueuedKinds().empty());
}

// An extension of another kind is kept: "karte.txt" does not become "karte.txt.xml".
TEST_F(RecorderMappingTest, XmlIsAppendedOnlyWithoutAnExtension) {
  for (const auto& [chosen, used] : std::vector<std::pair<std::string, std::string>>{
           {"/home/nutzer/karte", "/home/nutzer/karte.xml"},
           {"/home/nutzer/karte.xml", "/home/nutzer/karte.xml"},
           {"/home/nutzer/karte.txt", "/home/nutzer/karte.txt"},
       })
    EXPECT_EQ(ChannelMapFileName(chosen), used);
}

TEST_F(RecorderMappingTest, ThePicture) {
  user_.ChannelNumbers = {"1=101"};
  recorder_->CanReadChannels = true;
  // Tag and text are set by hand, as nobody types here. Closing with Cancel after these changes
  // raises the question, and the mrNo given to Run discards them.
  Run([](TfrmRecorderMappingTable& dialog) {
    Channel(dialog, 1).EditTag = 1;
    Channel(dialog, 1).EditText = dialog.boxIntChannels->itemText(0).toStdString();
    Channel(dialog, 3).EditText = "Kanal 44";
    dialog.show();
    // The rows' first paint places the editor's column.
    RenderWidget(dialog);
    dialog.ChannelBoxAll->SelectChannel(&Channel(dialog, 2), false);
    SaveSnapshot(RenderWidget(dialog), "recorder_mapping_table");
    return mrCancel;
  }, mrNo);
}

}  // namespace
}  // namespace qv::test
