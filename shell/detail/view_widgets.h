#pragma once
// Pieces the broadcast windows share: the black header strip the grid draws its column heads
// into, the grid's label texts and the edition's rating painters, a panel's background colour
// and the images of a popup menu's entries.
#include <cstdint>
#include <functional>
#include <string>

#include <QPoint>

#include "foundation/graphics/color.h"
#include "platform/core/messages.h"

class QLabel;
class QMenu;
class QScrollArea;
class QWidget;

namespace qv {

class TBitmap;
class TRemarks;
class TVD;
struct TViewServices;
class TGenres;
class TModifier;
class TTVBrowser;

// A black strip without scroll bars holding the picture label (Image).
QScrollArea* NewHeaderStrip(QWidget* Parent, QLabel*& Image);
// The strip shows the picture the grid drew; Relayout runs once the paint is over when the
// strip's height has to follow the picture's.
void ShowHeaderStrip(QScrollArea& Strip, QLabel& Image, const TBitmap& Picture, std::function<void()> Relayout);

// The twelve label texts of the grid's pages (badges, view names) by their text numbers.
void SetGridLabelTexts(TTVBrowser& Grid, const std::function<std::string(std::int32_t Id)>& Text);
// The edition's two rating painters; none without an edition.
void SetUpEditionPainters(TTVBrowser& Grid, TModifier* Edition);

// A broadcast window's grid on the window's own data base, the channels, the settings and the
// marks store's look-ups, and without them again.
void BindViewGrid(TTVBrowser& Grid, TVD& Data, const TViewServices& Services);
void UnbindViewGrid(TTVBrowser& Grid);
// The window and its grid hear of mark changes, the window of its data base's; and no more.
void RegisterViewListeners(HWND Window, TTVBrowser& Grid, TVD& Data, TRemarks* Remarks);
void UnregisterViewListeners(HWND Window, TTVBrowser& Grid, TVD& Data, TRemarks* Remarks);

// The grid's genre look-up of Genres; none without.
void SetGenreLookup(TTVBrowser& Grid, TGenres* Genres);

void SetViewBackground(QWidget* Widget, TColor Color);

// The grid's mouse moves and double clicks (which reach its viewport); an empty handler is
// skipped. The grid's own handling goes on.
void WatchGridMouse(TTVBrowser& Grid, std::function<void()> Moved, std::function<void()> DoubleClicked);
// The grid's popup menu request, at the global point: a right-click's, or the menu key's at the
// active cell.
void WatchGridMenu(TTVBrowser& Grid, std::function<void(QPoint Global)> Requested);

// Each entry with an image index (PopupImageIndexProperty) shows that image of the shared list.
void ApplyMenuImages(QMenu& Menu);

}  // namespace qv
