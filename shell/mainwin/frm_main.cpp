/*
 * Builds the main window, joins its controls to the program's services and takes those ties apart
 * again at the end. The constructor creates the controls first, and FormCreate then connects data,
 * grids, calendar, channels and banners before it starts the clock. Requests to other windows, and
 * work put off until later, go out as posted messages. A service may be missing, so pointers such
 * as Remarks or Settings are tested before use. Closing asks first and then tells the start
 * window; DetachServices lets go of the services while they still exist, and FormDestroy finishes,
 * skipping what detached_ marks as done.
 */
#include "shell/mainwin/frm_main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>

#include "download/editions/modifier.h"
#include "download/weblinks/extensions.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "foundation/time/time_zone.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "grid/layouts/grid_drawing.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/html_help.h"
#include "platform/gui/work_area_watch.h"
#include "recording/marks/remarks.h"
#include "shell/detail/detail_window.h"
#include "shell/detail/view_widgets.h"
#include "shell/banners/html_view.h"
#include "shell/mainwin/main_clock.h"
#include "shell/pagescript/script_manager.h"
#include "shell/search/search_window.h"
#include "shell/services/global_services.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/lcd_screen.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/question_buttons.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextBuildingBrowsers = 114070012, TextBrowserPresets = 114070013;
constexpr std::int32_t TextCloseDuringDownload = 114011300;
// In these two states DownloadAllowsClose puts no question to the user; any other state from 0
// upwards counts as a running download there.
constexpr int DownloadIdle = 1, DownloadFinished = 10;

// The tooltip receives the text's number as digits, for example "114011001", and not its words. A
// hint of 0 leaves the tooltip unset.
TSpeedButton97* NewButton(QWidget* parent, const char* name, std::int32_t tag, std::int32_t hint = 0) {
  TSpeedButton97* button = NewSkinnedButton(parent, name, tag);
  if (hint) button->setToolTip(QString::number(hint));
  return button;
}

// A button alone in its group that may also be up works as an on/off switch. Each switch therefore
// needs a group number of its own: CreateTopBar uses 2 to 5, and 1 belongs to the view buttons.
TSpeedButton97* NewSwitch(QWidget* parent, const char* name, int group, std::int32_t hint) {
  TSpeedButton97* button = NewButton(parent, name, 0, hint);
  button->SetGroupIndex(group);
  button->SetAllowAllUp(true);
  button->resize(34, 34);
  return button;
}

TSkinFrame* NewFrame(QWidget* parent, const char* name) {
  auto* frame = new TSkinFrame(parent);
  frame->setObjectName(name);
  frame->SetAutoSizeX(false);
  frame->SetAutoSizeY(false);
  frame->SetStrechedX(true);
  frame->SetStrechedY(true);
  return frame;
}

QLabel* NewImage(QWidget* parent, const char* name) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setAttribute(Qt::WA_TranslucentBackground);
  return image;
}

TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

}  // namespace

// The order matters: FormCreate uses the grids, the calendar and the buttons at once, so
// CreateControls must have made them.
TfrmMain::TfrmMain(TMainServices Services, QWidget* Owner) : TfrmStandardWin(Owner), services_(std::move(Services)) {
  setObjectName("frmMain");
  CreateControls();
  CreateMenus();
  OnOpenDetail = [this](TTVDat* Dat) { OpenDetail(Dat); };
  FormCreate();
}

// Runs while the members and the child widgets still exist; Qt deletes the children later, in the
// base class's destructor. That is why FormDestroy may still call Browser.
TfrmMain::~TfrmMain() { FormDestroy(); }

// Qt puts a later sibling above an earlier one, so the four skin frames are created first and stay
// behind the controls that share pnlWork with them.
void TfrmMain::CreateControls() {
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(DesignWorkWidth, DesignWorkHeight);
  skfTopL = NewFrame(pnlWork, "skfTopL");
  skfTopS = NewFrame(pnlWork, "skfTopS");
  skfLeft = NewFrame(pnlWork, "skfLeft");
  skfLeftS = NewFrame(pnlWork, "skfLeftS");
  CreateGridArea();
  CreateLeftColumn();
  CreateTopBar();
  CreateEdgeColumn();
}

void TfrmMain::CreateLeftColumn() {
  imgLogo = NewImage(pnlWork, "imgLogo");
  imgNewsletter = NewImage(pnlWork, "imgNewsletter");
  imgNewsletter->hide();
  btnSummary = NewButton(pnlWork, "btnSummary", 114011000, 114011001);
  btnFavorites = NewButton(pnlWork, "btnFavorites", 114011010, 114011011);
  btnFastView = NewButton(pnlWork, "btnFastView", 114011020, 114011021);
  btnTops = NewButton(pnlWork, "btnTops", 114011030, 114011031);
  for (TSpeedButton97* view : {btnSummary, btnFavorites, btnFastView, btnTops}) {
    // The four views share one group, so pressing one releases the others.
    view->SetGroupIndex(1);
    view->resize(150, 32);
  }
  Clock = new TLCDScreen(pnlWork);
  Clock->setObjectName("Clock");
  Clock->SetNoOfLines(1);
  Clock->SetNoOfChars(ClockChars);
  Clock->SetLines({" --:-- "});
  boxGroups = new TEnhComboBox(pnlWork);
  boxGroups->setObjectName("boxGroups");
  boxGroups->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  ChannelBox = new TChannelBox(pnlWork);
  ChannelBox->setObjectName("ChannelBox");
  connect(btnSummary, &QAbstractButton::clicked, this, [this] { btnSummaryClick(); });
  connect(btnFavorites, &QAbstractButton::clicked, this, [this] { btnFavoritesClick(); });
  connect(btnFastView, &QAbstractButton::clicked, this, [this] { btnFastViewClick(); });
  connect(btnTops, &QAbstractButton::clicked, this, [this] { btnTopsClick(); });
  // Qt emits activated when the user picks an entry, not when code changes the index, so filling
  // or presetting the box does not run GroupChanged.
  connect(boxGroups, &QComboBox::activated, this, [this](int) { GroupChanged(); });
}

void TfrmMain::CreateTopBar() {
  btnDownload = NewButton(pnlWork, "btnDownload", 114011060, 114011061);
  btnSearch = NewButton(pnlWork, "btnSearch", 114011070, 114011071);
  btnRemindList = NewButton(pnlWork, "btnRemindList", 114011080, 114011081);
  btnOptions = NewButton(pnlWork, "btnOptions", 114011090, 114011091);
  btnPrint = NewButton(pnlWork, "btnPrint", 114011100, 114011101);
  for (TSpeedButton97* tool : {btnDownload, btnSearch, btnRemindList, btnOptions, btnPrint}) tool->resize(92, 32);
  btnRemindOnOff = NewSwitch(pnlWork, "btnRemindOnOff", 2, 114011110);
  btnHandOnOff = NewSwitch(pnlWork, "btnHandOnOff", 3, 114011120);
  btnCalenderSwitch = NewSwitch(pnlWork, "btnCalenderSwitch", 4, 114011130);
  btnGenreListOnOff = NewSwitch(pnlWork, "btnGenreListOnOff", 5, 114011140);
  imgStatusDiskAccess = NewImage(pnlWork, "imgStatusDiskAccess");
  imgStatusDownload = NewImage(pnlWork, "imgStatusDownload");
  for (QLabel* status : {imgStatusDiskAccess, imgStatusDownload}) {
    status->resize(16, 16);
    status->hide();
  }
  imgStatusDiskAccess->setStyleSheet("background: #e8b020; border-radius: 8px;");
  imgStatusDownload->setStyleSheet("background: #40c040; border-radius: 8px;");
  // The window does not start the download itself; it asks the start window by message. The target
  // is read at the click, and without a start window the click does nothing.
  connect(btnDownload, &QAbstractButton::clicked, this,
          [this] { Post(services_.StartWindow, WM_QV_STARTDOWNLOAD, 0, 0); });
  // The inner lambda holds its own copy of c, so the connections stay valid after this function
  // and its local helper are gone.
  const auto command = [this](std::uint8_t c) { return [this, c] { RunCommand(c); }; };
  connect(btnSearch, &QAbstractButton::clicked, this, [this] { btnSearchClick(); });
  connect(btnRemindList, &QAbstractButton::clicked, this, command(cmdRemarkList));
  connect(btnOptions, &QAbstractButton::clicked, this, command(cmdOptions));
  connect(btnPrint, &QAbstractButton::clicked, this, command(cmdPrint));
  // Flips the flag kept by the service instead of reading the button's position, unlike the hand
  // and calendar switches below, which pass on Down() as it stands after the click.
  connect(btnRemindOnOff, &QAbstractButton::clicked, this, [this] {
    if (services_.Remarks) services_.Remarks->SetAlarmEnabled(!services_.Remarks->AlarmEnabled());
  });
  connect(btnHandOnOff, &QAbstractButton::clicked, this, [this] { SetHandMode(btnHandOnOff->Down()); });
  connect(btnCalenderSwitch, &QAbstractButton::clicked, this,
          [this] { ToggleCalendarStyle(btnCalenderSwitch->Down()); });
  // The click merely sends a request. The button's lasting position is set by LinkGenreWindow,
  // according to whether a genre filter is linked.
  connect(btnGenreListOnOff, &QAbstractButton::clicked, this,
          [this] { Post(services_.StartWindow, WM_QV_STARTCOMMAND, 1, 2); });
}

void TfrmMain::CreateEdgeColumn() {
  btnComzInfo = NewButton(pnlWork, "btnComzInfo", 114011200, 114011201);
  btnEdge1 = NewButton(pnlWork, "btnEdge1", 114011210, 114011212);
  btnEdge2 = NewButton(pnlWork, "btnEdge2", 114011220, 114011221);
  btnEdge3 = NewButton(pnlWork, "btnEdge3", 114011230, 114011231);
  btnEdge4 = NewButton(pnlWork, "btnEdge4", 114011240, 114011241);
  btnBack = NewButton(pnlWork, "btnBack", 114011250, 114011251);
  btnLeftVis = NewButton(pnlWork, "btnLeftVis", 0, 114011261);
  btnEdgeSplitt = NewButton(pnlWork, "btnEdgeSplitt", 114011270, 114011271);
  for (TSpeedButton97* edge : {btnComzInfo, btnEdge1, btnEdge2, btnEdge3, btnEdge4, btnBack, btnLeftVis, btnEdgeSplitt}) {
    edge->SetTextRotation(900);  // tenths of a degree
    edge->resize(22, 80);
    edge->hide();
  }
  // Must follow the loop, which has just given this button the common height of 80.
  btnLeftVis->resize(22, 30);
  // Stays disabled until the banner engine reports a banner with a link, through the
  // OnBannerChanged handler set in AttachBanners.
  btnComzInfo->setEnabled(false);
  connect(btnComzInfo, &QAbstractButton::clicked, this, [this] {
    if (services_.Banners) services_.Banners->OpenBannerLink();
  });
  connect(btnEdge1, &QAbstractButton::clicked, this, [this] { btnEdge1Click(); });
  connect(btnEdge2, &QAbstractButton::clicked, this, [this] { JumpButtonClick(1); });
  connect(btnEdge3, &QAbstractButton::clicked, this, [this] { JumpButtonClick(2); });
  connect(btnEdge4, &QAbstractButton::clicked, this, [this] { JumpButtonClick(3); });
  connect(btnBack, &QAbstractButton::clicked, this, [this] { btnBackClick(); });
  connect(btnLeftVis, &QAbstractButton::clicked, this, [this] { btnLeftVisClick(); });
  connect(btnEdgeSplitt, &QAbstractButton::clicked, this, [this] { btnEdgeSplittClick(); });
}

void TfrmMain::CreateGridArea() {
  ScrollCalendar = new TScrollCalendar(pnlWork);
  ScrollCalendar->setObjectName("ScrollCalendar");
  ScrollCalendar->resize(600, 44);
  scrCommz = new QWidget(pnlWork);
  scrCommz->setObjectName("scrCommz");
  scrCommz->resize(600, 64);
  Banner1 = NewImage(scrCommz, "Banner1");
  Banner2 = NewImage(scrCommz, "Banner2");
  WebBrowserBanner = new THtmlView(scrCommz);
  WebBrowserBanner->setObjectName("WebBrowserBanner");
  WebBrowserBanner->hide();

  pnlBrowser = new QWidget(pnlWork);
  pnlBrowser->setObjectName("pnlBrowser");
  scrExplain = new QScrollArea(pnlBrowser);
  scrExplain->setObjectName("scrExplain");
  scrExplain->setFrameShape(QFrame::NoFrame);
  // The strip shows no scroll bars of its own because its horizontal position is copied from the
  // grid each time Browser reports a refreshed screen; see FormCreate.
  scrExplain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrExplain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrExplain->setStyleSheet("background: black;");
  // Created without a parent because setWidget below hands the label to the scroll area, which
  // then owns and deletes it.
  imgTVExplain = new QLabel;
  imgTVExplain->setObjectName("imgTVExplain");
  scrExplain->setWidget(imgTVExplain);
  splBrowsers = new QSplitter(Qt::Vertical, pnlBrowser);
  splBrowsers->setObjectName("splBrowsers");
  // Together with the minimum height of pnlSplitt this keeps the user from dragging the lower pane
  // shut.
  splBrowsers->setChildrenCollapsible(false);
  Browser = new TTVBrowser(splBrowsers);
  Browser->setObjectName("Browser");
  pnlSplitt = new QWidget(splBrowsers);
  pnlSplitt->setObjectName("pnlSplitt");
  pnlSplitt->setMinimumHeight(SplitMinimum);
  pnlSplitt->hide();
  pnlBtn2 = new QWidget(pnlSplitt);
  pnlBtn2->setObjectName("pnlBtn2");
  skfBtn2 = NewFrame(pnlBtn2, "skfBtn2");
  skfBtn2S = NewFrame(pnlBtn2, "skfBtn2S");
  BrowserSplitt = new TTVBrowser(pnlSplitt);
  BrowserSplitt->setObjectName("BrowserSplitt");
  // Both widgets are already children of the splitter; adding them again just moves them to the
  // end, so these two calls fix the order, with the main grid on top and the split panel below.
  splBrowsers->addWidget(Browser);
  splBrowsers->addWidget(pnlSplitt);
  connect(splBrowsers, &QSplitter::splitterMoved, this, [this](int, int) {
    if (!services_.Settings) return;
    // Stores the dragged height, limited to half the work area: with a work height of 700, a panel
    // of 400 is kept as 350, as long as SplitMinimum is no larger. The inner max is needed for a
    // very low window, because std::clamp is undefined when its upper bound lies below the lower
    // one.
    services_.Settings->SplitHeight = std::clamp(pnlSplitt->height(), SplitMinimum,
                                                 std::max(SplitMinimum, pnlWork->height() / 2));
  });

  WebBrowserSite = new THtmlView(pnlWork);
  WebBrowserSite->setObjectName("WebBrowserSite");
  WebBrowserSite->hide();
  pnlInfo = new QWidget(pnlWork);
  pnlInfo->setObjectName("pnlInfo");
  grdPnlInfo = new TGradient(pnlInfo);
  grdPnlInfo->setObjectName("grdPnlInfo");
  Shape1 = new TCustomShape(pnlInfo);
  Shape1->setObjectName("Shape1");
  pnlInfo->hide();
}

// The steps build on each other. mainTVD_ has to exist before SetUpGrid hands it to the grids,
// both grids stay in update mode from there until their EndUpdate, and skin and layout come after
// the controls have their content. The timer starts once that is done.
void TfrmMain::FormCreate() {
  WriteLog(LogPlain, "created main form");
  TfrmStandardWin::FormCreate();
  followToday_ = true;
  SetHelpTopic("HelpDirectory.htm");
  // F1 opens the window's own page, its help button the help's contents.
  OnHelpButtonClick = [](QObject*) { HtmlHelp(0, WindowServices().HelpFile, HH_DISPLAY_TOC, 0); };
  SetWorkSize(DesignWorkWidth, DesignWorkHeight);
  SetSizeable(true);

  // Publishes this window's handle for the rest of the program; FormDestroy clears it again if it
  // still holds this handle.
  MainWindowHandle = Handle();
  CreatePageScript();
  typedNumber_.clear();
  headerChannelId_ = 0;
  edgeMask_ = 0;
  lastViewIndex_ = vwSummary;
  viewIndex_ = vwNone;
  emptyState_ = esNone;

  clockTimer_.setInterval(1000);
  connect(&clockTimer_, &QTimer::timeout, this, [this] { ClockTimerTick(); });
  numberTimer_.setSingleShot(false);
  connect(&numberTimer_, &QTimer::timeout, this, [this] { ApplyTypedNumber(); });
  lastRefresh_ = LocalNow();

  OnMinimizeButtonClick = [this](QObject*) { showMinimized(); };
  OnSizeChanged = [this](QObject*) { ComposeSplitStrip(); };

  mainTVD_ = std::make_unique<TVD>();
  mainTVD_->ViewKind = 1;
  mainTVD_->DelayInterval = 500;
  mainTVD_->OnDelayed = [this](TVD*) { Post(services_.StartWindow, WM_QV_STARTCOMMAND, 5, 1); };
  // Posted and not called directly, so the refresh runs from the event loop after the source has
  // returned from its own change.
  mainTVD_->OnSourceChanged = [this](TVD*) { Post(Handle(), WM_QV_REFRESHMAIN, 0, 0); };
  mainTVD_->RegisterWindow(Handle());
  // The cache now holds a bare pointer to mainTVD_, which FormDestroy must take back before it
  // frees the object.
  if (services_.Cache) services_.Cache->RegisterClient(mainTVD_.get());
  // A change of the work area is turned into the same message that Windows sends for it, so one
  // handler can serve both.
  WatchWorkAreas(this, [this] { Post(Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0); });

  RegisterListeners();
  Browser->SetMultiSelect(true);
  BrowserSplitt->SetMultiSelect(true);

  WriteLog(LogPlain, "building browsers");
  if (services_.ShowStartProgress) services_.ShowStartProgress(95, Text(TextBuildingBrowsers));
  const bool cellNavigation = services_.Settings && services_.Settings->KeyboardNavigation;
  // Cell selection follows the keyboard setting in the main grid alone; the split grid goes
  // without it and is led by the main grid's active cell through the handler below.
  SetUpGrid(*Browser, cellNavigation);
  SetUpGrid(*BrowserSplitt, false);
  BrowserSplitt->SetPageStyle(TPageStyle::psSingle);
  Browser->OnActiveNavCellChanged = [this](QObject*) { BrowserSplitt->ShowChannelOfDat(Browser->GetNavCellDat()); };
  Browser->OnRegenerateTopBmp = [this](QObject*) { DrawHeaderStrip(); };
  Browser->OnScreenRefreshed = [this](QObject*) {
    scrExplain->horizontalScrollBar()->setValue(Browser->HorzScrollBar().Position());
    ShowHeadsInView();
  };
  ConnectMouseHandlers();

  WriteLog(LogPlain, "loading available tvdata");
  LoadActiveDates();
  // A TDateTime counts days, with the time as the fraction, so floor keeps the date: 46370.75,
  // which is 18:00, becomes 46370. The calendar's handlers are attached after this call, so the
  // first jump does not set them off.
  ScrollCalendar->GoToDate(true, std::floor(LocalNow()));
  ScrollCalendar->OnTimeChanged = [this](QObject*) { CalendarTimeChanged(); };
  ScrollCalendar->OnTimeRangeChanged = [this](QObject*) { CalendarRangeChanged(); };
  ScrollCalendar->OnViewStyleChanged = [this](QObject*) { SetView(vwReapply); };
  ScrollCalendar->OnSizingChanged = [this](QObject*) { LayoutWindow(); };
  ScrollCalendar->OnClick = [this](QObject*) {
    // A date picked by hand ends the following of the current day that FormCreate switched on.
    followToday_ = false;
    if (SpeechLevelReached()) services_.Speech->SpeakDate(ScrollCalendar->CurrentDate());
  };
  if (services_.Edition) ScrollCalendar->ApplyStyleText(services_.Edition->CalendarStyle);

  if (services_.Settings) {
    TUser* user = services_.Settings;
    ChannelBox->OnGetChannelNumber = [user](std::int32_t id, std::string& text) { user->GetChannelNumber(id, text); };
    // The style goes back into the same setting in DetachServices, so a style changed while the
    // program runs is kept.
    ChannelBox->SetStyleType(static_cast<std::uint32_t>(user->MainChannelBoxStyle));
  }
  ChannelBox->OnChannelChanged = [this](TChannel*, TChannel* channel) { ChannelChanged(channel); };
  ChannelBox->OnLanguageLookup = [this](std::int32_t id) { return Text(id); };
  ChannelBox->OnMouseMove = [this](QPoint) { ChannelBox->setFocus(); };
  ChannelBox->SetChannelSortBy(TChannelSortBy::sorIndividual);
  if (services_.Logos) services_.Logos->LoadCachedLogos();
  FillChannelGroups();

  AttachBanners();
  if (services_.ShowStartProgress) services_.ShowStartProgress(95, Text(TextBrowserPresets));

  SetHandMode(services_.Settings && services_.Settings->HandCursor);
  // Closes the BeginUpdate that SetUpGrid left open. Both grids need their own call.
  Browser->EndUpdate();
  BrowserSplitt->EndUpdate();
  WriteLog(LogPlain, "loaded browser presets");

  btnRemindOnOff->SetDown(services_.Remarks && services_.Remarks->AlarmEnabled());
  btnGenreListOnOff->SetDown(false);
  btnHandOnOff->SetDown(services_.Settings && services_.Settings->HandCursor);

  ApplySkin();
  LayoutWindow();
  countdownTicks_ = 0;
  clockTimer_.start();
  Clock->SetLines({" --:-- "});

  // These messages wait for the event loop, so their handlers meet a window that is fully built.
  Post(services_.StartWindow, WM_QV_STARTCOMMAND, 3, 0);
  Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
  WriteLog(LogPlain, "loaded main");
  // With no grouped channels at all, the window sends itself a further message, queued behind the
  // refresh posted above.
  if (services_.Channels && services_.Channels->GetGroupedChannels().GetCount() == 0)
    Post(Handle(), WM_QV_MAINCREATED, 1, 0);
}

// Gives either grid its data, texts, genres and painters. It returns with the grid still in
// BeginUpdate, so the caller has to call EndUpdate once the remaining setup is done.
void TfrmMain::SetUpGrid(TTVBrowser& Grid, bool CellSelect) {
  SetUpGridDrawing(Grid);
  Grid.BeginUpdate();
  if (services_.DataSet) Grid.SetDataSet(services_.DataSet);
  Grid.SetDataSources(mainTVD_.get(), services_.Channels, services_.Settings);
  Grid.SetRemarkQueries(services_.Remarks);
  Grid.SetDebugMode(services_.DebugMode);
  Grid.OnGetText = [this](std::int32_t id, std::string& text) { text = Text(id); };
  Grid.ShowSVnumbers = services_.Settings && services_.Settings->ShowSVnumbers;
  UseGenres(Grid, services_.Genres);
  Grid.OnSpezialEntryClick = [this](QObject*, TTVDat* Dat) {
    if (services_.Speech) services_.Speech->SpeakCast(Dat);
  };
  SetUpEditionPainters(Grid, services_.Edition);
  const TConditions conditions = Grid.Conditions();
  // Changes the one bit for cell selection and keeps the other conditions, including those set by
  // the helpers called before.
  Grid.SetConditions(CellSelect ? conditions | bcAllowCellSelect : conditions & ~bcAllowCellSelect);
}

void TfrmMain::UseGenres(TTVBrowser& Grid, TGenres* Genres) { SetGenreLookup(Grid, Genres); }

// Joins the main grid to a genre window, or parts them when the link has no filter; the grid then
// falls back to the program's own genres and is rebuilt.
void TfrmMain::LinkGenreWindow(TGenreWindowLink Link) {
  const HWND grid = Browser->Handle();
  // The old filter must forget the grid's handle before the link is overwritten, since its pointer
  // is lost after that.
  if (genreLink_.Filter && genreLink_.Filter != Link.Filter) genreLink_.Filter->UnregisterWindow(grid);
  // Link is moved from here, so the code below has to read genreLink_.
  genreLink_ = std::move(Link);
  if (genreLink_.Filter) genreLink_.Filter->RegisterWindow(grid);
  UseGenres(*Browser, genreLink_.Filter ? genreLink_.Filter : services_.Genres);
  if (!genreLink_.Filter) Browser->RebuildView();
  // The handlers look at genreLink_ when they run, not when they are set. After an unlink they
  // find empty callbacks and do nothing.
  Browser->OnSelectCountChanged = [this](QObject*) {
    if (genreLink_.CountsChanged) genreLink_.CountsChanged(Browser->VisibleCount(), Browser->GenreMatchCount());
  };
  Browser->OnColorChanged = [this](QObject*) {
    const TColorSet* colors = services_.DataSet ? services_.DataSet->ActiveColorSet() : nullptr;
    if (colors && genreLink_.ColorsChanged) genreLink_.ColorsChanged(colors->GroundAll, colors->Txt);
  };
  btnGenreListOnOff->SetDown(genreLink_.Filter != nullptr);
}

// Cuts a grid off from data, settings and reminders so that it cannot reach them once they are
// freed. It must run before their owners delete them.
void TfrmMain::ReleaseGrid(TTVBrowser& Grid) {
  Grid.OnGenreMatch = nullptr;
  Grid.OnActiveNavCellChanged = nullptr;
  Grid.OnSpezialEntryClick = nullptr;
  Grid.SetDataSources(nullptr, nullptr, nullptr);
  Grid.SetRemarkQueries(nullptr);
}

// The engine gets its controls, its switches and the link handler before LoadSources and ShowAll,
// so that the first banner already has a place to appear and can enable btnComzInfo. The engine
// keeps these controls until DetachServices calls DetachControls.
void TfrmMain::AttachBanners() {
  TCommEngine* banners = services_.Banners;
  if (!banners) return;
  banners->SetPlaceBrowser(WebBrowserBanner);
  banners->SetBanner1Image(Banner1);
  banners->SetBanner2Image(Banner2);
  banners->SetFullsizeBrowser(WebBrowserSite);
  banners->PlacePanel = scrCommz;
  ApplyBannerSwitches();
  banners->SetNewsEnabled(services_.Features.ShowNews);
  banners->OnBannerChanged = [this](TCommEngine*, bool HasLink) { btnComzInfo->setEnabled(HasLink); };
  banners->LoadSources();
  banners->ShowAll();
}

// Puts the window's handle, and those of the two grids, on the services' lists of receivers. Each
// registration made here has its counterpart in UnregisterListeners; whoever adds one must add the
// other, or a service keeps the handle of a window that is gone.
void TfrmMain::RegisterListeners() {
  const HWND handle = Handle();
  if (services_.Remarks) services_.Remarks->RegisterWindow(handle);
  if (services_.Settings) services_.Settings->RegisterWindow(handle);
  if (services_.Channels) services_.Channels->RegisterWindow(handle);
  if (services_.Cache) services_.Cache->RegisterWindow(handle);
  if (services_.Logos) services_.Logos->RegisterWindow(handle);
  for (TTVBrowser* grid : {Browser, BrowserSplitt}) {
    if (services_.Remarks) services_.Remarks->RegisterWindow(grid->Handle());
    if (services_.Genres) services_.Genres->RegisterWindow(grid->Handle());
  }
}

void TfrmMain::UnregisterListeners() {
  const HWND handle = Handle();
  if (services_.Cache) services_.Cache->UnregisterWindow(handle);
  if (services_.Logos) services_.Logos->UnregisterWindow(handle);
  if (services_.Remarks) services_.Remarks->UnregisterWindow(handle);
  if (services_.Settings) services_.Settings->UnregisterWindow(handle);
  if (services_.Language) services_.Language->UnregisterWindow(handle);
  if (services_.Channels) services_.Channels->UnregisterWindow(handle);
  for (TTVBrowser* grid : {Browser, BrowserSplitt}) {
    if (services_.Remarks) services_.Remarks->UnregisterWindow(grid->Handle());
    if (services_.Genres) services_.Genres->UnregisterWindow(grid->Handle());
  }
  // This entry comes from LinkGenreWindow, not from RegisterListeners, and concerns the main grid
  // alone.
  if (genreLink_.Filter) genreLink_.Filter->UnregisterWindow(Browser->Handle());
}

// Must be called while the services are still alive. A second call returns at once, and the flag
// also tells FormDestroy that grids and listeners are already released.
void TfrmMain::DetachServices() {
  if (detached_) return;
  detached_ = true;
  if (services_.Settings) {
    services_.Settings->MainChannelBoxStyle = static_cast<std::int32_t>(ChannelBox->StyleType());
  }
  hide();
  clockTimer_.stop();
  numberTimer_.stop();
  // Cleared before the window state is changed further down, so that the resize does not compose
  // the split strip again during the shutdown.
  OnSizeChanged = nullptr;
  // The pages' engine reads the skin and the language, which the shutdown frees next.
  OnScriptPage = nullptr;
  if (PageScript) PageScript->Clear();
  // The links' entries stand in this window's menus.
  if (services_.ChannelLinks) services_.ChannelLinks->ClearMenuItems();
  // With the pointer gone, FormDestroy does not clear the menu entries a second time.
  services_.ChannelLinks = nullptr;
  ReleaseGrid(*Browser);
  ReleaseGrid(*BrowserSplitt);
  if (services_.Banners) {
    services_.Banners->OnBannerChanged = nullptr;
    services_.Banners->DetachControls();
  }
  // Sent: at the program's end the event loop has stopped, and a posted message would be lost.
  if (services_.StartWindow) SendMessage(services_.StartWindow, WM_QV_WRITEAUTORUN, AllOnesWParam, AllOnesLParam);
  // A window in its normal state can save its place directly. A maximized one is dealt with below,
  // and a minimized one saves no position here.
  if (WindowState() == TWindowState::wsNormal) SaveWindowPos();
  UnregisterListeners();
  // Has to be noted before the state is set back to normal below, or the setting would always say
  // the window was not maximized.
  if (services_.Settings) services_.Settings->MainWindowMaximized = WindowState() == TWindowState::wsMaximized;
  if (WindowState() == TWindowState::wsMaximized) {
    // Back to normal first, so that SaveWindowPos sees the window's ordinary bounds and not those
    // of the full screen.
    SetWindowState(TWindowState::wsNormal);
    SaveWindowPos();
  }
}

// Lets go of everything that points at mainTVD_ before freeing it: the other windows, the grids
// and the cache. The base class's part comes last, after the final use of the handle.
void TfrmMain::FormDestroy() {
  // The search window and the detail window's repeat search point at MainTVD.
  FreeSearchWindow();
  ForgetDetailSource(mainTVD_.get());
  Browser->StopSoftScroll();
  clockTimer_.stop();
  numberTimer_.stop();
  // Another main window may have stored its own handle by now, and that one must stay.
  if (MainWindowHandle == Handle()) MainWindowHandle = 0;
  if (services_.ChannelLinks) services_.ChannelLinks->ClearMenuItems();
  if (!detached_) {
    ReleaseGrid(*Browser);
    ReleaseGrid(*BrowserSplitt);
    UnregisterListeners();
  }
  if (mainTVD_) {
    if (services_.Cache) services_.Cache->UnregisterClient(mainTVD_.get());
    mainTVD_->UnregisterWindow(Handle());
    mainTVD_.reset();
  }
  TfrmStandardWin::FormDestroy();
}

// Decides whether the download lets the window close. With no state callback or a negative state,
// with no settings, or with StandbyMode 2, it agrees at once and leaves the download alone.
// StandbyMode 1 does the same while there are reminders.
bool TfrmMain::DownloadAllowsClose() {
  const int state = services_.DownloadState ? services_.DownloadState() : -1;
  if (state < 0 || !services_.Settings || services_.Settings->StandbyMode == 2) return true;
  if (services_.Settings->StandbyMode == 1 && services_.Remarks && services_.Remarks->Reminders.GetCount() > 0)
    return true;
  // State 5, for example, brings up the question, and any answer but yes keeps the window open; 1
  // and 10 pass straight on to CloseDownload. Without an Ask callback a running download is closed
  // unasked.
  if (state != DownloadIdle && state != DownloadFinished && services_.Ask) {
    const int answer = services_.Ask("", Text(TextCloseDuringDownload), 0, MsgDlgButtons({mbYes, mbNo}));
    if (answer != mrYes) return false;
  }
  if (services_.CloseDownload) services_.CloseDownload();
  return true;
}

// The download is asked first, and a refusal there spares the user the second question. A missing
// ConfirmClose counts as consent.
bool TfrmMain::FormCloseQuery() {
  if (!DownloadAllowsClose()) return false;
  return !services_.ConfirmClose || services_.ConfirmClose();
}

void TfrmMain::ShowDownloadSign(bool Busy) {
  imgStatusDownload->setVisible(Busy);
  TFont font = btnDownload->Font();
  // The normal colour is borrowed from the neighbouring options button, so the earlier colour need
  // not be remembered and a change of skin is picked up.
  font.Color = Busy ? clRed : btnOptions->Font().Color;
  btnDownload->SetFont(font);
}

// Qt would accept the event and hide the window by default, so it is refused before anything is
// asked. The window stays open even after a yes; the start window learns of the wish by message
// and has to act on it.
void TfrmMain::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!FormCloseQuery()) return;
  WriteLog(LogPlain, "closed by main");
  Post(services_.StartWindow, WM_QV_MAINCLOSED, AllOnesWParam, AllOnesLParam);
}

void TfrmMain::showEvent(QShowEvent* event) {
  TfrmStandardWin::showEvent(event);
  // Gives the grid the keyboard as soon as the window appears, unless the grid is hidden at that
  // moment.
  if (Browser->isVisible()) Browser->setFocus();
}

// Without a language service the result is an empty string, so callers need no check of their own.
std::string TfrmMain::Text(std::int32_t Id) const {
  return services_.Language ? services_.Language->GetText(Id) : std::string();
}

void TfrmMain::RunCommand(std::uint8_t Command) const {
  if (OnCommand) OnCommand(Command);
}

// Drops the message when the target is 0, which lets the callers pass StartWindow without testing
// it.
void TfrmMain::Post(HWND Target, UINT Msg, WPARAM WParam, LPARAM LParam) const {
  if (Target) PostMessage(Target, Msg, WParam, LParam);
}

}  // namespace qv
