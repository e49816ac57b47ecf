#pragma once
// TfrmSmallChannelSelection: the channels a favourite is restricted to. The channels of the
// user's set-up show with check boxes, narrowed by channel group and search text; ticks stay
// across both. On OK the ticked channels become the caller's list, none ticked no list at all
// (all channels).
#include <memory>
#include <string>

#include <QLabel>
#include <QLineEdit>

#include "foundation/base/int_obj_list.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TChannelBox;
class TEnhComboBox;
class TGradient;
class TSpeedButton97;

class TfrmSmallChannelSelection : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 570, WorkHeight = 469;

  explicit TfrmSmallChannelSelection(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* GradientDesign;
  TGradient* Gradient2;
  TGradient* Gradient3;
  TGradient* Gradient4;
  TGradient* Gradient7;
  QLabel* labExplTitel;
  QLabel* labExpl;
  QLabel* Label1;
  TEnhComboBox* boxGroups;
  QLabel* labSearch;
  QLineEdit* ediSearch;
  TChannelBox* ChannelBoxAll;
  QLabel* labSel;
  TSpeedButton97* btnAll;
  TSpeedButton97* btnNone;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Set by the caller before Execute; the title is text 114300130 once the language is applied.
  std::string TitleText;
  std::string ExplanationText;

  // True on OK, which replaces Channels by a new list of the ticked channel ids, or by none
  // when nothing is ticked; Cancel leaves it alone.
  bool Execute(std::unique_ptr<TIntObjList>& Channels);

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  // The channels of the chosen group, or of the whole set-up for entry 0; the group becomes
  // the set-up's current one.
  void boxGroupsChange();
  void ediSearchChange();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void PrepareChannelBox();
  void FillGroups();
};

}  // namespace qv
