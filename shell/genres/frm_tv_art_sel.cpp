/*
 * Shows the genres as a tree with a count line above and three buttons below, and lets the user
 * switch them on a table of the window's own. Clicks, buttons and menu entries change filter_ and
 * then call RefreshImages, which brings the node pictures in line with it. The profile is read at
 * the start and on request, and written only by popSetProfClick. The window never closes or hides
 * itself on the user's wish but posts a command to the start window. After construction Prepare
 * must be called to apply the stay-on-top setting and to show the window.
 */
#include "shell/genres/frm_tv_art_sel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include "foundation/base/format_numbers.h"
#include "foundation/graphics/color_math.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/genre_clicks.h"
#include "foundation/listings/genres.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/screens.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/genre_tree.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCaption = 114240000, TextMatching = 114240010, TextBroadcasts = 114240020;
constexpr int BandHeight = 24, ButtonPanelHeight = 30, MinWidth = 160, MaxWidth = 480, MinHeight = 200;
constexpr int BaseFontSize = 10;
constexpr int DefaultTop = 10;
constexpr TColor Silver = 0xC0C0C0;
TSpeedButton97* NewButton(QWidget* parent, const char* name, std::int32_t tag) {
  auto* button = NewNamed<TSpeedButton97>(parent, name);
  button->setProperty(TagProperty, tag);
  button->SetOpaque(true);
  return button;
}

// The text is read as UTF-8, which the umlauts in the menu's German entries need.
QAction* NewItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(name);
  return action;
}

// Sets the ground under both roles because a plain widget paints itself with Window and an item
// view with Base. Without autoFillBackground a plain child widget would let its parent show
// through.
void SetColors(QWidget* widget, TColor ground, TColor text) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, ToQColor(ground));
  colours.setColor(QPalette::Base, ToQColor(ground));
  colours.setColor(QPalette::WindowText, ToQColor(text));
  colours.setColor(QPalette::Text, ToQColor(text));
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
}

}  // namespace

TfrmTVartSel::TfrmTVartSel(TGenreWindowServices Services) : services_(std::move(Services)) {
  setObjectName("frmTVartSel");
  setWindowFlags(windowFlags() | Qt::Tool);
  SetTag(TextCaption);
  pnlWork = NewNamed<QWidget>(this, "pnlWork");
  pnlWork->resize(WorkWidth, WorkHeight);
  Gradient1 = NewNamed<TGradient>(pnlWork, "Gradient1");
  labCount = NewNamed<QLabel>(Gradient1, "labCount");
  // Genre names are shown as they are, even if one holds characters that look like markup.
  labCount->setTextFormat(Qt::PlainText);
  // Lets the gradient below the label show through.
  labCount->setAttribute(Qt::WA_TranslucentBackground);
  Panel1 = NewNamed<QWidget>(pnlWork, "Panel1");
  Gradient2 = NewNamed<TGradient>(Panel1, "Gradient2");
  btnAll = NewButton(Panel1, "btnAll", 114240030);
  btnProfile = NewButton(Panel1, "btnProfile", 114240040);
  btnNone = NewButton(Panel1, "btnNone", 114240050);
  treGenre = NewNamed<QTreeWidget>(pnlWork, "treGenre");
  treGenre->setHeaderHidden(true);
  treGenre->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Any press selects the node under the mouse, the right one too, before its menu opens.
  treGenre->setSelectionMode(QAbstractItemView::SingleSelection);
  // Without tracking, move events would come only while a button is held, and the count line could
  // not follow the mouse.
  treGenre->viewport()->setMouseTracking(true);
  treGenre->setFrameShape(QFrame::NoFrame);
  // Mouse events go to the viewport, not to the tree itself, so the filter has to sit there.
  treGenre->viewport()->installEventFilter(this);
  treGenre->setContextMenuPolicy(Qt::CustomContextMenu);

  // The form's own texts of the menu.
  mnuGenre = NewNamed<QMenu>(this, "mnuGenre");
  popSignAll = NewItem(mnuGenre, "popSignAll", "Alle markieren");
  popSetProf = NewItem(mnuGenre, "popSetProf", "Als neues Profil übernehmen");
  popRestoreProf = NewItem(mnuGenre, "popRestoreProf", "Nach Profil wiederherstellen");
  popUnsignAll = NewItem(mnuGenre, "popUnsignAll", "Alle Abwählen");
  mnuGenre->addSeparator();
  mnuStayInFront = NewItem(mnuGenre, "mnuStayInFront", "Immer im Vordergrund");
  mnuStayInFront->setCheckable(true);
  popClose3 = NewItem(mnuGenre, "popClose3", "Schließen");

  connect(btnAll, &QAbstractButton::clicked, this, [this] { btnAllClick(); });
  connect(btnProfile, &QAbstractButton::clicked, this, [this] { btnProfileClick(); });
  connect(btnNone, &QAbstractButton::clicked, this, [this] { btnNoneClick(); });
  connect(popSignAll, &QAction::triggered, this, [this] { btnAllClick(); });
  connect(popUnsignAll, &QAction::triggered, this, [this] { btnNoneClick(); });
  connect(popRestoreProf, &QAction::triggered, this, [this] { btnProfileClick(); });
  connect(popSetProf, &QAction::triggered, this, [this] { popSetProfClick(); });
  connect(mnuStayInFront, &QAction::triggered, this, [this] { mnuStayInFrontClick(); });
  connect(popClose3, &QAction::triggered, this, [this] { popClose3Click(); });
  // The tick is set from the window flag at each opening. A checkable action flips its own tick
  // when triggered, and Prepare can change the flag without touching the action.
  connect(mnuGenre, &QMenu::aboutToShow, this, [this] { mnuStayInFront->setChecked(StaysInFront()); });
  // The tree's own click: press and release on one node, not on its branch arrow, and only
  // once in a double-click, whose second press opens or closes the branch.
  connect(treGenre, &QTreeWidget::itemClicked, this, [this] { TreeClick(releasePoint_); });
  connect(treGenre, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { mnuGenre->popup(treGenre->viewport()->mapToGlobal(at)); });
  // Comes last, as it lays out, colours and fills the components made above. Called from the
  // constructor, it runs this class's version even if a class were derived from it.
  FormCreate();
}

// Runs while the components and the window handle still exist, both of which FormDestroy needs.
TfrmTVartSel::~TfrmTVartSel() { FormDestroy(); }

void TfrmTVartSel::FormCreate() {
  TfrmStandardWin::FormCreate();
  // Posted, not sent: the start window may free this window in answer, which must not happen while
  // the button's click is still being handled.
  OnSpecialButtonClick = [this](QObject*) {
    PostMessage(services_.StartWindow, WM_QV_STARTCOMMAND, scGenreWindow, gwrHide);
  };
  SetSizeable(true);
  SetWorkSize(WorkWidth, WorkHeight);
  setMinimumSize(MinWidth, MinHeight);
  setMaximumWidth(MaxWidth);
  Position = TPosition::poDesigned;
  SetHelpTopic("Help_Genres.htm");

  filter_ = std::make_unique<TGenres>();
  // Set before the table is built, so that the names can be fetched through it. The language is
  // looked up at each call; without one the text stays as it was.
  filter_->OnGetText = [](std::int32_t id, std::string& text) {
    if (const TLanguage* language = WindowServices().Language) text = language->GetText(id);
  };
  filter_->BuildGenreTable();
  // The selection is copied as text, so later changes in one table do not reach the other. Without
  // a profile the table keeps the state it was built with.
  if (services_.Profile) filter_->SetSelection(services_.Profile->GetSelection());
  // Published only now, when the table is filled and carries its selection, since others read it
  // through this pointer.
  GenreFilter = filter_.get();
  ApplySkin();
  ApplyLanguage();
  LayoutWindow();
  // Needs the final outer width, so it follows the skin and the layout.
  PlaceAtDefault();
  FillTree();
  WriteCount();
}

// At the top right of the primary screen's work area, the whole window on it: the skin has
// given the frame, so the width is the outer one.
void TfrmTVartSel::PlaceAtDefault() {
  // With no monitor known, an area of 1024 by 768 is assumed.
  const std::vector<TMonitor> monitors = Screens().Monitors();
  const TRect area = monitors.empty() ? TRect{0, 0, 1024, 768} : monitors.front().WorkArea;
  // A window 230 wide on an area from 0 to 760 goes to x = 530. One wider than the area starts at
  // its left edge instead of beyond it.
  move(std::max(area.Left, area.Right - width()), area.Top + DefaultTop);
}

void TfrmTVartSel::FormDestroy() {
  // filter_ marks a window that is still in use: once it is freed, a second call saves no
  // position.
  if (filter_) SaveWindowPos();
  UnregisterFromSettings();
  hoverNode_ = nullptr;
  // Cleared before the table is freed, so nobody finds a dangling pointer, and only if it still
  // points to this window's table.
  if (GenreFilter == filter_.get()) GenreFilter = nullptr;
  filter_.reset();
  TfrmStandardWin::FormDestroy();
}

// Gives an empty text when no language is loaded; the count line then shows the bare number.
std::string TfrmTVartSel::Text(std::int32_t Id) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::string();
}

void TfrmTVartSel::Prepare(bool Show) {
  if (services_.Settings) services_.Settings->ArtSelOption75 = true;
  // Done before the window is shown, because a change of the flag makes the window anew. Without
  // settings it does not stay in front.
  ApplyStayInFront(services_.Settings && services_.Settings->ArtSelStayInFront);
  ApplyColorsAndFont();
  if (Show) show();
}

// Keeps the ground colour because RefreshImages chooses the light or dark pictures by it. A later
// ApplySkin gives the buttons the skin's colours again but leaves the tree's as set here.
void TfrmTVartSel::ApplyColorSet(TColor Background, TColor Text) {
  treeColor_ = Background;
  treeTextColor_ = Text;
  SetColors(treGenre, Background, Text);
  // The viewport covers the tree's area and paints the ground, so it needs the colours as well.
  SetColors(treGenre->viewport(), Background, Text);
  if (const TSkinNew* skin = WindowServices().Skin) {
    const TColor blend = BlendColors(ColorToRGB(Background), ColorToRGB(skin->ColFace), 40);
    // btnAll runs from the window colour to the blend, the other two from the face colour, which
    // sets it apart from them.
    btnAll->SetColor1(skin->ColWindows);
    btnAll->SetColor2(blend);
    for (TSpeedButton97* button : {btnProfile, btnNone}) {
      button->SetColor1(skin->ColFace);
      button->SetColor2(blend);
    }
    for (TSpeedButton97* button : {btnAll, btnProfile, btnNone}) {
      TFont font = button->Font();
      font.Color = skin->ColTextStd;
      button->SetFont(font);
    }
  }
  RefreshImages();
}

// While the mouse is over a node its name stays in the line; the counts are kept and appear when
// the mouse leaves.
void TfrmTVartSel::SetCounts(int Shown, int Matching) {
  shownCount_ = Shown;
  matchCount_ = Matching;
  WriteCount();
}

void TfrmTVartSel::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin) {
    SetColors(pnlWork, skin->ColWindows, skin->ColTextStd);
    skin->SkinGradients2(Gradient1, Gradient2);
    for (TSpeedButton97* button : {btnAll, btnProfile, btnNone}) {
      TFont font = button->Font();
      font.Color = skin->ColTextStd;
      button->SetFont(font);
      button->SetColor(skin->ColWindows);
      button->SetColor1(skin->ColMemoGround);
      button->SetColor2(Silver);
    }
  }
  ApplyColorsAndFont();
}

void TfrmTVartSel::ApplyColorsAndFont() {
  const TSkinNew* skin = WindowServices().Skin;
  if (skin) {
    Color = skin->ColFace;
    QPalette colours = labCount->palette();
    colours.setColor(QPalette::WindowText, ToQColor(skin->ColTextStd));
    labCount->setPalette(colours);
  }
  QFont font = treGenre->font();
  // The settings shift the size from 10: a correction of 5 gives 15 points.
  font.setPointSize(BaseFontSize + (services_.Settings ? services_.Settings->FontSizeCorrection : 0));
  treGenre->setFont(font);
  // Must follow setFont, as the picture list is chosen by the tree's point size.
  RefreshImages();
}

// Picks the picture list by ground colour and font size, fetches its pictures and puts the one for
// each genre's state on its node. It has to follow each change to filter_, which does not reach
// the tree by itself.
void TfrmTVartSel::RefreshImages() {
  imageList_ = GenreImageListFor(treeColor_, treGenre->font().pointSize());
  images_ = services_.StateImages ? services_.StateImages(imageList_) : std::vector<QPixmap>{};
  // The skin and font code can get here without a table, and then there are no states to show.
  if (filter_) ShowGenreStates(*treGenre, *filter_, images_);
}

void TfrmTVartSel::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimised window has no useful work area, so the components keep their last places.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  LayoutWork();
}

// The three buttons share the width in thirds, the middle one a pixel wider.
void TfrmTVartSel::LayoutWork() {
  const int width = pnlWork->width(), height = pnlWork->height();
  Gradient1->setGeometry(0, 0, width, BandHeight);
  labCount->setGeometry(6, 0, width - 12, BandHeight);
  Panel1->setGeometry(0, height - ButtonPanelHeight, width, ButtonPanelHeight);
  Gradient2->setGeometry(0, 0, width, ButtonPanelHeight);
  // The tree takes what the band and the button panel leave: of a height of 420 that is 420 - 24 -
  // 30 = 366.
  treGenre->setGeometry(0, BandHeight, width, height - BandHeight - ButtonPanelHeight);
  // The last button takes the rest of the division, so no gap is left at the right. A width of 220
  // gives 73, 74 and 73 pixels, a width of 221 gives 73, 74 and 74.
  const int third = width / 3;
  btnAll->setGeometry(0, 3, third, ButtonPanelHeight - 6);
  btnProfile->setGeometry(third, 3, third + 1, ButtonPanelHeight - 6);
  btnNone->setGeometry(2 * third + 1, 3, width - 2 * third - 1, ButtonPanelHeight - 6);
}

void TfrmTVartSel::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language) {
    TranslateComponents(*language, this);
    SetCaption(language->GetText(TextCaption));
  }
  std::string used;
  // After the translation, so that it meets the buttons with their new captions.
  SpreadKeysEx({btnAll, btnProfile, btnNone}, "", used);
}

// The settings send this message to the handles registered by RegisterWithSettings. It is answered
// here and does not go on to the base class.
LRESULT TfrmTVartSel::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_SETTINGSCHANGED) {
    ApplyColorsAndFont();
    hoverNode_ = nullptr;
    return 0;
  }
  return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
}

void TfrmTVartSel::FillTree() {
  // hoverNode_ points to an item owned by the tree and must not outlive it, so it is dropped
  // before the refill.
  hoverNode_ = nullptr;
  FillGenreTree(*treGenre, *filter_);
  RefreshImages();
}

void TfrmTVartSel::TreeClick(QPoint At) {
  QTreeWidgetItem* node = treGenre->itemAt(At);
  if (!node) return;
  // The node's picture and text, not the rest of its row.
  const QRect row = treGenre->visualItemRect(node);
  const int textWidth = treGenre->fontMetrics().horizontalAdvance(node->text(0));
  // visualItemRect starts right of the branch arrow, so a click on the arrow fails the first test.
  // With the row at 20, a picture of 16 and a text of 60 pixels, x from 20 to 104 counts; the last
  // 8 pixels allow for the spacing.
  if (At.x() < row.left() || At.x() > row.left() + treGenre->iconSize().width() + textWidth + 8) return;
  ClickGenre(*filter_, GenreOfNode(*node));
  // One click can change the main genre and its sub-genres together, so all the pictures are
  // renewed, not just this node's.
  RefreshImages();
}

void TfrmTVartSel::TreeMouseMove(QPoint At) {
  // Null beside the nodes, which brings the counts back into the line.
  hoverNode_ = treGenre->itemAt(At);
  hoverPoint_ = At;
  WriteCount();
}

// The first case that fits wins: the name of the node under the mouse, nothing while no broadcasts
// are shown, both numbers if only some match, else the total. Counts of 120 shown and 35 matching
// give the text with 35 and 120; 120 and 120 give just 120.
void TfrmTVartSel::WriteCount() {
  std::string text;
  if (hoverNode_) {
    text = hoverNode_->text(0).toStdString();
  } else if (shownCount_ == 0) {
    text.clear();
  } else if (matchCount_ < shownCount_) {
    text = FormatNumbers(Text(TextMatching), {matchCount_, shownCount_});
  } else {
    text = std::to_string(shownCount_) + " " + Text(TextBroadcasts);
  }
  labCount->setText(QString::fromStdString(text));
}

void TfrmTVartSel::btnAllClick() {
  SetAllGenres(*filter_, TGenre::Selected);
  RefreshImages();
}

void TfrmTVartSel::btnNoneClick() {
  SetAllGenres(*filter_, TGenre::NotSelected);
  RefreshImages();
}

void TfrmTVartSel::btnProfileClick() {
  // Takes the profile as it is now, including a selection stored by popSetProfClick since the
  // window opened. Without a profile the ticks stay.
  if (services_.Profile) filter_->SetSelection(services_.Profile->GetSelection());
  hoverNode_ = nullptr;
  RefreshImages();
}

void TfrmTVartSel::popSetProfClick() {
  // One text goes to both the program's genres and the user's settings, so the two agree, and the
  // file is written at once.
  const std::string selection = filter_->GetSelection();
  if (services_.Profile) services_.Profile->SetSelection(selection);
  if (TUser* user = services_.Settings) {
    user->GenreSelectionText = selection;
    user->SaveToFile();
  }
}

bool TfrmTVartSel::StaysInFront() const { return windowFlags() & Qt::WindowStaysOnTopHint; }

void TfrmTVartSel::mnuStayInFrontClick() {
  if (TUser* user = services_.Settings) user->ArtSelStayInFront = !user->ArtSelStayInFront;
  // With settings, the window follows the value just switched; without them, it switches its own
  // flag.
  ApplyStayInFront(services_.Settings ? services_.Settings->ArtSelStayInFront : !StaysInFront());
  hoverNode_ = nullptr;
}

// The window system makes the window anew for another style: its notifications are taken again.
void TfrmTVartSel::ApplyStayInFront(bool On) {
  if (StaysInFront() == On) return;
  // Read beforehand, because Qt hides a window whose flags change; only one that was visible is
  // shown again.
  const bool visible = isVisible();
  // Both are taken back while the old handle is still valid, and taken again below with the handle
  // of the new window.
  UnregisterFromSettings();
  UnregisterNotifications();
  setWindowFlag(Qt::WindowStaysOnTopHint, On);
  RegisterNotifications();
  RegisterWithSettings();
  // Its showEvent registers with the settings a second time, so RegisterWindow has to bear a
  // handle it already knows.
  if (visible) show();
}

void TfrmTVartSel::popClose3Click() { PostMessage(services_.StartWindow, WM_QV_STARTCOMMAND, scGenreWindow, gwrClose); }

void TfrmTVartSel::closeEvent(QCloseEvent* event) {
  // Refusing the event keeps the window open until the start window acts on the command.
  event->ignore();
  hoverNode_ = nullptr;
  PostMessage(services_.StartWindow, WM_QV_STARTCOMMAND, scGenreWindow, gwrClose);
}

void TfrmTVartSel::showEvent(QShowEvent* event) {
  TfrmStandardWin::showEvent(event);
  // A hidden window stays registered; only FormDestroy and a change of the stay-on-top flag take
  // it off the list.
  RegisterWithSettings();
}

void TfrmTVartSel::hideEvent(QHideEvent* event) {
  TfrmStandardWin::hideEvent(event);
  // Hiding also stores the place, not just the window's end.
  SaveWindowPos();
}

bool TfrmTVartSel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == treGenre->viewport()) {
    if (Event->type() == QEvent::MouseButtonRelease) {
      // Kept before the tree handles the release and emits itemClicked, which names the node but
      // not the point that TreeClick needs.
      releasePoint_ = static_cast<QMouseEvent*>(Event)->position().toPoint();
    } else if (Event->type() == QEvent::MouseMove) {
      TreeMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
    } else if (Event->type() == QEvent::Leave) {
      hoverNode_ = nullptr;
      WriteCount();
    }
  }
  // The events are only watched: unless the base class holds them back, the tree still gets them
  // for its own selection and branches.
  return TfrmStandardWin::eventFilter(Watched, Event);
}

void TfrmTVartSel::RegisterWithSettings() {
  if (services_.Settings) services_.Settings->RegisterWindow(Handle());
}

void TfrmTVartSel::UnregisterFromSettings() {
  if (services_.Settings) services_.Settings->UnregisterWindow(Handle());
}

}  // namespace qv
