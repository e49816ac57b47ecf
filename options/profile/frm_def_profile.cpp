/*
 * Shows the genre table as a tree in which clicks on the state pictures change the table directly.
 * Execute fills the tree, opens an update on the table, remembers the selection, runs the window
 * and puts the selection back unless it ended with OK. Mouse events are caught at the tree's
 * viewport by eventFilter, which passes them on as a remembered node and point; treGenreClick
 * judges the click by these two and then shows the states anew.
 */
#include "options/profile/frm_def_profile.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include "foundation/graphics/color_math.h"
#include "foundation/listings/genre_clicks.h"
#include "foundation/listings/genres.h"
#include "foundation/settings/user.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/genre_state_images.h"
#include "ui/controls/genre_tree.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCaption = 114690000;

}  // namespace

TfrmDefProfile::TfrmDefProfile(TGenres& Genres, TUser* Settings, QWidget* Parent)
    : TfrmStandardWin(Parent), genres_(Genres), settings_(Settings) {
  setObjectName("frmDefProfile");
  SetTag(TextCaption);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, 70);
  imgIcon = new QLabel(Gradient1);
  imgIcon->setObjectName("imgIcon");
  imgIcon->setGeometry(12, 12, 32, 32);
  labTit = NewDialogLabel(Gradient1, "labTit", 114310000, {56, 8, WorkWidth - 66, 20});
  QFont heading = labTit->font();
  heading.setBold(true);
  labTit->setFont(heading);
  labExp = NewDialogLabel(Gradient1, "labExp", 114310001, {56, 28, WorkWidth - 66, 40});
  labExp->setWordWrap(true);
  labExp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  treGenre = new QTreeWidget(pnlWork);
  treGenre->setObjectName("treGenre");
  treGenre->setHeaderHidden(true);
  treGenre->setMouseTracking(true);
  // Qt delivers a tree's mouse events to its viewport, so the filter sits there; their points are
  // then already in the coordinates that itemAt and visualItemRect use.
  treGenre->viewport()->installEventFilter(this);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {0, 0, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {0, 0, 100, 25});
  // The buttons only set the result; keeping or restoring the genres is left to Execute.
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Comes last, because it skins, sizes and translates the controls made above and would otherwise
  // use unset pointers.
  FormCreate();
}

void TfrmDefProfile::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_DefineProfile.htm");
  SetSizeable(true);
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmDefProfile::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinGradient(Gradient1);
    QPalette palette = treGenre->palette();
    palette.setColor(QPalette::Base, ToQColor(BlendColors(skin->ColMemoGround, clWhite, 14)));
    palette.setColor(QPalette::Text, ToQColor(skin->ColMemoText));
    treGenre->setPalette(palette);
  }
}

void TfrmDefProfile::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
  const int width = pnlWork->width(), height = pnlWork->height();
  Gradient1->setGeometry(0, 0, width, 70);
  // At the starting size of 380 by 420 the tree ends at y 380, 8 pixels above the buttons at y
  // 388; these start at x 160 and 270, leaving 10 pixels between them and at the right edge.
  treGenre->setGeometry(10, 76, width - 20, height - 76 - 40);
  btnOK->move(width - 220, height - 32);
  btnCancel->move(width - 110, height - 32);
}

void TfrmDefProfile::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextCaption);
  std::string used;
  SpreadKeys({btnOK, btnCancel}, used);
}

void TfrmDefProfile::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

void TfrmDefProfile::FillTree() {
  // Dropped before the refill, which may replace the tree's items and would leave this pointer
  // dangling for the next click.
  hoverNode_ = nullptr;
  FillGenreTree(*treGenre, genres_);
  ShowStates();
}

// Goes over the whole tree, since a click on one genre can also change its main genre or its
// sub-genres.
void TfrmDefProfile::ShowStates() { ShowGenreStates(*treGenre, genres_, DrawnGenreImages(TGenreImageList::SmallLight)); }

bool TfrmDefProfile::Execute(const QImage& Glyph) {
  FillTree();
  imgIcon->setPixmap(QPixmap::fromImage(Glyph));
  genres_.BeginUpdate();
  // Taken before the window opens, as each click changes the table at once.
  const std::string saved = genres_.GetSelection();
  const bool ok = ShowModal() == mrOk;
  // Any result other than mrOk counts as Cancel. The restore still falls within the update begun
  // above.
  if (!ok) genres_.SetSelection(saved);
  genres_.EndUpdate();
  // Read after a possible restore, so a cancelled dialog stores the old selection.
  if (settings_) settings_->GenreSelectionText = genres_.GetSelection();
  return ok;
}

void TfrmDefProfile::treGenreMouseMove(QPoint At) {
  // Null where no row lies under the point; a click there is then ignored.
  hoverNode_ = treGenre->itemAt(At);
  hoverPoint_ = At;
}

// Only the node's state picture, the strip just left of its text, takes the click.
void TfrmDefProfile::treGenreClick() {
  if (!hoverNode_) return;
  const QRect row = treGenre->visualItemRect(hoverNode_);
  // With icons 16 pixels wide and a row starting at x 20 the limit is 40: x 20 to 39 hits the
  // picture, 40 already belongs to the text.
  const int imageRight = row.left() + treGenre->iconSize().width() + 4;
  if (hoverPoint_.x() < row.left() || hoverPoint_.x() >= imageRight || !row.contains(hoverPoint_)) return;
  ClickGenre(genres_, GenreOfNode(*hoverNode_));
  ShowStates();
}

bool TfrmDefProfile::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == treGenre->viewport()) {
    if (Event->type() == QEvent::MouseMove) {
      treGenreMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      if (mouse->button() == Qt::LeftButton) {
        // The point is taken again on release, so the click acts where the button came up even if
        // no move event came before it.
        treGenreMouseMove(mouse->position().toPoint());
        treGenreClick();
      }
    }
  }
  // The filter does not swallow the mouse events it used; the base class decides, so the tree can
  // go on selecting and expanding nodes.
  return TfrmStandardWin::eventFilter(Watched, Event);
}

}  // namespace qv
