#pragma once
// The program's main window: the programme grid of the current channel group and day, the
// scrolling calendar, the channel list with the group box, the LCD clock, the tool buttons, the
// column of edge buttons, the split view with a second grid, the banner strip and the
// information panel of the empty states. One instance (MainWindow), created by the start window.
//
// Its parts: construction, service wiring and teardown (frm_main.cpp); skin, frames, layout and
// texts (frm_main_skin.cpp); views, edge buttons, calendar, groups, channels, typed numbers, the
// clock and the keys (frm_main_navigation.cpp); window messages, the refresh road and the ticks
// (frm_main_messages.cpp); the brand pack's pages of the empty states (main_info_pages.cpp);
// the popup menus (frm_main_menus.cpp) and the broadcast commands behind them
// (frm_main_commands.cpp). Commands that open the program's own dialogs leave through OnCommand.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>

#include "foundation/listings/tv_dat.h"
#include "platform/gui/bitmap.h"
#include "shell/mainwin/main_menus.h"
#include "shell/mainwin/main_services.h"
#include "shell/mainwin/main_views.h"
#include "ui/window/frm_standard_win.h"

class QLabel;
class QScrollArea;
class QSplitter;

namespace qv {

class TChannel;
class TChannelBox;
class TCustomShape;
class TEnhComboBox;
class TGenres;
class TGradient;
class THtmlView;
class TLCDScreen;
class TScriptmanager;
class TScrollCalendar;
class TSkinFrame;
class TSpeedButton97;
class TTVBrowser;
class TVD;
struct TViewServices;

class TfrmMain : public TfrmStandardWin {
public:
  static constexpr int DesignWorkWidth = 1000, DesignWorkHeight = 700;
  static constexpr int SplitMinimum = 60;
  static constexpr TDateTime NeverRefreshed = 4294967295.0;

  explicit TfrmMain(TMainServices Services, QWidget* Owner = nullptr);
  ~TfrmMain() override;

  // Components, as they stand on the form.
  QWidget* pnlWork;
  TSkinFrame* skfTopL;
  TSkinFrame* skfTopS;
  TSkinFrame* skfLeft;
  TSkinFrame* skfLeftS;
  QLabel* imgLogo;
  QLabel* imgNewsletter;
  TSpeedButton97* btnSummary;
  TSpeedButton97* btnFavorites;
  TSpeedButton97* btnFastView;
  TSpeedButton97* btnTops;
  TLCDScreen* Clock;
  TEnhComboBox* boxGroups;
  TChannelBox* ChannelBox;
  TSpeedButton97* btnDownload;
  TSpeedButton97* btnSearch;
  TSpeedButton97* btnRemindList;
  TSpeedButton97* btnOptions;
  TSpeedButton97* btnPrint;
  TSpeedButton97* btnRemindOnOff;
  TSpeedButton97* btnHandOnOff;
  TSpeedButton97* btnCalenderSwitch;
  TSpeedButton97* btnGenreListOnOff;
  TSpeedButton97* btnComzInfo;
  TSpeedButton97* btnEdge1;
  TSpeedButton97* btnEdge2;
  TSpeedButton97* btnEdge3;
  TSpeedButton97* btnEdge4;
  TSpeedButton97* btnBack;
  TSpeedButton97* btnLeftVis;
  TSpeedButton97* btnEdgeSplitt;
  TScrollCalendar* ScrollCalendar;
  QWidget* scrCommz;
  QLabel* Banner1;
  QLabel* Banner2;
  THtmlView* WebBrowserBanner;
  QWidget* pnlBrowser;
  QScrollArea* scrExplain;
  QLabel* imgTVExplain;
  QSplitter* splBrowsers;
  TTVBrowser* Browser;
  QWidget* pnlSplitt;
  QWidget* pnlBtn2;
  TSkinFrame* skfBtn2;
  TSkinFrame* skfBtn2S;
  TTVBrowser* BrowserSplitt;
  THtmlView* WebBrowserSite;
  QWidget* pnlInfo;
  TGradient* grdPnlInfo;
  TCustomShape* Shape1;
  // The brand pack's pages of the empty states, built on pnlInfo.
  std::unique_ptr<TScriptmanager> PageScript;
  QLabel* imgStatusDiskAccess;
  QLabel* imgStatusDownload;
  TMainMenus Menus;

  // The header strip's right click (the channel under the mouse, 0 for none), the detail
  // command and the commands other windows carry out. The window sets the first two to its
  // own (ShowChannelMenu, OpenDetail); OnCommand is left to the program's links, and an empty
  // one does nothing.
  std::function<void(std::int32_t ChannelId, QPoint Global)> OnHeaderMenu;
  std::function<void(TTVDat* Dat)> OnOpenDetail;
  std::function<void(std::uint8_t Command)> OnCommand;
  void RunCommand(std::uint8_t Command) const;
  // The information panel's page script: a page change (WM_QV_SCRIPTPAGE); FormCreate hands it
  // to PageScript.
  std::function<void(WPARAM WParam, LPARAM LParam)> OnScriptPage;

  // The genre window's side while it exists: its genre table, which the grid then asks, and
  // what the grid tells it (its counts, its colour set). An empty filter unties the window and
  // gives the grid back the program's genres.
  struct TGenreWindowLink {
    TGenres* Filter = nullptr;
    std::function<void(int Shown, int Matching)> CountsChanged;
    std::function<void(TColor Background, TColor Text)> ColorsChanged;
  };
  void LinkGenreWindow(TGenreWindowLink Link);

  // Commands of OnCommand: the options on the page last shown, on the grid's page (4) and on
  // the channels' page (5); the channel information of HeaderChannelId or of the channel
  // list's current channel.
  static constexpr std::uint8_t cmdOptions = 3, cmdRemarkList = 5, cmdPrint = 6, cmdChannelInfo = 7,
                                cmdGridOptions = 9, cmdChannelOptions = 10, cmdListChannelInfo = 11;

  // The form's handlers.
  void FormCreate() override;
  void FormDestroy() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  // Whether the window may close now (asks about a running download, then about recorder
  // tasks not yet handed over).
  bool FormCloseQuery();
  // Saves the window state and lets go of every service before the shutdown frees them.
  void DetachServices();

  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // Navigation.
  void SetView(std::uint8_t Request);
  void ShowChannel(TChannel* Channel, QObject* Sender);
  void FillChannelGroups();
  void GroupChanged();
  void ApplyEdgeMask();
  void UpdateClock();
  void AddTypedKey(char Character);
  void ApplyTypedNumber();
  void SetHandMode(bool On);
  void btnSummaryClick();
  void btnFavoritesClick();
  void btnFastViewClick();
  void btnTopsClick();
  void btnEdge1Click();
  // The search window for MainTVD, made on first use.
  void btnSearchClick();
  void JumpButtonClick(std::uint8_t Edge);
  void btnBackClick();
  void btnLeftVisClick();
  void btnEdgeSplittClick();
  // The header strip: a left press selects its channel in the summary view, a right release
  // opens the channel menu (OnHeaderMenu), a double click the channel information.
  void HeaderMouseDown(int X);
  void HeaderMouseUp(int X, QPoint Global);
  void HeaderDblClick();
  void ClockDblClick();
  // The grid's active broadcast recorded (Ctrl+R; in the media-centre edition its planned
  // recordings deleted when it has some), or its planned recordings deleted (Ctrl+D).
  void RecordCommand();
  void DeleteRecordingsCommand();
  // The record-time dialog for the broadcast, and the deletion of its planned recordings;
  // nothing for none.
  void RecordCast(TTVDat* Cast);
  void DeleteRecordingsOf(TTVDat* Cast);
  // The broadcast in the detail window, made on first use, with MainTVD and the grid as its
  // source; a double click on the grid opens it when the user asked for that.
  void OpenDetail(TTVDat* Dat);
  // A double click on either grid opens its active broadcast in the detail window.
  void GridDblClick(TTVBrowser& Grid);
  // The logo: the right button with Shift and Ctrl or Alt opens the gravitation toy, the left
  // button the news page.
  void LogoMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Keys);
  // The menus, as they pop up (frm_main_menus.cpp): the grid's for Grid, the header strip's
  // for a channel (0: none), the channel list's, the calendar's, the clock's, the web page's.
  void mnuBrowserPopup(TTVBrowser& Grid, QPoint Global);
  void ShowChannelMenu(std::int32_t ChannelId, QPoint Global);
  void mnuChooseleftPopup(QPoint Global);
  void mnuCalendarPopup(QPoint Global);
  void mnuClockPopup(QPoint Global);
  void mnuHTMLPopup(QPoint Global);
  // The broadcast commands (frm_main_commands.cpp). The recorder switches to the channel: the
  // other windows hear of it first.
  void SwitchRecorderChannel(std::int32_t ChannelId);
  // A second view of the grid's date range, with the marked broadcasts of MainTVD or without.
  void OpenNextView(bool Marked);
  // The settings the options window changed, taken over after its OK; LeftColumnChanged lays
  // the left column out again.
  void TakeNewSettings(bool LeftColumnChanged);
  // The media-centre edition's menu window and its command.
  void OpenTellmarMenu();
  void RunTellmarCommand(int ResultCode);
  // The download sign and the download button's caption colour while a download runs.
  void ShowDownloadSign(bool Busy);

  // Messages and refresh.
  void WMRefreshMain();
  void DataArrived();
  void WMMainCreated();
  void LoadActiveDates();
  void BeginChannelReload();
  void EndChannelReload();
  void ClockTimerTick();
  void HeartbeatTick();
  // After a download run: the banner engine's full-size page and news page when they are due.
  void ShowBannerPages();

  // State.
  TVD& MainTVD() const { return *mainTVD_; }
  std::uint8_t ViewIndex() const { return viewIndex_; }
  std::uint8_t LastViewIndex() const { return lastViewIndex_; }
  std::uint8_t EmptyState() const { return emptyState_; }
  std::uint16_t EdgeMask() const { return edgeMask_; }
  std::int32_t HeaderChannelId() const { return headerChannelId_; }
  const std::string& TypedNumber() const { return typedNumber_; }
  const QTimer& NumberTimer() const { return numberTimer_; }
  std::uint8_t CountdownTicks() const { return countdownTicks_; }
  bool FollowToday() const { return followToday_; }
  TDateTime LastRefresh() const { return lastRefresh_; }
  void SetLastRefresh(TDateTime Value) { lastRefresh_ = Value; }
  int LeftColumnWidth() const { return leftColumnWidth_; }
  const TMainServices& Services() const { return services_; }
  // The calendar shows today.
  bool CalendarShowsToday() const;
  bool WeekStyle() const;
  // Channels and dates are spoken: a speech output and the user's level for broadcasts.
  bool SpeechLevelReached() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void CreateControls();
  void CreateLeftColumn();
  void CreateTopBar();
  void CreateEdgeColumn();
  void CreateGridArea();
  void CreateMenus();
  void CreateBrowserMenu();
  void CreateChannelMenus();
  void CreateSmallMenus();
  // Commands on the broadcast of the grid whose menu is up (Browser without one).
  TTVBrowser& MenuGrid() const;
  TTVDat* MenuCast() const;
  void MarkHeaderChannel(std::uint8_t Mode);
  // The broadcast's title searched on the film database, with the brand pack's web search or on
  // the German film database; nothing for none.
  static constexpr int tsFilmDb = 0, tsWeb = 1, tsGermanFilmDb = 2;
  void SearchTitle(const TTVDat* Cast, int Site);
  // The broadcast windows' services on this window's.
  TViewServices ViewServices() const;
  // The banner place and the full-size page follow the edition and the user's switch.
  void ApplyBannerSwitches();
  void ConnectMouseHandlers();
  // Asks about a running download; false keeps the window open.
  bool DownloadAllowsClose();
  void SetUpGrid(TTVBrowser& Grid, bool CellSelect);
  // The grid's genre look-up of Genres (none without).
  void UseGenres(TTVBrowser& Grid, TGenres* Genres);
  void ReleaseGrid(TTVBrowser& Grid);
  void RegisterListeners();
  // Hands the banner strip and the page view to the banner engine and shows its banners.
  void AttachBanners();
  void UnregisterListeners();
  void ComposeFrames();
  void ComposeSplitStrip();
  void LayoutGridArea();
  void LayoutTopBar();
  void LayoutEdgeColumn();
  void LayoutLeftColumn();
  void ApplyEmptyState(std::uint8_t State);
  // The page-script engine on pnlInfo (main_info_pages.cpp).
  void CreatePageScript();
  // Loads the brand pack's page for the empty state into PageScript, binds its links and starts it.
  void ShowInfoPages(std::uint8_t State);
  void CloseInfoPages();
  std::uint8_t ComputeEmptyState() const;
  void ApplySplitView();
  void ChannelChanged(TChannel* Channel);
  void CalendarTimeChanged();
  void CalendarRangeChanged();
  void DrawHeaderStrip();
  // The header strip's columns in sight whose heads are not drawn yet; ShowHeadsInView draws
  // and shows them all.
  std::vector<int> HeadsInView() const;
  void ShowHeadsInView();
  void DrawAndShowHeads(const std::vector<int>& Columns);
  void ShowSearchResults();
  void ToggleCalendarStyle(bool Week);
  void MoveCalendar(int Direction);
  void StepGroup(int Delta);
  std::string Text(std::int32_t Id) const;
  bool SearchRunning() const;
  void Post(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) const;

  TMainServices services_;
  std::unique_ptr<TVD> mainTVD_;
  QTimer clockTimer_;
  QTimer numberTimer_;
  std::uint8_t viewIndex_ = vwNone;
  std::uint8_t lastViewIndex_ = vwSummary;
  std::uint8_t emptyState_ = esNone;
  std::uint16_t edgeMask_ = 0;
  std::int32_t headerChannelId_ = 0;
  // The header strip as drawn so far: a channel's head is drawn once its column comes into sight.
  TBitmap headerStrip_;
  std::vector<bool> headsShown_;
  std::string typedNumber_;
  bool typedNumberApplied_ = false;
  std::uint8_t countdownTicks_ = 0;
  bool followToday_ = true;
  int leftColumnWidth_ = 0;
  TDateTime lastRefresh_ = 0;
  std::string clockFormat_ = "hh:nn";
  int topSWidth_ = 0, leftSHeight_ = 0;
  bool detached_ = false;
  bool selectingChannel_ = false;
  TGenreWindowLink genreLink_;
  TTVBrowser* menuGrid_ = nullptr;
};

}  // namespace qv
