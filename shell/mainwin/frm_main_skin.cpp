// The main window's skin step, its frame pictures, its layout and its texts.
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>

#include <algorithm>
#include <cmath>

#include "download/editions/modifier.h"
#include "foundation/graphics/color_math.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/support/sys_info.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/qt_color.h"
#include "shell/detail/view_widgets.h"
#include "shell/mainwin/frm_main.h"
#include "shell/services/global_services.h"
#include "shell/banners/html_view.h"
#include "shell/mainwin/main_frames.h"
#include "shell/banners/comm_engine.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/switch_glyphs.h"
#include "ui/calendar/calendar_date_format.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/lcd_screen.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"

namespace qv {
namespace {

// Colours, sizes and labels the main window. The skin step paints panels and buttons, sets the top
// bar's height from the tallest tool button and composes the frame pictures, which also fixes
// leftColumnWidth_. The layout step then places everything from that height and width, so a new
// skin or a changed left panel must go through ComposeFrames before LayoutWindow can show it. The
// language step sets title, captions and date formats and moves nothing itself. Skin, edition,
// settings, channels and banners may each be null and are checked before use.
constexpr TColor NoTopBarColor = 0x1FFFFFFF;
constexpr TColor Silver = 0xC0C0C0;
constexpr int LogoColumnWidth = 148;

// Only the Window role changes; the rest of the palette stays. Without autoFillBackground a plain
// child widget would not paint that colour and its parent would show through.
void SetBackground(QWidget* widget, TColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Reloads a frame only when its image name or transform list differs, so callers can run this on
// every pass without rebuilding the picture each time.
void SetTransforms(TSkinFrame* frame, const std::string& image, const std::vector<std::string>& transforms) {
  if (frame->ImageName() == image && frame->Transforms() == transforms) return;
  frame->SetImageName(image);
  frame->SetTransforms(transforms);
  frame->Reload();
  frame->update();
}

// Left := x for each visible button, x growing by its width and a sixth of its height.
int FlowButtons(std::initializer_list<TSpeedButton97*> buttons, int x) {
  for (TSpeedButton97* button : buttons) {
    // isHidden reads the button's own flag, so this also works before the window is on screen. A
    // hidden button leaves no gap.
    if (button->isHidden()) continue;
    button->move(x, button->y());
    // A button 92 wide and 24 high at x 200 puts the next one at 200 + 92 + 4 = 296.
    x += button->width() + button->height() / 6;
  }
  // The result already includes the gap after the last visible button.
  return x;
}

// A tool button keeps its design width unless its caption (in the skin's font) needs more.
void FitCaption(TSpeedButton97* button) {
  // With these values a caption 70 pixels wide needs 86, so the button stays at 92; one of 90
  // pixels widens it to 106.
  constexpr int DesignWidth = 92, Padding = 16;
  std::string caption = button->Caption();
  // The ampersand marks the shortcut key and must not count towards the measured width.
  std::erase(caption, '&');
  // The one-pixel bitmap is never drawn; it only supplies a canvas on which to measure text in the
  // button's font.
  TBitmap measure(1, 1);
  measure.Canvas().Font = button->Font();
  button->resize(std::max(DesignWidth, measure.Canvas().TextWidth(caption) + Padding), button->height());
}

}  // namespace

// Runs the base window's skin step first, then recolours, reskins the buttons, loads the logo and
// resizes the top bar, ending with ComposeFrames, which reads that new height.
void TfrmMain::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  TSkinNew* skin = services_.Skin;
  if (!skin) {
    // Even without a skin the frames are composed, since this also sets the left column width that
    // the layout depends on.
    ComposeFrames();
    return;
  }
  Color = skin->ColFace;
  SetBackground(pnlWork, skin->ColFace);
  SetBackground(pnlSplitt, skin->ColFace);
  ChannelBox->ColSelection = BlendColors(skin->ColFace, skin->ColTextStd, 20);
  ChannelBox->SelectionPercent = 30;

  for (TSpeedButton97* button : {btnRemindOnOff, btnHandOnOff, btnCalenderSwitch, btnGenreListOnOff})
    button->SetBevelstyle(TBeveled::beNever);
  // Each button is paired with a semicolon-separated list of skin entry names, running from its
  // own name to ones it shares with other buttons. The four switches share a single entry.
  const std::pair<TSpeedButton97*, const char*> entries[] = {
      {btnSummary, "btnMainSummary;btnMainBig"},
      {btnFavorites, "btnMainFav;btnMainBig"},
      {btnFastView, "btnMainFastView;btnMainBig"},
      {btnTops, "btnMainTopsView;btnMainBig"},
      {btnDownload, "btnMainDownload;btnMainStandard;btnDefaultStandard"},
      {btnSearch, "btnMainSearch;btnMainStandard;btnDefaultStandard"},
      {btnRemindList, "btnMainRemarks;btnMainStandard;btnDefaultStandard"},
      {btnOptions, "btnMainOptions;btnMainStandard;btnDefaultStandard"},
      {btnPrint, "btnMainPrint;btnMainStandard;btnDefaultStandard"},
      {btnComzInfo, "btnMainComz;btnVertical"},
      {btnEdge1, "btnMainEdge1;btnVertical"},
      {btnEdge2, "btnMainEdge2;btnVertical"},
      {btnEdge3, "btnMainEdge3;btnVertical"},
      {btnEdge4, "btnMainEdge4;btnVertical"},
      {btnEdgeSplitt, "btnMainEdge5;btnVertical"},
      {btnBack, "btnMainEdgeBack;btnVertical"},
      {btnLeftVis, "btnActivatorLeft;btnVertical"},
      {btnRemindOnOff, "btnSwitch"},
      {btnHandOnOff, "btnSwitch"},
      {btnCalenderSwitch, "btnSwitch"},
      {btnGenreListOnOff, "btnSwitch"},
  };
  for (const auto& [button, names] : entries) skin->SkinButton(button, names);
  const std::pair<TSpeedButton97*, TSwitchGlyph> switches[] = {{btnRemindOnOff, TSwitchGlyph::Alarm},
                                                               {btnHandOnOff, TSwitchGlyph::Hand},
                                                               {btnCalenderSwitch, TSwitchGlyph::Week},
                                                               {btnGenreListOnOff, TSwitchGlyph::Genres}};
  for (const auto& [button, picture] : switches) {
    TBitmap strip;
    // The glyph is drawn in the skin's text colour, so it has to be redrawn whenever the skin
    // changes.
    DrawSwitchGlyph(strip, picture, skin->ColTextStd);
    button->SetGlyph(strip);
  }

  SetBackground(pnlInfo, 0x0000FF);
  Clock->SetColor(skin->ColDigitalsBack);
  Clock->SetPixelOff(BlendColors(skin->ColDigitalsBack, Silver, 22));
  SetBackground(scrCommz, skin->ColFace);
  // The edition's colour replaces the face colour set just above, unless it is one of the two
  // values that mean no colour.
  if (services_.Edition && services_.Edition->BannerBoxColor != NoTopBarColor &&
      services_.Edition->BannerBoxColor != clNone)
    SetBackground(scrCommz, services_.Edition->BannerBoxColor);
  if (services_.Banners) {
    // Reads the colour back from the palette, so the banners get whichever of the two colours won.
    // This must therefore follow both SetBackground calls.
    services_.Banners->DefaultColor = FromQRgb(scrCommz->palette().color(QPalette::Window).rgb());
    services_.Banners->ApplyPlaceColor();
  }

  if (services_.Edition) {
    TExtPicture logo;
    // A face lightness of 28 picks the logo for dark skins, 29 the one for bright skins.
    services_.Edition->LoadImage(&logo, GetColorLightness(skin->ColFace) < 29 ? "img_Logo_OnDark" : "img_Logo_OnBright");
    // If the edition has no such picture, the label keeps the pixmap it had.
    if (logo.HasGraphic()) {
      TBitmap bitmap(1, 1, 32);
      bitmap.Assign(logo.Pixels());
      imgLogo->setPixmap(QPixmap::fromImage(bitmap.Image()));
    }
  }
  // Hidden buttons count too, so the bar's height does not depend on which features are on.
  int highest = 0;
  for (TSpeedButton97* button : {btnDownload, btnSearch, btnRemindList, btnOptions, btnPrint, btnRemindOnOff,
                                 btnHandOnOff, btnCalenderSwitch, btnGenreListOnOff})
    highest = std::max(highest, button->height());
  // Must come before ComposeFrames, which takes the top height from this frame and centres the
  // buttons in it.
  skfTopL->resize(TopBarLeftWidth, TopBarHeightOf(highest));
  ComposeFrames();
  // Comes last because the logo above is still loaded through the edition.
  if (services_.Edition) services_.Edition->FreeModule();
}

// Works out the left column's width, then derives the transforms of all frames from one input so
// that their pictures fit together. Frames whose transforms did not change are left alone by
// SetTransforms.
void TfrmMain::ComposeFrames() {
  const bool showLeft = services_.Settings && services_.Settings->LeftPanelVisible && !services_.Features.MediaCentre;
  // Kept in a member because LayoutWindow and LayoutLeftColumn place the left frames, the
  // right-hand area and the clock by it.
  leftColumnWidth_ = LeftColumnWidthOf(showLeft, btnEdge1->width(), services_.Features.CompactLayout);
  const TSkinNew* skin = services_.Skin;
  // The main window's own background is used if the skin has one; otherwise, or with no skin, the
  // general name applies.
  const std::string image = skin && skin->FindImage("FrameBackgroundMainWin") ? "FrameBackgroundMainWin" : "FrameBackground";
  TMainFrameInput input;
  input.LeftColumnWidth = leftColumnWidth_;
  input.ShadowsSize = skin ? skin->ShadowsSize : 0;
  input.ShadowsMultiplier = skin ? skin->ShadowsMultiplier : 0;
  input.TopHeight = skfTopL->height();
  input.LeftHeight = LeftColumnTopHeight;
  input.LeftStretchWidth = leftColumnWidth_;
  input.SplitLeftWidth = skfBtn2->width();
  const TMainFrameTransforms t = ComposeMainFrames(input);
  SetTransforms(skfTopL, image, t.TopL);
  SetTransforms(skfTopS, image, t.TopS);
  // In the compact layout the two left frames keep their earlier image and transforms.
  if (!services_.Features.CompactLayout) {
    SetTransforms(skfLeft, image, t.Left);
    SetTransforms(skfLeftS, image, t.LeftS);
  }
  ComposeSplitStrip();
  // The tool buttons and switches sit centred in the top bar, one pixel high.
  for (TSpeedButton97* button : {btnDownload, btnSearch, btnRemindList, btnOptions, btnPrint, btnRemindOnOff,
                                 btnHandOnOff, btnCalenderSwitch, btnGenreListOnOff})
    button->move(button->x(), (skfTopL->height() - button->height()) / 2 - 1);
}

// Recomposes only the two frames of the strip above the split grid. The input is filled just for
// them, so the other results of ComposeMainFrames must not be used here.
void TfrmMain::ComposeSplitStrip() {
  const TSkinNew* skin = services_.Skin;
  const std::string image = skin && skin->FindImage("FrameBackgroundMainWin") ? "FrameBackgroundMainWin" : "FrameBackground";
  TMainFrameInput input;
  input.ShadowsSize = skin ? skin->ShadowsSize : 0;
  input.LeftStretchWidth = skfLeftS->width();
  input.SplitLeftWidth = skfBtn2->width();
  const TMainFrameTransforms t = ComposeMainFrames(input);
  SetTransforms(skfBtn2, image, t.Btn2);
  SetTransforms(skfBtn2S, image, t.Btn2S);
}

// Places all parts from the outside in: work panel, frames, the right-hand stack, then the inner
// areas through the helper methods. It reads the top bar's height and leftColumnWidth_ but does
// not compute them.
void TfrmMain::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimised or not yet created window has no useful size, so the last layout stays.
  if (WindowState() == TWindowState::wsMinimized || MainWindowHandle == 0) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  const TMainFeatures& f = services_.Features;
  const bool banners = f.ShowBanners && services_.Settings && services_.Settings->CommzOn;
  // Visibility is set afresh on each pass, because the end of this method hides buttons that do
  // not fit. Without this they would stay hidden after the window grows again. It must also
  // precede LayoutTopBar, which skips hidden buttons.
  btnDownload->show();
  btnOptions->setVisible(f.ShowOptions);
  btnSearch->setVisible(f.ShowSearch);
  btnPrint->setVisible(f.ShowPrintButton);
  btnRemindList->setVisible(f.ShowRemarks);
  btnRemindOnOff->setVisible(f.ShowRemarks);
  btnHandOnOff->show();
  btnCalenderSwitch->setVisible(f.CalendarMenus);
  btnGenreListOnOff->setVisible(f.ShowGenres);
  scrCommz->setVisible(banners);
  btnComzInfo->setVisible(banners);

  const int width = pnlWork->width(), height = pnlWork->height();
  const int top = skfTopL->height();
  skfTopL->setGeometry(0, 0, TopBarLeftWidth, top);
  const int topS = StretchedFrameSize(width - TopBarLeftWidth, 1000);
  // The frame is touched only when its stretched width or the bar's height changed, which spares
  // needless work while the window is resized.
  if (topS != topSWidth_ || skfTopS->height() != top) {
    topSWidth_ = topS;
    skfTopS->setGeometry(TopBarLeftWidth, 0, topS, top);
  }
  skfLeft->setGeometry(0, top, leftColumnWidth_, LeftColumnTopHeight);
  const int leftS = StretchedFrameSize(height - top - LeftColumnTopHeight, 900);
  // The width is compared as well, since the left column can change while the window's height
  // stays the same.
  if (leftS != leftSHeight_ || skfLeftS->width() != leftColumnWidth_) {
    leftSHeight_ = leftS;
    skfLeftS->setGeometry(0, top + LeftColumnTopHeight, leftColumnWidth_, leftS);
  }

  const int right = std::max(0, width - leftColumnWidth_);
  // y runs down the right-hand side. With a bar of 40, banners of 60 and a calendar of 30, the
  // browser starts at 130, or at 70 without banners.
  int y = top;
  if (banners) {
    scrCommz->setGeometry(leftColumnWidth_, y, right, scrCommz->height());
    WebBrowserBanner->setGeometry(0, 0, scrCommz->width(), scrCommz->height());
    y += scrCommz->height();
  }
  ScrollCalendar->setGeometry(leftColumnWidth_, y, right, ScrollCalendar->height());
  y += ScrollCalendar->height();
  pnlBrowser->setGeometry(leftColumnWidth_, y, right, std::max(0, height - y));
  // The site view and the info panel cover exactly the browser's rectangle, so they can take its
  // place without another layout.
  WebBrowserSite->setGeometry(pnlBrowser->geometry());
  pnlInfo->setGeometry(pnlBrowser->geometry());
  grdPnlInfo->setGeometry(0, 0, pnlInfo->width(), pnlInfo->height());
  Shape1->setGeometry(20, 20, std::max(0, pnlInfo->width() - 40), std::max(0, pnlInfo->height() - 40));
  // Needs the size pnlBrowser has just been given.
  LayoutGridArea();

  // The status pictures are placed from right to left, 6 pixels apart. In a width of 1000, two
  // pictures 16 wide land at 978 and 956.
  int statusX = width - 6;
  for (QLabel* status : {imgStatusDownload, imgStatusDiskAccess}) {
    statusX -= status->width();
    status->move(statusX, (top - status->height()) / 2);
    statusX -= 6;
  }
  LayoutTopBar();
  LayoutLeftColumn();
  LayoutEdgeColumn();
  // Top-bar buttons that would pass the window's right edge are hidden.
  for (TSpeedButton97* button : {btnDownload, btnSearch, btnRemindList, btnPrint, btnOptions, btnRemindOnOff,
                                 btnHandOnOff, btnCalenderSwitch, btnGenreListOnOff})
    if (button->x() + button->width() + 3 > this->width()) button->hide();
}

// Splits pnlBrowser into the explanation header and the grids below it, then pnlSplitt into its
// strip and the second grid.
void TfrmMain::LayoutGridArea() {
  // Without a picture the header takes no height and the grids start at the top.
  const int header = imgTVExplain->pixmap().isNull() ? 0 : imgTVExplain->height();
  scrExplain->setGeometry(0, 0, pnlBrowser->width(), header);
  splBrowsers->setGeometry(0, header, pnlBrowser->width(), std::max(0, pnlBrowser->height() - header));
  pnlBtn2->setGeometry(0, 0, pnlSplitt->width(), SplitStripHeight);
  // The left piece is at most 250 wide and the second takes the rest: 600 gives 250 and 350, 200
  // gives 200 and 0.
  skfBtn2->setGeometry(0, 0, std::min(250, pnlSplitt->width()), SplitStripHeight);
  skfBtn2S->setGeometry(skfBtn2->width(), 0, std::max(0, pnlSplitt->width() - skfBtn2->width()), SplitStripHeight);
  BrowserSplitt->setGeometry(0, SplitStripHeight, pnlSplitt->width(), std::max(0, pnlSplitt->height() - SplitStripHeight));
}

// Fits the captions first, because the flow adds up the final button widths.
void TfrmMain::LayoutTopBar() {
  for (TSpeedButton97* tool : {btnDownload, btnSearch, btnRemindList, btnPrint, btnOptions}) FitCaption(tool);
  // The tools start right of the logo but stay between 180 and 200: a logo 120 wide gives 180, one
  // of 185 gives 195.
  int x = std::clamp(imgLogo->width() + 10, 180, 200);
  // The extra 8 pixels set the switches apart from the tools.
  x = FlowButtons({btnDownload, btnSearch, btnRemindList, btnPrint, btnOptions}, x) + 8;
  FlowButtons({btnRemindOnOff, btnHandOnOff, btnCalenderSwitch, btnGenreListOnOff}, x);
}

// Sizes and centres the logo, then stacks the left column's controls downwards. The logo part runs
// even when the column is hidden.
void TfrmMain::LayoutLeftColumn() {
  if (imgLogo->pixmap().isNull()) {
    // A nominal size keeps the positions derived from the logo usable when there is no picture.
    imgLogo->resize(100, 10);
  } else {
    imgLogo->resize(imgLogo->pixmap().size());
  }
  const int top = skfTopL->height();
  imgLogo->move((LogoColumnWidth - imgLogo->width()) / 2, (top - imgLogo->height()) / 2 + 1);
  imgNewsletter->move(imgLogo->x() + imgLogo->width() + 3, std::max(0, imgLogo->y() - 2));
  imgNewsletter->setVisible(services_.Banners && services_.Banners->NewsEnabled);
  // This changes the shared setting, not a local copy, so other code that reads it also finds the
  // panel switched off.
  if (services_.Features.MediaCentre && services_.Settings) services_.Settings->LeftPanelVisible = false;
  const bool shown = services_.Settings && services_.Settings->LeftPanelVisible && !services_.Features.CompactLayout;
  const TSkinNew* skin = services_.Skin;
  // The skin's offset may be negative; only its size counts. An offset of -3 gives 5 pixels above
  // the clock and 6 below.
  const int clockGap = std::abs(skin ? skin->ClockBorderOffsetY : 0);
  // With a single group there is nothing to choose, so the box is left out.
  const bool groups = services_.Channels && services_.Channels->GetGroups().size() > 1;
  const bool clock = services_.Settings && services_.Settings->ShowClock && services_.Features.ClockMenus;
  // One entry of the column: the control, whether it is wanted, and the pixels kept free above and
  // below it.
  struct TStacked {
    QWidget* Control;
    bool Visible;
    int Before, After;
  };
  // The array order is the order on screen, from top to bottom.
  const TStacked stack[] = {
      {btnSummary, true, 5, 1},
      {btnFavorites, services_.Features.ShowRemarks, 1, 1},
      {btnFastView, true, 1, 1},
      {btnTops, true, 1, 1},
      {Clock, clock, clockGap + 2, clockGap + 3},
      {boxGroups, groups, 4, 1},
      {ChannelBox, true, 10, 0},
  };
  // Starts below the bar or the logo, whichever reaches lower: a bar of 40 and a logo ending at 36
  // give 45 + 10 = 55.
  int y = std::max(top + 5, imgLogo->y() + imgLogo->height()) + 10;
  const int channelLeft = skfLeft->x() + 12;
  for (const TStacked& item : stack) {
    item.Control->setVisible(shown && item.Visible);
    // isVisibleTo ignores whether the main window itself is on screen yet, where isVisible would
    // be false for every control. Controls left out take up no space.
    if (!item.Control->isVisibleTo(this) && shown) continue;
    y += item.Before;
    item.Control->move(item.Control->x(), y);
    y += item.Control->height() + item.After;
  }
  if (!shown) return;
  for (QWidget* view : {btnSummary, btnFavorites, btnFastView, btnTops}) view->move(0, view->y());
  // The list comes last in the stack and takes the height that remains, less 24 pixels at the
  // bottom. Its y must already be final here.
  ChannelBox->setGeometry(channelLeft, ChannelBox->y(), 130, std::max(0, pnlWork->height() - 24 - ChannelBox->y()));
  boxGroups->setGeometry(channelLeft, boxGroups->y(), 130, boxGroups->height());
  // The edge button's width is taken off, so the clock is centred in the free part of the column.
  const int column = leftColumnWidth_ - btnEdge1->width();
  Clock->move(std::max(0, (column - Clock->width()) / 2), Clock->y());
}

// Renews every text after a language change. The caption is set before labCap, which copies it and
// resizes to fit.
void TfrmMain::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // Without an edition the title falls back to a built-in name.
  const std::string title = services_.Edition ? services_.Edition->ProductTitle : std::string("Quorvane");
  SetCaption(title + " " + GlobalVersionInfo.Text);
  labCap->setText(QString::fromStdString(Caption()));
  labCap->adjustSize();
  for (TTVBrowser* grid : {Browser, BrowserSplitt})
    SetGridLabelTexts(*grid, [this](std::int32_t Id) { return Text(Id); });
  std::string used;
  SpreadKeys(std::vector<QWidget*>{btnSummary, btnFavorites, btnFastView, btnTops, btnDownload, btnSearch, btnRemindList, btnOptions,
              btnPrint},
             used);
  btnLeftVis->SetCaption("");
  // Without a language the clock and calendar keep their earlier formats.
  if (services_.Language) {
    clockFormat_ = Text(114010010);
    ScrollCalendar->SetDateFormatDayView(CalendarDateFormat(Text(114010014)));
    ScrollCalendar->SetDateFormatWeekView(CalendarDateFormat(Text(114010014)));
  }
  // The caption depends on the day shown, so it is right only for the calendar's position at this
  // moment.
  btnEdge1->SetCaption(Text(CalendarShowsToday() ? 114011210 : 114011211));
}

}  // namespace qv
