#pragma once
// The genre selection window: a small tool window with the tree of the genres, main genres
// with their sub-genres, in which the user ticks the genres the programme grids highlight. It
// works on a genre table of its own (GenreFilter), so that a selection can be tried without
// touching the stored profile; while it exists the main grid takes its genre look-up from
// GenreFilter. The start window owns its life (start command 1); the window only asks for it.
#include <cstdint>
#include <memory>
#include <string>

#include <QPoint>

#include "foundation/graphics/color.h"
#include "ui/controls/genre_state_images.h"
#include "ui/window/frm_standard_win.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TGenres;
class TGradient;
class TUser;

// The window's genre table while the window exists; null otherwise.
inline TGenres* GenreFilter = nullptr;

struct TGenreWindowServices {
  TUser* Settings = nullptr;
  TGenres* Profile = nullptr;  // the program's genres (GlobalGenres), whose selection is the profile
  HWND StartWindow = 0;
  TGenreImageSource StateImages;
};

class TfrmTVartSel : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 220, WorkHeight = 420;

  explicit TfrmTVartSel(TGenreWindowServices Services);
  ~TfrmTVartSel() override;

  // Components.
  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labCount;
  QWidget* Panel1;
  TGradient* Gradient2;
  TSpeedButton97* btnAll;
  TSpeedButton97* btnProfile;
  TSpeedButton97* btnNone;
  QTreeWidget* treGenre;
  QMenu* mnuGenre;
  QAction* popSignAll;
  QAction* popSetProf;
  QAction* popRestoreProf;
  QAction* popUnsignAll;
  QAction* mnuStayInFront;
  QAction* popClose3;

  // Stay-on-top by the settings, the window state 1, colours and font; shown when Show is set.
  void Prepare(bool Show);
  // The grid's colour set: the tree's background and text, the buttons' colours.
  void ApplyColorSet(TColor Background, TColor Text);
  // The main grid's counts of shown broadcasts and of genre matches.
  void SetCounts(int Shown, int Matching);

  void FormCreate() override;
  void FormDestroy() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  void btnAllClick();
  void btnNoneClick();
  void btnProfileClick();
  void popSetProfClick();
  void mnuStayInFrontClick();
  void popClose3Click();
  // A click on the tree at a point of its viewport: it switches the node's genre when it
  // lies on the node's picture or text.
  void TreeClick(QPoint At);
  void TreeMouseMove(QPoint At);

  TGenres& Filter() const { return *filter_; }
  QTreeWidgetItem* HoverNode() const { return hoverNode_; }
  int ShownCount() const { return shownCount_; }
  int MatchCount() const { return matchCount_; }
  TGenreImageList ImageList() const { return imageList_; }
  bool StaysInFront() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PlaceAtDefault();
  void FillTree();
  void RefreshImages();
  void ApplyColorsAndFont();
  void ApplyStayInFront(bool On);
  void LayoutWork();
  void WriteCount();
  void RegisterWithSettings();
  void UnregisterFromSettings();
  std::string Text(std::int32_t Id) const;

  TGenreWindowServices services_;
  std::unique_ptr<TGenres> filter_;
  QTreeWidgetItem* hoverNode_ = nullptr;
  QPoint hoverPoint_;
  QPoint releasePoint_;  // where the last click on the tree ended
  int shownCount_ = 0, matchCount_ = 0;
  TColor treeColor_ = clWindow, treeTextColor_ = clWindowText;
  TGenreImageList imageList_ = TGenreImageList::SmallLight;
  std::vector<QPixmap> images_;
};

// The one genre window (GenreSelectWindow), made and freed by the start window.
inline std::unique_ptr<TfrmTVartSel> GenreSelectWindow;

}  // namespace qv
