#pragma once
// TfrmOptions: the modal options window. A page list on the left chooses one page of settings;
// the window copies the settings into its pages when it opens and, on OK, writes them back in a
// fixed order into the user settings, the machine's settings and the services, saves the user
// file and tells the start window. ChangeFlags tells the caller what it still has to redo.
//
// A page exists when the edition switches it on and its frame is built; a page id that is not
// in the list leaves the work area empty until the user picks an entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QLabel>

#include "options/datapage/move_data_path.h"
#include "options/overlay/frm_overlay_info.h"
#include "options/reminders/fra_speech.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TBrandpack;
class TChSetup;
class TCommonDB;
class TConnManager;
class TCountries;
class TLanguage;
class TFileControl;
class TGradient;
class TModifier;
class TOptionPage;
class TRecorders;
class TScrollMenu;
class TSpeedButton97;
class TTVBrowserDataSet;
class TUser;
class TfraAbou;
class TfraBrws;
class TfraChan;
class TfraColo;
class TfraEPG;
class TfraConn;
class TfraDisp;
class TfraSkin;
class TfraData;
class TfraExtr;
class TfraLoco;
class TfraProfile;
class TGenres;
class TfraReIn;
class TfraRema;

struct TOptionsServices {
  TUser* Settings = nullptr;            // GlobalSettings
  TModifier* Edition = nullptr;         // GlobalModifier
  TFileControl* Inventory = nullptr;    // GlobalFileControl
  const TBrandpack* Brandpack = nullptr;
  TConnManager* ConnManager = nullptr;  // the data module's dial-up manager
  HWND StartWindow = 0;
  TSpeechOutput Speech;                 // GlobalSpeech
  TCountries* Countries = nullptr;      // GlobalCountries
  TLanguage* Languages = nullptr;       // GlobalLanguage
  TGenres* Genres = nullptr;            // GlobalGenres
  const std::vector<std::string>* SkinFiles = nullptr;  // SkinFileList
  TTVBrowserDataSet* DataSet = nullptr;   // BrowserDataSet
  TOverlayInfoServices CastInfo;          // the on-screen info's test
  TRecorders* Recorders = nullptr;      // GlobalRecorders
  TChSetup* ChannelSetup = nullptr;     // GlobalChannelSetup
  TCommonDB* LogoManager = nullptr;     // GlobalLogoManager
  QIcon TrayPicture;                    // the start window's tray picture
  // The head-end selection, stored into the settings and the channel set-up.
  std::function<void()> SelectHeadEnd;
  // The data-folder move (its Inventory and Paths too).
  TDataMoveServices DataMove = StandardDataMoveServices();
  // The running download queue takes the stored pause and proxy values.
  std::function<void()> TakeDownloadSettings;
};

// Change flags.
constexpr std::uint8_t ocSkinFile = 1, ocRelayout = 2, ocGridLook = 4, ocDataFolder = 16, ocKeepDays = 32;

// The record behind one entry of the page list.
class TFrameSet : public QObject {
public:
  using QObject::QObject;
  std::uint8_t PageId = 0;
  std::uint8_t Enabled = 1;
  std::string Chapter;
  std::string HelpPage;
  QImage Glyph;
  TOptionPage* Frame = nullptr;
};

// The page id current when the window last closed (0 at program start).
inline std::uint8_t LastOptionsPage = 0;

class TfrmOptions : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 659, WorkHeight = 433;
  static constexpr int MenuWidth = 192, DesignStrip = 6, ChapterHeight = 30, ButtonsHeight = 40;

  explicit TfrmOptions(TOptionsServices Services, QWidget* Parent = nullptr);
  ~TfrmOptions() override;

  QWidget* pnlWork;
  QWidget* pnlMenu;
  TScrollMenu* scrMenu;
  QWidget* Panel2;
  TGradient* Gradient3;
  QLabel* labChapter;
  TGradient* gradDesignTop;
  TGradient* gradDesignMiddle;
  TGradient* gradDesignBottom;
  QWidget* pnlButtons;
  TGradient* Gradient1;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // The pages that exist (null otherwise).
  TfraConn* fraConn = nullptr;
  TfraData* fraData = nullptr;
  TfraRema* fraRema = nullptr;
  TfraSpeech* fraSpeech = nullptr;
  TfraLoco* fraLoco = nullptr;
  TfraProfile* fraProfile = nullptr;
  TfraBrws* fraBrws = nullptr;
  TfraDisp* fraDisp = nullptr;
  TfraSkin* fraSkin = nullptr;
  TfraColo* fraColo = nullptr;
  TfraEPG* fraEPG = nullptr;
  TfraChan* fraChan = nullptr;
  TfraReIn* fraReIn = nullptr;
  TfraExtr* fraExtr = nullptr;
  TfraAbou* fraAbou = nullptr;

  std::uint8_t ChangeFlags = 0;

  // Opens on PageId (0: the page of the last call) with every page but 1 and 14 to 16 grey
  // when RestrictPages; true when the user confirmed with OK.
  bool Execute(std::uint8_t PageId, bool RestrictPages);

  void AddPage(std::uint8_t PageId, TOptionPage* Frame, std::int32_t ChapterTextId, std::int32_t MenuTextId,
               const std::string& HelpPage);
  void SelectPage(std::uint8_t PageId);
  std::uint8_t GetCurrentPageId() const;
  TFrameSet* FindPage(std::uint8_t PageId) const;
  const std::vector<TFrameSet*>& Pages() const { return pages_; }
  void ShowPageHelp();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // The page list's events.
  void scrMenuReqViewPosChange(int NewIndex, bool& Allow);
  void scrMenuViewPosChanged(int NewIndex, int OldIndex);

private:
  void CreatePages();
  void LoadPages();
  void ApplyPages();
  void StoreLocation(TUser& Settings);
  void StoreLanguage();
  void StoreSkin(TUser& Settings);
  void StoreColors(TUser& Settings);
  TFrameSet* SetAt(int Index) const;

  TOptionsServices services_;
  std::vector<TFrameSet*> pages_;
};

}  // namespace qv
