/*
 * Runs the set-up window from choosing a device to saving the channel pairs. OnSelectDevice locks
 * the controls and starts ConnectDevice on its own thread; the result comes back as a queued call
 * to OnConnectDone, which fills the lists and unlocks the controls. From then on the handlers
 * change mapping_, set modified_ and redraw the table through ShowMapping. Widgets and the members
 * that change are touched on the window's thread only, so there are no locks. The open connection
 * is held in connection_ and let go before another connect and when the dialog ends.
 */
#include "tvcard/setup/dialog/channel_map_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWindow>

#include <chrono>
#include <filesystem>

#include "foundation/base/format_numbers.h"
#include "foundation/gui/translate_components.h"
#include "platform/com/apartment.h"
#include "platform/gui/font.h"
#include "platform/gui/message_box.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/screens.h"
#include "tvcard/setup/device_models.h"
#include "tvcard/setup/dialog/combo_items.h"
#include "tvcard/setup/dialog/program_icon.h"
#include "tvcard/setup/dialog/setup_texts.h"
#include "tvcard/setup/product_channel_table.h"
#include "tvcard/setup/save_mapping.h"
#include "tvcard/setup/skin/dialog_units.h"
#include "tvcard/setup/skin/skin_background.h"
#include "tvcard/setup/skin/skin_button.h"
#include "tvcard/setup/skin/skin_message_box.h"

namespace qv {

using namespace setup_text;

// What the connection thread hands to the window's thread.
struct CChannelMapDialog::TConnectOutcome {
  TConnectError Error = TConnectError::None;
  TScriptConnection Connection;
  // Filled only when the connection succeeded; otherwise it stays empty.
  CChannelTable Saved;
};

namespace {

constexpr int ColumnWidth = 175;
// The card's software needs a moment after a device was let go before it opens again.
constexpr std::chrono::milliseconds ConnectDelay(500);

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Called only after a failure. A value without a case of its own, None included, would show the
// text about the absent channel list.
std::int32_t ConnectErrorText(TConnectError error) {
  switch (error) {
    case TConnectError::NotInstalled:
      return NotInstalled;
    case TConnectError::NotSupported:
      return NotSupported;
    case TConnectError::NotReachable:
      return NotReachable;
    default:
      return NoChannelList;
  }
}

}  // namespace

// The skin and the language are kept by reference, here and in the default message function, so
// both must outlive the dialog. The controls have to exist before OnInitDialog looks them up by
// id. With a single device the connection thread already starts in this constructor, but its
// outcome waits for the event loop.
CChannelMapDialog::CChannelMapDialog(const CSkin& skin, const TLanguage& language, std::string setupProgramFile,
                                     TShowSetupMessage showMessage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      skin_(skin),
      language_(language),
      setupProgramFile_(std::move(setupProgramFile)),
      showMessage_(showMessage ? std::move(showMessage)
                               : TShowSetupMessage([&skin, &language](const std::string& text, const std::string& caption,
                                                                      unsigned style, QWidget* owner) {
                                   return SkinMessageBox(skin, language, text, caption, style, owner);
                                 })) {
  CreateControls();
  OnInitDialog();
}

// The thread uses this object, and destroying a std::thread that is still joinable ends the
// program, so the join comes first.
CChannelMapDialog::~CChannelMapDialog() {
  if (connectThread_.joinable()) connectThread_.join();
  ReleaseConnection(connection_);
}

// Finds a control by its object name, the id in decimal: IdAdd is "1004". An id without a control
// gives null, which EnableControls and the casts to CSkinButton do not check.
QWidget* CChannelMapDialog::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// The button is made without a text; it carries the text's number in TagProperty for the
// TranslateComponents call in CreateControls.
CSkinButton* CChannelMapDialog::AddButton(int id, std::int32_t text, QRect geometry) {
  auto* button = new CSkinButton({}, this);
  button->setObjectName(QString::number(id));
  button->setProperty(TagProperty, text);
  button->setGeometry(geometry);
  // A focused button is the dialog's default while it has the focus, so Enter presses it;
  // elsewhere Enter presses OK.
  button->setAutoDefault(true);
  return button;
}

// The order matters: the font is set before the dialog units are measured from it, the buttons
// exist before they are skinned and connected by id, and the labels are sized only once their
// final texts are in place.
void CChannelMapDialog::CreateControls() {
  TFont font;
  font.SetSize(8);
  setFont(ToQFont(font));
  const CDialogUnits du(font);
  setFixedSize(du.X(328), du.Y(206));
  setProperty(TagProperty, Caption);

  ApplySkinBackground(*this, skin_);
  // The combo boxes' fields and lists and the mapping table.
  QPalette colours = palette();
  colours.setColor(QPalette::Base, ToQColor(skin_.GetColor("Dialog", "ControlBackgroundColor", clWhite)));
  setPalette(colours);

  const auto label = [&](std::int32_t text, int x, int y) {
    auto* shown = new QLabel(this);
    shown->setProperty(TagProperty, text);
    shown->move(du.X(x), du.Y(y));
  };
  const auto combo = [&](int id, QRect geometry) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::number(id));
    box->setEditable(true);
    // What the user types stays as typed: no completion to an entry, no entry added.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Only the position and width of the rectangle count; the 30 units of height in the calls give
    // way to the box's own preferred height.
    box->setGeometry(geometry.x(), geometry.y(), geometry.width(), box->sizeHint().height());
    return box;
  };
  label(DeviceLabel, 7, 7);
  devices_ = combo(IdDevices, du.Map(7, 20, 234, 30));
  AddButton(IdSelect, Select, du.Map(258, 20, 55, 14));
  label(CardChannelsLabel, 7, 38);
  cardChannels_ = combo(IdCardChannels, du.Map(7, 50, 110, 30));
  label(ProgramChannelsLabel, 133, 38);
  programChannels_ = combo(IdProgramChannels, du.Map(132, 50, 110, 30));
  AddButton(IdAdd, Add, du.Map(258, 50, 55, 14))->setEnabled(false);
  AddButton(IdRemove, Remove, du.Map(258, 76, 55, 14));

  mappingTable_ = new QTreeWidget(this);
  mappingTable_->setObjectName(QString::number(IdMappingTable));
  mappingTable_->setGeometry(du.Map(7, 76, 236, 98));
  mappingTable_->setRootIsDecorated(false);
  mappingTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  mappingTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The headings are not tagged widgets like the labels and buttons, so their texts are fetched
  // here.
  mappingTable_->setHeaderLabels({Q(Text(CardChannelColumn)), Q(Text(ProgramChannelColumn))});
  mappingTable_->header()->setStretchLastSection(false);
  mappingTable_->setColumnWidth(0, ColumnWidth);
  mappingTable_->setColumnWidth(1, ColumnWidth);

  AddButton(IdApply, Apply, du.Map(258, 140, 55, 14));
  AddButton(IdCancel, Cancel, du.Map(258, 163, 55, 14));
  AddButton(IdOk, Ok, du.Map(258, 185, 55, 14))->setDefault(true);
  AddButton(IdAutoAssign, AutoAssign, du.Map(55, 185, 138, 14));
  for (const int id : {IdAdd, IdRemove, IdAutoAssign, IdOk, IdCancel, IdApply, IdSelect})
    SkinButton(*static_cast<CSkinButton*>(Control(id)), skin_, id == IdAutoAssign);
  TranslateComponents(language_, this);
  for (QLabel* shown : findChildren<QLabel*>()) shown->adjustSize();

  const auto onClick = [this](int id, void (CChannelMapDialog::*handler)()) {
    connect(static_cast<CSkinButton*>(Control(id)), &CSkinButton::clicked, this, handler);
  };
  onClick(IdOk, &CChannelMapDialog::OnOK);
  onClick(IdCancel, &CChannelMapDialog::OnCancel);
  onClick(IdAdd, &CChannelMapDialog::OnAdd);
  onClick(IdRemove, &CChannelMapDialog::OnRemove);
  onClick(IdAutoAssign, &CChannelMapDialog::OnAutoAssign);
  onClick(IdApply, &CChannelMapDialog::SaveSettings);
  onClick(IdSelect, &CChannelMapDialog::OnSelectDevice);
}

void CChannelMapDialog::OnInitDialog() {
  setWindowIcon(ProgramIcon(setupProgramFile_));
  const std::vector<TMonitor> monitors = Screens().Monitors();
  if (!monitors.empty()) {
    const TRect& area = monitors.front().WorkArea;
    // Centres the dialog in the first monitor's work area: with an area from 0 to 1920 and a width
    // of 600, the left edge is 0 + 1320 / 2 = 660.
    move(area.Left + (area.Right - area.Left - width()) / 2, area.Top + (area.Bottom - area.Top - height()) / 2);
  }
  // Until a device is connected there are no channels to pair, so only choosing a device and
  // leaving are possible.
  EnableControls({IdCancel, IdSelect, IdDevices}, true);
  EnableControls({IdOk, IdAdd, IdRemove, IdAutoAssign, IdApply, IdCardChannels, IdProgramChannels, IdMappingTable},
                 false);
  deviceType_ = 0;
  FillDeviceList();
  // With one device there is nothing to choose, so it is connected at once. With none, the Select
  // button gets the focus, but pressing it does nothing.
  if (devices_->count() == 1) {
    OnSelectDevice();
  } else {
    Control(IdSelect)->setFocus();
  }
}

void CChannelMapDialog::EnableControls(std::initializer_list<int> ids, bool enabled) {
  for (const int id : ids) Control(id)->setEnabled(enabled);
}

// For texts shown as they stand; OnAutoAssign calls showMessage_ itself because its text first
// needs numbers filled in.
int CChannelMapDialog::Message(std::int32_t text, std::int32_t caption, unsigned style) {
  return showMessage_(Text(text), Text(caption), style, this);
}

// The list is sorted by name, not in the order of InstalledDevices: with all four models set up,
// type 18 (VEXA Deluxe) comes first, not type 11 (VEXA WDM). The type is therefore kept as item
// data. Nothing is cleared here, as this runs once.
void CChannelMapDialog::FillDeviceList() {
  for (const TDeviceModel& device : InstalledDevices()) AddSortedItem(*devices_, device.Name, device.DeviceType);
  SelectFirstItem(*devices_);
}

void CChannelMapDialog::OnSelectDevice() {
  deviceType_ = SelectedItemData(*devices_);
  if (deviceType_ == -1) return;
  // Cancel goes off too, and reject checks it, so the user can neither close the dialog nor start
  // a second connection while the thread runs.
  EnableControls({IdOk, IdCancel, IdAdd, IdRemove, IdAutoAssign, IdApply, IdSelect, IdDevices, IdCardChannels,
                  IdProgramChannels, IdMappingTable},
                 false);
  mapping_.Clear();
  ShowMapping();
  // The old connection is let go before the new thread starts, so that ConnectDelay falls between
  // the release and the next opening.
  ReleaseConnection(connection_);
  // After a failed attempt the old thread has done its work but is still joinable, and assigning
  // to a joinable std::thread ends the program.
  if (connectThread_.joinable()) connectThread_.join();
  connecting_ = true;
  connectThread_ = std::thread(&CChannelMapDialog::ConnectDevice, this, deviceType_);
}

// The connection thread: it touches no widget; its outcome goes to the window's thread, which
// shows the lists and any message.
void CChannelMapDialog::ConnectDevice(std::int32_t deviceType) {
  // COM is set up per thread, so this thread needs its own initialisation whatever the window's
  // thread has done.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::this_thread::sleep_for(ConnectDelay);
  auto outcome = std::make_shared<TConnectOutcome>();
  outcome->Error = ConnectScriptInterface(deviceType, outcome->Connection);
  // A missing or malformed file gives an empty table and no message.
  if (outcome->Error == TConnectError::None)
    outcome->Saved.Load((std::filesystem::path(setupProgramFile_).parent_path() / ChannelsFileName).string());
  // The shared pointer keeps the outcome alive after this function has returned, until the queued
  // call has run.
  QMetaObject::invokeMethod(this, [this, outcome] { OnConnectDone(outcome); }, Qt::QueuedConnection);
  CoUninitialize();
}

void CChannelMapDialog::OnConnectDone(const std::shared_ptr<TConnectOutcome>& outcome) {
  connecting_ = false;
  // Taken over before the error is looked at, so that whatever a failed attempt left in it is
  // released by the next selection or the destructor.
  connection_ = std::move(outcome->Connection);
  if (outcome->Error != TConnectError::None) {
    Message(ConnectErrorText(outcome->Error), ErrorCaption, MB_OK);
    // Leaves the choice of device open, so the user can try again or pick another one.
    EnableControls({IdCancel, IdSelect, IdDevices}, true);
    return;
  }
  // The card's channels go in first: FillCardChannels reads them from mapping_, and the pairs
  // shown by ShowMapping point into them by index.
  mapping_.SetCardChannels(connection_.Channels);
  FillCardChannels();
  FillProgramChannels();
  mapping_.Load(outcome->Saved, deviceType_);
  ShowMapping();
  // The pairs just loaded come from the file, so there is nothing to save yet.
  modified_ = false;
  // "Auswählen" stays off: the device is chosen for this run.
  EnableControls({IdOk, IdCancel, IdAdd, IdRemove, IdApply, IdAutoAssign, IdProgramChannels, IdCardChannels,
                  IdDevices, IdMappingTable},
                 true);
  update();
}

// The item data is the index into CardChannels, because sorting moves the entries: for the
// channels "Two", "One" the list shows "One" first, with data 1.
void CChannelMapDialog::FillCardChannels() {
  cardChannels_->clear();
  const std::vector<TCardChannel>& channels = mapping_.CardChannels();
  for (std::size_t index = 0; index < channels.size(); ++index)
    AddSortedItem(*cardChannels_, channels[index].Name, static_cast<int>(index));
  SelectFirstItem(*cardChannels_);
}

// Works like the card's list, with the row in ProductChannelTable as item data.
void CChannelMapDialog::FillProgramChannels() {
  programChannels_->clear();
  for (std::size_t row = 0; row < ProductChannelTable().size(); ++row)
    AddSortedItem(*programChannels_, FormatProgramChannel(row), static_cast<int>(row));
  SelectFirstItem(*programChannels_);
}

// Rebuilds the table in the order of Pairs, so line n shows pair n; OnRemove relies on this. The
// selection is lost each time. The items belong to mappingTable_, and clear deletes them.
void CChannelMapDialog::ShowMapping() {
  mappingTable_->clear();
  for (const TChannelPair& pair : mapping_.Pairs()) {
    new QTreeWidgetItem(mappingTable_,
                        {Q(mapping_.CardChannels()[pair.Index].Name), Q(FormatProgramChannel(pair.Row))});
  }
}

void CChannelMapDialog::OnAdd() {
  const int row = SelectedItemData(*programChannels_);
  const int index = SelectedItemData(*cardChannels_);
  // Typed text that matches no entry gives -1, which would become a huge index in the casts below.
  if (row == -1 || index == -1) return;
  switch (mapping_.Add({static_cast<std::size_t>(row), static_cast<std::size_t>(index)})) {
    case TAddResult::ProgramChannelPaired:
      Message(ProgramChannelPaired, AddCaption, MB_OK);
      return;
    case TAddResult::CardChannelPaired:
      Message(CardChannelPaired, AddCaption, MB_OK);
      return;
    case TAddResult::Added:
      modified_ = true;
      ShowMapping();
      return;
  }
}

void CChannelMapDialog::OnRemove() {
  const QList<QTreeWidgetItem*> selected = mappingTable_->selectedItems();
  if (selected.isEmpty()) return;
  // The line's position is the pair's position, as ShowMapping fills the table in that order.
  mapping_.RemoveAt(static_cast<std::size_t>(mappingTable_->indexOfTopLevelItem(selected.front())));
  modified_ = true;
  ShowMapping();
}

void CChannelMapDialog::OnAutoAssign() {
  const int assigned = mapping_.AutoAssign();
  showMessage_(FormatNumbers(Text(AutoAssigned), {assigned, static_cast<std::int64_t>(mapping_.CardChannels().size())}),
               Text(AutoAssignCaption), MB_OK, this);
  // Without a new pair the table is still right and an unchanged mapping stays unchanged.
  if (assigned > 0) {
    modified_ = true;
    ShowMapping();
  }
}

// Serves the Apply button and OnOK. An unchanged mapping is written only after a yes, and an empty
// one not at all, so the files already there stay as they are.
void CChannelMapDialog::SaveSettings() {
  if (!modified_ && Message(AskSaveUnchanged, SaveCaption, MB_YESNO) != IDYES) return;
  if (mapping_.Pairs().empty()) {
    Message(NothingToSave, SaveCaption, MB_OK);
    return;
  }
  // SaveMapping names the step that failed, or Done. Only Done clears modified_; after a failure
  // it keeps its value, so OnOK still asks about unsaved changes.
  switch (SaveMapping(mapping_, deviceType_, setupProgramFile_)) {
    case TSaveStep::ChannelsFile:
      Message(ChannelsFileFailed, ErrorCaption, MB_OK);
      return;
    case TSaveStep::NamesFile:
      Message(NamesFileFailed, ErrorCaption, MB_OK);
      return;
    case TSaveStep::Registry:
      Message(RegistryFailed, ErrorCaption, MB_OK);
      return;
    case TSaveStep::Done:
      Message(Saved, SaveCaption, MB_OK);
      modified_ = false;
      return;
  }
}

// An unmodified mapping closes without a question and without writing.
void CChannelMapDialog::OnOK() {
  if (modified_ && Message(AskSaveChanges, SaveCaption, MB_YESNO) == IDYES) SaveSettings();
  ReleaseConnection(connection_);
  done(1);
}

void CChannelMapDialog::OnCancel() {
  // Unsaved changes are dropped without a question.
  ReleaseConnection(connection_);
  done(2);
}

// Replaces QDialog's own handling, which would end the dialog with 0 instead of the 2 that
// OnCancel gives.
void CChannelMapDialog::reject() {
  if (Control(IdCancel)->isEnabled()) OnCancel();
}

void CChannelMapDialog::mousePressEvent(QMouseEvent* event) {
  // The dialog is dragged by any free spot.
  if (event->button() == Qt::LeftButton && windowHandle() != nullptr) windowHandle()->startSystemMove();
  QDialog::mousePressEvent(event);
}

}  // namespace qv
