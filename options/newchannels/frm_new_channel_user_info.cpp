/*
 * Compares the channels before and after a reload and shows the difference in a modal window.
 * SetOldChannels must come before the reload and ShowChanges after it; without the first, every
 * channel would count as added. ShowChanges writes the id list, diffs the two sets by id, drops
 * added channels that the user's head-end does not carry, and opens the window only if lines
 * remain. CheckAutoClose has to be called from outside while the window is modal, and it ends the
 * window through ModalResult just as the OK button does.
 */
#include "options/newchannels/frm_new_channel_user_info.h"

#include <memory>

#include <QStyle>

#include "download/inventory/file_control.h"
#include "foundation/settings/user.h"
#include "options/newchannels/channel_id_list.h"
#include "options/parts/label_look.h"
#include "options/postal/postals.h"
#include "platform/gui/font.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextRemoved = 114170010;
constexpr std::int32_t TextAdded = 114170020;
// Just under two hours.
constexpr TDateTime AutoCloseAfter = 0.08333;
// Added channels of these ids are listed only when the user's line-up carries them.
constexpr std::int32_t LineupIdsFrom = 20001, LineupIdsTo = 39999;
// From this many channels on, removed ones are not listed.
constexpr int RemovedListLimit = 500;
// More lines than this make the window taller by GrowBy.
constexpr int ShortList = 8, GrowBy = 200;

const TFont ListFont{.Name = "Trebuchet MS", .Height = -13};

// The user's head-end: when the edition offers the choice, the settings name a postal code
// whose file lists head-ends, and the stored head-end is among them.
const THeadEnd* UserHeadEnd(const TNewChannelServices& Services, const TUser* Settings, TPostals& Postals) {
  // A null result means "no filter": the caller then lists all added channels.
  if (!Services.HeadEndSelection || !Settings || Settings->DownloadValue124 == 0 || !Services.Inventory) return nullptr;
  Postals.LoadPostals(Services.Inventory->GetDataFilePath(LineKindUS, Settings->DownloadValue124));
  Postals.SelectRegion(Settings->DownloadValue124);
  // The selection is used only as a sign that the postal code is covered; the head-end itself is
  // looked up among all those loaded, and null comes back if the stored id is not there.
  return Postals.Selection.empty() ? nullptr : Postals.HeadEnds.FindById(Settings->DownloadValue123);
}

// The list stores untyped objects, so this cast holds only for lists filled from a channel set-up.
const TChannel* ChannelOf(const TIntObjList& List, int Index) {
  return static_cast<const TChannel*>(List.GetObject(Index));
}

}  // namespace

TfrmNewChannelUserInfo::TfrmNewChannelUserInfo(TNewChannelServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(Services) {
  setObjectName("frmNewChannelUserInfo");
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Image1 = NewDialogLabel(pnlWork, "Image1", 0, {12, 12, 46, 46});
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(46, 46));
  labCHMess = NewDialogLabel(pnlWork, "labCHMess", 114170001, {70, 12, WorkWidth - 82, 46});
  labCHMess->setWordWrap(true);
  SetLabelFont(labCHMess, TFont{.Name = "Trebuchet MS", .Height = -13, .Style = fsBold});
  mmo = new QPlainTextEdit(pnlWork);
  mmo->setObjectName("mmo");
  mmo->setReadOnly(true);
  mmo->setFrameShape(QFrame::NoFrame);
  mmo->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mmo->setFont(ToQFont(ListFont));
  labFinal = NewDialogLabel(pnlWork, "labFinal", 114170002, {12, 0, WorkWidth - 24, 60});
  labFinal->setWordWrap(true);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 104, WorkHeight - 34, 92, 25});
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  // Must stay last: FormCreate applies skin, language and layout, which use the widgets created
  // above.
  FormCreate();
}

TfrmNewChannelUserInfo::~TfrmNewChannelUserInfo() = default;

void TfrmNewChannelUserInfo::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_ChannelChange.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  SetSizeable(true);
  setMinimumSize(MinimumWidth, MinimumHeight);
  ApplySkin();
  ApplyLanguage();
  LayoutWindow();
  // The time for closing counts from the creation of the window, not from the moment it is shown,
  // so a long reload uses up part of it.
  CreatedAt = UserClockNow();
  CenterOnWorkArea();
}

void TfrmNewChannelUserInfo::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  labCap->setText(windowTitle());
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinButton(btnOK, "btnSimpleOnWin");
  skin->SkinGradient(Gradient1);
}

void TfrmNewChannelUserInfo::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window keeps its last layout; its work area has no useful size to lay out.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  Gradient1->setGeometry(0, 0, work.Width, work.Height);
  labCHMess->setGeometry(labCHMess->x(), labCHMess->y(), std::max(0, work.Width - labCHMess->x() - 12),
                         labCHMess->height());
  const int top = Image1->y() + Image1->height() + 5;
  // The 170 covers everything around the list. With a work height of 360 the list is 190 high from
  // 63 to 253, the closing text runs from 258 to 318, and the button starts at 326.
  mmo->setGeometry(12, top, std::max(0, work.Width - 24), std::max(0, work.Height - 170));
  labFinal->setGeometry(12, mmo->y() + mmo->height() + 5, std::max(0, work.Width - 24), labFinal->height());
  btnOK->move(work.Width - btnOK->width() - 12, work.Height - btnOK->height() - 9);
}

void TfrmNewChannelUserInfo::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114010602);
  labCap->setText(windowTitle());
  std::string used;
  SpreadKeysEx({btnOK}, "", used);
}

void TfrmNewChannelUserInfo::SetOldChannels(const TChSetup& Channels) { OldChannels.AssignChannels(Channels); }

void TfrmNewChannelUserInfo::ShowChanges(const TChSetup& Channels, const TUser* Settings) {
  // Comes before the edition check, so the id list is renewed even where the window is switched
  // off.
  WriteChannelIdList(&Channels, true);
  if (!services_.ChannelChangeInfo) return;
  // Must live as long as headEnd, which points into it.
  TPostals postals;
  const THeadEnd* headEnd = UserHeadEnd(services_, Settings, postals);
  // The 0 is never used as a line-up kind: without settings there is no head-end to ask.
  const std::uint8_t kind = Settings ? Settings->DownloadFlag125 : 0;

  // Copies, so that the set-up keeps the order of its list.
  TIntObjList now, before, added, removed;
  now.AddList(Channels.GetChannels());
  before.AddList(OldChannels.GetChannels());
  DiffIntObjLists(now, before, added, removed);

  QStringList lines;
  for (int i = 0; i < added.GetCount(); ++i) {
    const std::int32_t id = added.GetKey(i);
    // With a line-up that holds 25001 but not 25000, 25000 is skipped, while 20000 and 40000 lie
    // outside the range and are listed regardless.
    if (headEnd && id >= LineupIdsFrom && id <= LineupIdsTo && !headEnd->ContainsChannel(kind, id)) continue;
    // The heading waits for the first channel that passes the filter, so a fully filtered list
    // stays empty and opens no window.
    if (lines.isEmpty()) lines << QString::fromStdString(WindowText(TextAdded));
    const TChannel* channel = ChannelOf(added, i);
    lines << QString::fromStdString(" " + channel->GetDisplayName() + "  (" + channel->GetAlternateName() + ")");
  }
  // The limit applies to the size of the new set-up, not to the number of removed channels.
  if (Channels.GetChannelCount() < RemovedListLimit)
    for (int i = 0; i < removed.GetCount(); ++i) {
      if (i == 0) {
        // The blank line separates the two blocks and is left out when nothing was added.
        if (!lines.isEmpty()) lines << QString();
        lines << QString::fromStdString(WindowText(TextRemoved));
      }
      const TChannel* channel = ChannelOf(removed, i);
      lines << QString::fromStdString("  " + channel->GetDisplayName() + "    (" + channel->GetAlternateName() + ")");
    }
  mmo->setPlainText(lines.join('\n'));

  // Headings and the blank line count too: seven added channels and their heading make 8 lines and
  // keep the size, an eighth channel makes it grow.
  if (lines.size() > ShortList) SetWorkSize(NormalWidth, NormalHeight + GrowBy);
  if (!lines.isEmpty()) ShowModal();
}

void TfrmNewChannelUserInfo::CheckAutoClose() {
  // The clock counts in days, so 0.08333 is about 7199.7 seconds.
  if (UserClockNow() - AutoCloseAfter > CreatedAt) ModalResult = mrOk;
}

}  // namespace qv
