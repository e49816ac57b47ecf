#pragma once
// The main window's six popup menus and their entries, as they stand on the form: the grids'
// menu, the header strip's channel menu, the channel list's, the calendar's, the clock's and
// the web page's. Each entry carries its text number in the property "tag"; the window's
// language pass gives them their texts.
class QAction;
class QMenu;

namespace qv {

struct TMainMenus {
  QMenu* mnuBrowser = nullptr;
  QAction* popShowDetail = nullptr;
  QAction* popFavoriteDef = nullptr;
  QAction* popFavoriteUse = nullptr;
  QAction* popRemind = nullptr;
  QAction* popRecAdd = nullptr;
  QAction* poprecDel = nullptr;
  QAction* popSwitchToChannel2 = nullptr;
  QAction* popSignEntry = nullptr;
  QAction* popDesignEntry = nullptr;
  QAction* popSignAll = nullptr;
  QAction* popUnSignAll = nullptr;
  QMenu* mnuSpecial = nullptr;
  QAction* popSSrec = nullptr;
  QMenu* popSigned = nullptr;
  QAction* popShowSel = nullptr;
  QAction* popPrint = nullptr;
  QAction* popWordExp = nullptr;
  QAction* popMultipleAddFav = nullptr;
  QAction* popCopy = nullptr;
  QAction* popMail = nullptr;
  QAction* popSearchIMDb = nullptr;
  QAction* popSearchGoogle = nullptr;
  QAction* popSearchOFDB = nullptr;
  QAction* mnuNextView = nullptr;
  QAction* mnuShowGenres = nullptr;
  QAction* popHelp = nullptr;
  QAction* popOptions = nullptr;

  QMenu* mnuChannels = nullptr;
  QAction* popChannel = nullptr;
  QAction* popChanMark = nullptr;
  QAction* popChanDemark = nullptr;
  QAction* popChanInvert = nullptr;
  QAction* popSwitchToChannel3 = nullptr;
  QAction* popChannelInfo = nullptr;
  QAction* popSort = nullptr;

  QMenu* mnuChooseleft = nullptr;
  QAction* popSortChannels = nullptr;
  QAction* popChannelInfo2 = nullptr;
  QAction* mnuShowGenres2 = nullptr;
  QMenu* popStyle = nullptr;
  QAction* popSwitchToChannel = nullptr;

  QMenu* mnuCalendar = nullptr;
  QAction* popDay = nullptr;
  QAction* popWeek = nullptr;

  QMenu* mnuClock = nullptr;
  QAction* popTimeTo = nullptr;
  QAction* popSetupClock = nullptr;

  QMenu* mnuHTML = nullptr;
  QAction* popGoBack = nullptr;
  QAction* popHelpDir = nullptr;
};

}  // namespace qv
