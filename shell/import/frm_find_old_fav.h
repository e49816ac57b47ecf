#pragma once
// TfrmFindOldFav: finds the user files of an older installation on the local disks (or in one
// chosen folder) and imports what the user checks: the marks file, a part of the settings and
// folders of day files. The welcome window opens it during the first start. A plain,
// stay-on-top dialog of fixed size, centred on its owner.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QTreeWidgetItem>

#include "shell/import/offered_file.h"
#include "shell/import/old_install_search.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

class TLanguage;
class TRemarks;
class TUser;
enum class TImportOutcome;

struct TOldInstallServices {
  TRemarks* Remarks = nullptr;
  TUser* Settings = nullptr;
  const TLanguage* Language = nullptr;
  std::string UserFolder;  // the own remarks.dat and config.dat
  std::string DataFolder;  // the own day files
  // The user's own folders: only a file found below them is checked at once. The user's home
  // folder when left empty.
  std::string HomeFolder;
  // The owner and mode of a found path; ReadPathOwner unless set.
  TPathOwnerReader PathOwner;
  // The roots of the first "where" entry; the system's when left empty.
  std::vector<std::string> FixedDrives;
  std::string ProgramFilesFolder;
  // Copies the files into the folder with progress; the data-folder move's copy unless set.
  std::function<bool(const std::vector<std::string>& Files, const std::string& Target, QWidget* Owner)> CopyFiles;
};

// One node of the tree: a folder, or a file found in it.
class TFavNode : public QTreeWidgetItem {
public:
  // Without a check box until it is given one.
  TFavNode() { setFlags(flags() & ~Qt::ItemIsUserCheckable); }

  bool IsFile = false;
  std::string Folder;
  std::string FileName;
  std::uintmax_t Size = 0;
  std::uint8_t Kind = 0;  // TOldFileKind; 0 for a plain folder
  bool Done = false;
  bool Failed = false;

  bool Checkable() const { return (flags() & Qt::ItemIsUserCheckable) != 0; }
  bool Checked() const { return Checkable() && checkState(0) == Qt::Checked; }
};

class TfrmFindOldFav : public QDialog {
public:
  static constexpr int FormWidth = 579, FormHeight = 470;

  TfrmFindOldFav(QWidget* Owner, TOldInstallServices Services, const QPixmap& Header);

  QLabel* Image1;
  QLabel* labCap;
  QComboBox* boxWo;
  QPushButton* btnGoStop;
  QLineEdit* ediPath;
  QPushButton* btnOpenFolder;
  QLabel* labExplain;
  QTreeWidget* view;
  QLabel* labFound;
  QPushButton* btnImport;
  QPushButton* btnDone;

  bool Searching = false;
  bool SearchDone = false;
  bool Imported = false;
  int RemarksChecked = 0, ConfigChecked = 0, DayFoldersChecked = 0;

  // Shows the window modally; true when anything was imported.
  bool Execute();
  // The window's texts and the "where" entries, as Execute sets them before it shows.
  void Prepare();
  void StartSearch();
  void ImportSelected();
  void UpdateButtons();
  // The nodes in tree order.
  std::vector<TFavNode*> Nodes() const;

  // However the window closes (its buttons, Esc, the title bar), a running search ends.
  void done(int Result) override;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  std::string Text(std::int32_t Id) const;
  bool SearchFolder(const std::string& Folder);
  void AddFound(const TOldFile& File);
  TFavNode* FolderNode(const std::string& Folder);
  void PaintNode(TFavNode& Node) const;
  void CountChecked();
  TImportOutcome ImportNode(TFavNode& Node, std::vector<std::uint8_t>& ImportedKinds);
  void ChooseFolder();
  std::vector<std::string> Roots() const;

  TOldInstallServices services_;
  QString goCaption_;
  bool remarksOffered_ = false;
  bool configOffered_ = false;
  // The folder nodes by folder and the files listed, so that a find is placed without a walk
  // of the tree.
  std::map<std::string, TFavNode*> folderNodes_;
  std::set<std::pair<std::string, std::string>> listedFiles_;
};

}  // namespace qv
