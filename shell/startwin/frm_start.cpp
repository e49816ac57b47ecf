/*
 * Runs the program from its first window, mostly through messages to handle_. The constructor sets
 * up folders, log, bus and links_ and posts WM_QV_STARTSEQUENCE; WindowProc then runs the start
 * sequence, which reports back through the IStartHost methods. WM_QV_SHOWMAINWINDOW builds the
 * main window or brings it back, and WM_QV_MAINCLOSED either ends the program or frees the main
 * window and stays in the tray, from where it can be built again. StartState, sequenceRunning_ and
 * showDeferred_ keep these steps from overlapping. The destructor takes things down in a fixed
 * order, with handle_ last.
 */
#include "shell/startwin/frm_start.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "foundation/time/time_zone.h"
#include "platform/core/diagnostics.h"
#include "platform/core/process_affinity.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry_values.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/guarded_application.h"
#include "shell/detail/detail_window.h"
#include "shell/folders/data_folders.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/shutdown_sequence.h"
#include "shell/sequence/start_sequence.h"
#include "shell/welcome/frm_wellcome.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "shell/start/start_window_bus.h"
#include "options/extras/fra_extr.h"
#include "options/overlay/show_cast_info.h"
#include "shell/startwin/application_error_log.h"
#include "shell/startwin/cast_info_link.h"
#include "shell/startwin/channel_info_link.h"
#include "shell/startwin/print_link.h"
#include "shell/startwin/remark_list_link.h"
#include "shell/startwin/log_header.h"
#include "shell/startwin/options_link.h"
#include "shell/startwin/start_window_links.h"
#include "ui/window/window_services.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

constexpr int CornerRadius = 15;
constexpr int DefaultWidth = 469;
constexpr int DefaultHeight = 216;
constexpr std::int32_t TextLoadingQuestions = 114070004;
constexpr std::int32_t TextLoadingMainWindow = 114070006;

TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

// Keeps the machine's own sources and replaces the screen one with Qt's primary screen. Without a
// screen the facts keep their default values.
TSysInfoSources SourcesWithScreen() {
  TSysInfoSources sources = MachineSysInfoSources();
  sources.Screen = [] {
    TScreenFacts facts;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      facts.Width = screen->geometry().width();
      facts.Height = screen->geometry().height();
      facts.BitsPerPixel = screen->depth();
    }
    return facts;
  };
  return sources;
}

QLabel* StepMark(QWidget* parent) {
  auto* mark = new QLabel(parent);
  mark->setFixedSize(16, 16);
  mark->setStyleSheet(QStringLiteral("background: transparent; color: #7ee07e; font-weight: bold;"));
  mark->setText(QStringLiteral("\u2713"));
  mark->hide();
  return mark;
}

}  // namespace

TfrmStart::TfrmStart() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DontShowOnScreen, false);
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  resize(DefaultWidth, DefaultHeight);

  ImgLogo = new QLabel(this);
  ImgLogo->move(0, 0);
  labDescr = new QLabel(QStringLiteral("lab"), this);
  labDescr->setFont(QFont(QStringLiteral("Trebuchet MS"), 8));
  labV = new QLabel(this);
  // Light texts and frame: the edition's start image is dark.
  for (QLabel* label : {labDescr, labV}) label->setStyleSheet(QStringLiteral("color: #f4f8fb; background: transparent;"));
  Shape2 = new TCustomShape(this);
  Shape2->SetPen({0x00F0E8E0, 1, TPenStyle::psSolid});
  Shape2->SetBrush({clWhite, TBrushStyle::bsClear});
  box = new TGradient(this);
  box->SetHorizontal(true);
  box->SetColorBegin(0x00D8A36A);
  box->SetColorEnd(0x00703C18);
  imgSkin = StepMark(this);
  imgFav = StepMark(this);
  imgChn = StepMark(this);
  imgCam = StepMark(this);
  imgBook = StepMark(this);
  imgKlavoe = new QLabel(this);
  imgKlavoe->hide();
  FormCreate();
}

TfrmStart::~TfrmStart() { FormDestroy(); }

void TfrmStart::FormCreate() {
  cpuUsage_.PrepareCpuUsage();
  // A missing value counts as 0, and 0 leaves the affinity as the system set it.
  if (const std::int32_t affinity =
          ReadRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, "ProcessAffinity").value_or(0)) {
    SetProcessAffinityMask(static_cast<std::uint32_t>(affinity));
  }
  // Read back rather than copied from the registry value, so that it holds the mask in force even
  // when nothing was set or the setting had no effect.
  ProcessAffinityMask = GetProcessAffinityMask();

  // Made before the early returns below, so that FormDestroy has a handle to send to and to free
  // after those as well.
  handle_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) { return WindowProc(msg, w, l); });
  StartWindowHandle = handle_;
  StartState = 1;
  MainWindowHandle = 0;
  StartTime = LocalNow();

  setWindowTitle(QString::fromStdString(GlobalProductName));
  QGuiApplication::setApplicationDisplayName(QString::fromStdString(GlobalProductName));
  labV->setText(QString::fromStdString("V." + GlobalVersionInfo.Text));

  // On both early returns links_ and busWindow_ stay null and no sequence is posted; the shutdown
  // hooks and WindowProc test links_ for this reason.
  if (Terminating) {
    TerminateApplication();
    return;
  }
  if (!PrepareDataFolders(true)) {
    Terminating = true;
    TerminateApplication();
    return;
  }
  SetApplicationExceptionHandler(LogApplicationError);
  if (const std::int32_t logWin = ReadRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, "LogWin").value_or(0);
      logWin > 0)
    LogWindowForm = CreateLogWindow(logWin);

  ChannelSelectMessage = RegisterWindowMessage(ChannelSelectMessageName);
  RemindDoneMessage = RegisterWindowMessage(RemindDoneMessageName);
  ShowCastInfoMessage = RegisterWindowMessage(ShowCastInfoMessageName);
  busWindow_ = PublishStartWindow(handle_);

  // Has to come before WriteLogHeader, which reads GlobalSysInfo without a null test.
  GlobalSysInfo = std::make_unique<TMySysInfo>(SourcesWithScreen());
  PrepareLogFile();
  // The block writer adds to an existing file only; the first start makes it.
  if (!LogFileName().empty() && !std::filesystem::exists(LogFileName())) std::ofstream(LogFileName(), std::ios::app);
  WriteLogHeader();
  if (LogMode) WriteLog(LogPlain, "log mode on");
  links_ = std::make_unique<TStartWindowLinks>(*this, handle_, StartState, cpuUsage_);

  if (!Terminating) {
    ShowProgress(1, GlobalProductName);
    ShowStartWindow();
    // Posted, not called: the constructor finishes first and the sequence starts from the message
    // loop, with the window fully made.
    PostMessage(handle_, WM_QV_STARTSEQUENCE, AllOnesWParam, AllOnesLParam);
  }
}

void TfrmStart::WriteLogHeader() {
  TLogHeaderFacts facts;
  facts.ProductTitle = GlobalModifier ? GlobalModifier->ProductTitle : GlobalProductName;
  facts.EditionName = GlobalModifier ? GlobalModifier->EditionName : std::string();
  facts.Version = GlobalVersionInfo;
  facts.Now = LocalNow();
  facts.NowUtc = NowUtc();
  facts.OSClassText = GlobalSysInfo->OSstring();
  facts.OSVersionText = GlobalSysInfo->OSversion();
  facts.ScreenWidth = GlobalSysInfo->ScreenResolutionX();
  facts.ScreenHeight = GlobalSysInfo->ScreenResolutionY();
  facts.ColorDepth = GlobalSysInfo->ScreenColorDeep();
  facts.Processors = GlobalSysInfo->MachineProcessors();
  facts.TotalMemory = GlobalSysInfo->MachineTotalMem();
  // The result decides whether GetTimeZoneText is asked at all; on failure BuildLogHeader writes a
  // line saying so instead.
  facts.TimeZoneKnown = InitTimeZone();
  if (facts.TimeZoneKnown) facts.TimeZoneText = GetTimeZoneText();
  WriteLogLines(BuildLogHeader(facts));
}

void TfrmStart::FormDestroy() {
  WriteLog(LogPlain, "messg: down all TfrmStart");
  SendMessage(handle_, WM_QV_TRAYICONSTATE, 0, 0);
  // Its data base is a client of the cache the shutdown frees.
  FreeOverlayInfoWindow();
  // The hooks test links_ because a start that ended early in FormCreate made none. The sequence
  // is given handle_, so the handle is freed after it.
  RunShutdownSequence({handle_, [this] { if (links_) links_->DisableHeartbeat(); },
                       [this] { if (links_) links_->FreeHeartbeat(); },
                       [this] {
                         if (!links_) return;
                         links_->FreeDownloadWindow();
                         links_->CloseGenreWindow();
                       }});
  // Off the bus only now: a "-remove" waits for this, so nothing is saved after its removal.
  busWindow_.reset();
  links_.reset();
  StartWindowHandle = 0;
  DeallocateHWnd(handle_);
  handle_ = 0;
}

void TfrmStart::ShowProgress(int Percent, const std::string& Text) {
  // The bar is a share of the frame's width: with the frame 90 wide, 55 percent is 49.5 and rounds
  // to 50 pixels. A negative value gives an empty bar.
  box->resize(Percent < 0 ? 0 : static_cast<int>(std::lround(Percent / 100.0 * Shape2->width())), box->height());
  labDescr->setText(QString::fromStdString(Text));
  labDescr->adjustSize();
  // Paints at once; an update() would wait for the event loop, which a long loading step holds up.
  repaint();
}

void TfrmStart::ShowStartWindow() {
  // Despite its name, FeatureHideStartWindow must be set for the window to appear. A missing
  // edition, a start in the tray or a window already visible ends here, so the layout does not run
  // again under a visible window. The user's registry value on the next line can still keep it
  // hidden.
  if (!GlobalModifier || !GlobalModifier->FeatureHideStartWindow || StartInTray || isVisible()) return;
  if (ReadRegistryBool(HKEY_CURRENT_USER, GlobalRegistryKey, TfraExtr::HideStartWindowValue)) return;
  LayoutStartDisplay();
  show();
}

void TfrmStart::LayoutStartDisplay() {
  TExtPicture picture;
  // GlobalModifier is used untested because ShowStartWindow, the caller, has checked it. Without a
  // picture the window keeps its default size of 469 by 216.
  GlobalModifier->LoadImage(&picture, "img_StartWin");
  if (picture.Pixels().Width() > 0) {
    TBitmap bitmap;
    bitmap.Assign(picture.Pixels());
    ImgLogo->setPixmap(QPixmap::fromImage(bitmap.Image()));
    ImgLogo->resize(bitmap.Width(), bitmap.Height());
    resize(bitmap.Width(), bitmap.Height());
  }
  imgKlavoe->show();
  const QPoint marks[] = {{224, 136}, {264, 134}, {340, 122}, {371, 112}, {403, 94}};
  QLabel* images[] = {imgSkin, imgFav, imgChn, imgCam, imgBook};
  for (int i = 0; i < 5; ++i) images[i]->move(marks[i]);
  labDescr->move(37, 179);
  Shape2->setGeometry(367, 182, 90, 9);
  labV->move(367, 197);
  labV->adjustSize();
  // Set one pixel in from the frame's corner and 7 high in a frame of 9. The width stays, as it
  // shows the progress ShowProgress has already set.
  box->setGeometry(Shape2->x() + 1, Shape2->y() + 1, box->width(), Shape2->height() - 2);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), CornerRadius, CornerRadius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TfrmStart::HideStartWindow() { hide(); }

void TfrmStart::ShowStepMark(TStepMark Mark) {
  QLabel* images[] = {imgSkin, imgFav, imgChn, imgCam, imgBook};
  // The value of Mark is the index, so the list has to follow the order of TStepMark, and a new
  // mark needs an entry here and in LayoutStartDisplay.
  images[static_cast<int>(Mark)]->show();
}

void TfrmStart::WaitInTray() {
  StartState = 0;
  hide();
}

void TfrmStart::StartHeartbeat() { links_->StartHeartbeat(); }

TWelcomeResult TfrmStart::RunWelcome(std::int32_t PostalCode) {
  if (WelcomeRunner) return WelcomeRunner(PostalCode);
  TfrmWellcome window(this);
  window.SetPostalCode(PostalCode);
  return window.Execute();
}

void TfrmStart::closeEvent(QCloseEvent* event) {
  if (!ApplicationTerminated() && MainWindow) {
    // The close is refused and turned into a message, so MainClosed decides later whether the
    // program ends or stays in the tray. Without a main window, or once the application is ending,
    // the close goes through.
    PostMessage(handle_, WM_QV_MAINCLOSED, AllOnesWParam, AllOnesLParam);
    event->ignore();
    return;
  }
  event->accept();
}

LRESULT TfrmStart::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_QV_STARTSEQUENCE:
      RunSequence();
      return 0;
    case WM_QV_SHOWMAINWINDOW:
      // A request during the sequence is remembered, since the services the main window takes may
      // not be loaded yet; RunSequence posts it again.
      if (sequenceRunning_) {
        showDeferred_ = true;
      } else {
        ShowMainWindow();
      }
      return 0;
    case WM_QV_STARTPROGRESS:
      // wParam carries the percentage, while the text comes from StartProgressText, which the
      // sender sets first.
      if (isVisible()) ShowProgress(static_cast<int>(WParam), StartProgressText);
      return 0;
    case WM_QV_MAINCLOSED:
      MainClosed();
      return 0;
    case WM_QV_RECCHANNELBYID:
    case WM_QV_RECCHANNELBYPOS:
      ShowRecorderChannel(Msg, WParam);
      return 0;
    case WM_COPYDATA:
      return GlobalRecorders ? GlobalRecorders->HandleMessage(Msg, WParam, LParam) : 0;
    case WM_QV_RECORDEREVENT:
    case WM_QV_RECORDERSCHANGED:
    case WM_QV_RECORDERCALLBACK:
      if (GlobalRecorders) GlobalRecorders->HandleMessage(Msg, WParam, LParam);
      return 0;
    default: {
      // Outside programs ask for the on-screen info; there is no answer.
      if (ShowCastInfoMessage != 0 && Msg == ShowCastInfoMessage) {
        ShowProgramCastInfo(WParam, LParam);
        return 0;
      }
      LRESULT result = 0;
      if (links_) links_->HandleMessage(Msg, WParam, LParam, result);
      return result;
    }
  }
}

void TfrmStart::RunSequence() {
  sequenceRunning_ = true;
  RunStartSequence(*this);
  sequenceRunning_ = false;
  // Start modes 0 and 1 have posted their own request already.
  if (showDeferred_ && !Terminating) PostMessage(handle_, WM_QV_SHOWMAINWINDOW, mwrSecondInstance, 0);
  showDeferred_ = false;
}

void TfrmStart::ShowMainWindow() {
  WriteLog(LogPlain, "Loading user interface");
  // A second request that arrives while the window is being made is dropped here, so it does not
  // build another one.
  if (StartState == 2) return;
  StartState = 2;
  // Kept from before the creation: placing, watching and maximising apply to a new window, while
  // an old one just gets RestoreApplication.
  const bool existed = MainWindow != nullptr;
  if (!existed && !Terminating) {
    ShowStartWindow();
    ShowProgress(55, LanguageText(TextLoadingQuestions));
    ShowProgress(65, LanguageText(TextLoadingMainWindow));
    imgBook->show();
    WriteLog(LogPlain, "Loading main window");
    MainWindow = std::make_unique<TfrmMain>(MainWindowServices());
    ConnectChannelInfo(*MainWindow);
    ConnectOptions(*MainWindow);
    ConnectRemarkList(*MainWindow);
    ConnectPrint(*MainWindow);
    WindowServices().MainWindow = MainWindow.get();
    hide();
    if (!Terminating) {
      links_->UpdateDownloadSign();
      WriteLog(LogPlain, "initiated main window");
    }
  }
  if (!Terminating && MainWindow) {
    if (!existed) {
      MainWindow->LoadWindowPosEx(97, 90, 0, 0);
      links_->WatchMainWindow(*MainWindow);
    }
    // A main window that was minimised comes back with the windows it took along.
    links_->RestoreApplication();
    if (!existed && GlobalSettings && GlobalSettings->MainWindowMaximized) MainWindow->Maximize();
    const bool genreWindowOpen = GlobalSettings && GlobalSettings->ArtSelOption75;
    // Posted, so the genre window is dealt with after this method has returned and StartState is 0
    // again.
    PostMessage(handle_, WM_QV_STARTCOMMAND, scGenreWindow, genreWindowOpen ? gwrOpen : gwrClose);
  }
  StartState = 0;
  hide();
}

// A recorder names the channel of its current recording, by channel id or by KANUM (its own
// id, in lParam, changes nothing).
void TfrmStart::ShowRecorderChannel(UINT Msg, WPARAM WParam) {
  if (!MainWindow || !GlobalChannelSetup) return;
  const auto key = static_cast<std::int32_t>(WParam);
  TChannel* channel = Msg == WM_QV_RECCHANNELBYID ? GlobalChannelSetup->FindChannel(key, 0)
                                                   : GlobalChannelSetup->FindChannel(0, key);
  MainWindow->ShowChannel(channel, nullptr);
}

TMainServices TfrmStart::MainWindowServices() {
  TMainServices services = MainServicesFromGlobals();
  services.TakeDownloadSettings = TakeDownloadSettings;
  // The main window keeps these hooks and they hold this, so it has to be gone before the start
  // window is.
  services.ShowStartProgress = [this](int Percent, const std::string& Text) {
    StartProgressText = Text;
    // Sent, not posted: the line is drawn before the creation goes on, while StartProgressText
    // still holds the matching text.
    SendMessage(handle_, WM_QV_STARTPROGRESS, static_cast<WPARAM>(Percent), 0);
  };
  services.DownloadState = [this] {
    const auto* downloads = links_ ? links_->Downloads.get() : nullptr;
    // Looked up at each call, since the download window comes and goes with its runs; -1 means
    // there is none.
    return downloads && downloads->DownloadWindow ? downloads->DownloadWindow->State() : -1;
  };
  services.CloseDownload = [this] {
    auto* downloads = links_ ? links_->Downloads.get() : nullptr;
    if (!downloads || !downloads->DownloadWindow) return;
    downloads->DownloadWindow->StopRun();
    downloads->DownloadWindow->Hide();
  };
  if (DebugWindow) services.DebugStatus = [](const std::string& Text) {
    if (DebugWindow) DebugWindow->SetStatusText(Text);
  };
  return services;
}

void TfrmStart::MainClosed() {
  const std::uint8_t trayMode = GlobalSettings ? GlobalSettings->StandbyMode : 0;
  // Mode 2 stays in the tray, mode 1 does so with at least one reminder, and other values, or
  // missing settings, end the program.
  const bool keepInTray = trayMode == 2 || (trayMode == 1 && GlobalRemarks && GlobalRemarks->Reminders.GetCount() > 0);
  if (!keepInTray) {
    TerminateApplication();
    return;
  }
  // The windows that show the main window's data go with it; the next main window opens the
  // genre window again as its stored state says.
  FreeAllNextViews();
  SendMessage(handle_, WM_QV_TRAYICONSTATE, 1, 0);
  ChannelInfoWindow.reset();
  FreeDetailWindow();
  links_->CloseGenreWindow();
  if (MainWindow) {
    // The order matters: the services are detached and the shared pointer is cleared while the
    // window still exists, so WindowServices() does not keep a pointer to a freed window.
    MainWindow->DetachServices();
    WindowServices().MainWindow = nullptr;
    RemarkListWindow.reset();
    MainWindow.reset();
  }
  if (GlobalSkin) GlobalSkin->FreeSkinData();
  if (GlobalVDSocket) GlobalVDSocket->ReleaseUnused();
}

}  // namespace qv
