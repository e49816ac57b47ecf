/*
 * Edits the channel groups of a TChSetup directly, with a list box that mirrors them in the same
 * order, so a row number is also a group's position. Prepare sets the set-up and fills the list;
 * after that each button handler works on the selected row, changes the set-up first, brings the
 * list into line, sets Changed and refreshes the buttons. Closing takes nothing back, whether by
 * the button or by Escape: Execute just returns Changed.
 */
#include "options/groups/frm_define_group.h"

#include "foundation/base/string_utils.h"
#include "foundation/listings/ch_setup.h"
#include "options/groups/group_list_box.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextTitle = 114150000, TextNewGroup = 114150010;

}  // namespace

TfrmDefineGroup::TfrmDefineGroup(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmDefineGroup");
  SetTag(TextTitle);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114150001, {});
  labExpl->setWordWrap(true);
  ediNew = new QLineEdit(pnlWork);
  ediNew->setObjectName("ediNew");
  ediNew->setMaxLength(NameLength);
  btnNewGroup = NewDialogButton(pnlWork, "btnNewGroup", TextNewGroup, QRect());
  btnRename = NewDialogButton(pnlWork, "btnRename", 114150020, QRect());
  boxGroups = new TGroupListBox(pnlWork);
  boxGroups->setObjectName("boxGroups");
  btnChForw = NewFaceButton(pnlWork, "btnChForw", 0);
  btnChForw->SetCaption(">>");
  btnChBack = NewFaceButton(pnlWork, "btnChBack", 0);
  btnChBack->SetCaption("<<");
  btnDelete = NewDialogButton(pnlWork, "btnDelete", 114150030, QRect());
  btnClose = NewDialogButton(pnlWork, "btnClose", 114010505, QRect());

  connect(ediNew, &QLineEdit::textChanged, this, [this] { ediNewChange(); });
  connect(boxGroups, &QListWidget::itemSelectionChanged, this, [this] { boxGroupsClick(); });
  connect(btnNewGroup, &QAbstractButton::clicked, this, [this] { btnNewGroupClick(); });
  connect(btnRename, &QAbstractButton::clicked, this, [this] { btnRenameClick(); });
  connect(btnChForw, &QAbstractButton::clicked, this, [this] { btnChForwClick(); });
  connect(btnChBack, &QAbstractButton::clicked, this, [this] { btnChBackClick(); });
  connect(btnDelete, &QAbstractButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnClose, &QAbstractButton::clicked, this, [this] { Close(); });
  // Runs last because it skins and translates the controls, which must all exist by then.
  FormCreate();
}

void TfrmDefineGroup::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_ChannelGroup.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  SetSizeable(true);
  setMinimumSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmDefineGroup::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnClose, btnNewGroup, btnRename, btnDelete});
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinGradients2(Gradient1, Gradient2);
}

void TfrmDefineGroup::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // While minimised, the panel and its controls keep their last places.
  if (WindowState() == TWindowState::wsMinimized) return;
  pnlWork->setGeometry(WorkRect().Left, WorkRect().Top, WorkRect().Width, WorkRect().Height);
  PlaceControls();
}

// Places everything from the panel's size. At the smallest width, 450, the name field spans 10 to
// 210, the create button 218 to 328 and the rename button 334 to 440.
void TfrmDefineGroup::PlaceControls() {
  const int w = pnlWork->width(), h = pnlWork->height();
  Gradient1->setGeometry(0, 0, w, 64);
  Gradient2->setGeometry(0, 64, w, h - 64);
  labExpl->setGeometry(10, 6, w - 20, 52);
  ediNew->setGeometry(10, 72, w - 250, 25);
  btnNewGroup->setGeometry(w - 232, 72, 110, 25);
  btnRename->setGeometry(w - 116, 72, 106, 25);
  boxGroups->setGeometry(10, 106, w - 66, h - 106 - 44);
  // The two move buttons share the list's height.
  const int half = boxGroups->height() / 2 - 1;
  btnChForw->setGeometry(w - 50, boxGroups->y(), 40, half);
  // QRect::bottom() is the last row inside, so + 1 steps past it and + 2 is the gap. With a panel
  // 300 high the list is 150 high and half is 74: the upper button covers 106 to 179, the lower
  // 182 to 255, where the list ends too.
  btnChBack->setGeometry(w - 50, btnChForw->geometry().bottom() + 1 + 2, 40, half);
  btnDelete->setGeometry(10, h - 34, 106, 25);
  btnClose->setGeometry(w - 116, h - 34, 106, 25);
}

void TfrmDefineGroup::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextTitle);
  std::string used;
  SpreadKeysEx({btnClose, btnDelete, btnNewGroup, btnRename}, "", used);
}

void TfrmDefineGroup::Prepare(TChSetup& Target) {
  // Only the address is kept, so Target must outlive its use by the dialog. It has to be set
  // before FillGroups, which reads Setup without a check.
  Setup = &Target;
  FillGroups();
  // The proposal is the create button's own text, reduced to capitals and digits. A changed text
  // also fires ediNewChange, which switches that button.
  ediNew->setText(QString::fromStdString(UpperAlphaNumOnly(WindowText(TextNewGroup))));
  // The field has the keys when the dialog opens, the proposal selected, so what the user types
  // replaces it.
  ediNew->setFocus();
  ediNew->selectAll();
  UpdateButtons();
}

bool TfrmDefineGroup::Execute(TChSetup& Target) {
  Prepare(Target);
  ShowModal();
  return Changed;
}

void TfrmDefineGroup::FillGroups() {
  // Keeps boxGroupsClick from running on a half-filled list. The refill loses the selection, so
  // callers update the buttons afterwards.
  const QSignalBlocker quiet(boxGroups);
  boxGroups->clear();
  // A row borrows the pointer to the group's channel list, which the group goes on owning.
  for (const TChannelGroup& group : Setup->GetGroups()) boxGroups->AddGroup(group.Name, group.Channels.get());
}

// Goes by the selection and not by the current row, because the two can differ: after a delete a
// row may be current while none is selected. Gives -1 when nothing is selected.
int TfrmDefineGroup::SelectedIndex() const {
  for (int row = 0; row < boxGroups->count(); ++row)
    if (boxGroups->item(row)->isSelected()) return row;
  return -1;
}

void TfrmDefineGroup::UpdateButtons() {
  const int n = boxGroups->count(), s = SelectedIndex();
  // Forward means towards the start of the list. With three groups, row 0 can only go back, row 2
  // only forward and row 1 both ways; -1 switches off both moves.
  btnChForw->setEnabled(s > 0 && n > 1);
  btnChBack->setEnabled(s >= 0 && s < n - 1 && n > 1);
  btnRename->setEnabled(s >= 0);
  // The last group stays.
  btnDelete->setEnabled(s >= 0 && n > 1);
}

void TfrmDefineGroup::ediNewChange() { btnNewGroup->setEnabled(!TrimBlanks(ediNew->text().toStdString()).empty()); }

void TfrmDefineGroup::btnNewGroupClick() {
  // FormKeyDown calls this as well, so the conditions are tested here again and not left to the
  // button.
  if (!Setup || !btnNewGroup->isEnabled()) return;
  // A new group keeps the blanks around its name as typed.
  const std::string name = ediNew->text().toStdString();
  Setup->AddGroup(name);
  // Leaves no row selected, so rename, delete and the moves stay off until the user picks a row.
  FillGroups();
  GroupName = name;
  Changed = true;
  UpdateButtons();
}

void TfrmDefineGroup::boxGroupsClick() {
  const int s = SelectedIndex();
  // Puts the chosen name into the field as the start for a rename. With no selection, what was
  // typed stays.
  if (s >= 0) ediNew->setText(boxGroups->item(s)->text());
  UpdateButtons();
}

void TfrmDefineGroup::btnRenameClick() {
  const std::string name = TrimBlanks(ediNew->text().toStdString());
  const int s = SelectedIndex();
  if (!Setup || name.empty() || s < 0) return;
  Setup->RenameGroup(s, name);
  // Changed in place, since a refill would lose the selection.
  boxGroups->item(s)->setText(QString::fromStdString(name));
  GroupName = name;
  Changed = true;
  UpdateButtons();
}

// Moves the group at A to B. Callers must have checked both positions.
void TfrmDefineGroup::ExchangeRows(int A, int B) {
  Setup->ExchangeGroups(A, B);
  FillGroups();
  // The selection follows the moved group, so repeated clicks carry it on: moving A twice in A, B,
  // C gives B, C, A.
  boxGroups->item(B)->setSelected(true);
  boxGroups->setCurrentRow(B);
  Changed = true;
  UpdateButtons();
}

void TfrmDefineGroup::btnChForwClick() {
  const int i = SelectedIndex();
  if (Setup && i >= 1) ExchangeRows(i, i - 1);
}

void TfrmDefineGroup::btnChBackClick() {
  const int i = SelectedIndex();
  if (Setup && i >= 0 && i < boxGroups->count() - 1) ExchangeRows(i, i + 1);
}

void TfrmDefineGroup::btnDeleteClick() {
  const int s = SelectedIndex();
  // The button is off when one group is left, so this test also protects the last group from a
  // direct call.
  if (!Setup || s < 0 || !btnDelete->isEnabled()) return;
  Setup->DeleteGroupAt(s);
  {
    // Qt can select a neighbour when the current row is taken out; blocked, that does not put the
    // neighbour's name into the field. takeItem hands the row to the caller, hence the delete.
    const QSignalBlocker quiet(boxGroups);
    delete boxGroups->takeItem(s);
    boxGroups->clearSelection();
  }
  GroupName.clear();
  Changed = true;
  UpdateButtons();
}

void TfrmDefineGroup::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  // Return creates a group and leaves the dialog open. Setting Key to 0 marks the key as used.
  if (Key == VK_RETURN && btnNewGroup->isEnabled()) {
    btnNewGroupClick();
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    Close();
    Key = 0;
  }
}

}  // namespace qv
