// The channel configuration's keys, its close rule and the take-over of the working copy.
#include <map>
#include <set>

#include <QCloseEvent>

#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "options/channels/frm_config_channels.h"
#include "options/channels/search_keys.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/window/frm_question.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextTitle = 114140000, TextChanged = 114140100, TextTakeOver = 114010550;
constexpr std::uint8_t QuestionIcon = 3;

}  // namespace

// Moves the focus to Box and sees to it that a row is chosen there, so that the next key has a
// channel to act on.
void TfrmConfigChannels::FocusBox(TChannelBox* Box) {
  Box->setFocus();
  if (Box->FocusedRow() < 0) Box->SelectFirst();
  UpdateButtons();
}

void TfrmConfigChannels::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  // A Key of 0 means that the key is used up. The branches below clear it for the same reason.
  if (Key == 0) return;
  if (Key == VK_ESCAPE) {
    Finish(mrCancel);
    Key = 0;
    return;
  }
  const bool plain = !(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
  QWidget* focus = focusWidget();
  if (focus == ediSearch && (Key == VK_UP || Key == VK_DOWN)) {
    // The local focus still names the search field afterwards, so neither list branch below
    // handles this key a second time.
    ChannelBoxAll->setFocus();
    Key = 0;
  }
  if (!plain) return;
  if (focus == ChannelBoxAll) {
    if (Key == VK_RIGHT) {
      FocusBox(ChannelBoxSel);
    } else if (Key == VK_RETURN) {
      btnAddChannel->click();
    } else if (Key == VK_BACK) {
      ediSearch->setFocus();
    } else if (Key == VK_DELETE) {
      RemoveFocusedChannel();
    } else if (const std::optional<char> typed = SearchCharOfKey(Key)) {
      // Typing in the list extends the search text. The field's textChanged signal then runs
      // UpdateFilter, while the focus stays in the list.
      ediSearch->setText(ediSearch->text() + QChar(*typed));
    } else {
      return;
    }
    Key = 0;
  } else if (focus == ChannelBoxSel) {
    if (Key == VK_LEFT) {
      FocusBox(ChannelBoxAll);
    } else if (Key == VK_BACK || Key == VK_RETURN || Key == VK_DELETE) {
      btnChnRemove->click();
    } else {
      return;
    }
    Key = 0;
  }
}

// Turns a requested result into the one the dialog ends with. Without changes it is mrNo even for
// OK, so Execute takes nothing over. With changes OK passes unasked, while Cancel asks: yes gives
// mrOk, no gives mrNo, and any other answer gives mrNone, which keeps the dialog open.
int TfrmConfigChannels::ConfirmClose(int Result) {
  if (!Modified) return mrNo;
  if (Result != mrCancel) return Result;
  TfrmQuestion question(this);
  const int answer = question.Execute(WindowText(TextTitle), WindowText(TextChanged) + "||" + WindowText(TextTakeOver),
                                      QuestionIcon, MsgDlgButtons({mbYes, mbNo, mbAbort}));
  if (answer == mrYes) return mrOk;
  if (answer == mrNo) return mrNo;
  return mrNone;
}

void TfrmConfigChannels::Finish(int Result) {
  const int outcome = ConfirmClose(Result);
  if (outcome != mrNone) ModalResult = outcome;
}

void TfrmConfigChannels::closeEvent(QCloseEvent* Event) {
  // The title bar's close counts as Cancel; a refused close keeps the dialog open.
  if (!isVisible() || ModalResult != mrNone) {
    // The window is hidden or its result already stands, so the question must not come up again.
    TfrmStandardWin::closeEvent(Event);
    return;
  }
  const int outcome = ConfirmClose(mrCancel);
  if (outcome == mrNone) {
    Event->ignore();
    return;
  }
  TfrmStandardWin::closeEvent(Event);
  // Set after the base handler, so that the answer to the question is the result that stands.
  ModalResult = outcome;
}

// Copies the working copy into the global setup, between a notification before the change and one
// after it. Returns false when there is no global setup.
bool TfrmConfigChannels::TakeOver() {
  TChSetup* global = services_.ChannelSetup;
  if (!global) return false;
  global->NotifyChannelSetup(false);
  // Has to come before Assign and SaveGroups, so that both the global setup and the stored groups
  // get the replaced channels.
  TakeOverRelatedChannels();
  global->Assign(*WorkSetup);
  if (services_.Settings) global->SaveGroups(services_.Settings->ChannelGroupLines);
  global->NotifyChannelSetup(true);
  return true;
}

// A grouped channel whose record names a related channel (the byte of tag 72) that is in no
// group gives that channel its place in every group. Only the first grouped channel that
// names it does, so that no group holds a channel twice.
void TfrmConfigChannels::TakeOverRelatedChannels() {
  std::map<std::int32_t, TChannel*> replacements;
  std::set<const TChannel*> taken;
  for (const TChannelGroup& group : WorkSetup->GetGroups()) {
    for (int i = 0; i < group.Channels->GetCount(); ++i) {
      const TChannel* grouped = WorkSetup->FindChannel(group.Channels->GetKey(i), 0);
      if (!grouped || grouped->ChannelFlag72 == 0 || replacements.contains(grouped->ID)) continue;
      TChannel* related = WorkSetup->FindChannel(grouped->ChannelFlag72, 0);
      // The insert stands last, so a related channel is claimed only when it passes the other
      // tests. Example: 5 and 6 are grouped and both name 9, which is in no group. The 5 comes
      // first and is replaced by 9, the 6 stays.
      if (!related || WorkSetup->CountGroupsOf(related->ID) > 0 || !taken.insert(related).second) continue;
      replacements[grouped->ID] = related;
    }
  }
  // The exchange is a second pass, so that the counting above sees the groups as the user left
  // them.
  for (const TChannelGroup& group : WorkSetup->GetGroups()) {
    for (int i = 0; i < group.Channels->GetCount(); ++i) {
      const auto replacement = replacements.find(group.Channels->GetKey(i));
      if (replacement == replacements.end()) continue;
      group.Channels->PutKey(i, replacement->second->ID);
      group.Channels->PutObject(i, replacement->second);
    }
  }
  // The keys were changed directly in the groups' lists, past WorkSetup, so what it has cached
  // about groups is out of date.
  WorkSetup->ResetGroupCache();
}

}  // namespace qv
