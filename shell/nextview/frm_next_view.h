#pragma once
// A second programme view: a free-standing, sizeable window with its own programme grid and
// data base, opened from a grid's menu either for the current channel group and date range or
// with copies of the broadcasts the user marked there. Any number may be open; the list of
// them is next_view_list.h.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/listings/tv_dat.h"
#include "shell/detail/view_services.h"
#include "ui/window/frm_standard_win.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace qv {

class TGenres;
class TTVBrowser;
class TVD;

class TfrmNextView : public TfrmStandardWin {
public:
  static constexpr int DesignWorkWidth = 640, DesignWorkHeight = 400;
  static constexpr int MinimumWidth = 140, MinimumHeight = 40;

  explicit TfrmNextView(TViewServices Services);
  ~TfrmNextView() override;

  // Components.
  QWidget* pnlWork;
  QScrollArea* scrExplain;
  QLabel* imgTVExplain;
  TTVBrowser* Browser;
  QMenu* mnuBrowser;
  QAction* popShowDetail;
  QAction* popFavoriteDef;
  QAction* popFavoriteUse;
  QAction* popRemind;
  QAction* popRecAdd;
  QAction* popRecDel;
  QAction* popSwitchChannel;
  QAction* popSignEntry;
  QAction* popDesignEntry;
  QAction* popSignAll;
  QAction* popUnSignAll;
  QMenu* mnuSpecial;
  QMenu* popSigned;
  QAction* mnuShow;
  QAction* popPrint;
  QAction* popWordExp;
  QAction* popCopy;
  QAction* popSearchIMDb;
  QAction* popSearchGoogle;
  QAction* popSearchOFDB;
  QAction* popStayInFront;
  QAction* mnuSoftScroll;
  QAction* popHelp;

  // Fills and shows the window: without Source the current channel group's data of From..To
  // from the day-file cache; with Source copies of its marked broadcasts, the range narrowed to
  // the first and last of them, in the detail page style when they share one channel.
  void ShowRange(const TVD* Source, TDateTime From, TDateTime To);
  // The grid asks Genres (the genre window's table, or the program's without one).
  void SetGenreLookup(TGenres* Genres);

  void FormCreate() override;
  void FormDestroy() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void LayoutWindow() override;

  // Handlers.
  void popShowDetailClick();
  void popStayInFrontClick();
  void mnuShowClick();
  void mnuSoftScrollClick();
  void mnuBrowserPopup();

  TVD& OwnData() const { return *ownData_; }
  const TViewServices& Services() const { return services_; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void CreateMenu();
  void BindGrid();
  void UnbindGrid();
  void RegisterListeners();
  void UnregisterListeners();
  void CopyMarked(const TVD& Source, std::int32_t& CommonChannel);
  void ShowDetail(TTVDat* Dat);
  void DrawHeaderStrip();
  void AlignHeaderStrip();
  TTVDat* ActiveDat() const;

  TViewServices services_;
  std::unique_ptr<TVD> ownData_;
  TGenres* genreFilter_ = nullptr;
};

}  // namespace qv
