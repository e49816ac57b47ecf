#pragma once
// TfrmDefProfile: the tree of all genres with their check states, in which the user picks the
// genres of the manual profile. It edits the genre table itself, in one update; Cancel puts the
// selection back as it was.
#include <QImage>
#include <QLabel>
#include <QPoint>

#include "ui/window/frm_standard_win.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TGenres;
class TGradient;
class TSpeedButton97;
class TUser;

class TfrmDefProfile : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 380, WorkHeight = 420;

  // Settings gets the selection string (may be null).
  TfrmDefProfile(TGenres& Genres, TUser* Settings, QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* imgIcon;
  QLabel* labTit;
  QLabel* labExp;
  QTreeWidget* treGenre;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // True on OK; the settings get the selection either way.
  bool Execute(const QImage& Glyph);
  void FillTree();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  // The mouse over the tree, at a point of its viewport; a click acts on the node last under it.
  void treGenreMouseMove(QPoint At);
  void treGenreClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowStates();

  TGenres& genres_;
  TUser* settings_;
  QTreeWidgetItem* hoverNode_ = nullptr;
  QPoint hoverPoint_;
};

}  // namespace qv
