/*
 * Shows where the data lives, how much there is and how long it is kept, and deletes day files on
 * request. LoadSettings fills the page and remembers the values that PathChanged and DaysChanged
 * compare with, so it has to run before they mean anything. A new path stays in the edit field and
 * nothing is moved from here. Both delete buttons go through DeleteDayFiles, which collects the
 * names, asks the user, deletes, rescans the inventory and refreshes the size line. Without an
 * inventory the page still works, but has nothing to delete.
 */
#include "options/datapage/fra_data.h"

#include <filesystem>
#include <regex>

#include <QPainter>

#include "download/inventory/file_control.h"
#include "foundation/base/format_numbers.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "options/datapage/frm_open_dir.h"
#include "options/parts/page_icon.h"
#include "options/parts/spin_edit.h"
#include "platform/core/registry_values.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/frm_question.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextBrowse = 114630000;
constexpr std::int32_t TextConfirmDelete = 114630001;

// A stack of data discs.
QImage DataIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(90, 60, 10), 1.5));
    // Drawn from the bottom disc up, so that each disc covers part of the one below it.
    for (int y : {20, 13, 6}) {
      Painter.setBrush(QColor(230, 170, 40));
      Painter.drawRect(5, y + 3, 22, 6);
      Painter.drawEllipse(5, y + 6, 22, 6);
      Painter.setBrush(QColor(250, 210, 90));
      // The lighter lid comes last, because it lies over the upper edge of the body.
      Painter.drawEllipse(5, y, 22, 6);
    }
  });
}

// The language's size line: its one "%f" (with an optional ".N") becomes the number with N
// decimals (two without) and a decimal comma.
std::string FormatSize(const std::string& Text, double Value) {
  // With "%.1f MB" and 12.345 the result is "12,3 MB". A text without the placeholder comes back
  // unchanged, and just the first placeholder is replaced.
  static const std::regex placeholder("%(?:\\.(\\d))?f");
  std::smatch match;
  if (!std::regex_search(Text, match, placeholder)) return Text;
  const int decimals = match[1].matched ? std::stoi(match[1].str()) : 2;
  const QString number = QString::number(Value, 'f', decimals).replace(QChar('.'), QChar(','));
  return match.prefix().str() + number.toStdString() + match.suffix().str();
}

}  // namespace

TfraData::TfraData(QWidget* Parent, TFileControl* Inventory)
    : TOptionPage(Parent, "fraData", DataIcon()), inventory_(Inventory) {
  labData = NewDialogLabel(this, "labData", 114121000, {20, 20, 420, 18});
  ediDataPath = new QLineEdit(this);
  ediDataPath->setObjectName("ediDataPath");
  ediDataPath->setGeometry(20, 42, 320, 22);
  btnDefineProg = NewDialogButton(this, "btnDefineProg", TextBrowse, {346, 40, 100, 25});
  labNewDir = NewDialogLabel(this, "labNewDir", 114121001, {20, 70, 426, 34});
  labNewDir->setWordWrap(true);
  labNewDir->hide();
  labOldData = NewDialogLabel(this, "labOldData", 114121002, {20, 118, 426, 18});
  labDataSize = NewDialogLabel(this, "labDataSize", 0, {20, 138, 426, 18});
  btndelOldDatas = NewDialogButton(this, "btndelOldDatas", 114121010, {20, 166, 200, 25});
  btnDelAllData = NewDialogButton(this, "btnDelAllData", 114121020, {230, 166, 200, 25});
  labDelOldTime = NewDialogLabel(this, "labDelOldTime", 114121030, {20, 218, 320, 18});
  ediDelDays = NewSpinEdit(this, "ediDelDays", 2, 14, 14, {346, 215, 60, 22});

  // Fires for setText as well as for typing, so LoadSettings and the folder chooser also run
  // ediDataPathChange.
  connect(ediDataPath, &QLineEdit::textChanged, this, [this] { ediDataPathChange(); });
  connect(btnDefineProg, &QAbstractButton::clicked, this, [this] { btnDefineProgClick(); });
  connect(btndelOldDatas, &QAbstractButton::clicked, this, [this] { btndelOldDatasClick(); });
  connect(btnDelAllData, &QAbstractButton::clicked, this, [this] { btnDelAllDataClick(); });
}

void TfraData::LoadSettings(const std::string& DataRoot, int MaxKeepDays) {
  // When the registry has no value, the spin box keeps the days it already shows.
  if (const std::optional<std::int32_t> days =
          ReadRegistryInteger(HKEY_LOCAL_MACHINE, GlobalRegistryKey, TFileControl::DeleteOldFilesValue))
    ediDelDays->setValue(*days);
  // The limit never goes below the minimum, because QSpinBox would then lower its minimum to
  // match.
  ediDelDays->setMaximum(std::max(ediDelDays->minimum(), MaxKeepDays));
  // Read back after the limit was applied, so that a value cut down by the limit does not count as
  // a change by the user. Stored 12 with a limit of 7 shows 7, and DaysChanged is false.
  loadedDays_ = ediDelDays->value();
  // Set before the text, because setText runs ediDataPathChange, which compares with this value.
  loadedRoot_ = DataRoot;
  ediDataPath->setText(QString::fromStdString(DataRoot));
  labNewDir->hide();
}

void TfraData::UpdateDataInfo() {
  // False without an inventory, which disables both delete buttons.
  const bool any = inventory_ && (!inventory_->VdFiles.empty() || !inventory_->NgFiles.empty());
  btndelOldDatas->setEnabled(any);
  btnDelAllData->setEnabled(any);
  // Bytes to units of 1024 * 1024: 5242880 bytes give 5.
  const double megabytes = inventory_ ? static_cast<double>(inventory_->TotalBytes) / 1024 / 1024 : 0;
  labDataSize->setText(QString::fromStdString(FormatSize(WindowText(114121050), megabytes)));
}

void TfraData::StoreDeleteOldDays() {
  const int days = ediDelDays->value();
  WriteRegistryInteger(HKEY_LOCAL_MACHINE, GlobalRegistryKey, TFileControl::DeleteOldFilesValue, days);
  // The inventory gets the new value at once, without having to read the registry again.
  // loadedDays_ stays, so DaysChanged keeps comparing with what LoadSettings saw.
  if (inventory_) inventory_->KeepDays = days;
}

// Compares the raw text, so another spelling of the same folder counts as changed; MoveDataPath
// sorts that out through CheckDataRootTarget.
bool TfraData::PathChanged() const { return ediDataPath->text().toStdString() != loadedRoot_; }

bool TfraData::DaysChanged() const { return ediDelDays->value() != loadedDays_; }

void TfraData::ApplySkin() {
  TOptionPage::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  // Without a skin the buttons and the warning keep the look they have.
  if (!skin) return;
  for (TSpeedButton97* button : {btnDefineProg, btndelOldDatas, btnDelAllData}) skin->SkinButton(button, "btnSimpleOnWin");
  // Starts from the label's own palette, so that just the text colour changes.
  QPalette palette = labNewDir->palette();
  palette.setColor(QPalette::WindowText, ToQColor(skin->ColTextWarning));
  labNewDir->setPalette(palette);
}

std::vector<QWidget*> TfraData::KeyButtons() const { return {btndelOldDatas, btnDelAllData}; }

void TfraData::ediDataPathChange() {
  // Both sides pass through RemoveTrailingBackslash here, unlike in PathChanged, so the two can
  // answer differently for one folder.
  labNewDir->setVisible(RemoveTrailingBackslash(loadedRoot_) !=
                        RemoveTrailingBackslash(ediDataPath->text().toStdString()));
}

void TfraData::btnDefineProgClick() {
  TfrmOpenDir chooser(this);
  if (chooser.Execute(ediDataPath->text().toStdString(), WindowText(114121040)))
    ediDataPath->setText(QString::fromStdString(chooser.ChosenDir));
  // setText sends no signal when the text stays the same, and a cancel does not set it at all, so
  // the warning is brought up to date here.
  ediDataPathChange();
}

std::vector<std::string> TfraData::DayFiles(bool Old) const {
  std::vector<std::string> files;
  // The empty list also protects DeleteDayFiles, which returns on it before it uses the inventory.
  if (!inventory_) return files;
  const TDateTime today = InventoryToday();
  const std::string folder = AddTrailingBackslash(inventory_->DataFolder);
  // A file dated today is not before today and stays.
  for (const std::string& name : inventory_->VdFiles)
    if (!Old || TFileControl::GetFileDate(name) < today) files.push_back(folder + name);
  for (const std::string& name : inventory_->NgFiles)
    if (!Old || TFileControl::GetFileDate(name) < today - 7) files.push_back(folder + name);
  return files;
}

void TfraData::btndelOldDatasClick() { DeleteDayFiles(true); }

void TfraData::btnDelAllDataClick() { DeleteDayFiles(false); }

// The folder watcher tells the inventory only later; the size line shows what is left at once.
void TfraData::DeleteDayFiles(bool Old) {
  // A list of its own, so changes to the inventory while the question is open do not touch it.
  const std::vector<std::string> files = DayFiles(Old);
  repaint();
  if (files.empty() || !DeleteFiles(files)) return;
  // Both scans have to run before UpdateDataInfo, which reads the inventory's lists and total.
  inventory_->ScanVdFiles();
  inventory_->ScanNgFiles();
  UpdateDataInfo();
}

// The inventory and the day-file cache learn of the deletion through the folder watcher.
bool TfraData::DeleteFiles(const std::vector<std::string>& Files) {
  TfrmQuestion question(window());
  const std::string text = FormatNumbers(WindowText(TextConfirmDelete), {static_cast<std::int64_t>(Files.size())});
  // Any answer other than Yes, closing the window included, deletes nothing.
  if (question.Execute("", text, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) != mrYes) return false;
  for (const std::string& file : Files) {
    std::error_code ignored;
    // A file that is already gone or cannot be deleted does not stop the others. True therefore
    // means that the user agreed, not that every file is gone.
    std::filesystem::remove(file, ignored);
  }
  return true;
}

}  // namespace qv
