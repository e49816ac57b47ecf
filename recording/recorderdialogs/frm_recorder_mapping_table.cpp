/*
 * Runs a modal dialog in which the program's channels are matched with the entries of one
 * recorder. Execute loads the channel box, FillMapping prepares the channels from the recorder's
 * entries, and ApplyMapping carries the result back once it is confirmed or saved. The channels'
 * EditText and EditTag hold the working state, offered_ the entries on offer, and changed_ whether
 * leaving with Cancel has to ask. The channel list has to be in the box before FillMapping or
 * ApplyMapping runs, because both take their channels from there.
 */
#include "recording/recorderdialogs/frm_recorder_mapping_table.h"

#include <filesystem>

#include "foundation/listings/channel.h"
#include "foundation/settings/user.h"
#include "platform/core/program_messages.h"
#include "platform/gui/screens.h"
#include "recording/manager/recorders.h"
#include "recording/recorderdialogs/channel_map_editing.h"
#include "recording/recorders/recorder.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/channellist/filter_matrix.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int ClientWidth = 750;
constexpr int ClientHeight = 560;
constexpr int ListTop = 136;
constexpr int ButtonWidth = 190;
// Text numbers, not wording: each goes through WindowText at the moment it is shown.
constexpr std::int32_t TitleText = 114361000;
constexpr std::int32_t ConfigCaptionText = 114220000;
constexpr std::int32_t ApplyQuestionText = 114010550;
constexpr std::int32_t UpdateQuestionText = 114362040;
constexpr std::int32_t MapFileText = 114700009;

}  // namespace

TfrmRecorderMappingTable::TfrmRecorderMappingTable(TRecorderDialogServices Services, QWidget* Parent)
    : TfrmNamedDialog({.CaptionText = 0,
                        .Caption = "Senderzuordnung",
                        .ExplanationText = 114362000,
                        .Picture = QStyle::SP_FileDialogDetailedView,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      FileDialog(ChooseFile),
      Ask([](QWidget* Owner, const std::string& Title, const std::string& Text, bool WithNo) {
        // WithNo picks the second button: Yes/No when Execute or btnUpdateClick asks, Yes/Cancel
        // when btnSaveClick does. The callers go on only with mrYes, so every other answer counts
        // as a refusal.
        return AskRecorderQuestion(Owner, Title, Text, MsgDlgButtons({mbYes, WithNo ? mbNo : mbCancel}));
      }),
      RunModal([](TfrmRecorderMappingTable& Dialog) { return Dialog.ShowModal(); }),
      services_(Services) {
  labTitsmall = NewDialogLabel(pnlWork, "labTitsmall");
  labSearch = NewDialogLabel(pnlWork, "labSearch", 114140030);
  ediSearch = new QLineEdit(pnlWork);
  ediSearch->setObjectName("ediSearch");
  ChannelBoxAll = new TChannelBox(pnlWork);
  ChannelBoxAll->setObjectName("ChannelBoxAll");
  boxIntChannels = new TEnhComboBox(pnlWork);
  boxIntChannels->setObjectName("boxIntChannels");
  boxIntChannels->setEditable(true);
  btnUpdate = NewDialogButton(pnlWork, "btnUpdate", 114362010, "Senderliste &lesen");
  btnDeleteAll = NewDialogButton(pnlWork, "btnDeleteAll", 114362020, "Alle &entfernen");
  btnUse = NewDialogButton(pnlWork, "btnUse", 114362030, "&Programmnummern übernehmen");
  btnSave = NewDialogButton(pnlWork, "btnSave", 114010560, "&Speichern");
  btnLoad = NewDialogButton(pnlWork, "btnLoad", 114010570, "&Laden");
  // The handler the base class gave OK is removed first, so that a click does nothing but set
  // mrYes. That is also the result of a question answered with Yes, which lets Execute test both
  // ways with one comparison.
  disconnect(btnOK, nullptr, this, nullptr);
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrYes; });
  connect(ediSearch, &QLineEdit::textChanged, this, [this] { ediSearchChange(); });
  connect(btnUse, &QAbstractButton::clicked, this, [this] { btnUseClick(); });
  connect(btnDeleteAll, &QAbstractButton::clicked, this, [this] { btnDeleteAllClick(); });
  connect(btnUpdate, &QAbstractButton::clicked, this, [this] { btnUpdateClick(); });
  connect(btnSave, &QAbstractButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnLoad, &QAbstractButton::clicked, this, [this] { btnLoadClick(); });
  // Any edit in the editor counts as a change.
  connect(boxIntChannels, &QComboBox::currentTextChanged, this, [this] { changed_ = true; });
  ChannelBoxAll->OnLanguageLookup = [](std::int32_t Id) { return WindowText(Id); };
  ChannelBoxAll->OnGetChannelNumber = [this](std::int32_t Id, std::string& Text) {
    if (services_.Settings) services_.Settings->GetChannelNumber(Id, Text);
  };
  ChannelBoxAll->SetEditor(boxIntChannels);
  // Comes after the buttons are created, because FormCreate passes them to the skin. Called from a
  // constructor, it runs this class's version even if a class is derived from it.
  FormCreate();
  if (services_.Recorders) services_.Recorders->RegisterWindow(Handle());
}

TfrmRecorderMappingTable::~TfrmRecorderMappingTable() {
  // Execute unregisters at its end; this call covers a dialog that is destroyed without having
  // been run.
  if (services_.Recorders) services_.Recorders->UnregisterWindow(Handle());
}

void TfrmRecorderMappingTable::FormCreate() {
  TfrmNamedDialog::FormCreate();
  SetHelpTopic("Help_RecorderView.htm");
  if (const TSkinNew* skin = WindowServices().Skin)
    for (TSpeedButton97* button : {btnUpdate, btnDeleteAll, btnUse, btnSave, btnLoad})
      skin->SkinButton(button, "btnDefaultStandard");
}

void TfrmRecorderMappingTable::LayoutWindow() {
  TfrmNamedDialog::LayoutWindow();
  // A maximized window keeps what the base class laid out; none of the positions below are set
  // then.
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  // The title label takes the size of its text first, because the small label beside it starts 16
  // pixels after its right edge. Execute therefore calls LayoutWindow again after setting both
  // texts.
  labTitel->adjustSize();
  labTitel->move(20, 74);
  labTitsmall->setGeometry(labTitel->geometry().right() + 16, 78, work.Width / 2, 18);
  labSearch->setGeometry(20, ListTop - 30, 60, 22);
  ediSearch->setGeometry(84, ListTop - 32, 200, 24);
  // The 84 pixels kept free below the list hold two button rows. With a work height of 560 the
  // list is 340 high and ends at 476, and the rows start at 488 and 522.
  ChannelBoxAll->setGeometry(20, ListTop, work.Width - 40, work.Height - ListTop - 84);
  int x = 20;
  for (TSpeedButton97* button : {btnUse, btnDeleteAll, btnUpdate}) {
    button->setGeometry(x, work.Height - 72, ButtonWidth, 25);
    x += ButtonWidth + 10;
  }
  btnLoad->setGeometry(20, work.Height - 38, 100, 25);
  btnSave->setGeometry(130, work.Height - 38, 100, 25);
}

LRESULT TfrmRecorderMappingTable::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (recorder_ && RecorderLeaves(recorder_->RecorderID, Msg, WParam, LParam)) {
    // The recorder goes away: the mapping is not applied.
    changed_ = false;
    // changed_ is cleared before closing, so that Execute does not ask about a mapping whose
    // recorder is leaving.
    Close();
  }
  return TfrmNamedDialog::WindowProc(Msg, WParam, LParam);
}

// Blocks until the modal loop ends and keeps only a pointer to Recorder, so the recorder has to
// outlive the call. Filling comes first, then the loop, then the decision whether to apply.
void TfrmRecorderMappingTable::Execute(TRecorder& Recorder) {
  recorder_ = &Recorder;
  // Without a stored position the height becomes 80 percent of the first monitor's work area
  // bottom: 1000 gives 800. With no monitor reported the size stays as constructed.
  if (!LoadWindowPos() && WindowState() != TWindowState::wsMaximized)
    if (const std::vector<TMonitor> monitors = Screens().Monitors(); !monitors.empty())
      SetWorkSize(ClientWidth, static_cast<int>(monitors.front().WorkArea.Bottom * 0.8));
  labTitel->setText(QString::fromStdString(WindowText(TitleText) + " " + Recorder.Name));
  labTitsmall->setText(QString::fromStdString("(" + Recorder.FolderName + ")"));
  SetNamedCaption(Recorder.Name);
  if (services_.Channels) ChannelBoxAll->SetChannelList(*services_.Channels, true);
  ChannelBoxAll->SetUseFilter(false);
  FillMapping();
  if (!WindowServices().Features.KeepWindowPos) CenterOnWorkArea();
  btnUpdate->setEnabled(Recorder.CanReadChannels);
  LayoutWindow();
  // Filling the combo box can raise its text signal, which sets changed_. Clearing the flag only
  // here keeps an untouched dialog from asking on Cancel.
  changed_ = false;

  int result = RunModal(*this);
  // Only a cancelled dialog with edits asks; Yes then turns the cancel into the same mrYes that OK
  // gives.
  if (result == mrCancel && changed_)
    result = Ask(this, WindowText(ConfigCaptionText), WindowText(ApplyQuestionText), true);
  if ((result == mrYes) && recorder_) {
    // The edits have to be in the recorder before it saves its map, and the map has to be saved
    // before the recorder is switched off and on again.
    ApplyMapping();
    recorder_->SaveChannelMap("");
    if (services_.Recorders) {
      services_.Recorders->SwitchOffRecorder(recorder_->RecorderID);
      services_.Recorders->SwitchOnRecorder(recorder_->RecorderID);
    }
  }
  if (services_.Recorders) services_.Recorders->UnregisterWindow(Handle());
}

std::vector<TChannel*> TfrmRecorderMappingTable::AllChannels() const {
  std::vector<TChannel*> channels;
  // The cast is unchecked: the box's list may hold nothing but TChannel objects as its attached
  // objects.
  for (int i = 0; i < ChannelBoxAll->ChannelCount(); ++i)
    channels.push_back(static_cast<TChannel*>(ChannelBoxAll->GetChannelList().GetObject(i)));
  return channels;
}

void TfrmRecorderMappingTable::FillMapping() {
  if (!recorder_) return;
  offered_ = OfferedEntries(*recorder_);
  // The qualifier is needed, since the member of the same name hides the free function.
  qv::FillMapping(*recorder_, offered_, AllChannels());
  // Item data counts from 1, so offered_[0] carries 1 and offered_[2] carries 3. The value 0,
  // which btnUseClick and btnDeleteAllClick write to EditTag, thus belongs to no item.
  boxIntChannels->clear();
  for (std::size_t i = 0; i < offered_.size(); ++i)
    boxIntChannels->addItem(QString::fromStdString(MappingText(*recorder_, *offered_[i])),
                            static_cast<int>(i) + 1);
  boxIntChannels->setCurrentIndex(-1);
  ChannelBoxAll->viewport()->update();
}

void TfrmRecorderMappingTable::ApplyMapping() {
  if (recorder_) qv::ApplyMapping(*recorder_, offered_, AllChannels());
  // The entries are fetched again after applying, so that offered_ holds pointers to what the
  // recorder has now. Without a recorder the list becomes empty.
  offered_ = recorder_ ? OfferedEntries(*recorder_) : std::vector<TChannelMappingEntry*>{};
}

void TfrmRecorderMappingTable::ClearCombo() {
  // An editable combo box has a text besides its chosen item, so both are reset. The signal this
  // can raise sets changed_, which both callers have already set.
  boxIntChannels->setCurrentIndex(-1);
  boxIntChannels->setEditText({});
}

void TfrmRecorderMappingTable::ediSearchChange() {
  // The matrix is created at the first search and kept. The filter stays on even when the search
  // text is emptied again; Execute switches it off at the next start.
  if (!ChannelBoxAll->FilterMatrix) ChannelBoxAll->FilterMatrix = std::make_unique<TFilterMatrix>();
  ChannelBoxAll->FilterMatrix->SearchText = ediSearch->text().toStdString();
  ChannelBoxAll->SetUseFilter(true);
  ChannelBoxAll->RebuildTree();
}

void TfrmRecorderMappingTable::btnUseClick() {
  changed_ = true;
  ClearCombo();
  for (TChannel* channel : AllChannels()) {
    // Cleared before the lookup, so that a channel for which the settings supply no number ends up
    // empty instead of keeping its old text. Channels hidden by the search are changed too.
    channel->EditText.clear();
    if (services_.Settings) services_.Settings->GetChannelNumber(channel->ID, channel->EditText);
    channel->EditTag = 0;
  }
  ChannelBoxAll->viewport()->update();
}

void TfrmRecorderMappingTable::btnDeleteAllClick() {
  changed_ = true;
  for (TChannel* channel : AllChannels()) {
    channel->EditText.clear();
    channel->EditTag = 0;
  }
  ClearCombo();
  ChannelBoxAll->viewport()->update();
}

void TfrmRecorderMappingTable::btnUpdateClick() {
  if (!recorder_ || Ask(this, Caption(), WindowText(UpdateQuestionText), true) != mrYes) return;
  changed_ = true;
  // Old assignments are cleared before the recorder reads its list, and FillMapping follows
  // because offered_ still points to the entries from before the reading.
  btnDeleteAllClick();
  recorder_->ReadChannelList();
  FillMapping();
}

void TfrmRecorderMappingTable::btnSaveClick() {
  if (!recorder_) return;
  // Saving also applies the edits to the recorder, hence the question. The file is chosen before
  // ApplyMapping, so a cancelled file dialog leaves the recorder as it was.
  if (changed_ && Ask(this, WindowText(ConfigCaptionText), WindowText(ApplyQuestionText), false) != mrYes) return;
  const std::string chosen =
      FileDialog(this, TFileChoice::Save, recorder_->SettingsFolder, WindowText(MapFileText), "xml");
  if (chosen.empty()) return;
  ApplyMapping();
  // Two files are written: the recorder's own map and the chosen one. Clearing changed_ afterwards
  // lets a later Cancel close without a question.
  recorder_->SaveChannelMap("");
  recorder_->SaveChannelMap(ChannelMapFileName(chosen));
  changed_ = false;
}

void TfrmRecorderMappingTable::btnLoadClick() {
  if (!recorder_) return;
  const std::string chosen =
      FileDialog(this, TFileChoice::Open, recorder_->SettingsFolder, WindowText(MapFileText), "xml");
  if (chosen.empty()) return;
  recorder_->LoadChannelMap(chosen);
  // Loading works on the recorder, so the channels and offered_ have to be filled from it again.
  // The flag is set afterwards, so that Cancel still asks.
  FillMapping();
  changed_ = true;
}

}  // namespace qv
