/*
 * Helpers the broadcast windows call to equip a TTVBrowser grid and the widgets around it. A
 * window binds the grid to its data and registers for changes, and the matching Unbind and
 * Unregister calls undo both. Texts, rating painters and the genre look-up are put straight into
 * the grid's public members, while mouse and menu requests are passed on to handlers of the
 * window. Nothing is kept here between calls except the popup image list.
 */
#include "shell/detail/view_widgets.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>

#include "download/editions/modifier.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/scroll_area_menu.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/marks/remarks.h"
#include "shell/detail/view_services.h"
#include "shell/webactions/shared_images.h"

namespace qv {
namespace {

// The viewport is both the watched object and the QObject parent, so Qt deletes the filter
// together with it and nobody has to hold a pointer to it.
class TGridMouse : public QObject {
public:
  TGridMouse(QWidget* Viewport, std::function<void()> Moved, std::function<void()> DoubleClicked)
      : QObject(Viewport), moved_(std::move(Moved)), doubleClicked_(std::move(DoubleClicked)) {
    Viewport->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    // Qt sends moves without a pressed button only to widgets with mouse tracking switched on.
    if (Event->type() == QEvent::MouseMove && moved_) moved_();
    if (Event->type() == QEvent::MouseButtonDblClick && doubleClicked_) doubleClicked_();
    // False lets the event travel on to the viewport; true would swallow it and the grid would
    // miss its own clicks and moves.
    return false;
  }

private:
  std::function<void()> moved_, doubleClicked_;
};

}  // namespace

QScrollArea* NewHeaderStrip(QWidget* Parent, QLabel*& Image) {
  auto* strip = new QScrollArea(Parent);
  strip->setObjectName("scrExplain");
  strip->setFrameShape(QFrame::NoFrame);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A style sheet without a selector also reaches the children, so the label is black where the
  // picture leaves it uncovered.
  strip->setStyleSheet("background: black;");
  Image = new QLabel;
  Image->setObjectName("imgTVExplain");
  // setWidget makes the strip the label's owner, so the caller's Image pointer is good only as
  // long as the strip lives.
  strip->setWidget(Image);
  return strip;
}

// The strip is the timer's context object: if it is destroyed before the timer fires, Relayout is
// dropped. With a strip 20 high and a picture 36 high one Relayout is queued; once the strip is 36
// high, later paints queue none.
void ShowHeaderStrip(QScrollArea& Strip, QLabel& Image, const TBitmap& Picture, std::function<void()> Relayout) {
  const QImage& heads = Picture.Image();
  Image.setPixmap(QPixmap::fromImage(heads));
  // The scroll area is not set to resize its widget, so the label has to be given the picture's
  // size by hand.
  Image.resize(heads.size());
  // Asked for while the grid paints: the strip takes its height once the paint is over.
  if (Strip.height() != heads.height()) QTimer::singleShot(0, &Strip, std::move(Relayout));
}

void SetGridLabelTexts(TTVBrowser& Grid, const std::function<std::string(std::int32_t Id)>& Text) {
  Grid.TextHDTV = Text(114010800);
  Grid.TextSzn = Text(114010801);
  Grid.TextDolby = Text(114010802);
  Grid.TextZweikanalton = Text(114010803);
  Grid.TextStereo = Text(114010804);
  Grid.TextUTitel = Text(114010805);
  Grid.TextLive = Text(114010806);
  Grid.TextSW = Text(114010807);
  Grid.TextSearchRes = Text(114010810);
  Grid.TextFavToday = Text(114010811);
  Grid.TextNow = Text(114010812);
  Grid.TextTops = Text(114010813);
}

void SetUpEditionPainters(TTVBrowser& Grid, TModifier* Edition) {
  if (!Edition) return;
  // Both painters capture the plain Edition pointer, so the edition has to outlive the grid's use
  // of them.
  Grid.OnDrawCategoryRatings = [Edition](TCanvas& c, TRect& r, double scale, const TTVDat& dat, TColor color,
                                         TColor selected, bool isSelected, bool measure) {
    return Edition->DrawCategoryRatings(c, r, scale, dat, color, selected, isSelected, measure);
  };
  Grid.OnDrawRating = [Edition](TCanvas& c, TRect& r, double scale, const TTVDat& dat, TColor color, TColor selected,
                                bool isSelected, bool measure) {
    return Edition->DrawRatingBoxes(c, r, scale, dat, color, selected, isSelected, measure);
  };
}

// The grid is handed the address of Data, not a copy. UnbindViewGrid puts null in its place and
// belongs before the data base is destroyed.
void BindViewGrid(TTVBrowser& Grid, TVD& Data, const TViewServices& Services) {
  Grid.SetDataSources(&Data, Services.Channels, Services.Settings);
  Grid.SetRemarkQueries(Services.Remarks);
}

void UnbindViewGrid(TTVBrowser& Grid) {
  Grid.SetDataSources(nullptr, nullptr, nullptr);
  Grid.SetRemarkQueries(nullptr);
}

void RegisterViewListeners(HWND Window, TTVBrowser& Grid, TVD& Data, TRemarks* Remarks) {
  if (Remarks) {
    Remarks->RegisterWindow(Window);
    Remarks->RegisterWindow(Grid.Handle());
  }
  Data.RegisterWindow(Window);
}

// Has to get the same window, grid and stores as the registration. The grid's handle is asked for
// again here, so the grid must still exist.
void UnregisterViewListeners(HWND Window, TTVBrowser& Grid, TVD& Data, TRemarks* Remarks) {
  if (Remarks) {
    Remarks->UnregisterWindow(Window);
    Remarks->UnregisterWindow(Grid.Handle());
  }
  Data.UnregisterWindow(Window);
}

void SetGenreLookup(TTVBrowser& Grid, TGenres* Genres) {
  // Cleared first, so that a call without Genres also takes away a look-up set earlier.
  Grid.OnGenreMatch = nullptr;
  if (!Genres) return;
  // Without genre states or with no genre chosen (a new user's automatic selection before the
  // first favourite) every broadcast matches: a selection of nothing must not fade the grid.
  Grid.OnGenreMatch = [Genres](QObject* sender, const TTVDat& dat, std::uint8_t& value, std::uint8_t mode) {
    // Other modes leave value as the caller passed it in.
    if (mode != 0) return;
    // Asked anew for each broadcast, so a changed genre selection counts without setting the
    // look-up again.
    if (Genres->SelectsAny())
      Genres->GetBroadcastGenreState(sender, &dat, value);
    else
      value = TGenre::Selected;
  };
}

void SetViewBackground(QWidget* Widget, TColor Color) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::Window, ToQColor(Color));
  Widget->setPalette(palette);
  // Without this a child widget lets its parent's background show through and the Window colour
  // has no effect.
  Widget->setAutoFillBackground(true);
}

void WatchGridMouse(TTVBrowser& Grid, std::function<void()> Moved, std::function<void()> DoubleClicked) {
  // Owned by the viewport. A second call adds another filter beside the first instead of replacing
  // it, and both sets of handlers then run.
  new TGridMouse(Grid.viewport(), std::move(Moved), std::move(DoubleClicked));
}

void WatchGridMenu(TTVBrowser& Grid, std::function<void(QPoint Global)> Requested) {
  WatchScrollAreaMenu(
      Grid,
      [&Grid] {
        // Supplies the active cell's position for a request that comes from the keyboard and has
        // no mouse point of its own.
        TPoint cell;
        Grid.GetNavCellPoint(cell);
        return QPoint(cell.X, cell.Y);
      },
      std::move(Requested));
}

void ApplyMenuImages(QMenu& Menu) {
  // Built at the first call and shared by all later menus.
  static const TImageList images = MakePopupImages();
  for (QAction* action : Menu.actions()) {
    // An action without the property yields an invalid QVariant and keeps its icon, whereas index
    // 0 is valid and gets the first image. Entries of submenus are not visited, since actions()
    // lists just the menu's own.
    const QVariant index = action->property(PopupImageIndexProperty);
    if (index.isValid()) action->setIcon(images.Icon(index.toInt()));
  }
}

}  // namespace qv
