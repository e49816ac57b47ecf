// The channel configuration's lists: filling, filtering, sorting and editing the current group.
#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "options/balloons/frm_styled_balloon.h"
#include "options/channels/frm_config_channels.h"
#include "options/groups/frm_define_group.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCharacters = 114140010, TextAllCountries = 114140020, TextCountryHint = 114140250;
// Below this many channels the list of all channels starts sorted by name.
constexpr int NameSortLimit = 500;
// Styles of the list of all channels. The group's list uses the number one higher, see
// SetListStyle.
constexpr std::uint32_t StyleSmall = 600, StyleMedium = 610, StyleLarge = 620;

// The orders of the all-channels box by its items.
constexpr TChannelSortBy AllOrders[] = {TChannelSortBy::sorSortID, TChannelSortBy::sorNameShort,
                                        TChannelSortBy::sorNameLong, TChannelSortBy::sorCountry,
                                        TChannelSortBy::sorTimeShift};

bool IsListStyle(std::uint32_t Style) { return Style == StyleSmall || Style == StyleMedium || Style == StyleLarge; }

// Reads back the list pointer that FillGroups stored with the item. An index of -1, nothing
// selected, gives null.
TIntObjList* GroupListOf(const TEnhComboBox& Box, int Index) {
  return Index < 0 ? nullptr : static_cast<TIntObjList*>(Box.itemData(Index).value<void*>());
}

}  // namespace

// Fills the filter boxes and the list of all channels from WorkSetup. The country has to be chosen
// before UpdateFilter reads it, and the filter has to be set before ShownCount is asked, since the
// count decides the first order.
void TfrmConfigChannels::FillLists() {
  boxChnCharakter->clear();
  // One text holds all lines.
  boxChnCharakter->addItems(QString::fromStdString(WindowText(TextCharacters)).split(QStringLiteral("\r\n")));
  boxChnCharakter->setCurrentIndex(0);
  FillCountries();
  TUser* settings = services_.Settings;
  // A stored style that is none of the three is replaced in the settings too, so
  // PrepareChannelBoxes reads a valid one.
  if (settings && !IsListStyle(static_cast<std::uint32_t>(settings->ConfigChannelBoxStyle)))
    settings->ConfigChannelBoxStyle = static_cast<std::int32_t>(StyleMedium);
  PrepareChannelBoxes();
  UpdateFilter();
  ChannelBoxAll->SetChannelList(WorkSetup->GetChannels(), false);
  const bool few = ChannelBoxAll->ShownCount() < NameSortLimit;
  // With 499 channels shown the list starts by short name (item 1), with 500 in the order of item
  // 0. Setting the index sends no activated signal, hence the direct call that follows.
  boxSortAll->setCurrentIndex(few ? 1 : 0);
  boxSortAllChange();
}

void TfrmConfigChannels::FillCountries() {
  boxChnCountry->clear();
  boxChnCountry->addItem(QString::fromStdString(WindowText(TextAllCountries)), 0);
  const TCountries* countries = services_.Countries;
  if (!countries) return;
  // One flag for each code from 0 to 65535, so that a channel's country is looked up without a
  // search.
  std::vector<bool> used(0x10000, false);
  for (int i = 0; i < WorkSetup->GetChannelCount(); ++i) used[WorkSetup->GetChannel(i)->Country] = true;
  for (const TCountryItem& item : countries->List()) {
    // Leaves out countries without a channel and codes that are in the box already. The entry for
    // all countries has the data 0, so a country with the code 0 is never added beside it.
    if (!used[item.Country.Code] || boxChnCountry->findData(item.Country.Code) >= 0) continue;
    boxChnCountry->addItem(QString::fromStdString(item.Text), item.Country.Code);
  }
  // When the selected country has no channel, findData gives -1 and the box falls back to item 0,
  // all countries.
  boxChnCountry->setCurrentIndex(std::max(0, boxChnCountry->findData(countries->SelectedCode())));
}

void TfrmConfigChannels::PrepareChannelBoxes() {
  const std::uint32_t style =
      services_.Settings ? static_cast<std::uint32_t>(services_.Settings->ConfigChannelBoxStyle) : StyleMedium;
  for (TChannelBox* box : {ChannelBoxAll, ChannelBoxSel}) {
    // The settings pointer is copied into the callback and may be null. Text is then left as the
    // box passed it in.
    box->OnGetChannelNumber = [settings = services_.Settings](std::int32_t Id, std::string& Text) {
      if (settings) settings->GetChannelNumber(Id, Text);
    };
    box->OnLanguageLookup = [](std::int32_t Id) { return WindowText(Id); };
    box->OnGetCountryName = [countries = services_.Countries](std::uint16_t Code) {
      return countries ? countries->GetCountryText(Code) : std::string();
    };
    box->SetMultiSelect(true);
  }
  // Counts in the working copy, so the marks follow the edits of this dialog and not the global
  // setup.
  ChannelBoxAll->OnGetChnInGrpCount = [this](std::int32_t Id) { return WorkSetup->CountGroupsOf(Id); };
  ChannelBoxAll->SetPartner(ChannelBoxSel);
  ChannelBoxSel->SetShowPositionMarkers(true);
  SetListStyle(style);
}

void TfrmConfigChannels::SetListStyle(std::uint32_t Style) {
  ChannelBoxAll->SetStyleType(Style);
  // Style 610 for all channels, for example, means 611 for the group's list.
  ChannelBoxSel->SetStyleType(Style + 1);
}

// Each item carries a plain pointer to a list that WorkSetup owns. The box must therefore be
// filled again whenever groups are added or removed, followed by boxGroupsChange to renew
// CurrentGroup.
void TfrmConfigChannels::FillGroups() {
  boxGroups->clear();
  for (const TChannelGroup& group : WorkSetup->GetGroups())
    boxGroups->addItem(QString::fromStdString(group.Name), QVariant::fromValue<void*>(group.Channels.get()));
}

// Rebuilds the whole filter from the three controls, so any of them may call it after a change. An
// index of 0 or -1 in a box means no restriction.
void TfrmConfigChannels::UpdateFilter() {
  if (!ChannelBoxAll->FilterMatrix) ChannelBoxAll->FilterMatrix = std::make_unique<TFilterMatrix>();
  TFilterMatrix& filter = *ChannelBoxAll->FilterMatrix;
  const int country = boxChnCountry->currentIndex();
  filter.Country = country <= 0 ? 0 : boxChnCountry->itemData(country).toInt();
  filter.SearchText = ediSearch->text().toStdString();
  // Item n admits the channels of kind n - 1.
  const int character = boxChnCharakter->currentIndex();
  // Item 3, for example, gives 1 shifted by 2, the mask 4.
  filter.CharacterMask = character <= 0 ? 0 : 1u << (character - 1);
  ChannelBoxAll->SetUseFilter(true);
  // Points to the country box when a search finds nothing while a country narrows the list. The
  // flag is cleared, so the hint does not return with the next letter typed.
  if (!filter.SearchText.empty() && CountryHintPending && ChannelBoxAll->ShownCount() == 0 && country > 0) {
    const QPoint at = boxChnCountry->mapToGlobal(QPoint(-20, -30));
    Balloon->ShowBalloon(this, at.x(), at.y(), WindowText(TextCountryHint), "");
    if (const TSkinNew* skin = WindowServices().Skin) boxChnCountry->SetColorBorderOuter(skin->ColTextWarning);
    CountryHintPending = false;
  }
  UpdateButtons();
}

// Undoes the warning colour UpdateFilter gave the border. The constructor ties it to the hiding of
// the balloon.
void TfrmConfigChannels::RestoreCountryBorder() {
  if (const TSkinNew* skin = WindowServices().Skin)
    boxChnCountry->SetColorBorderOuter(BlendColors(skin->ColXPButtonsCol1, skin->ColFace, 60));
}

void TfrmConfigChannels::boxChnCountryChange() {
  // The hint only ever concerns the country the dialog chose.
  if (boxChnCountry->currentIndex() > 0) CountryHintPending = false;
  UpdateFilter();
}

void TfrmConfigChannels::boxSortAllChange() {
  const int item = boxSortAll->currentIndex();
  // An index outside the table, such as -1 for no item, leaves the list unsorted.
  ChannelBoxAll->SetChannelSortBy(item < 0 || item >= static_cast<int>(std::size(AllOrders)) ? TChannelSortBy::sorNone
                                                                                             : AllOrders[item]);
}

// Makes the selected group the one being edited. If there is none, it adds a group named 1, which
// counts as a change, and reads the pointer again from the refilled box.
void TfrmConfigChannels::boxGroupsChange() {
  CurrentGroup = GroupListOf(*boxGroups, boxGroups->currentIndex());
  if (!CurrentGroup) {
    WorkSetup->AddGroup("1");
    FillGroups();
    boxGroups->setCurrentIndex(0);
    Modified = true;
    CurrentGroup = GroupListOf(*boxGroups, 0);
  }
  ChannelBoxSel->SetChannelList(*CurrentGroup, false);
  // The marks in the list of all channels depend on the group shown, so it is repainted as well.
  ChannelBoxAll->viewport()->update();
  UpdateButtons();
}

// ChannelBoxSel is what the user edits; this carries its order and content back into the group of
// the working copy.
void TfrmConfigChannels::WriteBackGroup() {
  if (CurrentGroup) ChannelBoxSel->GetChannelList(*CurrentGroup, false);
}

void TfrmConfigChannels::ChannelBoxSelChannelListChanged() {
  Modified = true;
  WriteBackGroup();
  UpdateButtons();
}

void TfrmConfigChannels::btnAddChannelClick() {
  // Without any group the channels go into a new one.
  if (!CurrentGroup) boxGroupsChange();
  ChannelBoxAll->TransferSelected();
  UpdateButtons();
}

void TfrmConfigChannels::btnChnRemoveClick() {
  ChannelBoxSel->DeleteSelected();
  Modified = true;
  UpdateButtons();
}

void TfrmConfigChannels::RemoveFocusedChannel() {
  // Takes the channel focused on the left out of the group on the right. The list of all channels
  // itself loses nothing.
  if (const TChannel* channel = ChannelBoxAll->CurrentChannel()) ChannelBoxSel->DeleteChannel(channel->ID);
  UpdateButtons();
}

// Delta counts rows, negative towards the start. The buttons for first and last pass 10000, far
// more than a step.
void TfrmConfigChannels::MoveSelected(int Delta) {
  // An order made by hand matches no sort item, so the box shows none. This does not call
  // boxSortChange, which answers only to the user's choice.
  boxSort->setCurrentIndex(-1);
  ChannelBoxSel->MoveSelected(Delta);
  Modified = true;
  WriteBackGroup();
  UpdateButtons();
}

// Item 0 leaves the order as it is, item 1 sorts by channel id, item 2 by name.
void TfrmConfigChannels::boxSortChange() {
  const int item = boxSort->currentIndex();
  if (item <= 0 || !CurrentGroup) return;
  // Sorts the group itself and then shows it again, so unlike MoveSelected it needs no write-back.
  SortChannelList(*CurrentGroup, item == 1 ? TChannelSortBy::sorID : TChannelSortBy::sorNameShort);
  ChannelBoxSel->SetChannelList(*CurrentGroup, false);
  Modified = true;
  UpdateButtons();
}

void TfrmConfigChannels::btnNewGroupClick() {
  TfrmDefineGroup dialog(this);
  if (!dialog.Execute(*WorkSetup)) return;
  FillGroups();
  const int named = boxGroups->findText(QString::fromStdString(dialog.GroupName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // An empty or unknown name selects the first group. If no group is left, boxGroupsChange makes
  // one.
  boxGroups->setCurrentIndex(dialog.GroupName.empty() ? 0 : std::max(0, named));
  boxGroupsChange();
  Modified = true;
}

void TfrmConfigChannels::btnSwSizeClick() {
  const std::uint32_t style = ChannelBoxAll->StyleType();
  // Steps from 600 to 610 to 620 and back to 600.
  const std::uint32_t next = style == StyleSmall ? StyleMedium : style == StyleMedium ? StyleLarge : StyleSmall;
  SetListStyle(next);
  if (services_.Settings) services_.Settings->ConfigChannelBoxStyle = static_cast<std::int32_t>(next);
}

// Sets the buttons from the state of both lists. Whatever changes a selection or a list has to end
// here, or the buttons show the old state.
void TfrmConfigChannels::UpdateButtons() {
  btnChForw->setEnabled(ChannelBoxSel->CanMoveUp());
  btnMoveFirst->setEnabled(ChannelBoxSel->CanMoveUp());
  btnChBack->setEnabled(ChannelBoxSel->CanMoveDown());
  btnMoveLast->setEnabled(ChannelBoxSel->CanMoveDown());
  btnAddChannel->setEnabled(ChannelBoxAll->SelectedCount() > 0);
  btnChnRemove->setEnabled(ChannelBoxSel->SelectedCount() > 0);
}

// Loads logo files that have turned up since the channels were read. A channel that has a logo
// keeps it, and both lists are repainted even if nothing was loaded.
void TfrmConfigChannels::WMLogosChanged() {
  if (services_.LogoUrlOf) {
    for (int i = 0; i < WorkSetup->GetChannelCount(); ++i) {
      TChannel& channel = *WorkSetup->GetChannel(i);
      if (channel.Logo) continue;
      const std::string url = services_.LogoUrlOf(channel);
      if (url.empty()) continue;
      const std::string file = GlobalPaths.TVLogos + "/" + ExtractUrlFileName(url);
      std::error_code error;
      // With the error code a missing or unreadable file counts as no file instead of throwing.
      if (!std::filesystem::is_regular_file(file, error)) continue;
      channel.Logo = std::make_unique<TExtPicture>();
      channel.Logo->LoadFromFile(file);
    }
  }
  ChannelBoxAll->viewport()->update();
  ChannelBoxSel->viewport()->update();
}

}  // namespace qv
