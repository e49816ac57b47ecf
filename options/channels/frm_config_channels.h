#pragma once
// TfrmConfigChannels: the modal dialog in which the user composes the channel groups. On the
// left all channels of the set-up, filtered by search text, country and channel kind and
// sorted by a chosen order; on the right the current group in the user's order. It works on a
// copy of the channel set-up, which replaces the global one only when the user accepts; the
// groups then go into the user settings and the set-up's windows hear of the change.
// The channels page of the options dialog opens it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QSplitter>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TChannel;
class TChannelBox;
class TChSetup;
class TCommonDB;
class TCountries;
class TEnhComboBox;
class TfrmStyledBalloon;
class TGradient;
class TIntObjList;
class TSpeedButton97;
class TUser;

struct TConfigChannelsServices {
  TUser* Settings = nullptr;          // GlobalSettings
  TChSetup* ChannelSetup = nullptr;   // GlobalChannelSetup
  TCountries* Countries = nullptr;    // GlobalCountries
  // GlobalLogoManager: the dialog listens for WM_QV_LOGOSCHANGED while it runs.
  TCommonDB* LogoManager = nullptr;
  // A channel's logo address (its last part names the file in the logo folder); unset while
  // the channels carry none.
  std::function<std::string(const TChannel&)> LogoUrlOf;
};

class TfrmConfigChannels : public TfrmStandardWin {
public:
  static constexpr int MinWorkWidth = 740, MinWorkHeight = 330;

  explicit TfrmConfigChannels(TConfigChannelsServices Services, QWidget* Parent = nullptr);
  ~TfrmConfigChannels() override;

  QWidget* pnlWork;
  QSplitter* Splitter;
  QWidget* pnlAll;
  QWidget* pnlSel;
  TGradient* Gradient1;
  TGradient* Gradient2;
  TGradient* Gradient3;
  TGradient* Gradient4;
  TGradient* Gradient6;
  TGradient* Gradient7;
  QLabel* labAll;
  QLabel* labSel;
  QLabel* labSearch;
  QLabel* labExpl;
  TEnhComboBox* boxChnCharakter;
  TEnhComboBox* boxChnCountry;
  QLineEdit* ediSearch;
  TChannelBox* ChannelBoxAll;
  TEnhComboBox* boxSortAll;
  TSpeedButton97* btnAddChannel;
  TSpeedButton97* btnSwSize;
  TChannelBox* ChannelBoxSel;
  TEnhComboBox* boxSort;
  TSpeedButton97* btnChnRemove;
  QWidget* Panel3;
  TSpeedButton97* btnMoveFirst;
  TSpeedButton97* btnChForw;
  TSpeedButton97* btnChBack;
  TSpeedButton97* btnMoveLast;
  TEnhComboBox* boxGroups;
  TSpeedButton97* btnNewGroup;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  std::unique_ptr<TChSetup> WorkSetup;
  bool Modified = false;
  TIntObjList* CurrentGroup = nullptr;
  TfrmStyledBalloon* Balloon;
  bool CountryHintPending = true;

  // True when the working copy was taken over into the global channel set-up.
  bool Execute();

  // Execute's steps before and after the modal run, for those who drive the dialog in place.
  void Prepare();
  bool TakeOver();

  void FillLists();
  void FillGroups();
  void UpdateFilter();
  void boxChnCountryChange();
  void boxSortAllChange();
  void boxGroupsChange();
  void boxSortChange();
  void ChannelBoxSelChannelListChanged();
  void btnAddChannelClick();
  void btnChnRemoveClick();
  void MoveSelected(int Delta);
  void btnNewGroupClick();
  void btnSwSizeClick();
  void RemoveFocusedChannel();
  void RestoreCountryBorder();
  void UpdateButtons();
  void TakeOverRelatedChannels();
  // The close rule: the result the dialog ends with for the one asked for, mrNone to stay open.
  int ConfirmClose(int Result);
  void WMLogosChanged();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildAllPanel();
  void BuildSelPanel();
  void PrepareChannelBoxes();
  void FillCountries();
  void FillSortItems();
  void PlaceAllPanel();
  void PlaceSelPanel();
  void PlaceMoveButtons();
  void WriteBackGroup();
  void SetListStyle(std::uint32_t Style);
  void FocusBox(TChannelBox* Box);
  void Finish(int Result);

  TConfigChannelsServices services_;
};

}  // namespace qv
