/*
 * Lets the user tick channels in a list that can be narrowed by group and by search text, and
 * returns the ticked ones. Execute sets up the channel box, hands it the ticks, fills the group
 * list and, after OK, reads the ticks back. The group and the search decide only what the box
 * shows, while the ticks are kept by the box apart from that. An empty result is passed on as a
 * null list, and Cancel leaves the caller's list alone. Channels, groups, settings and country
 * names come from MarkServices, and the dialog copes with each of them being absent.
 */
#include "recording/markdialogs/frm_small_channel_selection.h"

#include <algorithm>

#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "platform/gui/font.h"
#include "recording/markdialogs/mark_services.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// LayoutWindow stacks the window from these: the head from 0 to 56, the bar from 60 to 96, a line
// of 2 pixels below it, and the foot along the bottom edge.
constexpr int HeadHeight = 56, BarTop = 60, BarHeight = 36, FootHeight = 44, Margin = 16;
// Logo, number, name and alternate name in two lines.
constexpr std::uint32_t BoxStyle = 258;

TGradient* NewGradient(QWidget* Parent, const char* Name) {
  auto* gradient = new TGradient(Parent);
  gradient->setObjectName(Name);
  return gradient;
}

}  // namespace

// Controls created here at 0, 0 or without a geometry get their place in LayoutWindow, as it
// depends on the window size. Label1, boxGroups and labSearch keep the positions given here.
TfrmSmallChannelSelection::TfrmSmallChannelSelection(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmSmallChannelSelection");
  SetTag(114140000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  GradientDesign = NewGradient(pnlWork, "GradientDesign");
  Gradient2 = NewGradient(pnlWork, "Gradient2");
  Gradient3 = NewGradient(pnlWork, "Gradient3");
  Gradient4 = NewGradient(pnlWork, "Gradient4");
  Gradient7 = NewGradient(pnlWork, "Gradient7");
  labExplTitel = NewDialogLabel(pnlWork, "labExplTitel", 0, {Margin, 6, WorkWidth - 2 * Margin, 22});
  labExplTitel->setFont(ToQFont(TFont{.Height = -16, .Style = fsBold}));
  labExpl = NewDialogLabel(pnlWork, "labExpl", 0, {Margin, 30, WorkWidth - 2 * Margin, 20});
  Label1 = NewDialogLabel(pnlWork, "Label1", 114140002, {Margin, BarTop + 9, 90, 18});
  boxGroups = new TEnhComboBox(pnlWork);
  boxGroups->setObjectName("boxGroups");
  boxGroups->setGeometry(110, BarTop + 6, 200, 24);
  boxGroups->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxGroups->setToolTip(QStringLiteral("...Programmgruppe auwählen"));
  labSearch = NewDialogLabel(pnlWork, "labSearch", 114140030, {330, BarTop + 9, 60, 18});
  ediSearch = new QLineEdit(pnlWork);
  ediSearch->setObjectName("ediSearch");
  ChannelBoxAll = new TChannelBox(pnlWork);
  ChannelBoxAll->setObjectName("ChannelBoxAll");
  labSel = NewDialogLabel(pnlWork, "labSel", 114140002, {Margin, 0, 70, 18});
  btnAll = NewDialogButton(pnlWork, "btnAll", 114300110, {0, 0, 100, 25});
  btnNone = NewDialogButton(pnlWork, "btnNone", 114300120, {0, 0, 100, 25});
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {0, 0, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {0, 0, 100, 25});

  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
  // filling the list in code does not switch groups halfway through.
  connect(boxGroups, &QComboBox::activated, this, [this](int) { boxGroupsChange(); });
  connect(ediSearch, &QLineEdit::textChanged, this, [this] { ediSearchChange(); });
  connect(btnAll, &QAbstractButton::clicked, this, [this] { ChannelBoxAll->CheckAll(); });
  connect(btnNone, &QAbstractButton::clicked, this, [this] { ChannelBoxAll->UncheckAll(); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  FormCreate();
}

void TfrmSmallChannelSelection::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetWorkSize(WorkWidth, WorkHeight);
  SetSizeable(true);
  ApplySkin();
  SetLabelClearType(labExplTitel, true);
  ApplyLanguage();
}

void TfrmSmallChannelSelection::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnAll, btnNone, btnOK, btnCancel});
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinGradients4(Gradient2, Gradient3, Gradient4, Gradient7);
    GradientDesign->SetColorBegin(skin->ColGradientDesign1);
    GradientDesign->SetColorEnd(skin->ColGradientDesign2);
  }
}

void TfrmSmallChannelSelection::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window has no useful work area, so the controls keep their last geometry.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  const int width = work.Width, height = work.Height;
  const int footTop = height - FootHeight;
  GradientDesign->setGeometry(0, 0, width, HeadHeight);
  Gradient2->setGeometry(0, BarTop, width, BarHeight);
  Gradient3->setGeometry(0, footTop, width, FootHeight);
  Gradient4->setGeometry(0, footTop - 2, width, 2);
  Gradient7->setGeometry(0, BarTop + BarHeight, width, 2);
  labExplTitel->resize(width - 2 * Margin, labExplTitel->height());
  labExpl->resize(width - 2 * Margin, labExpl->height());
  // The search field takes the width that is left but at least 60 pixels: a width of 600 gives 600
  // - 395 - 16 = 189.
  ediSearch->setGeometry(395, BarTop + 7, std::max(60, width - 395 - Margin), 22);
  // Leaves 8 pixels free above and below the list. With a work height of 500 the foot begins at
  // 456, so the list starts at 104, is 456 - 60 - 36 - 16 = 344 high and ends at 448.
  ChannelBoxAll->setGeometry(Margin, BarTop + BarHeight + 8, width - 2 * Margin, footTop - BarTop - BarHeight - 16);
  // Centres buttons 25 high in the foot: (44 - 25) / 2 puts them 9 pixels below its top.
  const int buttonTop = footTop + (FootHeight - 25) / 2;
  labSel->move(Margin, buttonTop + 4);
  btnAll->move(Margin + 74, buttonTop);
  btnNone->move(Margin + 184, buttonTop);
  btnCancel->move(width - Margin - 100, buttonTop);
  btnOK->move(width - Margin - 210, buttonTop);
}

void TfrmSmallChannelSelection::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114140000);
  // Overwrites TitleText on each language change and during construction. A caller with a title of
  // its own has to set it after that and before Execute, which copies it into the label.
  TitleText = MarkText(114300130);
  std::string used;
  SpreadKeys({btnOK, btnCancel}, used);
}

void TfrmSmallChannelSelection::showEvent(QShowEvent* event) {
  TfrmStandardWin::showEvent(event);
  // Moves the keyboard to the channel list whenever the window is shown, instead of leaving it
  // with the group list or the search field.
  ChannelBoxAll->setFocus();
}

// Runs at each Execute, so the box gets the services that are current then. The callbacks hold
// plain pointers to them, and those objects must live as long as the box may call back.
void TfrmSmallChannelSelection::PrepareChannelBox() {
  const TMarkServices& services = MarkServices();
  TChannelBox& box = *ChannelBoxAll;
  // Without settings the text is left as the box passed it in. The callbacks below answer 0 or an
  // empty string when their service is absent.
  box.OnGetChannelNumber = [settings = services.Settings](std::int32_t Id, std::string& Text) {
    if (settings) settings->GetChannelNumber(Id, Text);
  };
  box.OnLanguageLookup = [](std::int32_t Id) { return MarkText(Id); };
  box.OnGetChnInGrpCount = [setup = services.ChannelSetup](std::int32_t Id) {
    return setup ? setup->CountGroupsOf(Id) : 0;
  };
  box.OnGetCountryName = [countries = services.Countries](std::uint16_t Code) {
    return countries ? countries->GetCountryText(Code) : std::string();
  };
  box.SetStyleType(BoxStyle);
  box.SetShowPositionMarkers(true);
  box.SetChannelSortBy(TChannelSortBy::sorIndividual);
  box.SetCheckBoxes(true);
  // The list starts unfiltered, and the first edit of the search text switches the filter on.
  box.SetUseFilter(false);
}

// Entry 0 stands for all channels and the groups follow in the order of the setup, so a group's
// entry is its index plus 1. boxGroupsChange takes that 1 off again, and both must change
// together.
void TfrmSmallChannelSelection::FillGroups() {
  boxGroups->clear();
  boxGroups->addItem(QString::fromStdString(MarkText(114300070)));
  if (const TChSetup* setup = MarkServices().ChannelSetup)
    for (const TChannelGroup& group : setup->GetGroups()) boxGroups->addItem(QString::fromStdString(group.Name));
  const TUser* settings = MarkServices().Settings;
  // With three groups there are four entries: a stored index of 2 selects entry 3, -1 selects all
  // channels, and 7 is cut back to 3. Without settings the first group is selected, or all
  // channels if there is no group.
  boxGroups->setCurrentIndex(std::clamp((settings ? settings->SelectedGroupIndex : 0) + 1, 0, boxGroups->count() - 1));
  // Called by hand because setCurrentIndex does not emit activated, and the box would otherwise
  // keep its old channels.
  boxGroupsChange();
}

void TfrmSmallChannelSelection::boxGroupsChange() {
  TChSetup* setup = MarkServices().ChannelSetup;
  if (!setup) return;
  const int entry = boxGroups->currentIndex();
  // Must come before GetCurrentGroup, which is read only for a real group. For all channels the
  // setup is given -1 and the box gets the full list. The selection is made in the shared setup,
  // not in a copy held by the dialog.
  setup->SelectGroup(entry - 1);
  ChannelBoxAll->SetChannelList(entry <= 0 ? setup->GetChannels() : *setup->GetCurrentGroup(), false);
}

void TfrmSmallChannelSelection::ediSearchChange() {
  // The filter is created at the first edit and then reused, so later edits replace only its
  // search text.
  if (!ChannelBoxAll->FilterMatrix) ChannelBoxAll->FilterMatrix = std::make_unique<TFilterMatrix>();
  ChannelBoxAll->FilterMatrix->SearchText = ediSearch->text().toStdString();
  ChannelBoxAll->SetUseFilter(true);
}

// Channels is both input and output, and null goes in as no ticks. After true it may be null
// again, so callers must check the pointer as well as the result.
bool TfrmSmallChannelSelection::Execute(std::unique_ptr<TIntObjList>& Channels) {
  labExplTitel->setText(QString::fromStdString(TitleText));
  labExpl->setText(QString::fromStdString(ExplanationText));
  PrepareChannelBox();
  // An empty tick list too: only a list the box holds follows the user's ticks.
  ChannelBoxAll->SetCheckedChannels(Channels ? *Channels : TIntObjList());
  // Comes after PrepareChannelBox, since it hands the box its channels, and the callbacks, style
  // and sort order should be in place by then.
  FillGroups();
  if (ShowModal() != mrOk) return false;
  // The ticks count also for channels the group or the search hides now.
  auto ticked = std::make_unique<TIntObjList>();
  ChannelBoxAll->GetCheckedChannels(ticked.get());
  // The old list is dropped only after OK. With no ticks the function ends here with true and a
  // null list, so a confirmed empty choice can be told from Cancel by the result alone.
  Channels.reset();
  if (ticked->GetCount() == 0) return true;
  Channels = std::make_unique<TIntObjList>();
  // Only the keys go into the new list, in the order the box returned them. The caller owns that
  // list, and it stays valid after the dialog is gone.
  for (int i = 0; i < ticked->GetCount(); ++i) Channels->Add(ticked->GetKey(i));
  return true;
}

}  // namespace qv
