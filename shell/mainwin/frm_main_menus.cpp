// The main window's popup menus: their entries, what each does and what shows when they pop up.
#include <QAction>
#include <QMenu>

#include "download/inventory/brandpack.h"
#include "download/weblinks/extensions.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "platform/core/program_messages.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/menu_caption.h"
#include "platform/gui/scroll_area_menu.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/marks/remarks.h"
#include "shell/detail/cast_clipboard.h"
#include "shell/detail/view_services.h"
#include "shell/detail/view_widgets.h"
#include "shell/mainwin/frm_main.h"
#include "shell/banners/html_view.h"
#include "shell/mainwin/main_menu_rules.h"
#include "shell/webactions/shared_images.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/lcd_screen.h"

namespace qv {
namespace {

// CreateMenus builds the popup menus once, keeps the entries that change later in Menus and ties
// entries to handlers. The popup methods then bring captions, visibility, checks and links up to
// date before they show a menu. For the grid menu, mnuBrowserPopup first records in menuGrid_
// which grid was asked, and the handlers find that grid and its cast through MenuGrid and MenuCast
// when they run. The header's menu works on headerChannelId_ instead, and the channel list's menu
// on the list's current channel. Recorders, features, brand pack and channel links are read at
// popup time, so the menus must exist before a popup method is called.
constexpr std::int32_t TextUnsignMany = 114380064, TextUnsignOne = 114380065;
// The attribute bits the special marks look for.
constexpr std::uint8_t AttributeWideScreen = 2, AttributeDolby = 4, AttributeTwoChannel = 8, AttributeSubtitles = 32;

// The parent owns the menu. The tag goes on menuAction because that action stands for the menu
// when it is a submenu; 0 stores no tag.
QMenu* NewMenu(QWidget* Parent, const char* Name, std::int32_t Tag = 0) {
  auto* menu = new QMenu(Parent);
  menu->setObjectName(Name);
  if (Tag) menu->menuAction()->setProperty(TagProperty, Tag);
  return menu;
}

// The entry starts with an empty caption. Tag 0 means no tag, as for popChannel and popUnSignAll,
// whose captions are set at popup. For the image the "none" value is -1, because 0 is a valid
// picture index.
QAction* AddEntry(QMenu* Menu, const char* Name, std::int32_t Tag, int Image = -1) {
  QAction* action = Menu->addAction(QString());
  action->setObjectName(Name);
  if (Tag) action->setProperty(TagProperty, Tag);
  if (Image >= 0) action->setProperty(PopupImageIndexProperty, Image);
  return action;
}

// A plain widget's right-button request, at the global point.
void WatchMenuRequest(QWidget* Widget, std::function<void(QPoint Global)> Requested) {
  // Qt emits customContextMenuRequested only under this policy; with the default one the handler
  // below would not be called.
  Widget->setContextMenuPolicy(Qt::CustomContextMenu);
  // The widget is also the connection's context, so the captured pointer cannot outlive it. The
  // signal's point is in the widget's own coordinates, while QMenu::popup needs a global one.
  QObject::connect(Widget, &QWidget::customContextMenuRequested, Widget,
                   [Widget, Requested = std::move(Requested)](QPoint At) { Requested(Widget->mapToGlobal(At)); });
}

// The menu key's point in the channel list: in its current row, the top left + 4 without one.
QPoint CurrentRowPoint(const TChannelBox& List) {
  // A row at top 40 with a node height of 18 gives the point (4, 49), the middle of the row. A
  // negative row means that none has the focus.
  const int row = List.FocusedRow();
  if (row < 0) return {4, 4};
  return {4, List.RowTop(row) + List.DefaultNodeHeight() / 2};
}

// Connects menu entries to what they do, for as long as the window lives.
struct TEntryWiring {
  // This is the context object of the connections, so it has to be the object whose members the
  // handlers use; the create methods pass this.
  QObject* Window;
  template <typename THandler>
  void operator()(QAction* Entry, THandler Handler) const {
    // The signal's checked flag is dropped, because the handlers take no parameters.
    QObject::connect(Entry, &QAction::triggered, Window, std::move(Handler));
  }
};

// An entry's handler that hands Command to the window's command link.
std::function<void()> CommandEntry(const TfrmMain& Main, std::uint8_t Command) {
  // Main is held by reference and Command by value, so the entry must be wired to that same
  // window.
  return [&Main, Command] { Main.RunCommand(Command); };
}

// The start window opens the genre choice.
void ShowGenres(const TfrmMain& Main) {
  // The test is needed because PostMessage with a null window posts to the calling thread's own
  // queue. Posting also lets the menu handler finish before the start window acts.
  if (const HWND start = Main.Services().StartWindow) PostMessage(start, WM_QV_STARTCOMMAND, 1, 1);
}

// The recorder switches to the channel list's current channel.
void SwitchToListChannel(TfrmMain& Main) {
  // The menu entry and the list's double click share this, and without a current channel both do
  // nothing.
  if (const TChannel* channel = Main.ChannelBox->CurrentChannel()) Main.SwitchRecorderChannel(channel->ID);
}

// The channel's web links at the menu's end, and none of another channel's (no channel: none).
void ShowChannelLinks(TExtensions* Links, const TChannel* Channel, QMenu* Menu) {
  if (!Links) return;
  if (Channel) {
    // The links are looked up by Kanum, not by the ID that the recorder and the header use.
    Links->AddChannelMenuItems(Channel->Kanum, Menu);
  } else {
    // One links object serves the header's menu and the list's menu, so entries left from the last
    // channel would otherwise stay in place.
    Links->ClearMenuItems();
  }
}

}  // namespace

// The grids, channel list, calendar, clock and web page site must exist already, since their mouse
// and menu requests are hooked up here. The menus are made first because the popup methods use the
// pointers in Menus without testing them.
void TfrmMain::CreateMenus() {
  CreateBrowserMenu();
  CreateChannelMenus();
  CreateSmallMenus();
  // The lambda copies the grid pointer, so each grid reports itself. That is how the one shared
  // menu learns which grid it was opened on.
  for (TTVBrowser* grid : {Browser, BrowserSplitt})
    WatchGridMenu(*grid, [this, grid](QPoint At) { mnuBrowserPopup(*grid, At); });
  // HeaderMouseUp calls this with channel 0 when no channel lies under the pointer, and the menu
  // still opens.
  OnHeaderMenu = [this](std::int32_t ChannelId, QPoint At) { ShowChannelMenu(ChannelId, At); };
  // The channel links take their pictures from the list the other entries take theirs from.
  if (services_.ChannelLinks)
    services_.ChannelLinks->OnGetImage = [images = MakePopupImages()](int Index) { return images.Icon(Index); };
  // The first callback gives the place for the menu key, the second opens the menu at the point it
  // receives.
  WatchScrollAreaMenu(
      *ChannelBox, [this] { return CurrentRowPoint(*ChannelBox); }, [this](QPoint At) { mnuChooseleftPopup(At); });
  // A double click does the same as the menu's default entry, popSwitchToChannel.
  ChannelBox->OnDblClick = [this] { SwitchToListChannel(*this); };
  // The feature is tested at the request rather than here, so the handler stays connected either
  // way and simply shows nothing while the feature is off.
  WatchMenuRequest(ScrollCalendar, [this](QPoint At) {
    if (services_.Features.CalendarMenus) mnuCalendarPopup(At);
  });
  // ConnectMouseHandlers uses the clock's OnDblClick and this its OnMouseDown, so neither
  // assignment replaces the other.
  TControlMouse::Of(Clock).OnMouseDown = [this](QWidget* Sender, TMouseButton Button, int X, int Y) {
    if (Button == TMouseButton::mbRight && services_.Features.ClockMenus) mnuClockPopup(Sender->mapToGlobal(QPoint(X, Y)));
  };
  // The page site names no special point for the menu key, hence the null callback.
  WatchScrollAreaMenu(*WebBrowserSite, nullptr, [this](QPoint At) { mnuHTMLPopup(At); });
}

// Both grids share this menu. Handlers must therefore ask MenuGrid or MenuCast when they run and
// not capture a grid or a cast here, where no menu has been opened yet.
void TfrmMain::CreateBrowserMenu() {
  TMainMenus& m = Menus;
  const TEntryWiring on{this};
  m.mnuBrowser = NewMenu(this, "mnuBrowser");
  m.popShowDetail = AddEntry(m.mnuBrowser, "popShowDetail", 114380053, piShow);
  m.mnuBrowser->setDefaultAction(m.popShowDetail);
  on(m.popShowDetail, [this] {
    // Opening goes through the OnOpenDetail hook, as the Return key does; without a hook the entry
    // does nothing.
    if (OnOpenDetail) OnOpenDetail(MenuCast());
  });
  // This entry, popFavoriteUse and popRemind depend on the cast, so mnuBrowserPopup updates them
  // at each popup and hides them when there is no cast.
  m.popFavoriteDef = AddEntry(m.mnuBrowser, "popFavoriteDef", 0);
  on(m.popFavoriteDef, [this] { DefineFavoriteForCast(this, MenuCast()); });
  m.popFavoriteUse = AddEntry(m.mnuBrowser, "popFavoriteUse", 114380070, piFavorite);
  on(m.popFavoriteUse, [this] { EditFavorite(this, static_cast<const TTVDat*>(MenuCast())); });
  m.popRemind = AddEntry(m.mnuBrowser, "popRemind", 0);
  on(m.popRemind, [this] { DefineReminderForCast(this, MenuCast()); });
  m.popRecAdd = AddEntry(m.mnuBrowser, "popRecAdd", 114380071, piRecord);
  on(m.popRecAdd, [this] { RecordCast(MenuCast()); });
  m.poprecDel = AddEntry(m.mnuBrowser, "poprecDel", 114380072, piRecordDelete);
  on(m.poprecDel, [this] { DeleteRecordingsOf(MenuCast()); });
  m.popSwitchToChannel2 = AddEntry(m.mnuBrowser, "popSwitchToChannel2", 114380077);
  on(m.popSwitchToChannel2, [this] {
    // The cast under the pointer goes before the active one, unlike in the other entries, and its
    // ChannelId decides where the recorder switches. With neither cast nothing happens.
    const TTVDat* cast = MenuGrid().HoverDat() ? MenuGrid().HoverDat() : MenuCast();
    if (cast) SwitchRecorderChannel(cast->ChannelId);
  });
  m.mnuBrowser->addSeparator();
  m.popSignEntry = AddEntry(m.mnuBrowser, "popSignEntry", 114380050);
  on(m.popSignEntry, [this] { MenuGrid().SignEntry(); });
  m.popDesignEntry = AddEntry(m.mnuBrowser, "popDesignEntry", 114380051);
  on(m.popDesignEntry, [this] { MenuGrid().UnsignEntry(); });
  m.popSignAll = AddEntry(m.mnuBrowser, "popSignAll", 114380052);
  on(m.popSignAll, [this] { MenuGrid().SignAll(); });
  m.popUnSignAll = AddEntry(m.mnuBrowser, "popUnSignAll", 0);
  on(m.popUnSignAll, [this] { MenuGrid().UnsignAll(); });

  // addMenu does not take ownership of a submenu, so the parent given here is what deletes it.
  m.mnuSpecial = NewMenu(m.mnuBrowser, "mnuSpecial", 114380054);
  m.mnuBrowser->addMenu(m.mnuSpecial);
  // The position in this list is both the day part given to SignByDayPart and the offset of the
  // caption number: popSSEve is part 2 and gets 114380082. Reordering the names would mix up
  // captions and actions.
  const char* dayParts[] = {"popSSMorning", "popSSDay", "popSSEve", "popSSNight"};
  for (std::uint8_t part = 0; part < 4; ++part)
    on(AddEntry(m.mnuSpecial, dayParts[part], 114380080 + part),
       [this, part] { MenuGrid().SignByDayPart(part, TVD::MarkSet); });
  const std::pair<const char*, std::uint8_t> attributes[] = {{"popSSDolby", AttributeDolby},
                                                             {"popSSZKT", AttributeTwoChannel},
                                                             {"popSSUtitel", AttributeSubtitles},
                                                             {"pop169", AttributeWideScreen}};
  // The captions follow the table's order, not the value of the bits: pop169 is entry 3, so it
  // gets 114380087 and looks for mask 2. A new row has to fit the caption numbers, which go on at
  // 114380088 below.
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    const std::uint8_t mask = attributes[i].second;
    on(AddEntry(m.mnuSpecial, attributes[i].first, 114380084 + static_cast<std::int32_t>(i)),
       [this, mask] { MenuGrid().SignByAttributes(mask, TVD::MarkSet); });
  }
  // This makes a handler from three flags. The inner lambda copies them, since the outer call's
  // parameters are gone by the time the entry is chosen.
  const auto signByRemarks = [this](bool Favorites, bool Reminders, bool Recordings) {
    return [this, Favorites, Reminders, Recordings] {
      MenuGrid().SignByRemarks(Favorites, Reminders, Recordings, TVD::MarkSet);
    };
  };
  on(AddEntry(m.mnuSpecial, "popSSfav", 114380088), signByRemarks(true, false, false));
  on(AddEntry(m.mnuSpecial, "popSSrem", 114380089), signByRemarks(false, true, false));
  // This entry is kept in Menus because mnuBrowserPopup shows or hides it; its neighbours do not
  // change after creation and need no pointer.
  m.popSSrec = AddEntry(m.mnuSpecial, "popSSrec", 114380090);
  on(m.popSSrec, signByRemarks(false, false, true));
  on(AddEntry(m.mnuSpecial, "popSGenre", 114380091), [this] { MenuGrid().SignByGenre(TVD::MarkSet); });

  // mnuBrowserPopup enables or disables this submenu as a whole, so its entries are not switched
  // one by one.
  m.popSigned = NewMenu(m.mnuBrowser, "popSigned", 114380055);
  m.mnuBrowser->addMenu(m.popSigned);
  m.popShowSel = AddEntry(m.popSigned, "popShowSel", 114380100);
  on(m.popShowSel, [this] { OpenNextView(true); });
  m.popPrint = AddEntry(m.popSigned, "popPrint", 114380101, piPrint);
  on(m.popPrint, CommandEntry(*this, cmdPrint));
  m.popWordExp = AddEntry(m.popSigned, "popWordExp", 114380102);
  on(m.popWordExp, [this] {
    // The services are collected when the entry is chosen, so a later change to them counts. The
    // export is optional and is skipped when none is set.
    const TViewServices view = ViewServices();
    if (view.ExportList) view.ExportList(this, *mainTVD_);
  });
  m.popMultipleAddFav = AddEntry(m.popSigned, "popMultipleAddFav", 114380103, piFavorite);
  on(m.popMultipleAddFav, [this] { AddFavoritesForSelection(this, mainTVD_.get()); });

  m.mnuBrowser->addSeparator();
  m.popCopy = AddEntry(m.mnuBrowser, "popCopy", 114380056, piCopy);
  on(m.popCopy, [this] { CopyCastToClipboard(MenuCast(), services_.Channels); });
  m.popMail = AddEntry(m.mnuBrowser, "popMail", 114380057, piMail);
  on(m.popMail, [this] {
    const TViewServices view = ViewServices();
    // Mailing needs both a cast and a mail service; if either is missing the entry has no effect.
    if (const TTVDat* cast = MenuCast(); cast && view.MailCast) view.MailCast(*cast);
  });
  m.popSearchIMDb = AddEntry(m.mnuBrowser, "popSearchIMDb", 114380058);
  on(m.popSearchIMDb, [this] { SearchTitle(MenuCast(), tsFilmDb); });
  m.popSearchGoogle = AddEntry(m.mnuBrowser, "popSearchGoogle", 114380059, piWebSearch);
  on(m.popSearchGoogle, [this] { SearchTitle(MenuCast(), tsWeb); });
  m.popSearchOFDB = AddEntry(m.mnuBrowser, "popSearchOFDB", 114380060);
  on(m.popSearchOFDB, [this] { SearchTitle(MenuCast(), tsGermanFilmDb); });
  m.mnuBrowser->addSeparator();
  m.mnuNextView = AddEntry(m.mnuBrowser, "mnuNextView", 114380061);
  on(m.mnuNextView, [this] { OpenNextView(false); });
  m.mnuShowGenres = AddEntry(m.mnuBrowser, "mnuShowGenres", 114380062);
  on(m.mnuShowGenres, [this] { ShowGenres(*this); });
  m.popHelp = AddEntry(m.mnuBrowser, "popHelp", 114380021, piHelp);
  on(m.popHelp, [this] { ShowHelp(); });
  m.popOptions = AddEntry(m.mnuBrowser, "popOptions", 114380063);
  on(m.popOptions, CommandEntry(*this, cmdGridOptions));
}

// The header's and the list's menus have separate entries even where captions match, because the
// first set acts on headerChannelId_ and the second on the list's current channel.
void TfrmMain::CreateChannelMenus() {
  TMainMenus& m = Menus;
  const TEntryWiring on{this};
  m.mnuChannels = NewMenu(this, "mnuChannels");
  m.popChannel = AddEntry(m.mnuChannels, "popChannel", 0);
  // This entry is a heading, not a command: it cannot be chosen, and ShowChannelMenu writes the
  // channel's name into it.
  m.popChannel->setEnabled(false);
  m.popChanMark = AddEntry(m.mnuChannels, "popChanMark", 114380010);
  on(m.popChanMark, [this] { MarkHeaderChannel(TVD::MarkSet); });
  m.popChanDemark = AddEntry(m.mnuChannels, "popChanDemark", 114380011);
  on(m.popChanDemark, [this] { MarkHeaderChannel(TVD::MarkClear); });
  m.popChanInvert = AddEntry(m.mnuChannels, "popChanInvert", 114380012);
  on(m.popChanInvert, [this] { MarkHeaderChannel(TVD::MarkToggle); });
  m.popSwitchToChannel3 = AddEntry(m.mnuChannels, "popSwitchToChannel3", 114380077);
  // The member is read when the entry is chosen. HeaderMouseUp sets it just before the menu opens,
  // so it names the channel the menu was opened for.
  on(m.popSwitchToChannel3, [this] { SwitchRecorderChannel(headerChannelId_); });
  m.popChannelInfo = AddEntry(m.mnuChannels, "popChannelInfo", 114380013);
  // A double click on the header runs the same command, cmdChannelInfo.
  m.mnuChannels->setDefaultAction(m.popChannelInfo);
  on(m.popChannelInfo, CommandEntry(*this, cmdChannelInfo));
  m.popSort = AddEntry(m.mnuChannels, "popSort", 114380014);
  on(m.popSort, CommandEntry(*this, cmdChannelOptions));

  m.mnuChooseleft = NewMenu(this, "mnuChooseleft");
  m.popSortChannels = AddEntry(m.mnuChooseleft, "popSortChannels", 114380014);
  on(m.popSortChannels, CommandEntry(*this, cmdChannelOptions));
  m.popChannelInfo2 = AddEntry(m.mnuChooseleft, "popChannelInfo2", 114380013);
  on(m.popChannelInfo2, CommandEntry(*this, cmdListChannelInfo));
  m.mnuShowGenres2 = AddEntry(m.mnuChooseleft, "mnuShowGenres2", 114380030);
  m.mnuShowGenres2->setVisible(false);
  on(m.mnuShowGenres2, [this] { ShowGenres(*this); });
  // The submenu stays empty here; mnuChooseleftPopup has the channel list fill it before each
  // popup.
  m.popStyle = NewMenu(m.mnuChooseleft, "popStyle", 114380031);
  m.mnuChooseleft->addMenu(m.popStyle);
  m.popSwitchToChannel = AddEntry(m.mnuChooseleft, "popSwitchToChannel", 114380077);
  m.mnuChooseleft->setDefaultAction(m.popSwitchToChannel);
  on(m.popSwitchToChannel, [this] { SwitchToListChannel(*this); });
}

void TfrmMain::CreateSmallMenus() {
  TMainMenus& m = Menus;
  const TEntryWiring on{this};
  m.mnuCalendar = NewMenu(this, "mnuCalendar");
  m.popDay = AddEntry(m.mnuCalendar, "popDay", 114380000);
  m.popWeek = AddEntry(m.mnuCalendar, "popWeek", 114380001);
  // The two entries are in no action group, so Qt toggles only the one clicked. mnuCalendarPopup
  // sets both checks before showing, which keeps them opposite.
  for (QAction* style : {m.popDay, m.popWeek}) style->setCheckable(true);
  on(m.popDay, [this] { ToggleCalendarStyle(false); });
  on(m.popWeek, [this] { ToggleCalendarStyle(true); });

  m.mnuClock = NewMenu(this, "mnuClock");
  m.popTimeTo = AddEntry(m.mnuClock, "popTimeTo", 114380040);
  m.mnuClock->setDefaultAction(m.popTimeTo);
  // The entry works like a double click on the clock and shows the time to the next reminder for a
  // few updates.
  on(m.popTimeTo, [this] { ClockDblClick(); });
  // The platform's date and time panel has no counterpart on this desktop.
  m.popSetupClock = AddEntry(m.mnuClock, "popSetupClock", 114380041);
  m.popSetupClock->setVisible(false);

  m.mnuHTML = NewMenu(this, "mnuHTML");
  m.popGoBack = AddEntry(m.mnuHTML, "popGoBack", 114380020);
  // The button's own action: on the full-size page the button itself is disabled.
  on(m.popGoBack, [this] { btnSummaryClick(); });
  m.popHelpDir = AddEntry(m.mnuHTML, "popHelpDir", 114380021, piHelp);
  on(m.popHelpDir, [this] { ShowHelp(); });
  // Once is enough for this menu, because its entries do not change; the grid menu gets its
  // pictures again at each popup.
  ApplyMenuImages(*m.mnuHTML);
}

// Until a grid menu has been opened this is the main grid, afterwards the grid it was last opened
// on.
TTVBrowser& TfrmMain::MenuGrid() const { return menuGrid_ ? *menuGrid_ : *Browser; }

// The result is looked up anew at each call and is null when the grid has no active cast, so
// callers that read the cast must test it.
TTVDat* TfrmMain::MenuCast() const { return MenuGrid().GetActiveDat(); }

// The state of the moment is gathered into one input, BrowserMenuState decides from it which
// entries show, and the lines after that only apply the answer. A new condition belongs in the
// input and the rules, not among the setVisible calls.
void TfrmMain::mnuBrowserPopup(TTVBrowser& Grid, QPoint Global) {
  // This must come before MenuCast, which would otherwise take the cast from the grid of the
  // previous popup.
  menuGrid_ = &Grid;
  TMainMenus& m = Menus;
  const TTVDat* cast = MenuCast();
  if (cast) {
    UpdateFavoriteMenuItems(*cast, m.popFavoriteDef, m.popFavoriteUse);
    UpdateReminderMenuItem(*cast, m.popRemind);
  } else {
    // Without this the entries would still show what they offered for the cast of an earlier
    // popup.
    for (QAction* entry : {m.popFavoriteDef, m.popFavoriteUse, m.popRemind}) entry->setVisible(false);
  }
  TBrowserMenuInput input;
  const TRecorders* recorders = services_.Recorders;
  input.RecorderActive = recorders && recorders->HasActiveRecorder();
  // A missing cast or missing remarks count as no recording.
  input.CastHasRecording = cast && services_.Remarks && services_.Remarks->FindRecordOfCast(*cast);
  input.RecorderSwitches = recorders && recorders->CanSwitchChannel();
  input.Marked = Grid.GetSignedCount();
  const TMainFeatures& f = services_.Features;
  input.ShowCopy = f.ShowCopy;
  input.ShowTitleSearch = f.ShowTitleSearch;
  input.ShowGenres = f.ShowGenres;
  input.ShowHelp = f.ShowHelp;
  input.ShowOptions = f.ShowOptions;
  // A search counts as possible only if the brand pack has an address for it. Without a pack these
  // flags keep the values the input starts with.
  if (const TBrandpack* pack = services_.Brandpack) {
    input.FilmDbSearch = !pack->FilmSearchUrl1.empty();
    input.WebSearch = !pack->WebSearchUrl.empty();
    input.GermanFilmDbSearch = !pack->FilmSearchUrl2.empty();
  }
  const TBrowserMenuState s = BrowserMenuState(input);
  m.popRecAdd->setVisible(s.RecAdd);
  m.poprecDel->setVisible(s.RecDel);
  m.popSwitchToChannel2->setVisible(s.SwitchChannel);
  m.popUnSignAll->setVisible(s.UnsignAll);
  // The caption depends on how many broadcasts are marked, so it is built at each popup from the
  // same count the rules were given.
  m.popUnSignAll->setText(QString::fromStdString(UnsignAllCaption(input.Marked, Text(TextUnsignOne), Text(TextUnsignMany))));
  m.popSigned->setEnabled(s.SignedEnabled);
  m.popSSrec->setVisible(s.SignRecordings);
  m.popCopy->setVisible(s.Copy);
  m.popSearchIMDb->setVisible(s.SearchIMDb);
  m.popSearchGoogle->setVisible(s.SearchGoogle);
  m.popSearchOFDB->setVisible(s.SearchOFDB);
  m.mnuShowGenres->setVisible(s.ShowGenres);
  m.popHelp->setVisible(s.Help);
  m.popOptions->setVisible(s.Options);
  // The submenu popSigned has pictures of its own and is handled by a separate call.
  ApplyMenuImages(*m.mnuBrowser);
  ApplyMenuImages(*m.popSigned);
  // popup returns at once and the chosen handler runs later, which is why the grid is kept in a
  // member and not in a local variable.
  m.mnuBrowser->popup(Global);
}

// Without a channel the menu has neither its name nor links, and the entries that act on the
// channel are disabled.
void TfrmMain::ShowChannelMenu(std::int32_t ChannelId, QPoint Global) {
  TMainMenus& m = Menus;
  // Number 0 stands for no channel. A number the list does not know ends the same way, with a null
  // channel.
  const TChannel* channel = ChannelId && services_.Channels ? services_.Channels->FindChannel(ChannelId, 0) : nullptr;
  m.popChannel->setVisible(channel != nullptr);
  if (channel) m.popChannel->setText(MenuCaption(channel->GetDisplayName()));
  m.popSwitchToChannel3->setVisible(services_.Recorders && services_.Recorders->CanSwitchChannel());
  // Two conditions meet in popSwitchToChannel3: it shows if the recorder can switch at all, and it
  // can be chosen if there is a channel to switch to.
  for (QAction* entry : {m.popSwitchToChannel3, m.popChannelInfo}) entry->setEnabled(channel != nullptr);
  ShowChannelLinks(services_.ChannelLinks, channel, m.mnuChannels);
  m.mnuChannels->popup(Global);
}

// Mode sets, clears or toggles the marks. The header strip belongs to the main grid, so this uses
// Browser and not MenuGrid, and it does nothing outside the summary view or without a channel.
void TfrmMain::MarkHeaderChannel(std::uint8_t Mode) {
  if (viewIndex_ == vwSummary && headerChannelId_ != 0) Browser->SignChannel(headerChannelId_, Mode);
}

void TfrmMain::mnuChooseleftPopup(QPoint Global) {
  TMainMenus& m = Menus;
  // Rebuilding the submenu each time lets it match the list's style at this moment.
  ChannelBox->BuildStyleMenu(m.popStyle, false);
  m.popSwitchToChannel->setVisible(services_.Recorders && services_.Recorders->CanSwitchChannel());
  const TChannel* channel = ChannelBox->CurrentChannel();
  m.popChannelInfo2->setEnabled(channel != nullptr);
  ShowChannelLinks(services_.ChannelLinks, channel, m.mnuChooseleft);
  m.mnuChooseleft->popup(Global);
}

// Both checks come from WeekStyle, so exactly one of them is set, whatever the last click left
// behind.
void TfrmMain::mnuCalendarPopup(QPoint Global) {
  Menus.popDay->setChecked(!WeekStyle());
  Menus.popWeek->setChecked(WeekStyle());
  Menus.mnuCalendar->popup(Global);
}

void TfrmMain::mnuClockPopup(QPoint Global) { Menus.mnuClock->popup(Global); }

void TfrmMain::mnuHTMLPopup(QPoint Global) { Menus.mnuHTML->popup(Global); }

}  // namespace qv
