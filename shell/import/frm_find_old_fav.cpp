/*
 * Shows a dialog that searches folders for an older installation's marks, settings and day files
 * and imports those the user checks. Execute fills in texts and defaults and runs the dialog;
 * StartSearch walks the chosen roots, and AddFound lists each find under its folder in the tree.
 * The numbers of checked entries decide whether the import button works, and ImportSelected passes
 * each checked node to ImportNode. The search handles window events as it goes, so the stop
 * button, Escape or closing can clear Searching, which ends it at its next callback.
 */
#include "shell/import/frm_find_old_fav.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <unistd.h>

#include <filesystem>

#include "foundation/files/path_utils.h"
#include "foundation/files/special_folders.h"
#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/fixed_drives.h"
#include "platform/core/paths.h"
#include "options/datapage/frm_copy_progress.h"
#include "options/datapage/frm_open_dir.h"
#include "platform/core/registry.h"
#include "platform/gui/message_box.h"
#include "recording/marks/remarks.h"
#include "platform/gui/window_shape.h"
#include "shell/import/centred_place.h"
#include "shell/import/old_install_import.h"
#include "ui/buttons/spread_keys.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t TextCaption = 114340000, TextHeading = 114340001, TextImport = 114340010,
                       TextDone = 114340015, TextSearch = 114340016, TextStop = 114010509, TextStart = 114340020,
                       TextWhere = 114340025, TextChooseFolder = 114340030, TextRemarks = 114340040,
                       TextSettings = 114340042, TextOwnFile = 114340043, TextDayFiles = 114340044,
                       TextSearching = 114340060, TextNothingFound = 114340070, TextFound = 114340071,
                       TextOverwrite = 114340080, TextSettingsFailed = 114340090, TextSomeFailed = 114340098,
                       TextAllImported = 114340099, TextImportedKinds = 114340100, TextChooseButton = 114750000;
constexpr char InstallKey[] = "SOFTWARE\\Ostrel-Systems\\Quorvane";

// The two lines of the "where" text: everywhere, and a chosen folder.
std::pair<QString, QString> WhereEntries(const std::string& Text) {
  const QStringList lines = QString::fromStdString(Text).split("\r\n");
  // value gives an empty string for a line that is not there, so a text with fewer lines does no
  // harm.
  return {lines.value(0), lines.value(1)};
}

// Compares normalised text, so /home/x/./data equals /home/x/data, but symbolic links are not
// followed. An empty b matches nothing, so a folder left unset never counts as the same.
bool SameFolder(const std::string& a, const std::string& b) {
  return !b.empty() && fs::path(RemoveTrailingBackslash(a)).lexically_normal() ==
                           fs::path(RemoveTrailingBackslash(b)).lexically_normal();
}

}  // namespace

// Declined means that the user refused to have marks overwritten. It counts neither as imported
// nor as failed, and the node stays checked.
enum class TImportOutcome { Done, Declined, Failed };

// Builds and connects the widgets only. Texts, drives and default folders come from Prepare, which
// must run before the dialog is shown.
TfrmFindOldFav::TfrmFindOldFav(QWidget* Owner, TOldInstallServices Services, const QPixmap& Header)
    : QDialog(Owner), services_(std::move(Services)) {
  if (!services_.CopyFiles) services_.CopyFiles = CopyWithProgress;
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(FormWidth, FormHeight);
  Image1 = new QLabel(this);
  Image1->setGeometry(0, 0, FormWidth, 86);
  Image1->setPixmap(Header);
  labCap = new QLabel(this);
  labCap->setGeometry(18, 22, 400, 40);
  labCap->setStyleSheet("color: white; font: bold 13pt 'Liberation Sans';");
  labCap->setWordWrap(true);
  boxWo = new QComboBox(this);
  boxWo->setGeometry(16, 100, 300, 24);
  btnGoStop = new QPushButton(this);
  btnGoStop->setGeometry(326, 100, 120, 24);
  ediPath = new QLineEdit(this);
  ediPath->setGeometry(16, 130, 400, 24);
  btnOpenFolder = new QPushButton(this);
  btnOpenFolder->setGeometry(420, 130, 26, 24);
  labExplain = new QLabel(this);
  labExplain->setGeometry(16, 160, 547, 34);
  labExplain->setWordWrap(true);
  view = new QTreeWidget(this);
  view->setGeometry(16, 198, 547, 196);
  view->setHeaderHidden(true);
  labFound = new QLabel(this);
  labFound->setGeometry(16, 398, 547, 20);
  btnImport = new QPushButton(this);
  btnImport->setGeometry(313, 430, 120, 26);
  btnDone = new QPushButton(this);
  btnDone->setGeometry(443, 430, 120, 26);

  connect(btnGoStop, &QPushButton::clicked, this, [this] {
    // One button starts and stops. A click during a search arrives from the event handling inside
    // StartSearch, so it only clears the flag and lets the search return by itself.
    if (Searching) {
      Searching = false;
    } else {
      StartSearch();
    }
  });
  connect(btnImport, &QPushButton::clicked, this, [this] { ImportSelected(); });
  connect(btnDone, &QPushButton::clicked, this, [this] { done(Imported ? Accepted : Rejected); });
  // textEdited comes from typing and not from setText, so typing a path selects the chosen folder
  // while filling the field from code does not.
  connect(ediPath, &QLineEdit::textEdited, this, [this] { boxWo->setCurrentIndex(boxWo->count() - 1); });
  connect(boxWo, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
  connect(btnOpenFolder, &QPushButton::clicked, this, [this] { ChooseFolder(); });
  // This signal follows changes made by code as well as by the user, so methods that change many
  // nodes block it and count once at the end.
  connect(view, &QTreeWidget::itemChanged, this, [this] {
    CountChecked();
    UpdateButtons();
  });
}

std::string TfrmFindOldFav::Text(std::int32_t Id) const {
  return services_.Language ? services_.Language->GetText(Id) : std::string();
}

void TfrmFindOldFav::Prepare() {
  setWindowTitle(QString::fromStdString(Text(TextCaption)));
  labCap->setText(QString::fromStdString(Text(TextHeading)));
  btnGoStop->setText(QString::fromStdString(Text(TextSearch)));
  btnImport->setText(QString::fromStdString(Text(TextImport)));
  btnDone->setText(QString::fromStdString(Text(TextDone)));
  btnOpenFolder->setText(QString::fromStdString(Text(TextChooseButton)));
  labExplain->setText(QString::fromStdString(Text(TextStart)));
  std::string used;
  SpreadKeysEx({btnGoStop, btnImport, btnDone}, "", used);
  // Kept after SpreadKeysEx has handled the buttons, so that UpdateButtons can put the same
  // caption back when a search ends.
  goCaption_ = btnGoStop->text();
  // Only what the caller left empty is filled in, so given drives, folders and the owner lookup
  // take precedence.
  if (services_.FixedDrives.empty()) services_.FixedDrives = ListFixedDrives();
  if (services_.ProgramFilesFolder.empty()) services_.ProgramFilesFolder = GetProgramFilesFolder();
  if (services_.HomeFolder.empty()) services_.HomeFolder = GetUserProfileFolder();
  if (!services_.PathOwner) services_.PathOwner = ReadPathOwner;
  // Roots and UpdateButtons go by position: entry 0 is everywhere, then comes one entry per drive,
  // and the last is the chosen folder. With two drives the folder is entry 3.
  boxWo->clear();
  const auto [everywhere, folder] = WhereEntries(Text(TextWhere));
  boxWo->addItem(everywhere);
  for (const std::string& drive : services_.FixedDrives) boxWo->addItem(QString::fromStdString(drive));
  boxWo->addItem(folder);
  ediPath->setText(QString::fromStdString(ReadRegistryString(HKEY_CURRENT_USER, InstallKey, "InstallDir")));
  boxWo->setCurrentIndex(0);
  UpdateButtons();
}

bool TfrmFindOldFav::Execute() {
  Prepare();
  PlaceCentred(*this, parentWidget() ? WindowBounds(*parentWidget()->window()) : PrimaryWorkArea());
  exec();
  // Returns the flag and not the dialog's result, so an import is reported even when the window is
  // closed in another way than by the done button.
  return Imported;
}

std::vector<std::string> TfrmFindOldFav::Roots() const {
  const int index = boxWo->currentIndex();
  if (index == boxWo->count() - 1) return {ediPath->text().toStdString()};
  if (index > 0) return {boxWo->currentText().toStdString()};
  std::vector<std::string> roots;
  // Searched before the drives, so its finds come first; this matters because AddFound checks at
  // most the first file of a kind by default.
  if (!services_.ProgramFilesFolder.empty()) roots.push_back(services_.ProgramFilesFolder);
  roots.insert(roots.end(), services_.FixedDrives.begin(), services_.FixedDrives.end());
  return roots;
}

// Runs the whole search before it returns. The window stays usable because the callbacks handle
// its events.
void TfrmFindOldFav::StartSearch() {
  labExplain->setText(QString::fromStdString(Text(TextSearching)));
  Searching = true;
  view->clear();
  // Clearing the view has deleted the nodes these pointers refer to, so the map must be emptied
  // with it.
  folderNodes_.clear();
  listedFiles_.clear();
  remarksOffered_ = configOffered_ = false;
  CountChecked();
  UpdateButtons();
  const std::vector<std::string> roots = Roots();
  TOldInstallSearch search;
  // The returned flag tells the search whether to go on. Events are handled just before, so a stop
  // clicked meanwhile takes effect at this folder.
  search.OnFolder = [this](const std::string& Folder) {
    labFound->setText(QString::fromStdString(Folder));
    QApplication::processEvents();
    return Searching;
  };
  // Called for entries as well, so that a very large folder does not freeze the window or delay a
  // stop.
  search.OnEntry = [this] {
    QApplication::processEvents();
    return Searching;
  };
  TOfferedFiles offered(getuid(), services_.PathOwner);
  search.OnFound = [this, &offered](const TOldFile& File) {
    // A refused file is logged and does not reach the tree.
    if (offered.MayOffer(File.Folder, File.FileName))
      AddFound(File);
    else
      WriteLog(LogPlain, "import: not offered, not the user's own: " + File.Folder + "/" + File.FileName);
  };
  for (const std::string& root : roots) {
    // Rebuilt for each root from the others: with roots A, B and C, the search of B gets A and C.
    search.OwnRoots.clear();
    for (const std::string& other : roots)
      if (other != root) search.OwnRoots.push_back(RemoveTrailingBackslash(other));
    if (!Searching || !search.SearchFolder(root)) break;
  }
  CountChecked();
  bool anyFile = false;
  for (const TFavNode* node : Nodes()) anyFile = anyFile || (node->IsFile && node->Kind != ofkDayFiles);
  labExplain->setText(QString::fromStdString(Text(anyFile ? TextFound : TextNothingFound)));
  labFound->clear();
  Searching = false;
  // Set after a stopped search too, so Enter then goes on to the import and does not search again.
  SearchDone = true;
  UpdateButtons();
}

TFavNode* TfrmFindOldFav::FolderNode(const std::string& Folder) {
  // A new entry starts as null and is filled through this reference. The tree owns the node once
  // it is added; the map only points to it.
  TFavNode*& node = folderNodes_[Folder];
  if (node) return node;
  node = new TFavNode;
  node->Folder = Folder;
  node->setText(0, QString::fromStdString(Folder));
  PaintNode(*node);
  view->addTopLevelItem(node);
  // Has an effect only on an item already in a tree, so it comes after the node is added.
  node->setExpanded(true);
  return node;
}

void TfrmFindOldFav::AddFound(const TOldFile& File) {
  // Day files already in the program's own data folder would be copied onto themselves.
  if (File.Kind == ofkDayFiles && SameFolder(File.Folder, services_.DataFolder)) return;
  // Roots can overlap, for instance a program folder on a searched drive, so a file met twice is
  // listed once.
  if (!listedFiles_.emplace(File.Folder, File.FileName).second) return;
  // Without this each change to a node in the tree would recount all nodes; StartSearch counts
  // once when it is done.
  const QSignalBlocker quiet(view);
  TFavNode* folder = FolderNode(File.Folder);
  auto* node = new TFavNode;
  node->IsFile = true;
  node->Folder = File.Folder;
  node->FileName = File.FileName;
  node->Size = File.Size;
  if (File.Kind == ofkDayFiles) {
    // The folder is what is imported; its day files are only listed.
    if (folder->Kind != ofkDayFiles) {
      // Done at the folder's first day file only, so the files that follow do not reset its check
      // mark.
      folder->Kind = ofkDayFiles;
      folder->setFlags(folder->flags() | Qt::ItemIsUserCheckable);
      folder->setCheckState(0, InsideFolder(File.Folder, services_.HomeFolder) ? Qt::Checked : Qt::Unchecked);
    }
    node->setText(0, QString::fromStdString(File.FileName));
  } else {
    node->Kind = File.Kind;
    const bool remarks = File.Kind == ofkRemarks;
    const std::string label = Text(remarks ? TextRemarks : TextSettings) + std::string(remarks ? 4 : 10, ' ') + "(";
    // The file in use now is shown for information. It gets no check state and so no check box,
    // and cannot be imported over itself.
    if (SameFolder(File.Folder, services_.UserFolder)) {
      node->setText(0, QString::fromStdString(label + Text(TextOwnFile) + ")"));
    } else {
      node->setText(0, QString::fromStdString(label + File.FileName + ", " + std::to_string(File.Size) + " Bytes)"));
      bool& offered = remarks ? remarksOffered_ : configOffered_;
      // Marks of the user's own are never replaced without a question, so none is offered then;
      // nor is a file outside the user's own folders taken unless the user checks it.
      const bool check = !offered && !(remarks && services_.Remarks && HoldsMarks(*services_.Remarks)) &&
                         InsideFolder(File.Folder, services_.HomeFolder);
      // Set even if this file stays unchecked, so at most one file of each kind is checked by
      // default, which is also the most that UpdateButtons accepts for an import. If the first
      // marks file lies outside the home folder, a later one inside it is listed unchecked.
      offered = true;
      node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
      node->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
  }
  PaintNode(*node);
  folder->addChild(node);
}

// Font and colour are changes to the item, so callers either block the view's signals or paint the
// node before it joins the tree.
void TfrmFindOldFav::PaintNode(TFavNode& Node) const {
  QFont font = view->font();
  font.setPointSize(Node.IsFile ? 9 : 8);
  font.setBold(Node.IsFile);
  Node.setFont(0, font);
  if (Node.Failed) Node.setForeground(0, QColor(0xFF, 0, 0));
  else if (Node.Done) Node.setForeground(0, QColor(0, 0x80, 0));
  else Node.setForeground(0, view->palette().text());
}

std::vector<TFavNode*> TfrmFindOldFav::Nodes() const {
  std::vector<TFavNode*> nodes;
  // The cast holds because only TFavNode items are put into this view. Folder nodes are returned
  // along with the files below them.
  for (QTreeWidgetItemIterator it(view); *it; ++it) nodes.push_back(static_cast<TFavNode*>(*it));
  return nodes;
}

void TfrmFindOldFav::CountChecked() {
  RemarksChecked = ConfigChecked = DayFoldersChecked = 0;
  for (const TFavNode* node : Nodes()) {
    if (!node->Checked()) continue;
    if (node->Kind == ofkRemarks) ++RemarksChecked;
    if (node->Kind == ofkConfig) ++ConfigChecked;
    // Counted on the folder node, since the day files listed below it have no check box.
    if (node->Kind == ofkDayFiles) ++DayFoldersChecked;
  }
}

void TfrmFindOldFav::UpdateButtons() {
  ediPath->setEnabled(!Searching);
  btnDone->setEnabled(!Searching);
  const int checked = RemarksChecked + ConfigChecked + DayFoldersChecked;
  // One marks file, one settings file and three day folders may go together; two marks files
  // disable the button until one is unchecked.
  btnImport->setEnabled(!Searching && checked > 0 && RemarksChecked <= 1 && ConfigChecked <= 1);
  btnGoStop->setText(Searching ? QString::fromStdString(Text(TextStop)) : goCaption_);
  const bool chosenFolder = boxWo->currentIndex() == boxWo->count() - 1;
  ediPath->setVisible(chosenFolder);
  btnOpenFolder->setVisible(chosenFolder);
}

void TfrmFindOldFav::ImportSelected() {
  std::vector<std::uint8_t> kinds;
  bool anyFailed = false;
  {
    // Unchecking and painting nodes below would otherwise trigger a recount for each one; the
    // count follows after the loop.
    const QSignalBlocker quiet(view);
    for (TFavNode* node : Nodes()) {
      if (!node->Checked()) continue;
      // Clears the mark of an earlier attempt, so that a retry is judged by its own result.
      node->Failed = false;
      const TImportOutcome outcome = ImportNode(*node, kinds);
      if (outcome == TImportOutcome::Declined) continue;
      node->Failed = outcome == TImportOutcome::Failed;
      node->Done = !node->Failed;
      anyFailed = anyFailed || node->Failed;
      // A second click then does not import the same file again, while failed nodes stay checked
      // for another attempt.
      if (node->Done) node->setCheckState(0, Qt::Unchecked);
      PaintNode(*node);
    }
  }
  CountChecked();
  UpdateButtons();
  labExplain->setText(QString::fromStdString(Text(anyFailed ? TextSomeFailed : TextAllImported)));
  // Nothing was imported this time, so there is no report, and Imported keeps the value of an
  // earlier import.
  if (kinds.empty()) return;
  Imported = true;
  std::string report = Text(TextImportedKinds) + "\n";
  // The report has a fixed order and names each kind once: two imported day folders add the kind
  // twice to the list but give one line.
  for (const auto& [kind, text] : {std::pair{ofkConfig, TextSettings}, std::pair{ofkRemarks, TextRemarks},
                                  std::pair{ofkDayFiles, TextDayFiles}})
    if (std::ranges::find(kinds, kind) != kinds.end()) report += "\n-  " + Text(text);
  MessageBox(report + "\n", Text(TextCaption), MB_OK | MB_ICONINFORMATION);
}

// Imports one node and adds its kind to the list only on success. Refusal is possible for marks
// alone; a missing marks or settings object counts as a failure.
TImportOutcome TfrmFindOldFav::ImportNode(TFavNode& Node, std::vector<std::uint8_t>& ImportedKinds) {
  const std::string path = Node.Folder + "/" + Node.FileName;
  bool success = false;
  if (Node.Kind == ofkRemarks) {
    if (!services_.Remarks) return TImportOutcome::Failed;
    // The question is asked only if there are marks to lose; an empty collection is filled without
    // one.
    if (HoldsMarks(*services_.Remarks) &&
        MessageBox(Text(TextOverwrite), Text(TextCaption), MB_YESNO | MB_ICONWARNING) != IDYES)
      return TImportOutcome::Declined;
    std::string error;
    success = ImportRemarks(*services_.Remarks, path, error);
    if (!success) WriteLog(LogError, "import of " + path + ": " + error);
  } else if (Node.Kind == ofkConfig) {
    success = services_.Settings && ImportSettings(*services_.Settings, path);
    if (!success) MessageBox(Text(TextSettingsFailed) + " " + path, Text(TextCaption), MB_OK);
  } else if (Node.Kind == ofkDayFiles) {
    const std::vector<std::string> files = MissingDayFiles(Node.Folder, services_.DataFolder);
    // A folder whose day files are all present already leaves nothing to copy and counts as
    // imported.
    success = files.empty() || services_.CopyFiles(files, services_.DataFolder, this);
  }
  if (success) ImportedKinds.push_back(Node.Kind);
  return success ? TImportOutcome::Done : TImportOutcome::Failed;
}

void TfrmFindOldFav::ChooseFolder() {
  TfrmOpenDir chooser(this);
  if (!chooser.Execute("/", Text(TextChooseFolder))) return;
  ediPath->setText(QString::fromStdString(chooser.ChosenDir));
  // setText does not raise textEdited, so the choice must be moved to the folder entry here. A
  // cancelled chooser has returned before and changes nothing.
  boxWo->setCurrentIndex(boxWo->count() - 1);
}

// The search runs inside the window's event loop, which closing cannot end while the search
// holds it: without its flag cleared, a closed window would go on searching unseen.
void TfrmFindOldFav::done(int Result) {
  Searching = false;
  QDialog::done(Result);
}

void TfrmFindOldFav::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Searching = false;
    // The done button is disabled during a search, and click does nothing on a disabled button, so
    // it must be enabled first.
    UpdateButtons();
    btnDone->click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // StartSearch returns only when the search is over, so one press of Enter can search, import
    // what is checked by default and then close the dialog. If nothing can be imported, the dialog
    // stays open for the user to choose.
    if (!SearchDone && !Imported) StartSearch();
    if (SearchDone && !Imported && btnImport->isEnabled()) btnImport->click();
    if (Imported) btnDone->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qv
