#pragma once
// TfrmFavInsert: defines or changes one favourite: its name, its search text and how the text
// matches, the channels it covers, whether reminders and recordings are planned for it, and
// an optional time window. The favourite changes only on OK with a search text; the confirmed
// choices then become the defaults of the next new favourite.
#include <memory>

#include <QLabel>
#include <QLineEdit>

#include "foundation/base/int_obj_list.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TFav;
class TGradient;
class TMaskEdit;
class TSpeedButton97;

class TfrmFavInsert : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 556, WorkHeight = 547;
  // How far the time controls move up when the recording button is hidden.
  static constexpr int RecordRowHeight = 28;

  explicit TfrmFavInsert(QWidget* Parent = nullptr);
  ~TfrmFavInsert() override;

  QWidget* pnlWork;
  TGradient* grdTop;
  TGradient* grdBottom;
  TGradient* Gradient1;
  TGradient* Gradient2;
  TGradient* Gradient3;
  QLabel* labDefFav;
  QLabel* labNam;
  QLabel* labName;
  QLineEdit* ediName;
  TSpeedButton97* btnChange;
  QLabel* labSB;
  QLineEdit* ediText;
  QLabel* labInfo;
  QWidget* pnlSet;
  QLabel* LabEx;
  TSpeedButton97* btnAbsMatch;
  TSpeedButton97* btnSearchDescr;
  TSpeedButton97* btnChannelsAll;
  TSpeedButton97* btnChannelsSel;
  TSpeedButton97* btnAutoRemind;
  TSpeedButton97* btnAutoRecord;
  TSpeedButton97* btnSpezialTime;
  TMaskEdit* TimeFrom;
  QLabel* labDash;
  TMaskEdit* TimeTo;
  TSpeedButton97* btnUp;
  QWidget* pnlInfo;
  QLabel* labFind;
  TSpeedButton97* btnDown;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Fills the dialog from Fav, which it only reads, and runs it; true on OK with a search text.
  bool Ask(const TFav& Fav);
  // The confirmed choices into Fav (a stored favourite is changed under the favourites' lock by
  // the caller, which may have looked it up again after the dialog), the defaults into the
  // settings.
  void WriteBack(TFav& Fav);
  // Ask, and on OK WriteBack into the same favourite; the outcome of Ask. False for a null
  // favourite, without showing.
  bool Execute(TFav* Fav);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  // Shows the settings panel, or the short information panel, and fits the window around it.
  void SetExpanded(bool Expanded);
  bool Expanded() const { return expanded_; }
  void UpdateControls();
  // The working channel list: none for all channels.
  const TIntObjList* WorkChannels() const { return workChannels_.get(); }

  void btnChangeClick();
  void btnChannelsSelClick();
  void btnOKClick();

private:
  void TimeChange();
  void ShowName(const std::string& Name);

  bool expanded_ = true;
  bool repairing_ = false;
  std::unique_ptr<TIntObjList> workChannels_;
};

}  // namespace qv
