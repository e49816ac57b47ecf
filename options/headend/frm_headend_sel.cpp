/*
 * Lets the user choose a line-up for a postal code and stores the choice in the settings and the
 * channel set-up. Execute loads the stored choice and sets the code field; the field's change
 * handler, FillHeadEnds, reads the postal file and rebuilds the tree, and ShowNewSelection turns a
 * node into the new choice. Nothing is stored before StoreSelection, which SelectHeadEnd calls
 * once the dialog is confirmed. Tree nodes and SelectedHeadEnd point into Postals, so they are
 * renewed together with it. A download started here reports through a callback and a closing
 * message.
 */
#include "options/headend/frm_headend_sel.h"

#include <cmath>
#include <filesystem>

#include <QHeaderView>

#include "download/inventory/file_control.h"
#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "options/headend/download_request.h"
#include "options/headend/headend_lineup.h"
#include "options/location/postal_code_text.h"
#include "options/parts/label_look.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextNoHeadEnd = 114140220;
constexpr std::int32_t TextChannels = 114140230;
constexpr std::int32_t TextDownloadHint = 114140240;
constexpr std::int32_t TextCaption = 114740000;
constexpr std::int32_t TextCurrent = 114740004;
constexpr std::int32_t TextNoChoice = 114740005;
constexpr std::int32_t TextNewChoice = 114740006;
constexpr std::int32_t TextNone = 114740007;
constexpr std::int32_t TextCable = 114740010, TextSatellite = 114740011, TextBroadcast = 114740012;
// The kinds' texts follow 114740020 + kind, the cable suffixes 114740030 + kind.
constexpr std::int32_t TextKinds = 114740020, TextSuffixes = 114740030;

// A postal file older than this asks for a download.
constexpr TDateTime FreshDays = 5;
constexpr int HeaderHeight = 64, FooterHeight = 84;

// The download run's states and the texts the dialog shows for them (0: unchanged).
std::int32_t DownloadStateText(std::uint8_t State) {
  switch (State) {
    case 1: return TextDownloadHint;
    case 2: return 114020606;
    case 3:
    case 4:
    case 6: return 114020608;
    case 5: return 114020610;
    case 7: return 114020614;
    case 8: return 114020615;
    case 9: return 114020621;
    case 10: return 114020619;
    default: return 0;
  }
}

// Gives null for no node and also for branches and the placeholder, whose stored address is 0.
// Callers use that to tell a real choice from a heading.
THeadEnd* HeadEndOf(const QTreeWidgetItem* Node) {
  return Node ? reinterpret_cast<THeadEnd*>(Node->data(0, TfrmHeadendSel::HeadEndRole).value<quintptr>()) : nullptr;
}

// The address is stored as a number and the node does not own the head-end, so a node must not be
// read after Postals has been cleared. The new node belongs to the caller until it is added to the
// tree or to a parent.
QTreeWidgetItem* NewNode(const std::string& Text, THeadEnd* HeadEnd, std::uint8_t Kind) {
  auto* node = new QTreeWidgetItem(QStringList(QString::fromStdString(Text)));
  node->setData(0, TfrmHeadendSel::HeadEndRole, QVariant::fromValue(reinterpret_cast<quintptr>(HeadEnd)));
  node->setData(0, TfrmHeadendSel::KindRole, Kind);
  // Branches plain at 9 points, head-ends bold at 10.
  QFont font = node->font(0);
  font.setPointSize(HeadEnd ? 10 : 9);
  font.setBold(HeadEnd != nullptr);
  node->setFont(0, font);
  return node;
}

}  // namespace

std::string TfrmHeadendSel::KindText(std::uint8_t Kind) {
  // LineupKindText decides whether the kind is known. An unknown one gives an empty text, and no
  // text number is formed from it.
  return LineupKindText(Kind).empty() ? std::string() : WindowText(TextKinds + Kind);
}

TfrmHeadendSel::TfrmHeadendSel(THeadEndServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)) {
  setObjectName("frmHeadendSel");
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, HeaderHeight);
  Gradient3 = new TGradient(pnlWork);
  Gradient3->setObjectName("Gradient3");
  Gradient3->setGeometry(0, HeaderHeight, WorkWidth, WorkHeight - HeaderHeight - FooterHeight);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, WorkHeight - FooterHeight, WorkWidth, FooterHeight);
  Label1 = NewDialogLabel(pnlWork, "Label1", 114740001, {14, 10, 300, 22});
  SetLabelFont(Label1, TFont{.Name = "Arial", .Height = -15, .Style = fsBold});
  labCurSel = NewDialogLabel(pnlWork, "labCurSel", 0, {14, 38, WorkWidth - 170, 18});
  CustomShape1 = new TCustomShape(pnlWork);
  CustomShape1->setObjectName("CustomShape1");
  CustomShape1->setGeometry(WorkWidth - 150, 14, 136, 34);
  CustomShape1->SetShape(TShapeType::stRoundRect);
  TranspLabel1 = new TTranspLabel(pnlWork);
  TranspLabel1->setObjectName("TranspLabel1");
  TranspLabel1->setProperty("tag", 114740002);
  TranspLabel1->setGeometry(WorkWidth - 150, 23, 66, 18);
  TranspLabel1->SetBackGroundAlphaValue(0);
  boxZIP = new TMaskEdit(pnlWork);
  boxZIP->setObjectName("boxZIP");
  boxZIP->SetEditMask("00000;1; ");
  boxZIP->setMaxLength(5);
  boxZIP->SetText("00000");
  boxZIP->setFrame(false);
  boxZIP->setGeometry(WorkWidth - 86, 19, 64, 24);
  boxZIP->setFont(ToQFont(TFont{.Name = "Verdana", .Height = -15, .Style = fsBold}));
  view = new QTreeWidget(pnlWork);
  view->setObjectName("view");
  view->setHeaderHidden(true);
  view->setColumnCount(1);
  view->setFrameShape(QFrame::NoFrame);
  // Starts 8 below the header and is 16 shorter than the middle band, so it ends 8 above the
  // footer.
  view->setGeometry(10, HeaderHeight + 8, WorkWidth - 20, WorkHeight - HeaderHeight - FooterHeight - 16);
  labNewSel = NewDialogLabel(pnlWork, "labNewSel", 0, {14, WorkHeight - FooterHeight + 6, WorkWidth - 28, 18});
  labUpdate = NewDialogLabel(pnlWork, "labUpdate", 0, {14, WorkHeight - 52, 200, 42});
  labUpdate->setWordWrap(true);
  btnUpdate = NewDialogButton(pnlWork, "btnUpdate", 114140241, {220, WorkHeight - 40, 124, 25});
  btnApply = NewDialogButton(pnlWork, "btnApply", 114740003, {WorkWidth - 128, WorkHeight - 70, 114, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 128, WorkHeight - 40, 114, 25});

  // Set after the start text and after the tree and labels exist: the start text loads no file,
  // and FillHeadEnds finds the controls it fills.
  boxZIP->OnChange = [this] { FillHeadEnds(false); };
  connect(view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    // Changes of the current node before the dialog is shown come from filling the tree, not from
    // the user. AddLineupNode reports the stored choice itself in that case.
    if (isVisible()) ShowNewSelection(node);
  });
  connect(view, &QTreeWidget::itemDoubleClicked, this, [this] {
    // A double click on a branch does nothing here, because the apply button is off while no
    // head-end is chosen.
    if (btnApply->isEnabled()) btnApply->click();
  });
  connect(btnApply, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  connect(btnUpdate, &QAbstractButton::clicked, this, [this] { btnUpdateClick(); });
  FormCreate();
}

// A download it started may outlive the dialog: the request forgets it.
TfrmHeadendSel::~TfrmHeadendSel() { ReleaseRequester(Handle()); }

void TfrmHeadendSel::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_HeadEndSel.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  LayoutWindow();
  labNewSel->clear();
  // No node is chosen yet; ShowNewSelection switches the button on.
  btnApply->setEnabled(false);
  CenterOnWorkArea();
}

void TfrmHeadendSel::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnApply, btnCancel, btnUpdate});
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinGradients2(Gradient1, Gradient2);
  // Equal colours at both ends make the middle gradient a flat area that continues the tree's
  // ground.
  Gradient3->SetColorBegin(skin->ColMemoGround);
  Gradient3->SetColorEnd(skin->ColMemoGround);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, ToQColor(skin->ColMemoGround));
  palette.setColor(QPalette::Text, ToQColor(skin->ColMemoText));
  view->setPalette(palette);
  // The code field has no frame and lies on this shape, so the shape takes the field's own ground
  // colour and the two look like one rounded box.
  CustomShape1->SetBrush({FromQRgb(boxZIP->palette().color(QPalette::Base).rgb()), TBrushStyle::bsSolid});
  CustomShape1->SetPen({skin->ColTextSmall, 1, TPenStyle::psSolid});
  TFont small = TranspLabel1->Font();
  small.Color = skin->ColTextSmall;
  TranspLabel1->SetFont(small);
  SetUpdateColour(BlendColors(skin->ColTextSmall, skin->ColWindows, 50));
}

void TfrmHeadendSel::SetUpdateColour(TColor Colour) {
  QPalette palette = labUpdate->palette();
  palette.setColor(QPalette::WindowText, ToQColor(Colour));
  labUpdate->setPalette(palette);
}

void TfrmHeadendSel::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmHeadendSel::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextCaption);
  TranspLabel1->SetCaption(WindowText(114740002));
  std::string used;
  SpreadKeysEx({btnApply, btnCancel, btnUpdate}, "", used);
}

void TfrmHeadendSel::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnApply, btnCancel);
}

LRESULT TfrmHeadendSel::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_DOWNLOADCLOSING) {
    // The postal code is the same as before, but the download may have brought a new file, so the
    // fill is forced past its test for an unchanged code.
    FillHeadEnds(true);
    return 0;
  }
  return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
}

bool TfrmHeadendSel::Execute() {
  const TUser* settings = services_.Settings;
  // Without settings the stored choice counts as 0 in all three values.
  CurPostalCode = settings ? settings->DownloadValue124 : 0;
  CurHeadEndId = settings ? settings->DownloadValue123 : 0;
  CurLineupKind = settings ? settings->DownloadFlag125 : 0;
  // Stands for no code loaded yet, so the first FillHeadEnds does not stop at its test for an
  // unchanged code, even when the stored code is 0.
  NewPostalCode = -1;
  NewHeadEndId = CurHeadEndId;
  NewLineupKind = CurLineupKind;
  // Must follow the assignments above: the change handler fills the tree, and AddLineupNode
  // compares each node with CurHeadEndId and CurLineupKind to find the stored line-up.
  boxZIP->SetText(PostalCodeText(CurPostalCode, boxZIP->EditMask()));
  ShowCurrentSelection();
  // State 1 only puts the download hint into the label; no download starts here.
  OnDownloadState(1);
  return ShowModal() == mrOk;
}

std::string TfrmHeadendSel::PostalFilePath(std::int32_t Code) const {
  // Without an inventory the path is empty, which FillHeadEnds treats as a file with no date.
  return services_.Inventory ? services_.Inventory->GetDataFilePath(LineKindUS, Code) : std::string();
}

// Looked up in a list of its own: the dialog's list holds the typed postal code's file only.
void TfrmHeadendSel::ShowCurrentSelection() {
  TPostals stored;
  stored.LoadPostals(PostalFilePath(CurPostalCode));
  // Null when the stored id is not in the file for the stored code; the label then says that
  // nothing is chosen.
  const THeadEnd* current = stored.HeadEnds.FindById(CurHeadEndId);
  const std::string text = current ? WindowText(TextCurrent) + "  (" + std::to_string(CurPostalCode) + ")  " +
                                         current->Name1 + " - " + current->Name2 + "   " + KindText(CurLineupKind)
                                   : WindowText(TextNoChoice);
  labCurSel->setText(QString::fromStdString(text));
}

// Loads the head-ends for the typed code and rebuilds the tree. Unless Force is set, a change that
// leaves the code as it was costs nothing and keeps the user's choice.
void TfrmHeadendSel::FillHeadEnds(bool Force) {
  const std::int32_t code = PostalCodeOfPaddedText(boxZIP->EditText());
  if (code == NewPostalCode && !Force) return;
  NewPostalCode = code;
  // Dropped before Postals is cleared, because both lead to a head-end of the old list.
  SelectedNode = nullptr;
  SelectedHeadEnd = nullptr;

  const std::string path = PostalFilePath(code);
  Postals.Clear();
  Postals.LoadPostals(path);
  Postals.SelectRegion(code);
  // The date is looked up by the bare file name. An empty path gives 0, and the age is then the
  // whole clock value, tens of thousands of days, so the label takes the warning colour.
  const TDateTime fileDate = path.empty() ? 0 : TFileControl::GetFileDate(std::filesystem::path(path).filename().string());
  // The test is strict: a file exactly 5 days old still gets the normal colour, one of 6 days the
  // warning.
  if (const TSkinNew* skin = WindowServices().Skin)
    SetUpdateColour(UserClockNow() - fileDate > FreshDays ? skin->ColTextWarning
                                                           : BlendColors(skin->ColTextSmall, skin->ColWindows, 50));

  // The old nodes still hold addresses from the cleared list, so nothing between Postals.Clear and
  // this line may read them.
  view->clear();
  if (Postals.Selection.empty()) {
    // This node carries no head-end, so clicking it leaves the apply button off.
    view->addTopLevelItem(NewNode(WindowText(TextNoHeadEnd), nullptr, 0));
    ShowNewSelection(nullptr);
    return;
  }
  QTreeWidgetItem* cable = NewNode(WindowText(TextCable), nullptr, 0);
  QTreeWidgetItem* satellite = NewNode(WindowText(TextSatellite), nullptr, 0);
  QTreeWidgetItem* broadcast = NewNode(WindowText(TextBroadcast), nullptr, 0);
  // The branches join the tree before they get children, since AddLineupNode can make a node
  // current only when it already belongs to the view.
  view->addTopLevelItems({cable, satellite, broadcast});
  // Resets the choice before the nodes are added. After the loop it would wipe out the stored
  // line-up that AddLineupNode may have chosen.
  ShowNewSelection(nullptr);
  for (THeadEnd* headEnd : Postals.Selection) {
    // The cable kinds form an unbroken range and share one branch, told apart by their suffix. A
    // head-end thus gets a node for each kind in which it has channels, and can appear under
    // several branches.
    for (std::uint8_t kind = lkAnalog; kind <= lkCableReadyRebuild; ++kind)
      AddLineupNode(*headEnd, kind, cable, WindowText(TextSuffixes + kind));
    AddLineupNode(*headEnd, lkSatellite, satellite, "");
    AddLineupNode(*headEnd, lkBroadcast, broadcast, "");
  }
  for (QTreeWidgetItem* root : {cable, satellite, broadcast}) {
    // Only now is it known which branches stayed empty. Deleting a tree item also takes it out of
    // the tree.
    if (root->childCount() == 0)
      delete root;
    else
      root->setExpanded(true);
  }
}

void TfrmHeadendSel::AddLineupNode(THeadEnd& HeadEnd, std::uint8_t Kind, QTreeWidgetItem* Parent,
                                   const std::string& Suffix) {
  const int count = HeadEnd.EntryCount(Kind);
  // A kind without channels gets no node, which is how a branch can stay empty.
  if (count <= 0) return;
  QTreeWidgetItem* node = NewNode(HeadEnd.Name1 + " - " + HeadEnd.Name2 + " " + Suffix + " " + std::to_string(count) +
                                      " " + WindowText(TextChannels),
                                  &HeadEnd, Kind);
  Parent->addChild(node);
  // The id alone is not enough, as one head-end can have nodes of several kinds.
  if (HeadEnd.Id == CurHeadEndId && Kind == CurLineupKind) {
    view->setCurrentItem(node);
    view->setFocus();
    // Called directly because the tree's signal is ignored until the dialog is visible. Once it is
    // visible, a second call with the same node changes nothing.
    ShowNewSelection(node);
  }
}

// Starts from no choice and returns there for a null node or a branch. NewHeadEndId and
// NewLineupKind then keep their earlier values, so it is SelectedHeadEnd and the disabled apply
// button that tell that nothing is chosen.
void TfrmHeadendSel::ShowNewSelection(QTreeWidgetItem* Node) {
  SelectedNode = nullptr;
  SelectedHeadEnd = nullptr;
  labNewSel->setText(QString::fromStdString(" " + WindowText(TextNone)));
  THeadEnd* headEnd = HeadEndOf(Node);
  btnApply->setEnabled(headEnd != nullptr);
  if (!headEnd) return;
  SelectedNode = Node;
  SelectedHeadEnd = headEnd;
  NewHeadEndId = headEnd->Id;
  NewLineupKind = static_cast<std::uint8_t>(Node->data(0, KindRole).toUInt());
  labNewSel->setText(QString::fromStdString(WindowText(TextNewChoice) + "  " + headEnd->Name1 + " - " +
                                            headEnd->Name2 + "   " + KindText(NewLineupKind)));
}

void TfrmHeadendSel::ApplyLineup(TUser& Settings, TChSetup& ChannelSetup) {
  if (!SelectedHeadEnd) return;
  // The qualification is needed: inside the class the plain name finds this method, which hides
  // the free function.
  qv::ApplyLineup(*SelectedHeadEnd, NewLineupKind, Settings, ChannelSetup);
  // Follows the line-up, so the callback gets the channel numbers as they stand after it. The
  // pointer leads into Settings itself, not to a copy.
  if (services_.SetChannelPositions) services_.SetChannelPositions(&Settings.ChannelNumbers.Lines());
}

void TfrmHeadendSel::StoreSelection(TUser& Settings, TChSetup& ChannelSetup) {
  ApplyLineup(Settings, ChannelSetup);
  // Execute reads these three back as the current postal code, head-end and line-up kind.
  Settings.DownloadValue124 = NewPostalCode;
  Settings.DownloadValue123 = NewHeadEndId;
  Settings.DownloadFlag125 = NewLineupKind;
}

void TfrmHeadendSel::btnUpdateClick() {
  TDownloadSettings request;
  request.Mask.Kind = 1;  // line-up files only
  // The code FillHeadEnds loaded last, so the download is for the file whose head-ends the tree
  // shows.
  request.Mask.PostalCode = NewPostalCode;
  request.Mask.LineGroupNumber = 0;
  // The handle and the callback below both lead to this dialog, and the callback holds its
  // address. The destructor therefore has to release them, as the request can live longer.
  request.RequesterWindow = Handle();
  request.OnState = [this](TDownloadRun*, std::uint8_t state, std::int32_t) { OnDownloadState(state); };
  RequestDownload(request, services_.StartWindow);
}

void TfrmHeadendSel::OnDownloadState(std::uint8_t State) {
  const std::int32_t id = DownloadStateText(State);
  // A state without a text gives 0 and leaves the last message standing.
  if (id) labUpdate->setText(QString::fromStdString(WindowText(id)));
}

bool SelectHeadEnd(const THeadEndServices& Services, QWidget* Owner) {
  TfrmHeadendSel dialog(Services, Owner);
  // The dialog runs even when there is nowhere to store the choice; the result is then false, as
  // after a cancel.
  if (!dialog.Execute() || !Services.Settings || !Services.ChannelSetup) return false;
  // Must happen while the dialog exists, because the chosen head-end lives in its Postals.
  dialog.StoreSelection(*Services.Settings, *Services.ChannelSetup);
  return true;
}

}  // namespace qv
