/*
 * Lets the user pick a folder from a tree of the whole file system. Execute selects the start
 * folder, shows the window and puts the folder selected at the end into ChosenDir. The model fills
 * in the background, so the position of the start folder keeps changing; startFolder_ remembers
 * it, and the tree scrolls back to it until the user selects something else. Every change of the
 * selection ends in DirTreeChange, which decides whether OK can be pressed.
 */
#include "options/datapage/frm_open_dir.h"

#include <filesystem>

#include "foundation/files/path_utils.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {

TfrmOpenDir::TfrmOpenDir(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmOpenDir");
  SetTag(114270000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient = new TGradient(pnlWork);
  Gradient->setObjectName("Gradient");
  Gradient->SetHorizontal(false);
  Gradient->setGeometry(0, 0, WorkWidth, WorkHeight);
  labTitel = NewDialogLabel(pnlWork, "labTitel", 0, {12, 8, WorkWidth - 24, 34});
  labTitel->setWordWrap(true);
  folders_ = new QFileSystemModel(this);
  // Folders only, without "." and "..". Hidden folders do not appear, as QDir::Hidden is not asked
  // for.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QStringLiteral("/"));
  DirTree = new QTreeView(pnlWork);
  DirTree->setObjectName("DirTree");
  DirTree->setModel(folders_);
  // Column 0 holds the name; the model's other columns are of no use for choosing a folder.
  for (int column = 1; column < folders_->columnCount(); ++column) DirTree->hideColumn(column);
  DirTree->setHeaderHidden(true);
  DirTree->setSortingEnabled(true);
  DirTree->sortByColumn(0, Qt::AscendingOrder);
  DirTree->setGeometry(12, 46, WorkWidth - 24, WorkHeight - 46 - 44);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 200, WorkHeight - 36, 88, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 100, WorkHeight - 36, 88, 25});
  // Stays off until DirTreeChange finds an existing folder selected, so a window opened without a
  // start folder cannot be accepted at once.
  btnOK->setEnabled(false);

  // setModel gives the view its selection model, so this connection has to come after it.
  connect(DirTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& Current) {
    // Once the user picks another folder the tree stays where he put it.
    if (Current != startFolder_) startFolder_ = QPersistentModelIndex();
    DirTreeChange();
  });
  // The model reads each folder in the background and sorts it then, which moves the rows
  // below it; the start folder is put in view again when a folder on its way has been read.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& Folder) {
    if (!startFolder_.isValid()) return;
    const QString start = folders_->filePath(startFolder_);
    // For the start folder /srv/tv/data, a loaded /srv/tv matches and /srv/t does not, thanks to
    // the added "/". The root already ends in one, and "//" would match nothing.
    if (start.startsWith(Folder == QStringLiteral("/") ? Folder : Folder + QChar('/'))) ScrollToStartFolder();
  });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Comes after the widgets and the connections, because the skin and layout steps use the
  // widgets.
  FormCreate();
}

void TfrmOpenDir::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetWorkSize(WorkWidth, WorkHeight);
  SetSizeable(true);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmOpenDir::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

void TfrmOpenDir::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinGradient(Gradient);
}

// The tree and the buttons follow the window's size.
void TfrmOpenDir::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
  const TWorkRect& work = WorkRect();
  // Without a usable work area the widgets keep the geometry from the constructor.
  if (work.Width <= 0 || work.Height <= 0) return;
  pnlWork->resize(work.Width, work.Height);
  Gradient->resize(work.Width, work.Height);
  labTitel->resize(work.Width - 24, labTitel->height());
  // 46 pixels above the tree hold the title and 44 below it the buttons. A height of 400 leaves
  // 310, and a height of 100 gives the lower limit of 40 instead of 10.
  DirTree->resize(work.Width - 24, std::max(40, work.Height - 46 - 44));
  btnOK->move(work.Width - 200, work.Height - 36);
  btnCancel->move(work.Width - 100, work.Height - 36);
}

void TfrmOpenDir::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114270000);
}

bool TfrmOpenDir::Execute(const std::string& StartDir, const std::string& Title) {
  SetCaption(WindowText(114270000));
  labTitel->setText(QString::fromStdString(Title));
  ChosenDir.clear();
  // Without a start folder nothing is selected here.
  if (!StartDir.empty()) SelectPath(StartDir);
  std::string used;
  SpreadKeysEx({btnOK, btnCancel}, "", used);
  const bool accepted = ShowModal() == mrOk;
  // Folder names keep their letter case here: on this file system it tells folders apart.
  ChosenDir = RemoveTrailingBackslash(SelectedPath());
  return accepted;
}

std::string TfrmOpenDir::SelectedPath() const {
  const QModelIndex current = DirTree->currentIndex();
  return current.isValid() ? folders_->filePath(current).toStdString() : std::string();
}

void TfrmOpenDir::SelectPath(const std::string& Path) {
  const QModelIndex index = folders_->index(QString::fromStdString(Path));
  // A path the model does not know leaves the selection as it was.
  if (!index.isValid()) return;
  DirTree->setCurrentIndex(index);
  // The currentChanged handler has dropped an earlier start folder by now. The persistent index
  // follows its folder when the model sorts the rows anew.
  startFolder_ = index;
  ScrollToStartFolder();
  // Selecting the folder that is already current sends no signal, so the OK button is brought up
  // to date here.
  DirTreeChange();
}

void TfrmOpenDir::ScrollToStartFolder() {
  if (startFolder_.isValid()) DirTree->scrollTo(startFolder_, QAbstractItemView::PositionAtCenter);
}

// Only a shown tree knows its height, which places the start folder.
void TfrmOpenDir::showEvent(QShowEvent* Event) {
  TfrmStandardWin::showEvent(Event);
  // Scrolling done by SelectPath before the window was shown could not centre the folder yet, so
  // it is repeated.
  ScrollToStartFolder();
}

void TfrmOpenDir::DirTreeChange() {
  std::error_code error;
  const std::string path = SelectedPath();
  // Asks the disk and not the model, which may still list a folder that has been deleted. With the
  // error code a failed check counts as no folder and throws nothing.
  btnOK->setEnabled(!path.empty() && std::filesystem::is_directory(path, error));
}

}  // namespace qv
