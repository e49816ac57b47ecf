/*
 * Builds the options window from a static page table and carries settings into the pages and back.
 * The constructor lays out the controls and ends in FormCreate, which creates the pages the
 * edition allows; a page left out keeps a null fra pointer, so the later steps test for it.
 * Execute then selects a page, runs LoadPages, shows the window and, when accepted, runs
 * ApplyPages. Page handlers and the store methods collect ChangeFlags on the way, and a cancelled
 * window clears them. The list, the visible frame and the chapter title are tied together by the
 * TFrameSet attached to each list item.
 */
#include "options/dialog/frm_options.h"

#include <algorithm>
#include <functional>

#include <QEvent>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "download/logos/channel_logo.h"
#include "foundation/files/global_paths.h"
#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "grid/colors/browser_data_set.h"
#include "grid/scrolling/scroll_menu.h"
#include "options/about/fra_abou.h"
#include "options/appearance/fra_brws.h"
#include "options/appearance/fra_colo.h"
#include "options/appearance/fra_disp.h"
#include "options/appearance/fra_skin.h"
#include "options/chanpage/fra_chan.h"
#include "options/connection/fra_conn.h"
#include "options/datapage/fra_data.h"
#include "options/extras/fra_extr.h"
#include "options/location/fra_loco.h"
#include "options/overlay/fra_epg.h"
#include "options/profile/fra_profile.h"
#include "options/recorderpage/fra_rein.h"
#include "options/reminders/fra_rema.h"
#include "options/reminders/fra_speech.h"
#include "options/dialog/options_menu_paint.h"
#include "options/parts/label_look.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/gui/html_help.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "recording/manager/recorders.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Where the skin page's link offers more skins: the provider's product page, else its home page.
std::string SkinsAddress(const TBrandpack* Brandpack) {
  // Without a provider the skin page gets no address at all; the home page serves only when
  // ProductUrl is empty.
  if (!Brandpack) return {};
  return !Brandpack->ProductUrl.empty() ? Brandpack->ProductUrl : Brandpack->FirmUrlText;
}

// The pages with a frame: id, the edition's switches (all on), the frame, texts and help page,
// in the order of the list.
struct TPageEntry {
  std::uint8_t PageId;
  // Pointers to members, so that the table can name switches without having an edition.
  // CreatePages reads them through services_.Edition, and a single switch at 0 drops the page.
  std::vector<std::uint8_t TModifier::*> Switches;
  std::int32_t MenuText;
  std::int32_t ChapterText;
  const char* HelpPage;
  // Builds the frame under the given parent and also stores it in the dialog's typed fra member.
  // LoadPages and ApplyPages reach the page through that member, so an entry that did not set it
  // would be shown but neither filled nor stored.
  std::function<TOptionPage*(TfrmOptions&, QWidget*, const TOptionsServices&)> Create;
};

// Built once, at the first call, and shared by every options window. The creators therefore
// capture nothing and take the dialog, the parent and the services as arguments; a pointer
// captured here would outlive its window.
const std::vector<TPageEntry>& PageTable() {
  static const std::vector<TPageEntry> table = {
      {TfraConn::PageId, {&TModifier::OptPageConnection}, 114120010, 114120011, "Help_OptInet.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraConn = new TfraConn(Parent, Services.Brandpack);
       }},
      {TfraSkin::PageId, {&TModifier::OptPageSkin}, 114120012, 114120013, "Help_OptSkin.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraSkin = new TfraSkin(Parent, Services.Edition, SkinsAddress(Services.Brandpack));
       }},
      {TfraColo::PageId, {&TModifier::OptPageColors}, 114120014, 114120015, "Help_OptColors.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraColo = new TfraColo(Parent, Services.DataSet, Services.ChannelSetup, Services.Settings);
       }},
      {TfraBrws::PageId, {&TModifier::OptPageBrowser}, 114120016, 114120017, "Help_OptBrws.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices&) {
         Dialog.fraBrws = new TfraBrws(Parent);
         // These change how the grids lay their cells out.
         for (TSpeedButton97* button : {Dialog.fraBrws->btnShowWBrakedTitels, Dialog.fraBrws->btnBwsSynchron,
                                        Dialog.fraBrws->btnBwsOptimized})
           QObject::connect(button, &QAbstractButton::clicked, &Dialog, [&Dialog] { Dialog.ChangeFlags |= ocGridLook; });
         return Dialog.fraBrws;
       }},
      {TfraChan::PageId, {&TModifier::OptPageChannels}, 114120018, 114120019, "Help_OptChan.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         Dialog.fraChan = new TfraChan(Parent,
                                       {Services.Settings, Services.ChannelSetup, Services.Countries,
                                        Services.LogoManager, ChannelLogoURL},
                                       Services.Edition);
         Dialog.fraChan->SelectHeadEnd = Services.SelectHeadEnd;
         return Dialog.fraChan;
       }},
      // The reminder page's list entry has a text of its own: 114120020 is the media-centre
      // menu's "Favoriten anzeigen".
      {TfraRema::PageId, {&TModifier::OptPageReminders}, 114120024, 114120021, "Help_OptRemarks.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices&) {
         return Dialog.fraRema = new TfraRema(Parent);
       }},
      {TfraReIn::PageId, {&TModifier::OptPageRecorder}, 114120022, 114120023, "Help_OptRecorder.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         // Without an edition the recorder management is allowed, in line with CreatePages, which
         // then leaves out no page.
         TRecorderDialogServices recorders{
             .Recorders = Services.Recorders,
             .ManageRecorders = !Services.Edition || Services.Edition->FeatureRecorderDialog != 0,
             .Channels = nullptr,
             .Settings = Services.Settings};
         return Dialog.fraReIn = new TfraReIn(Parent, recorders, Services.ChannelSetup, Services.Edition);
       }},
      {TfraProfile::PageId, {&TModifier::OptPageProfile}, 114120026, 114120027, "Help_OptProfile.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraProfile = new TfraProfile(Parent, Services.Genres, Services.Settings);
       }},
      {TfraData::PageId, {&TModifier::OptPageData}, 114120028, 114120029, "Help_OptDatas.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraData = new TfraData(Parent, Services.Inventory);
       }},
      {TfraExtr::PageId, {&TModifier::OptPageExtras}, 114120030, 114120031, "Help_OptExtra.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         Dialog.fraExtr = new TfraExtr(Parent, Services.TrayPicture);
         // The clock changes the main window's layout.
         QObject::connect(Dialog.fraExtr->btnShowClock, &QAbstractButton::clicked, &Dialog,
                          [&Dialog] { Dialog.ChangeFlags |= ocRelayout; });
         return Dialog.fraExtr;
       }},
      {TfraDisp::PageId, {&TModifier::OptPageDisplay}, 114120032, 114120033, "Help_OptDisplay.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices&) { return Dialog.fraDisp = new TfraDisp(Parent); }},
      {TfraEPG::PageId, {&TModifier::OptPageEPG}, 114120034, 114120035, "Help_OptEPG.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraEPG = new TfraEPG(Parent, Services.CastInfo);
       }},
      {TfraSpeech::PageId, {&TModifier::OptPageSpeech, &TModifier::SpeechFeature}, 114120036, 114120037,
       "Help_OptSpeech.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraSpeech = new TfraSpeech(Parent, Services.Speech);
       }},
      {TfraLoco::PageId, {&TModifier::OptPageLocation}, 114120038, 114120039, "Help_OptLocal.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices& Services) {
         return Dialog.fraLoco = new TfraLoco(Parent, Services.Countries, Services.Languages);
       }},
      {TfraAbou::PageId, {&TModifier::OptPageAbout}, 114120040, 114120041, "Help_OptInfo.htm",
       [](TfrmOptions& Dialog, QWidget* Parent, const TOptionsServices&) { return Dialog.fraAbou = new TfraAbou(Parent); }},
  };
  return table;
}

// The page list takes the focus when the mouse moves over it, so that its wheel and keys work.
class TFocusOnHover : public QObject {
public:
  using QObject::QObject;

protected:
  // The cast holds because the filter is installed only on scrMenu, which is a widget. Returning
  // false passes the event on, so the list still handles the mouse move itself.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::MouseMove) static_cast<QWidget*>(Watched)->setFocus(Qt::MouseFocusReason);
    return false;
  }
};

// Pages that stay selectable in a restricted list.
bool RestrictedAway(std::uint8_t PageId) { return PageId >= 2 && PageId <= 13; }

// Bounds are relative to Parent, which owns the gradient through Qt. The colours are not set here;
// they come with ApplySkin.
TGradient* NewGradient(QWidget* Parent, const char* Name, QRect Bounds, bool Horizontal) {
  auto* gradient = new TGradient(Parent);
  gradient->setObjectName(Name);
  gradient->SetHorizontal(Horizontal);
  gradient->setGeometry(Bounds);
  return gradient;
}

}  // namespace

// Every position derives from the constants in the header. The pages start at 192 + 6 = 198 and
// are 659 - 198 = 461 wide; between the 30 high chapter bar and the 40 high button bar 433 - 30 -
// 40 = 363 remain for them. CreatePages computes the same rectangle for the frames, so a change to
// the layout here must be made there too.
TfrmOptions::TfrmOptions(TOptionsServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)) {
  setObjectName("frmOptions");
  SetTag(114120000);
  const int pagesLeft = MenuWidth + DesignStrip, pagesWidth = WorkWidth - pagesLeft;
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  pnlMenu = new QWidget(pnlWork);
  pnlMenu->setObjectName("pnlMenu");
  pnlMenu->setGeometry(0, 0, pagesLeft, WorkHeight);
  scrMenu = new TScrollMenu(pnlMenu);
  scrMenu->setObjectName("scrMenu");
  scrMenu->SetBorderStyle(TBorderStyle::bsNone);
  scrMenu->setGeometry(0, 0, MenuWidth, WorkHeight);
  scrMenu->SetStyle(TSMStyle::smsVertical);
  scrMenu->Conditions = ccAlowSelection;
  gradDesignTop = NewGradient(pnlMenu, "gradDesignTop", {MenuWidth, 0, DesignStrip, ChapterHeight}, false);
  gradDesignMiddle = NewGradient(pnlMenu, "gradDesignMiddle",
                                 {MenuWidth, ChapterHeight, DesignStrip, WorkHeight - ChapterHeight - ButtonsHeight}, false);
  gradDesignBottom = NewGradient(pnlMenu, "gradDesignBottom", {MenuWidth, WorkHeight - ButtonsHeight, DesignStrip, ButtonsHeight}, false);
  Panel2 = new QWidget(pnlWork);
  Panel2->setObjectName("Panel2");
  Panel2->setGeometry(pagesLeft, 0, pagesWidth, ChapterHeight);
  Gradient3 = NewGradient(Panel2, "Gradient3", {0, 0, pagesWidth, ChapterHeight}, true);
  labChapter = NewDialogLabel(Panel2, "labChapter", 0, {0, 0, pagesWidth, ChapterHeight});
  labChapter->setAlignment(Qt::AlignCenter);
  SetLabelFont(labChapter, TFont{.Name = "Arial", .Height = -19});
  pnlButtons = new QWidget(pnlWork);
  pnlButtons->setObjectName("pnlButtons");
  pnlButtons->setGeometry(pagesLeft, WorkHeight - ButtonsHeight, pagesWidth, ButtonsHeight);
  Gradient1 = NewGradient(pnlButtons, "Gradient1", {0, 0, pagesWidth, ButtonsHeight}, false);
  // Placed from the right edge of the bar: with a width of 461, OK covers 265 to 353 and Cancel
  // 361 to 449, which leaves a gap of 8 and a margin of 12.
  btnOK = NewDialogButton(pnlButtons, "btnOK", 114010500, {pagesWidth - 196, 8, 88, 25});
  btnCancel = NewDialogButton(pnlButtons, "btnCancel", 114010501, {pagesWidth - 100, 8, 88, 25});

  // The list's handlers are set before FormCreate adds the first item, so an event raised while
  // the list is filled already finds them.
  scrMenu->OnReqViewPosChange = [this](QWidget*, int index, bool& allow) { scrMenuReqViewPosChange(index, allow); };
  scrMenu->OnViewPosChanged = [this](QWidget*, int index, int old) { scrMenuViewPosChanged(index, old); };
  scrMenu->OnDrawBackGround = [this](QWidget*, TCanvas& canvas, const TRect&) {
    if (const TSkinNew* skin = WindowServices().Skin)
      DrawOptionsMenuBackground(canvas, *skin, scrMenu->ClientWidth(), scrMenu->height());
  };
  // An index without a record, or a program without a skin, draws nothing. The row's focused state
  // and the keyboard focus of the list are passed separately, so the painter can tell a current
  // row in an active list from one in an inactive list.
  scrMenu->OnDrawItem = [this](QWidget*, TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    const TFrameSet* set = SetAt(index);
    const TSkinNew* skin = WindowServices().Skin;
    if (!set || !skin) return;
    DrawOptionsMenuItem(canvas, *skin, rect,
                        {scrMenu->Items()[static_cast<std::size_t>(index)].Text, &set->Glyph, (state & odFocused) != 0,
                         set->Enabled != 0, scrMenu->hasFocus()});
  };
  // Without mouse tracking Qt sends move events only while a button is held, and TFocusOnHover
  // would not react to plain hovering. The filter is a child of scrMenu and is deleted with it.
  scrMenu->setMouseTracking(true);
  scrMenu->installEventFilter(new TFocusOnHover(scrMenu));
  // The buttons only set the modal result. Nothing is stored while the window is open; Execute
  // compares the result with mrOk and applies the pages afterwards.
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Must stay last: FormCreate fills scrMenu and colours the gradients, buttons and label made
  // above. Called from the constructor, it resolves to TfrmOptions::FormCreate even if a further
  // class derives from this one.
  FormCreate();
}

TfrmOptions::~TfrmOptions() {
  // Counterpart of RegisterWindow in FormCreate, with the same handle. It runs in the destructor's
  // body, while the base window and services_ still exist.
  if (services_.Recorders) services_.Recorders->UnregisterWindow(Handle());
}

void TfrmOptions::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_SetRem.htm");
  OnHelp = [this](QObject*) { ShowPageHelp(); };
  SetWorkSize(WorkWidth, WorkHeight);
  scrMenu->SetItemSize(37);
  if (services_.Recorders) services_.Recorders->RegisterWindow(Handle());
  // The pages come before the skin and the language, because ApplySkin and ApplyLanguage walk
  // pages_ and would miss frames added later.
  CreatePages();
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmOptions::CreatePages() {
  const int left = MenuWidth + DesignStrip;
  const QRect area(left, ChapterHeight, WorkWidth - left, WorkHeight - ChapterHeight - ButtonsHeight);
  for (const TPageEntry& entry : PageTable()) {
    // Without an edition every page is made. With one, all switches of the entry must be non-zero:
    // the speech page with OptPageSpeech at 1 and SpeechFeature at 0 is skipped, gets no list
    // entry and leaves fraSpeech null.
    if (services_.Edition && std::ranges::any_of(entry.Switches, [this](auto Switch) { return services_.Edition->*Switch == 0; }))
      continue;
    TOptionPage* frame = entry.Create(*this, pnlWork, services_);
    frame->setGeometry(area);
    // Frames all share one rectangle and start hidden; scrMenuViewPosChanged shows the one that
    // belongs to the current entry.
    frame->hide();
    AddPage(entry.PageId, frame, entry.ChapterText, entry.MenuText, entry.HelpPage);
  }
}

void TfrmOptions::AddPage(std::uint8_t PageId, TOptionPage* Frame, std::int32_t ChapterTextId, std::int32_t MenuTextId,
                          const std::string& HelpPage) {
  // The record is a child of the dialog, which deletes it. pages_ and the list item hold plain
  // pointers to it and must not free it.
  auto* set = new TFrameSet(this);
  set->PageId = PageId;
  set->Frame = Frame;
  set->Chapter = WindowText(ChapterTextId);
  set->HelpPage = HelpPage;
  set->Glyph = Frame->Icon();
  // The text ids are kept as properties beside the finished texts, so that ApplyLanguage can look
  // both up again in another language.
  set->setProperty("chapterText", ChapterTextId);
  set->setProperty("menuText", MenuTextId);
  pages_.push_back(set);
  scrMenu->AddItem(WindowText(MenuTextId), set);
}

TFrameSet* TfrmOptions::SetAt(int Index) const {
  const auto& items = scrMenu->Items();
  if (Index < 0 || Index >= static_cast<int>(items.size())) return nullptr;
  // The cast relies on AddPage, which attaches a TFrameSet to each item. An item added to scrMenu
  // in another way would break this and every caller. An index outside the list, such as -1, gives
  // null instead.
  return static_cast<TFrameSet*>(items[static_cast<std::size_t>(Index)].Object);
}

TFrameSet* TfrmOptions::FindPage(std::uint8_t PageId) const {
  // Finds greyed pages as well, since Enabled is not looked at; an id the edition left out gives
  // null.
  for (TFrameSet* set : pages_)
    if (set->PageId == PageId) return set;
  return nullptr;
}

void TfrmOptions::SelectPage(std::uint8_t PageId) {
  for (int index = 0; index < static_cast<int>(scrMenu->Items().size()); ++index) {
    // Id 0 matches the first entry, so a first call of Execute(0), with LastOptionsPage still 0,
    // opens at index 0. An id that is not in the list changes nothing and keeps the current
    // position.
    if (PageId == 0 || SetAt(index)->PageId == PageId) {
      scrMenu->SetViewPos(index);
      return;
    }
  }
}

std::uint8_t TfrmOptions::GetCurrentPageId() const {
  const TFrameSet* set = SetAt(scrMenu->ViewPos());
  // 0 stands for no current entry; Execute uses this to notice that its selection found nothing.
  return set ? set->PageId : 0;
}

void TfrmOptions::ShowPageHelp() {
  const TFrameSet* set = SetAt(scrMenu->ViewPos());
  // The page name follows the help file after "::/", the form in which HTML Help addresses a topic
  // inside a compiled file.
  if (set) HtmlHelp(Handle(), WindowServices().HelpFile + "::/" + set->HelpPage, 0, 0);
}

void TfrmOptions::scrMenuReqViewPosChange(int NewIndex, bool& Allow) {
  const TFrameSet* set = SetAt(NewIndex);
  // Refuses indexes outside the list and greyed entries, so a restricted window cannot move on to
  // a page whose Enabled is 0.
  Allow = set && set->Enabled != 0;
}

void TfrmOptions::scrMenuViewPosChanged(int NewIndex, int OldIndex) {
  // The old frame is hidden first, as the frames lie on top of each other. OldIndex may be outside
  // the list, in which case there is nothing to hide.
  if (const TFrameSet* old = SetAt(OldIndex)) old->Frame->hide();
  const TFrameSet* set = SetAt(NewIndex);
  if (!set) return;
  set->Frame->show();
  set->Frame->raise();
  labChapter->setText(QString::fromStdString(set->Chapter));
}

void TfrmOptions::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class sees the key first and may change it, so only an Escape that is still there
  // afterwards counts. It is then consumed and sent through the Cancel button, which makes both
  // ways of cancelling the same.
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key != VK_ESCAPE) return;
  Key = 0;
  btnCancel->click();
}

void TfrmOptions::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  // The pages are skinned even when no skin is loaded; only the colours below need one.
  for (TFrameSet* set : pages_) set->Frame->ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinGradients2(Gradient1, Gradient3);
  // The three strips form one column beside the list: the middle one ends in the colour with which
  // the bottom one begins, and the bottom one ends in the first colour of the top one.
  gradDesignTop->SetColorBegin(skin->ColGradientDesign1);
  gradDesignTop->SetColorEnd(BlendColors(skin->ColGradientDesign2, clBlack, 15));
  gradDesignMiddle->SetColorBegin(BlendColors(skin->ColGradientDesign2, clBlack, 55));
  gradDesignMiddle->SetColorEnd(skin->ColGradientDesign2);
  gradDesignBottom->SetColorBegin(skin->ColGradientDesign2);
  gradDesignBottom->SetColorEnd(skin->ColGradientDesign1);
  scrMenu->SetColorBackground(skin->ColMemoGround);
  QPalette palette = labChapter->palette();
  palette.setColor(QPalette::WindowText, ToQColor(skin->ColTextStd));
  labChapter->setPalette(palette);
  // The list's background and rows are painted by this window's handlers from the skin, so it has
  // to be repainted when the skin changes.
  scrMenu->Client()->update();
}

LRESULT TfrmOptions::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The recorder page refreshes only if it exists. The message still goes to the base class, as
  // every other one does.
  if (Msg == WM_QV_RECORDERSCHANGED && LParam == rcChanged && fraReIn) fraReIn->ShowRecorderState();
  return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
}

void TfrmOptions::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A maximized window is left to the base class's layout.
  if (WindowState() != TWindowState::wsMaximized) PlaceWorkPanel(*this, pnlWork);
}

// The page list's texts follow the language as the components do.
void TfrmOptions::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114120000);
  // Works on a copy, because the list takes new texts only through SetItems. Each item keeps its
  // Object, so it stays tied to the same record and page.
  std::vector<TScrollMenu::TItem> items = scrMenu->Items();
  const int current = scrMenu->ViewPos();
  for (TScrollMenu::TItem& item : items) {
    auto* set = static_cast<TFrameSet*>(item.Object);
    item.Text = WindowText(set->property("menuText").toInt());
    set->Chapter = WindowText(set->property("chapterText").toInt());
  }
  if (!items.empty()) {
    scrMenu->SetItems(std::move(items));
    // The position was read before SetItems replaced the items and is set again here; a negative
    // one means that no entry was current.
    if (current >= 0) scrMenu->SetViewPos(current);
  }
  std::string used;
  // The two buttons come before the pages, because every page is handed the string of used keys
  // that this call works with.
  SpreadKeysEx({btnOK, btnCancel}, "", used);
  for (TFrameSet* set : pages_) set->Frame->LanguageApplied(used);
}

void TfrmOptions::LoadPages() {
  TUser* settings = services_.Settings;
  // Each page is filled only if it exists and its source was supplied. ApplyPages tests the same
  // pairs, so a page that was not filled for want of settings is not written back to them either.
  if (settings && fraConn) fraConn->LoadSettings(*settings);
  if (settings && fraBrws) fraBrws->LoadSettings(*settings, services_.Edition);
  if (settings && fraColo) {
    fraColo->SelectColorSet(settings->ColorSetId);
    fraColo->trkCellScale->setValue(settings->CellScale);
    fraColo->trkBwsFontSize->setValue(settings->FontSizeCorrection);
  }
  if (settings && fraSkin)
    fraSkin->LoadSkinList(services_.SkinFiles ? *services_.SkinFiles : std::vector<std::string>(), settings->SkinFileName);
  if (settings && fraRema) fraRema->LoadSettings(*settings);
  if (settings && fraSpeech) fraSpeech->SetValues(settings->SpeechSpeaker, settings->SpeechLevel);
  if (settings && fraExtr) fraExtr->LoadSettings(*settings, services_.Edition);
  if (settings && fraReIn) {
    // ApplyPages writes these back crosswise to nothing: RecorderValue1 is the start margin and
    // RecorderValue2 the end margin in both directions.
    fraReIn->StartMargin = settings->RecorderValue1;
    fraReIn->EndMargin = settings->RecorderValue2;
  }
  if (fraAbou) fraAbou->LoadAbout(services_.Brandpack, services_.Edition);
  if (fraLoco) {
    // Country, language and postal code come from three independent sources, so one that is
    // missing does not keep the others from being shown; without settings the postal code is 0.
    if (services_.Countries) fraLoco->SetCountryIndex(services_.Countries->SelectedIndex());
    if (services_.Languages) fraLoco->SetLanguageIndex(services_.Languages->IndexOfLanguage(services_.Languages->LoadedId));
    fraLoco->SetPostalCode(settings ? settings->PostalCode : 0);
  }
  if (fraData) fraData->UpdateDataInfo();
  if (fraReIn) fraReIn->ShowRecorderState();
  if (fraChan) fraChan->ShowChannelCount();
  if (settings && fraProfile) fraProfile->SetMode(settings->GenreProfileMode);
  if (fraData) {
    // The folder falls back to GlobalPaths, the same fallback ApplyPages uses for the move, so the
    // page shows the folder that would be moved. Without an edition the limit for the days is 45.
    fraData->LoadSettings(services_.DataMove.Paths ? services_.DataMove.Paths->PublicDataRoot : GlobalPaths.PublicDataRoot,
                          services_.Edition ? services_.Edition->MaxKeepDays : 45);
  }
  if (fraEPG) fraEPG->LoadSettings();
  if (fraDisp) {
    fraDisp->ShowMonitorCount();
    if (settings) fraDisp->SetPlacement(settings->MultiMonitorMode);
  }
  if (fraColo) fraColo->LayoutControls();
  // Filling the controls is not a change by the user. Flags raised up to here are dropped, and
  // only what happens afterwards is reported.
  ChangeFlags = 0;
}

bool TfrmOptions::Execute(std::uint8_t PageId, bool RestrictPages) {
  // The page is selected before the restriction greys any entry, since scrMenuReqViewPosChange
  // refuses entries that are not enabled.
  SelectPage(PageId != 0 ? PageId : LastOptionsPage);
  // When no entry is current after that, page 1 is tried; if the edition has left that out too,
  // the work area stays empty.
  if (GetCurrentPageId() == 0) SelectPage(1);
  LoadPages();
  if (RestrictPages)
    for (TFrameSet* set : pages_)
      if (RestrictedAway(set->PageId)) set->Enabled = 0;
  scrMenu->Client()->update();
  // Comes after LoadPages, which still reads the edition for several pages.
  if (services_.Edition) services_.Edition->FreeModule();
  // The channels page opens its configuration without this window; that counts as OK.
  bool accepted = true;
  // Tests the page asked for, not the current one: with PageId 0 and the channels page remembered
  // from last time, the window opens normally. On this path accepted stays true, so ApplyPages
  // runs with the values LoadPages has just filled in.
  if (PageId == TfraChan::PageId) {
    if (fraChan) fraChan->btnConfigChn->click();
  } else {
    accepted = ShowModal() == mrOk;
  }
  if (accepted) {
    ApplyPages();
  } else {
    ChangeFlags = 0;
  }
  // Remembered after Cancel as well, and 0 when no entry is current.
  LastOptionsPage = GetCurrentPageId();
  return accepted;
}

void TfrmOptions::ApplyPages() {
  // Both flags are worked out before anything is stored, and the move and the day limit further
  // down depend on them.
  if (fraData && fraData->PathChanged()) ChangeFlags |= ocDataFolder;
  if (fraData && fraData->DaysChanged()) ChangeFlags |= ocKeepDays;
  TUser* settings = services_.Settings;
  // StoreColors compares the page with the old values in the settings, so nothing may overwrite
  // those fields before it.
  if (settings && fraColo) StoreColors(*settings);
  if (settings && fraConn) fraConn->StoreSettings(*settings);
  if (settings && fraRema) fraRema->StoreSettings(*settings);
  if (settings && fraProfile) settings->GenreProfileMode = fraProfile->Mode();
  if (settings && fraBrws) fraBrws->StoreSettings(*settings);
  if (settings && fraExtr) fraExtr->StoreSettings(*settings);
  if (settings && fraReIn) {
    settings->RecorderValue1 = fraReIn->StartMargin;
    settings->RecorderValue2 = fraReIn->EndMargin;
  }
  if (settings && fraLoco) StoreLocation(*settings);
  if (settings && fraDisp) {
    settings->MultiMonitorMode = fraDisp->Placement();
    // The running windows read the mode from the window services, so it is copied there besides
    // being stored for the user.
    WindowServices().MultiMonitorMode = settings->MultiMonitorMode;
  }
  if (fraEPG) fraEPG->SaveSettings();
  if (fraData && (ChangeFlags & ocDataFolder)) {
    // A copy takes the fallbacks, so services_ keeps what the caller passed in. MoveDataPath then
    // always gets a Paths pointer, while Inventory may still be null if neither place has one.
    TDataMoveServices move = services_.DataMove;
    if (!move.Paths) move.Paths = &GlobalPaths;
    if (!move.Inventory) move.Inventory = services_.Inventory;
    MoveDataPath(*this, *fraData, move);
  }
  if (fraData && (ChangeFlags & ocKeepDays)) fraData->StoreDeleteOldDays();
  if (fraExtr) fraExtr->StoreHideStartWindow();
  // Follows the pages' stores, so that the manager gets the newly stored dial-up choice and not
  // the old one.
  if (services_.ConnManager && settings) services_.ConnManager->Disabled = !settings->DialUpConnection;
  if (settings && fraSkin) StoreSkin(*settings);
  if (settings && fraSpeech) fraSpeech->StoreSettings(*settings);
  if (fraLoco) StoreLanguage();
  if (settings) {
    // The steps above changed the settings only in memory. Saving comes after the last of them,
    // and listeners are told once the file is written.
    settings->SaveToFile();
    settings->NotifyChanged();
  }
  if (services_.StartWindow) SendMessage(services_.StartWindow, WM_QV_WRITEAUTORUN, static_cast<WPARAM>(-1), -1);
}

void TfrmOptions::StoreLocation(TUser& Settings) {
  if (services_.Countries) {
    // The index must be selected first, because SelectedCode reads the code of the current
    // selection. Without a country list the stored country stays and only the postal code is taken
    // over.
    services_.Countries->SelectIndex(fraLoco->GetCountryIndex());
    Settings.CountryId = services_.Countries->SelectedCode();
  }
  Settings.PostalCode = fraLoco->GetPostalCode();
}

// The grids take the cell size and font step from the settings they are told of.
// Without any scheme in the grids the stored one stays.
void TfrmOptions::StoreColors(TUser& Settings) {
  const bool schemeActive = services_.DataSet && services_.DataSet->ActiveColorSet();
  const std::uint8_t colorSet = schemeActive ? fraColo->GetColorSetId() : Settings.ColorSetId;
  const int cellScale = fraColo->trkCellScale->value(), fontStep = fraColo->trkBwsFontSize->value();
  // Compared before the assignments below, which would make both sides equal. For example, a
  // stored CellScale of 100 and a slider at 120 raise ocGridLook, while three unchanged values
  // leave the flags alone.
  if (colorSet != Settings.ColorSetId || cellScale != Settings.CellScale || fontStep != Settings.FontSizeCorrection)
    ChangeFlags |= ocGridLook;
  Settings.ColorSetId = colorSet;
  Settings.CellScale = cellScale;
  Settings.FontSizeCorrection = fontStep;
}

// A skin that was refused leaves the current one; the start window loads the new one.
void TfrmOptions::StoreSkin(TUser& Settings) {
  if (fraSkin->ChosenSkinFile.empty() || fraSkin->ChosenSkinFile == Settings.SkinFileName) return;
  ChangeFlags |= ocSkinFile;
  // Set before the message is posted, so the start window finds the new name when it handles it.
  // The last parameter is 1 when the page's btnSwitchColorSet is down, otherwise 0.
  Settings.SkinFileName = fraSkin->ChosenSkinFile;
  if (services_.StartWindow)
    PostMessage(services_.StartWindow, WM_QV_SKINCHANGED, 0, fraSkin->btnSwitchColorSet->Down() ? 1 : 0);
}

// The chosen language is loaded now and is the one of the next start.
void TfrmOptions::StoreLanguage() {
  TLanguage* languages = services_.Languages;
  if (!languages || fraLoco->GetLanguageIndex() < 0) return;
  const int id = languages->GetLanguageIdAt(fraLoco->GetLanguageIndex());
  // An id of 0 or less is not a language to load; the check also keeps a negative number out of
  // the unsigned cast below.
  if (id <= 0) return;
  languages->SelectedId = static_cast<std::uint16_t>(id);
  try {
    languages->ActivateLanguage();
    // Reached only if ActivateLanguage did not throw, so a language that failed to load is not
    // saved by this call.
    languages->SaveLanguageSetting();
  } catch (const std::exception& error) {
    // The other settings are saved all the same; the old language stays loaded.
    WriteLog(LogError, std::string("language: ") + error.what());
  }
}

}  // namespace qv
