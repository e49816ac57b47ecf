#pragma once
// TfrmOpenDir: a folder chooser on the tree of the file system's folders. OK is possible only
// while an existing folder is selected.
#include <string>

#include <QFileSystemModel>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QTreeView>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TfrmOpenDir : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 380, WorkHeight = 400;

  explicit TfrmOpenDir(QWidget* Parent);

  QWidget* pnlWork;
  TGradient* Gradient;
  QLabel* labTitel;
  QTreeView* DirTree;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  std::string ChosenDir;

  // Opens the tree at StartDir (when given); true on OK, the folder in ChosenDir.
  bool Execute(const std::string& StartDir, const std::string& Title);
  // The folder selected in the tree; empty for none.
  std::string SelectedPath() const;
  void SelectPath(const std::string& Path);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  void DirTreeChange();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  // The folder the tree opened at, in view while the folders above it are still being read.
  void ScrollToStartFolder();

  QFileSystemModel* folders_;
  QPersistentModelIndex startFolder_;
};

}  // namespace qv
