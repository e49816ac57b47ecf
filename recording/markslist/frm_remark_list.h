#pragma once
// TfrmRemarkList (RemarkListWindow): the window in which the user sees and manages every
// favourite, reminder and planned recording of the user marks store, on three pages. The
// favourites page can show the connection list with the marks the selected favourite planned.
// The grids follow the store's change messages and are brought in step row by row, never
// rebuilt. The main window creates the one instance on first use and calls ShowPage; the store,
// the settings and the channel set-up come from MarkServices(), the rest from the services
// handed in.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QMenu>
#include <QSplitter>

#include "recording/markslist/connection_list.h"
#include "recording/markslist/mark_cell_painter.h"
#include "recording/markslist/mark_grid.h"
#include "recording/markslist/mark_list_frames.h"
#include "recording/markslist/vertical_caption.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TFav;
class TRecorders;
class TSpeedButton97;
class TTVDat;
class TVD;

struct TRemarkListServices {
  TRecorders* Recorders = nullptr;  // GlobalRecorders
  // The detail window (created when missing) shows the broadcast with the data base and the
  // favourite that planned it, or none.
  std::function<void(const TTVDat& Cast, TVD* Data, TFav* Fav)> ShowDetail;
};

class TfrmRemarkList : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 937, WorkHeight = 471;
  static constexpr std::uint8_t pgFavorites = 1, pgReminders = 2, pgRecordings = 3;

  explicit TfrmRemarkList(TRemarkListServices Services, QWidget* Parent = nullptr);
  ~TfrmRemarkList() override;

  QWidget* pnlWork;
  TSpeedButton97* btnFav;
  TSpeedButton97* btnRem;
  TSpeedButton97* btnRec;
  TSpeedButton97* btnEdge1;
  TSpeedButton97* btnEdge2;
  TVerticalCaption* labEdge1;
  TVerticalCaption* labEdge2;
  TSpeedButton97* btnRemindOnOff;
  QWidget* pnlBtn;
  TSpeedButton97* btnFavAdd;
  TSpeedButton97* btnFavSetup;
  TSpeedButton97* btnFavDel;
  TSpeedButton97* btnFavExport;
  TSpeedButton97* btnFavDelRems;
  TSpeedButton97* btnFavDelRecrd;
  TSpeedButton97* btnRemView;
  TSpeedButton97* btnRemDel;
  TSpeedButton97* btnRemSetup;
  TSpeedButton97* btnRemSound;
  TSpeedButton97* btnRecView;
  TSpeedButton97* btnRecDel;
  TSpeedButton97* btnRecCardSetup;
  TSpeedButton97* btnGoRecords;
  QWidget* pnlAll;
  QWidget* pnlFav;
  QWidget* pnlRem;
  QWidget* pnlRec;
  QSplitter* Splitter;
  TMarkGrid* lstFav;
  TConnectionList* lstConn;
  TMarkGrid* lstRem;
  TMarkGrid* lstRec;
  QLabel* labFavCount;
  QLabel* labRemCount;
  QLabel* labRecCount;
  QMenu* popFav;
  QAction* mnuFavSetup;
  QAction* mnuFavNew;
  QAction* mnuFavDelete;
  QAction* mnuFavDelRems;
  QAction* mnuFavDelRecrd;
  QAction* mnuExport;
  QMenu* popRem;
  QAction* popRemDatShow;
  QAction* mnuRemSetup;
  QAction* mnuRemDelete;
  QAction* mnuSetSound;
  QMenu* popRec;
  QAction* popRecShowDat;
  QAction* mnuRecDel;
  QAction* mnuRecCardSetup;
  QMenu* mnuFavSplitt;
  QAction* popSplittShow;
  QMenu* mnuRecGo;

  // The main window's broadcast data base, handed to the detail window.
  TVD* Data = nullptr;

  // Shows the window on Page (1 favourites, 2 reminders, 3 recordings); a visible window only
  // comes to the front.
  void ShowPage(std::int8_t Page);
  std::uint8_t Page() const { return page_; }
  std::uint8_t ConnectionMode() const { return connectionMode_; }
  void SetPage(std::uint8_t Page);
  void SetConnectionMode(std::uint8_t Mode);

  void RefreshFavorites();
  void RefreshReminders();
  void RefreshRecordings();
  // The connection list from the first selected favourite; without a selection it stays.
  void RefreshConnections();
  void ClearConnections();
  void UpdateButtons();
  void ArrangeButtons();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void RegisterNotifications() override;
  void UnregisterNotifications() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // The commands, as the buttons, menus and keys start them.
  void btnRemindOnOffClick();
  void btnFavSetupClick();
  void btnFavDelClick();
  void btnFavDelRemsClick();
  void btnFavDelRecrdClick();
  void btnFavExportClick();
  void ShowConnectionCasts();
  void btnRemViewClick();
  void btnRemSetupClick();
  void btnRemDelClick();
  void btnRemSoundClick();
  void btnRecViewClick();
  void btnRecDelClick();
  void btnRecCardSetupClick();
  void btnGoRecordsClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateButtons();
  void CreateLists();
  void CreateMenus();
  void ConnectCommands();
  void ApplyPage();
  QWidget* PageGrid() const;
  std::vector<TSpeedButton97*> CommandButtons() const;
  // True when a recorder is active or the store holds a planned recording.
  bool RecordingsOffered() const;
  // Processes messages while the store is locked, at most a second.
  static void WaitForStore();
  void PaintCell(TCanvas& Canvas, const TRect& Rect, const TMarkGridRow& Row, int Column, const TMarkCellState& State,
                 const TMarkGrid& Grid);
  void ShowDetail(const TTVDat& Cast, TFav* Fav);
  // The first selected mark's broadcast, with the favourite that planned it.
  template <class TList>
  void ShowFirstSelected(const TMarkGrid& Grid, const TList& List, std::uint8_t ListLock);
  bool KeyForFavoritesPage(int Key, Qt::KeyboardModifiers Shift);
  bool KeyForOtherPages(int Key, Qt::KeyboardModifiers Shift);

  TRemarkListServices services_;
  std::uint8_t page_ = 0;
  std::uint8_t connectionMode_ = 0;
  std::unique_ptr<TFav> favoriteSnapshot_;
  TMarkColors colors_;
  std::optional<TMarkListFrames> frames_;
};

}  // namespace qv
