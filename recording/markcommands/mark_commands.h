#pragma once
// The favourite and reminder commands every broadcast view offers (the programme grid's menu,
// the second view, the detail window and the marks list window): they create, edit and remove
// favourites and reminders in the user marks store through the favourite and reminder dialogs,
// and prepare the captions and pictures of the menu entries that start them. Both define
// commands toggle: on a broadcast that already has the mark they remove it.
//
// A command that would open a dialog does nothing while the store is locked; the selection
// and reminder-removal commands hold the lock while their dialogs and questions are open, so
// that no second command starts and the marks list waits with its refresh. Main thread only;
// the services come from MarkServices().
#include <QAction>

#include <cstdint>

namespace qv {

class TFav;
class TTVDat;
class TVD;

// The entry's index in the broadcast views' shared popup image list, as a property of the
// action, for the view's menu to show.
inline constexpr char PopupImageIndexProperty[] = "imageIndex";

// New favourite from the broadcast's title (an empty one without a broadcast), or the removal
// of the favourite that already covers it.
void DefineFavoriteForCast(QWidget* Owner, const TTVDat* Cast);
// A favourite for every marked broadcast no favourite covers yet: the dialog for the first,
// whose choices the others copy; a cancelled dialog opens again for the next broadcast.
void AddFavoritesForSelection(QWidget* Owner, const TVD* Data);
// The favourite dialog on the favourite itself or on the one covering the broadcast. On OK its
// planned reminders and recordings go and the planner searches every day again. True on OK.
bool EditFavorite(QWidget* Owner, TFav* Fav);
bool EditFavorite(QWidget* Owner, const TTVDat* Cast);
// Removes the favourite; with planned marks the user first chooses whether they go too (Yes)
// or stay as single marks (No). The dialog result: 6, 7, 2 (also when refused), 0 unasked.
int AskDeleteFavorite(TFav* Fav);
// New reminder of the broadcast through the reminder dialog, or the removal of its reminder.
void DefineReminderForCast(QWidget* Owner, const TTVDat* Cast);
// The reminder dialog on the stored reminder of that id; on OK its lead and repeat change,
// unless the reminder went meanwhile. True when it changed.
bool ChangeReminderTime(QWidget* Owner, std::int32_t RemId);
// Removes the stored reminder of that id; one a favourite planned asks first whether the
// favourite should stop planning reminders (Yes) or not (No). Result as AskDeleteFavorite, 7
// for a single reminder, 0 unasked for one the store does not hold.
int AskDeleteReminder(QWidget* Owner, std::int32_t RemId);

// The define entry names the favourite's removal or its creation, the use entry (which edits
// it) shows only for a covered broadcast; both hide when the edition offers no marks.
void UpdateFavoriteMenuItems(const TTVDat& Cast, QAction* DefineItem, QAction* UseItem);
void UpdateReminderMenuItem(const TTVDat& Cast, QAction* Item);

}  // namespace qv
