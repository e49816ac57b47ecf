#pragma once
// TfrmNewChannelUserInfo: around a reload of the channel set-up, keeps a copy of the channels as
// they were and afterwards lists the channels that came and went in a modal window, which
// closes itself after two hours. The start window makes it before the reload, hands it the old
// channels, shows the changes after the reload and frees it; its heartbeat calls CheckAutoClose
// meanwhile.
#include <memory>

#include <QLabel>
#include <QPlainTextEdit>

#include "foundation/listings/ch_setup.h"
#include "platform/core/clock.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TFileControl;
class TGradient;
class TSpeedButton97;
class TUser;

struct TNewChannelServices {
  bool ChannelChangeInfo = true;           // the edition switch TModifier.ChannelChangeInfo
  bool HeadEndSelection = false;           // the edition switch TModifier.HeadEndSelection
  const TFileControl* Inventory = nullptr;  // GlobalFileControl: where the postal files are
};

class TfrmNewChannelUserInfo : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 420, WorkHeight = 360;
  static constexpr int MinimumWidth = 360, MinimumHeight = 340;

  explicit TfrmNewChannelUserInfo(TNewChannelServices Services, QWidget* Parent = nullptr);
  ~TfrmNewChannelUserInfo() override;

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* Image1;
  QLabel* labCHMess;
  QPlainTextEdit* mmo;
  QLabel* labFinal;
  TSpeedButton97* btnOK;

  TChSetup OldChannels;  // channels only, no groups
  TDateTime CreatedAt = 0;

  void SetOldChannels(const TChSetup& Channels);
  // Rewrites kanum.txt, then lists the channels added and removed since SetOldChannels and shows
  // the list modally, when there is one.
  void ShowChanges(const TChSetup& Channels, const TUser* Settings);
  // Ends the modal window once it has been open for two hours.
  void CheckAutoClose();

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  TNewChannelServices services_;
};

// The window while a reload of the channel set-up runs (NewChannelInfoWindow); empty otherwise.
inline std::unique_ptr<TfrmNewChannelUserInfo> NewChannelInfoWindow;

}  // namespace qv
