// TfrmRemarkList: construction, pages, command strip, language, skin and layout.
#include "recording/markslist/frm_remark_list.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>

#include "foundation/gui/translate_components.h"
#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/scroll_area_menu.h"
#include "platform/gui/text_measure.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/remarks.h"
#include "recording/marks/store_lock.h"
#include "recording/markslist/mark_grid_rows.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/switch_glyphs.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int EdgeWidth = 26;
constexpr int TabHeight = 30;
constexpr int ButtonHeight = 25;
// Command buttons sit at y 3 in the strip, so its 31 pixels leave 3 above and 3 below them.
constexpr int StripHeight = ButtonHeight + 6;
constexpr int CountHeight = 20;
constexpr int EdgeButtonHeight = 120;

// A HintTag of 0 leaves the hint property unset. The size is that of a command button; page
// buttons and the alarm switch are resized by CreateButtons.
TSpeedButton97* NewButton(QWidget* Parent, const char* Name, std::int32_t Tag, std::int32_t HintTag = 0) {
  TSpeedButton97* button = NewSkinnedButton(Parent, Name, Tag);
  button->resize(82, ButtonHeight);
  if (HintTag) button->setProperty(HintTagProperty, HintTag);
  return button;
}

// The images of the shared popup list the entries show.
enum TPopupPicture { ppNone = -1, ppReminder = 0, ppRecordDelete = 2, ppShow = 3, ppFavorite = 4,
                     ppFavoriteDelete = 11, ppReminderDelete = 12 };

// The menu owns the action, which starts without text. ppNone leaves the image property unset
// instead of storing -1 in it.
QAction* NewAction(QMenu* Menu, const char* Name, std::int32_t Tag, TPopupPicture Picture = ppNone) {
  QAction* action = Menu->addAction(QString());
  action->setObjectName(Name);
  action->setProperty(TagProperty, Tag);
  if (Picture != ppNone) action->setProperty(PopupImageIndexProperty, Picture);
  return action;
}

// A page panel: the grid over its count line.
QWidget* NewPagePanel(QWidget* Parent, const char* Name) {
  auto* panel = NewNamed<QWidget>(Parent, Name);
  // Stays hidden until ApplyPage shows the panel that belongs to page_.
  panel->hide();
  return panel;
}

QLabel* NewCountLabel(QWidget* Parent, const char* Name) {
  auto* label = NewNamed<QLabel>(Parent, Name);
  // A QLabel otherwise guesses from the text whether it is rich text; this keeps any markup
  // characters literal.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The grid takes all but the lowest 20 pixels. A panel of 907 by 404 gives a grid 384 high and a
// count line at 4,384 that is 899 wide. The limits at 0 keep a very small panel from producing
// negative sizes.
void PlaceGridAndCount(QWidget* Panel, QWidget* Grid, QLabel* Count) {
  const int width = Panel->width(), height = Panel->height();
  Grid->setGeometry(0, 0, width, std::max(0, height - CountHeight));
  Count->setGeometry(4, std::max(0, height - CountHeight), std::max(0, width - 8), CountHeight);
}

struct TStripEntry {
  TSpeedButton97* Button;
  int Width, GapBefore, GapAfter;
};

}  // namespace

// The steps build on each other: the menus attach to the lists, and FormCreate comes last because
// it gives columns, skin and texts to controls that must all exist by then. Called from a
// constructor, FormCreate runs this class's version, not one of a derived class.
TfrmRemarkList::TfrmRemarkList(TRemarkListServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)) {
  setObjectName("frmRemarkList");
  SetTag(114090000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  CreateButtons();
  CreateLists();
  CreateMenus();
  ConnectCommands();
  FormCreate();
}

// Has to be defined in a source file, since favoriteSnapshot_ is a unique_ptr to a TFav that the
// header only declares. The entries of mnuRecGo are removed while the window is still whole.
TfrmRemarkList::~TfrmRemarkList() {
  mnuRecGo->clear();
  FormDestroy();
}

void TfrmRemarkList::CreateButtons() {
  btnFav = NewButton(pnlWork, "btnFav", 114090010, 114090011);
  btnRem = NewButton(pnlWork, "btnRem", 114090020, 114090021);
  btnRec = NewButton(pnlWork, "btnRec", 114090030, 114090031);
  // Sharing group 1 makes the three page buttons exclusive: pressing one releases the others.
  for (TSpeedButton97* page : {btnFav, btnRem, btnRec}) {
    page->SetGroupIndex(1);
    page->resize(130, TabHeight - 2);
  }
  // The edge buttons carry their text upright, over the skinned face.
  btnEdge1 = NewButton(pnlWork, "btnEdge1", 0, 114090041);
  btnEdge2 = NewButton(pnlWork, "btnEdge2", 0, 114090051);
  labEdge1 = new TVerticalCaption(btnEdge1);
  labEdge2 = new TVerticalCaption(btnEdge2);
  btnRemindOnOff = NewButton(pnlWork, "btnRemindOnOff", 0, 114011121);
  btnRemindOnOff->SetGroupIndex(2);
  // Alone in its group, the switch could not be released by a click; allowing all buttons up turns
  // it into an on/off button.
  btnRemindOnOff->SetAllowAllUp(true);
  btnRemindOnOff->resize(20, 20);
  pnlBtn = NewNamed<QWidget>(pnlWork, "pnlBtn");
  btnFavAdd = NewButton(pnlBtn, "btnFavAdd", 114090100);
  btnFavSetup = NewButton(pnlBtn, "btnFavSetup", 114090110);
  btnFavDel = NewButton(pnlBtn, "btnFavDel", 114090120);
  btnFavExport = NewButton(pnlBtn, "btnFavExport", 114090130);
  btnFavDelRems = NewButton(pnlBtn, "btnFavDelRems", 114090140);
  btnFavDelRecrd = NewButton(pnlBtn, "btnFavDelRecrd", 114090150);
  btnRemView = NewButton(pnlBtn, "btnRemView", 114090200);
  btnRemDel = NewButton(pnlBtn, "btnRemDel", 114090210);
  btnRemSetup = NewButton(pnlBtn, "btnRemSetup", 114090220);
  btnRemSound = NewButton(pnlBtn, "btnRemSound", 114090230);
  btnRecView = NewButton(pnlBtn, "btnRecView", 114090300);
  btnRecDel = NewButton(pnlBtn, "btnRecDel", 114090310);
  btnRecCardSetup = NewButton(pnlBtn, "btnRecCardSetup", 114090320);
  btnGoRecords = NewButton(pnlBtn, "btnGoRecords", 114090330);
  // Needs both panels, and LayoutWindow dereferences frames_ without a check, so this must be done
  // before the first layout.
  frames_.emplace(*pnlWork, *pnlBtn);
}

void TfrmRemarkList::CreateLists() {
  pnlAll = NewNamed<QWidget>(pnlWork, "pnlAll");
  pnlFav = NewPagePanel(pnlAll, "pnlFav");
  pnlRem = NewPagePanel(pnlAll, "pnlRem");
  pnlRec = NewPagePanel(pnlAll, "pnlRec");
  Splitter = NewNamed<QSplitter>(pnlFav, "Splitter");
  Splitter->setChildrenCollapsible(false);
  lstFav = NewNamed<TMarkGrid>(Splitter, "lstFav");
  lstConn = NewNamed<TConnectionList>(Splitter, "lstConn");
  // Fixes the order in the splitter, favourites at index 0 and connections at index 1, which the
  // stretch factor and the sizes below rely on.
  Splitter->addWidget(lstFav);
  Splitter->addWidget(lstConn);
  Splitter->setStretchFactor(0, 1);
  // 637 to 260 is a starting proportion, since QSplitter fits the sizes to the width it really
  // has. Later growth goes to the favourites, the only side with a stretch factor.
  Splitter->setSizes({WorkWidth - 300, 260});
  lstRem = NewNamed<TMarkGrid>(pnlRem, "lstRem");
  lstRec = NewNamed<TMarkGrid>(pnlRec, "lstRec");
  labFavCount = NewCountLabel(pnlFav, "labFavCount");
  labRemCount = NewCountLabel(pnlRem, "labRemCount");
  labRecCount = NewCountLabel(pnlRec, "labRecCount");
  for (TMarkGrid* grid : {lstFav, lstRem, lstRec}) {
    grid->OnDrawCell = [this, grid](TCanvas& Canvas, const TRect& Rect, const TMarkGridRow& Row, int Column,
                                    const TMarkCellState& State) { PaintCell(Canvas, Rect, Row, Column, State, *grid); };
    // Qt sends keys to the grid itself but mouse events to its viewport, so eventFilter has to
    // watch both.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
  }
  lstConn->installEventFilter(this);
  lstConn->viewport()->installEventFilter(this);
  lstConn->OnDrawItem = [this](TCanvas& Canvas, const TRect& Rect, const TConnectionItem& Item, bool Selected,
                               bool Focused) {
    WaitForStore();
    // Held until the end of the lambda, and so over the whole drawing of the entry.
    const TStoreLock lock(MarkServices().Remarks);
    DrawConnectionItem(Canvas, Rect, Item, Selected, Focused, colors_, MarkServices().ChannelSetup, UserClockNow());
  };
}

void TfrmRemarkList::CreateMenus() {
  popFav = NewNamed<QMenu>(this, "popFav");
  mnuFavSetup = NewAction(popFav, "mnuFavSetup", 114090110, ppFavorite);
  mnuFavNew = NewAction(popFav, "mnuFavNew", 114090100, ppFavorite);
  mnuFavDelete = NewAction(popFav, "mnuFavDelete", 114090120, ppFavoriteDelete);
  mnuFavDelRems = NewAction(popFav, "mnuFavDelRems", 114090160);
  mnuFavDelRecrd = NewAction(popFav, "mnuFavDelRecrd", 114090170);
  mnuExport = NewAction(popFav, "mnuExport", 114090130);
  popRem = NewNamed<QMenu>(this, "popRem");
  popRemDatShow = NewAction(popRem, "popRemDatShow", 114090240, ppShow);
  mnuRemSetup = NewAction(popRem, "mnuRemSetup", 114090220, ppReminder);
  mnuRemDelete = NewAction(popRem, "mnuRemDelete", 114090210, ppReminderDelete);
  mnuSetSound = NewAction(popRem, "mnuSetSound", 114090250);
  popRec = NewNamed<QMenu>(this, "popRec");
  popRecShowDat = NewAction(popRec, "popRecShowDat", 114090240, ppShow);
  mnuRecDel = NewAction(popRec, "mnuRecDel", 114090310, ppRecordDelete);
  mnuRecCardSetup = NewAction(popRec, "mnuRecCardSetup", 114090320);
  // Runs after the entries exist, because the image numbers sit in their properties. Without an
  // ApplyMenuImages function the menus simply have no pictures. The two menus created below have
  // no entry with an image number and are left out.
  for (QMenu* menu : {popFav, popRem, popRec})
    if (const auto& images = MarkServices().ApplyMenuImages) images(*menu);
  mnuFavSplitt = NewNamed<QMenu>(this, "mnuFavSplitt");
  popSplittShow = NewAction(mnuFavSplitt, "popSplittShow", 114090240);
  mnuFavSplitt->setDefaultAction(popSplittShow);
  mnuRecGo = NewNamed<QMenu>(this, "mnuRecGo");
  // The inner lambda copies the List pointer: it outlives this call, so a reference to the
  // parameter would dangle.
  const auto watch = [](QAbstractItemView* List, std::function<void(QPoint Global)> Requested) {
    WatchScrollAreaMenu(*List, [List] { return CurrentItemPoint(*List); }, std::move(Requested));
  };
  watch(lstFav, [this](QPoint At) {
    // Decided anew at each opening, as a recorder or a planned recording may have come or gone
    // since the page was applied.
    mnuFavDelRecrd->setVisible(RecordingsOffered());
    popFav->popup(At);
  });
  watch(lstRem, [this](QPoint At) { popRem->popup(At); });
  watch(lstRec, [this](QPoint At) { popRec->popup(At); });
  watch(lstConn, [this](QPoint At) { mnuFavSplitt->popup(At); });
}

void TfrmRemarkList::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_Remarks.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  SetSizeable(true);
  // 0 means not chosen yet for both values: ShowPage then falls back to the favourites page and
  // reads the connection mode from the settings.
  page_ = 0;
  connectionMode_ = 0;
  favoriteSnapshot_.reset();
  // The columns have to be set before ApplyLanguage, which replaces headers only in a grid that
  // already has its columns. The rows are filled last, when skin and texts are in place.
  lstFav->SetColumns(FavoriteColumns());
  lstRem->SetColumns(ReminderColumns());
  lstRec->SetColumns(RecordingColumns());
  ApplySkin();
  ApplyLanguage();
  RefreshFavorites();
  RefreshReminders();
  RefreshRecordings();
}

void TfrmRemarkList::RegisterNotifications() {
  TfrmStandardWin::RegisterNotifications();
  if (TRemarks* remarks = MarkServices().Remarks) remarks->RegisterWindow(Handle());
}

// Undoes RegisterNotifications in reverse order: the store first, then the base window. Both skip
// the store when there is none.
void TfrmRemarkList::UnregisterNotifications() {
  if (TRemarks* remarks = MarkServices().Remarks) remarks->UnregisterWindow(Handle());
  TfrmStandardWin::UnregisterNotifications();
}

// Takes the store's change messages; each handled one returns 0 and does not reach the base
// window. A favourite keeps lists of its reminders and recordings, so a change to either refreshes
// the favourites grid and the connection list as well as its own page.
LRESULT TfrmRemarkList::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_QV_FAVORITESCHANGED:
      RefreshFavorites();
      return 0;
    case WM_QV_REMINDERSCHANGED:
      RefreshFavorites();
      RefreshReminders();
      RefreshConnections();
      return 0;
    case WM_QV_RECORDINGSCHANGED:
      RefreshFavorites();
      RefreshRecordings();
      RefreshConnections();
      return 0;
    case WM_QV_ALARMSTATE:
      if (const TRemarks* remarks = MarkServices().Remarks) btnRemindOnOff->SetDown(remarks->AlarmEnabled());
      return 0;
    default:
      return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
  }
}

// A recording still in the store keeps the page within reach even when no recorder is active.
bool TfrmRemarkList::RecordingsOffered() const {
  const TRemarks* remarks = MarkServices().Remarks;
  return (services_.Recorders && services_.Recorders->HasActiveRecorder()) ||
         (remarks && remarks->Recordings.GetCount() > 0);
}

// For a visible window Page is ignored. Otherwise page, buttons and layout are settled while the
// window is still hidden, so it appears complete.
void TfrmRemarkList::ShowPage(std::int8_t Page) {
  if (isVisible()) {
    ShowInFront();
    return;
  }
  if (connectionMode_ == 0) {
    const TUser* settings = MarkServices().Settings;
    const std::int32_t stored = settings ? settings->RemindListValue69 : 0;
    // Only 1 and 2 are taken from the settings. A stored 0 or 7, or no settings at all, gives 1,
    // which hides the connection list.
    SetConnectionMode(stored >= 0 && stored <= 2 && stored != 0 ? static_cast<std::uint8_t>(stored) : 1);
  }
  // A Page outside 1 to 3 keeps the last page. ShowPage(0) after the recordings page shows
  // recordings again; on the first call page_ is still 0 and the test below picks the favourites.
  SetPage(Page >= 1 && Page <= 3 ? static_cast<std::uint8_t>(Page) : page_);
  const bool offered = RecordingsOffered();
  btnRec->setVisible(offered);
  btnFavDelRecrd->setVisible(offered && page_ == pgFavorites);
  if (page_ == 0) SetPage(pgFavorites);
  if (const TRemarks* remarks = MarkServices().Remarks) btnRemindOnOff->SetDown(remarks->AlarmEnabled());
  TRecorders* recorders = services_.Recorders;
  btnRecCardSetup->setVisible(page_ == pgRecordings && recorders && recorders->FindRecorder(0) &&
                              recorders->FindRecorder(0)->HasSetupDialog);
  UpdateButtons();
  if (!WindowServices().Features.KeepWindowPos) CenterOnWorkArea();
  // Needed after the visibility of btnRec is known, because the page buttons and the command strip
  // close up over hidden buttons.
  LayoutWindow();
  ShowInFront();
  // The stored position is loaded after showing, while centring happens before it; KeepWindowPos
  // decides which of the two takes place. closeEvent saves the position this reads.
  if (WindowServices().Features.KeepWindowPos) LoadWindowPos();
}

// 0 keeps the current page and just applies it again.
void TfrmRemarkList::SetPage(std::uint8_t Page) {
  if (Page != 0) page_ = Page;
  ApplyPage();
}

// Brings every control in line with page_. Visibility is set first, since ArrangeButtons places
// only buttons that are not hidden. With page_ at 0 no panel and no command button is shown.
void TfrmRemarkList::ApplyPage() {
  TSpeedButton97* pageButtons[] = {btnFav, btnRem, btnRec};
  if (page_ >= 1 && page_ <= 3) pageButtons[page_ - 1]->SetDown(true);
  pnlFav->setVisible(page_ == pgFavorites);
  pnlRem->setVisible(page_ == pgReminders);
  pnlRec->setVisible(page_ == pgRecordings);
  for (TSpeedButton97* button : {btnFavAdd, btnFavSetup, btnFavDel, btnFavExport, btnFavDelRems, btnEdge1, btnEdge2})
    button->setVisible(page_ == pgFavorites);
  btnFavDelRecrd->setVisible(page_ == pgFavorites && RecordingsOffered());
  for (TSpeedButton97* button : {btnRemView, btnRemDel, btnRemSetup, btnRemSound}) button->setVisible(page_ == pgReminders);
  for (TSpeedButton97* button : {btnRecView, btnRecDel, btnGoRecords}) button->setVisible(page_ == pgRecordings);
  TRecorders* recorders = services_.Recorders;
  btnRecCardSetup->setVisible(page_ == pgRecordings && recorders && recorders->FindRecorder(0) &&
                              recorders->FindRecorder(0)->HasSetupDialog);
  ArrangeButtons();
  UpdateButtons();
  // A hidden window gets its focus later, in showEvent.
  if (isVisible() && PageGrid()) PageGrid()->setFocus();
}

// Mode 2 shows the connection list, any other hides it. A new mode goes into the settings at once,
// so the next window starts with it; the same mode again changes nothing.
void TfrmRemarkList::SetConnectionMode(std::uint8_t Mode) {
  if (Mode == connectionMode_) return;
  connectionMode_ = Mode;
  if (TUser* settings = MarkServices().Settings) settings->RemindListValue69 = Mode;
  lstConn->setVisible(Mode == 2);
  // A scroll area paints its contents on the viewport, so the repaint is asked for there.
  lstRem->viewport()->update();
  lstRec->viewport()->update();
}

// Null while no page is chosen, so callers have to check.
QWidget* TfrmRemarkList::PageGrid() const {
  switch (page_) {
    case pgFavorites: return lstFav;
    case pgReminders: return lstRem;
    case pgRecordings: return lstRec;
    default: return nullptr;
  }
}

// The buttons on pnlBtn, in the order ArrangeButtons places them; a new command button belongs in
// both lists.
std::vector<TSpeedButton97*> TfrmRemarkList::CommandButtons() const {
  return {btnFavAdd,  btnFavDel,  btnFavSetup, btnFavDelRems, btnFavDelRecrd,  btnFavExport, btnRemView,
          btnRemSetup, btnRemDel, btnRemSound, btnRecView,    btnRecDel, btnRecCardSetup, btnGoRecords};
}

// Lays the buttons out from left to right. On the favourites page with plain widths, btnFavAdd
// stands at 5 and leaves x at 89, btnFavDel follows at 90 and btnFavSetup at 175. btnFavExport
// lands at 504, or at 387 when btnFavDelRecrd is hidden.
void TfrmRemarkList::ArrangeButtons() {
  if (WindowState() == TWindowState::wsMinimized) return;
  const TStripEntry strip[] = {
      {btnFavAdd, 82, 5, 2},       {btnFavDel, 82, 1, 2},      {btnFavSetup, 82, 1, 2},   {btnFavDelRems, 112, 4, 2},
      {btnFavDelRecrd, 112, 1, 4}, {btnFavExport, 82, 10, 2},  {btnRemView, 82, 5, 4},    {btnRemSetup, 82, 1, 2},
      {btnRemDel, 82, 1, 2},       {btnRemSound, 82, 20, 2},   {btnRecView, 82, 5, 2},    {btnRecDel, 82, 1, 2},
      {btnRecCardSetup, 108, 10, 4}, {btnGoRecords, 108, 6, 4}};
  int x = 0;
  for (const TStripEntry& entry : strip) {
    // isHidden reports the button's own state. isVisible would be false for all of them while the
    // window is not shown, and nothing would be placed.
    if (entry.Button->isHidden()) continue;
    const int left = x + entry.GapBefore;
    // A caption longer than the button's room widens it rather than touching its edges.
    const int width = std::max(entry.Width, TTextMeasure(entry.Button->Font()).Width(entry.Button->text()) + 10);
    entry.Button->setGeometry(left, 3, width, ButtonHeight);
    x = left + width + entry.GapAfter;
  }
}

// Set-up and deletion of favourites accept one or more selected rows, while deleting a favourite's
// reminders or recordings needs exactly one. Has to run again after each change of selection.
void TfrmRemarkList::UpdateButtons() {
  const std::size_t favorites = lstFav->SelectedRows().size();
  const bool reminders = !lstRem->SelectedRows().empty();
  const bool recordings = !lstRec->SelectedRows().empty();
  btnFavDel->setEnabled(favorites >= 1);
  btnFavSetup->setEnabled(favorites >= 1);
  btnFavDelRems->setEnabled(favorites == 1);
  btnFavDelRecrd->setEnabled(favorites == 1);
  for (TSpeedButton97* button : {btnRemView, btnRemDel, btnRemSetup}) button->setEnabled(reminders);
  for (TSpeedButton97* button : {btnRecView, btnRecDel}) button->setEnabled(recordings);
  // The menu entries copy the state of the buttons, so they come after them.
  mnuFavSetup->setEnabled(btnFavSetup->isEnabled());
  mnuFavDelete->setEnabled(btnFavDel->isEnabled());
  mnuFavDelRems->setEnabled(btnFavDelRems->isEnabled());
  mnuFavDelRecrd->setEnabled(btnFavDelRems->isEnabled());
}

void TfrmRemarkList::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114090000);
  const std::pair<TMarkGrid*, std::vector<TMarkGridColumn>> grids[] = {
      {lstFav, FavoriteColumns()}, {lstRem, ReminderColumns()}, {lstRec, RecordingColumns()}};
  // The base window translates before the columns exist.
  for (const auto& [grid, columns] : grids)
    if (grid->Model.Columns().size() == columns.size())
      for (std::size_t i = 0; i < columns.size(); ++i) grid->Model.SetHeader(static_cast<int>(i), columns[i].Header);
  // The edge buttons have tag 0 and show their text through a separate caption, which is therefore
  // set by hand.
  labEdge1->SetText(WindowText(114090040));
  labEdge2->SetText(WindowText(114090050));
  // Filled by the page buttons and then passed to each command group, because page buttons and
  // commands are on screen together. used starts empty for each group: only one page's commands
  // show at a time, so groups need not avoid each other.
  std::string pages;
  SpreadKeys({btnFav, btnRem, btnRec}, pages);
  const std::vector<std::vector<QWidget*>> groups = {
      {btnFavAdd, btnFavSetup, btnFavDel, btnFavExport, btnFavDelRems, btnFavDelRecrd},
      {btnRemView, btnRemDel, btnRemSetup, btnRemSound},
      {btnRecView, btnRecDel, btnRecCardSetup, btnGoRecords}};
  for (const auto& group : groups) {
    std::string used;
    SpreadKeysEx(group, pages, used);
  }
}

void TfrmRemarkList::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  // Comes first, as the palettes below and the painting of the connection entries take their
  // colours from colors_.
  colors_ = TMarkColors::FromSkin(skin);
  QPalette work = pnlWork->palette();
  work.setColor(QPalette::Window, ToQColor(skin ? ColorToRGB(skin->ColFace) : ColorToRGB(clBtnFace)));
  pnlWork->setPalette(work);
  // A plain child widget does not fill its background by itself; without this the palette colour
  // would not show.
  pnlWork->setAutoFillBackground(true);
  QPalette conn = lstConn->palette();
  conn.setColor(QPalette::Base, ToQColor(colors_.Ground));
  lstConn->setPalette(conn);
  QPalette splitter = Splitter->palette();
  const TColor face = skin ? ColorToRGB(skin->ColFace) : ColorToRGB(clBtnFace);
  splitter.setColor(QPalette::Window, ToQColor(BlendColors(face, colors_.Text, 6)));
  splitter.setColor(QPalette::Button, ToQColor(BlendColors(face, colors_.Text, 6)));
  Splitter->setPalette(splitter);
  for (TMarkGrid* grid : {lstFav, lstRem, lstRec}) {
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, ToQColor(colors_.Ground));
    palette.setColor(QPalette::HighlightedText, ToQColor(colors_.Text));
    palette.setColor(QPalette::Text, ToQColor(colors_.CellText()));
    grid->setPalette(palette);
  }
  // Without a skin the palettes above still get system colours, but the buttons keep their own
  // look.
  if (!skin) return;
  for (TSpeedButton97* button : {btnEdge1, btnEdge2, btnFav, btnRem, btnRec, btnRemindOnOff})
    button->SetBevelstyle(TBeveled::beNever);
  for (TSpeedButton97* button : {btnFav, btnRem, btnRec}) skin->SkinButton(button, "btnTab");
  skin->SkinButton(btnRemindOnOff, "btnSwitch");
  TBitmap alarm;
  // The glyph is drawn in the skin's text colour, so it has to be made again for each skin.
  DrawSwitchGlyph(alarm, TSwitchGlyph::Alarm, skin->ColTextStd);
  btnRemindOnOff->SetGlyph(alarm);
  skin->SkinButton(btnEdge1, "btnRemEdge1;btnVertical");
  skin->SkinButton(btnEdge2, "btnRemEdge2;btnVertical");
  for (TSpeedButton97* button : CommandButtons()) skin->SkinButton(button, "btnFrameHover");
}

// Places everything from the work area. At 937 by 471, top is 63, pnlAll becomes 907 by 404 at
// 26,63, the edge buttons start at y 63 and 187, and the alarm switch sits at 3,446. A minimised
// window is left as it is.
void TfrmRemarkList::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  int x = EdgeWidth + 4;
  for (TSpeedButton97* page : {btnFav, btnRem, btnRec}) {
    // The buttons stand at 30, 162 and 294; a hidden one leaves no gap.
    if (page->isHidden()) continue;
    page->setGeometry(x, 2, page->width(), TabHeight - 2);
    x += page->width() + 2;
  }
  pnlBtn->setGeometry(EdgeWidth, TabHeight, std::max(0, work.Width - EdgeWidth), StripHeight);
  // Gets the same measures that place pnlBtn, so frames and strip stay in step.
  frames_->Layout({EdgeWidth, TabHeight, StripHeight}, work.Width, work.Height);
  const int top = TabHeight + StripHeight + 2;
  btnEdge1->setGeometry(3, top, EdgeWidth - 6, EdgeButtonHeight);
  btnEdge2->setGeometry(3, top + EdgeButtonHeight + 4, EdgeWidth - 6, EdgeButtonHeight);
  btnRemindOnOff->move((EdgeWidth - btnRemindOnOff->width()) / 2, work.Height - 5 - btnRemindOnOff->height());
  pnlAll->setGeometry(EdgeWidth, top, std::max(0, work.Width - EdgeWidth - 4), std::max(0, work.Height - top - 4));
  // Hidden pages are sized too, so ApplyPage can switch between them without a new layout.
  for (QWidget* panel : {pnlFav, pnlRem, pnlRec}) panel->setGeometry(0, 0, pnlAll->width(), pnlAll->height());
  PlaceGridAndCount(pnlFav, Splitter, labFavCount);
  PlaceGridAndCount(pnlRem, lstRem, labRemCount);
  PlaceGridAndCount(pnlRec, lstRec, labRecCount);
  ArrangeButtons();
  // Keeps the switch clear of the edge buttons. These end at 307, so the work area is at least 347
  // high; the switch then starts at 322, 15 pixels below them.
  setMinimumSize(550, btnEdge2->y() + btnEdge2->height() + btnRemindOnOff->height() + 20 + FrameHeight());
}

void TfrmRemarkList::showEvent(QShowEvent* Event) {
  TfrmStandardWin::showEvent(Event);
  // Makes up for the focus ApplyPage leaves out while the window is hidden.
  if (QWidget* grid = PageGrid()) grid->setFocus();
}

void TfrmRemarkList::closeEvent(QCloseEvent* Event) {
  if (WindowServices().Features.KeepWindowPos) SaveWindowPos();
  TfrmStandardWin::closeEvent(Event);
}

// Returns at once when there is no store or it is free. Otherwise it handles messages in turns of
// up to 10 ms and gives up after about a second, so the store can still be locked on return and
// callers must take their own lock.
void TfrmRemarkList::WaitForStore() {
  const TRemarks* remarks = MarkServices().Remarks;
  const std::uint64_t start = GetTickCount64();
  while (remarks && remarks->IsLocked() && GetTickCount64() - start < 1000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace qv
