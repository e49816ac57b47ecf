/*
 * Lets the user enter a search text, a time range and options, and turns them into a filled search
 * matrix on the data base given to ShowWindow. StartSearch sets the matrix, keeps the text in the
 * history and posts a refresh to the main window, so the work itself happens after it has
 * returned. The matrix reports back through two callbacks, which move the progress line and reset
 * the button. That one button starts and stops, depending on whether a search is running or
 * pending. The callbacks point into this window, so FormDestroy takes them off the matrix again.
 */
#include "shell/search/frm_search.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>

#include <cmath>

#include "download/inventory/file_control.h"
#include "foundation/base/format_numbers.h"
#include "foundation/base/string_utils.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/time/time_zone.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "shell/search/search_range.h"
#include "ui/buttons/fit_check_buttons.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCaption = 114080000, TextStart = 114080042, TextStop = 114080040,
                       TextProgress = 114080110;
constexpr std::uint64_t ProgressFrameMs = 16;
constexpr std::size_t MinimumSearchLength = 2;
// The progress line lies on the lower edge of the input band: 62 + 40 - 4 puts its top at 98.
constexpr int InputBandTop = 62, InputBandHeight = 40, ProgressHeight = 4, ToggleWidth = 136;

// The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes 45000.
// The conversion to local time comes first, or the day would change at midnight UTC.
TDateTime Today() { return std::floor(ConvertUtcToLocal(NowUtc())); }

}  // namespace

// Builds the controls, wires them and calls FormCreate last, because the skin, the language and
// the saved options are applied to controls that must exist by then.
TfrmSearch::TfrmSearch(TSearchServices Services) : services_(std::move(Services)) {
  setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
  SetTag(TextCaption);
  pnlWork = NewNamed<QWidget>(this, "pnlWork");
  pnlWork->resize(WorkWidth, WorkHeight);
  Gradient1 = NewNamed<TGradient>(pnlWork, "Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, WorkHeight);
  Gradient2 = NewNamed<TGradient>(pnlWork, "Gradient2");
  Gradient2->setGeometry(0, InputBandTop, WorkWidth, InputBandHeight);
  Image1 = NewDialogLabel(pnlWork, "Image1", 0, {14, 10, 32, 32});
  labMain = NewDialogLabel(pnlWork, "labMain", 114080001, {20, 8, 420, 24});
  labMain->setFont(ToQFont(TFont{.Height = -17, .Style = fsBold}));
  labWhat = NewDialogLabel(pnlWork, "labWhat", 114080002, {20, 38, 300, 20});
  labTime = NewDialogLabel(pnlWork, "labTime", 114080003, {20, 114, 110, 20});
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114080004, {20, 176, 420, 20});
  labCount = NewDialogLabel(pnlWork, "labCount", 0, {330, 114, 110, 20});
  labCount->hide();
  ediSearch = NewNamed<TEnhComboBox>(pnlWork, "ediSearch");
  ediSearch->SetStyle(TComboBoxStyle::csDropDown);
  ediSearch->setGeometry(20, InputBandTop + 9, 300, 22);
  boxPerc = NewNamed<TGradient>(pnlWork, "boxPerc");
  boxPerc->SetHorizontal(true);
  boxPerc->setGeometry(0, InputBandTop + InputBandHeight - ProgressHeight, 0, ProgressHeight);
  // StartSearch passes the index of the chosen entry to SearchRangeOf, so the position of an entry
  // is its meaning. Entries that replace these have to keep the order.
  boxTime = NewNamed<TEnhComboBox>(pnlWork, "boxTime");
  boxTime->setProperty(TagProperty, 114080120);
  boxTime->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  // The form's own entries until the language's replace them.
  for (const char* range : {"nächsten 14 Tage", "Alle Daten", "Heute", "Morgen", "laufende Woche", "nächsten 3  Wochen",
                            "letzte Woche"})
    boxTime->addItem(QString::fromUtf8(range));
  boxTime->setGeometry(130, 112, 190, 22);
  btnSearchTitels = NewToggleButton(pnlWork, "btnSearchTitels", 114080020, {20, 146, ToggleWidth, 16}, 1, true);
  btnSearchDescr = NewToggleButton(pnlWork, "btnSearchDescr", 114080030, {162, 146, ToggleWidth, 16}, 2, true);
  btnCaseSensitiv = NewToggleButton(pnlWork, "btnCaseSensitiv", 114080010, {304, 146, ToggleWidth, 16}, 3, true);
  btnGoStop = NewDialogButton(pnlWork, "btnGoStop", TextStart, {340, InputBandTop + 8, 100, 25});
  btnClose = NewDialogButton(pnlWork, "btnClose", 114080050, {340, 110, 100, 25});

  PopupMenu = NewNamed<QMenu>(this, "PopupMenu");
  mnuStart = PopupMenu->addAction(QString());
  mnuStart->setProperty(TagProperty, 114080100);
  PopupMenu->setDefaultAction(mnuStart);
  mnuClear = PopupMenu->addAction(QString());
  mnuClear->setProperty(TagProperty, 114080101);
  mnuSingleClear = PopupMenu->addAction(QString());
  mnuSingleClear->setProperty(TagProperty, 114080102);
  for (QWidget* control : {pnlWork, static_cast<QWidget*>(ediSearch), static_cast<QWidget*>(boxTime)}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](QPoint at) { PopupMenu->popup(control->mapToGlobal(at)); });
  }
  // The edit field inside the combo box is a widget of its own with its own standard menu, so it
  // needs the same wiring as the box around it. Qt returns null here when the box is not editable.
  if (QLineEdit* edit = ediSearch->lineEdit()) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](QPoint at) { PopupMenu->popup(edit->mapToGlobal(at)); });
  }

  connect(btnGoStop, &QAbstractButton::clicked, this, [this] { btnGoStopClick(); });
  connect(btnClose, &QAbstractButton::clicked, this, [this] { Close(); });
  // Fires for typed text and for setEditText alike, which keeps the button in step with the field.
  // ShowHistory blocks it while it rebuilds the list.
  connect(ediSearch, &QComboBox::editTextChanged, this, [this] { UpdateGoButton(); });
  connect(mnuStart, &QAction::triggered, this, [this] { mnuStartClick(); });
  connect(mnuClear, &QAction::triggered, this, [this] { mnuClearClick(); });
  connect(mnuSingleClear, &QAction::triggered, this, [this] { mnuSingleClearClick(); });
  FormCreate();
}

TfrmSearch::~TfrmSearch() { FormDestroy(); }

void TfrmSearch::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_Search.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  // Option 1 is the case, 2 the titles and 3 the descriptions. StartSearch writes them back in the
  // same assignment, so both places must change together.
  if (const TUser* user = services_.Settings) {
    btnCaseSensitiv->SetDown(user->SearchOption1);
    btnSearchTitels->SetDown(user->SearchOption2);
    btnSearchDescr->SetDown(user->SearchOption3);
  }
  ApplyLanguage();
}

// The callbacks capture this window, and the data base may live on after it, so they are cleared
// before the pointer is dropped. With data_ null, a second call skips this part.
void TfrmSearch::FormDestroy() {
  if (data_ && data_->HasSearchMatrix()) {
    TSearchMatrix* search = data_->GetSearchMatrix();
    search->OnProgress = nullptr;
    search->OnFinished = nullptr;
  }
  data_ = nullptr;
  TfrmStandardWin::FormDestroy();
}

std::string TfrmSearch::Text(std::int32_t Id) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::string();
}

// Runs at creation and again at each ShowWindow. Without a skin just the colours and button looks
// are left out; the range, the history and the button state are still brought up to date.
void TfrmSearch::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin) {
    for (TSpeedButton97* button : {btnGoStop, btnClose}) skin->SkinButton(button, "btnDefaultStandard");
    // The check look sizes a toggle to its box; the caption beside the box keeps the width.
    for (TSpeedButton97* button : {btnCaseSensitiv, btnSearchTitels, btnSearchDescr}) {
      const int width = button->width();
      skin->SkinButton(button, "btnCheckStd");
      button->resize(width, button->height());
    }
    skin->SkinGradients2(Gradient1, Gradient2);
    boxPerc->SetColorBegin(skin->ColGradientDesign1);
    boxPerc->SetColorEnd(skin->ColGradientDesign2);
    for (QLabel* label : {labMain, labWhat, labTime, labExpl, labCount}) {
      QPalette colours = label->palette();
      colours.setColor(QPalette::WindowText, ToQColor(skin->ColTextStd));
      label->setPalette(colours);
    }
  }
  // A range must be chosen before a search can start, so an empty choice becomes the first entry.
  if (boxTime->currentIndex() < 0 && boxTime->count() > 0) boxTime->setCurrentIndex(0);
  // The list from the settings is set first and then handed to the load from the registry key.
  // SaveHistory empties the settings' text once the list is stored under that key.
  if (services_.Settings) history_ = StoredHistory(services_.Settings->LastSearchText);
  LoadSearchHistory(services_.RegistryKey, history_);
  ShowHistory();
  UpdateGoButton();
}

void TfrmSearch::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window has no useful work area, so the panel keeps its last place. The other
  // controls are children of the panel and move with it.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
}

void TfrmSearch::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language) {
    // The range box gets its entries anew; the chosen range stays.
    const int range = boxTime->currentIndex();
    TranslateComponents(*language, this);
    // With entry 3 chosen and seven new entries, 3 is chosen again; with no choice before, or
    // fewer entries now, it falls back to 0.
    boxTime->setCurrentIndex(range >= 0 && range < boxTime->count() ? range : 0);
    SetCaption(language->GetText(TextCaption));
  }
  // New captions need their keys spread anew, starting from an empty set of used ones.
  // SetGoCaption does the same for the same buttons after changing one caption.
  std::string used;
  SpreadKeysEx({btnGoStop, btnClose, btnSearchTitels, btnSearchDescr, btnCaseSensitiv}, "", used);
  FitCheckButtons({btnSearchTitels, btnSearchDescr, btnCaseSensitiv});
}

LRESULT TfrmSearch::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_SEARCHENABLE) {
    setEnabled(true);
    return 0;
  }
  return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
}

// Another window's modal dialog may disable this one; a stay-on-top window must stay usable.
void TfrmSearch::changeEvent(QEvent* event) {
  TfrmStandardWin::changeEvent(event);
  // Posting the message lets the change finish before the window is enabled again in WindowProc.
  // Enabling raises this event once more, but isEnabled() is true then, so no second message
  // follows.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) PostMessage(Handle(), WM_QV_SEARCHENABLE, 1, 0);
}

// Setting Key to 0 marks the key as used up; keys not handled here go on to the base class with
// their value intact.
void TfrmSearch::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == VK_RETURN) {
    Key = 0;
    btnGoStopClick();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    Close();
  } else {
    TfrmStandardWin::FormKeyDown(Key, Shift);
  }
}

void TfrmSearch::Execute(TVD* Data) { ShowWindow(Data, false); }

void TfrmSearch::ExecuteText(TVD* Data, const std::string& Text, bool CloseAfterSearch) {
  std::string text = Text;
  // The search goes on at the same position after an erase, because the following text has moved
  // up to it: "a\r\n\r\nb" loses both pairs and becomes "ab".
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
  // Set before ShowWindow, whose ApplySkin rebuilds the history list but puts the text of the
  // field back.
  ediSearch->setEditText(QString::fromStdString(text));
  ShowWindow(Data, CloseAfterSearch);
}

// The data base and the flag are stored first, then caption and progress are reset before show(),
// so the window does not appear with the state of an earlier search. raise() and activateWindow()
// matter when it is already open, where show() alone changes nothing.
void TfrmSearch::ShowWindow(TVD* Data, bool CloseAfterSearch) {
  data_ = Data;
  closeAfterSearch_ = CloseAfterSearch;
  ApplySkin();
  SetGoCaption(TextStart);
  SetProgressWidth(0);
  show();
  raise();
  activateWindow();
  UpdateGoButton();
}

std::string TfrmSearch::SearchText() const { return SingleLineText(ediSearch->currentText().toStdString()); }

// Blanks at the ends do not count: " a " leaves one character and keeps the button off, "ab" turns
// it on.
void TfrmSearch::UpdateGoButton() { btnGoStop->setEnabled(Trim(SearchText()).size() >= MinimumSearchLength); }

// A search counts from the moment StartSearch sets Pending, so a click while the data is still
// being requested stops it and does not start a second one.
bool TfrmSearch::SearchRunning() const {
  if (!data_ || !data_->HasSearchMatrix()) return false;
  const TSearchMatrix* search = data_->GetSearchMatrix();
  return search->Running || search->Pending;
}

void TfrmSearch::btnGoStopClick() {
  if (!data_) return;
  if (SearchRunning()) {
    // Stopping leaves the button's caption as it is; it goes back when the matrix calls
    // OnFinished, or when the window is shown again.
    data_->GetSearchMatrix()->Cancel = true;
    data_->CancelRequests();
    data_->EndUpdate();
    return;
  }
  StartSearch();
}

// Needs data_ to be set, which btnGoStopClick checks. The matrix has to be complete before the
// message at the end is posted, since the search is carried out from it.
void TfrmSearch::StartSearch() {
  // A pasted line break shows as the blank it is searched as.
  const std::string text = SearchText();
  if (ediSearch->currentText().toStdString() != text) ediSearch->setEditText(QString::fromStdString(text));
  SetGoCaption(TextStop);
  // Comes after setEditText, which may have run UpdateGoButton. The button now means stop and has
  // to be usable whatever the text is.
  btnGoStop->setEnabled(true);
  labExpl->show();
  labExpl->setText("..");
  TSearchMatrix* search = data_->GetSearchMatrix();
  search->SearchText = text;
  search->InTitles = btnSearchTitels->Down();
  search->InDescriptions = btnSearchDescr->Down();
  search->CaseSensitive = btnCaseSensitiv->Down();
  // Both callbacks hold this window's pointer; FormDestroy removes them.
  search->OnProgress = [this](TVD*) { SearchProgress(); };
  search->OnFinished = [this](TVD*) { SearchDone(); };
  search->Pending = true;
  // Clears the flag that an earlier stop may have left set on the same matrix.
  search->Cancel = false;
  // Counting from now puts off the first immediate paint by at least one frame.
  progressPaintedAt_ = GetTickCount64();
  search->CloseWindow = closeAfterSearch_;
  // The inventory knows the days with data; without it the data base asks its cache.
  const TFileControl* files = services_.Files;
  const TDateTime first = files ? files->GetFirstDataDate() : data_->GetFirstDataDay();
  const TDateTime last = files ? files->GetLastDataDate() : data_->GetLastDataDay();
  // The entry is turned into dates counted from today, then cut down to the days between the first
  // and last data.
  const TSearchRange range = NarrowToData(SearchRangeOf(boxTime->currentIndex(), Today()), first, last);
  search->RangeFrom = range.From;
  search->RangeTo = range.To;

  // The text goes into the list before the box is refilled and the list stored, so both already
  // hold the new search.
  AddToHistory(history_, text);
  ShowHistory();
  SaveHistory();
  if (TUser* user = services_.Settings) {
    user->SearchOption1 = btnCaseSensitiv->Down();
    user->SearchOption2 = btnSearchTitels->Down();
    user->SearchOption3 = btnSearchDescr->Down();
  }
  // Posted, not sent, so this method finishes before the main window handles the refresh.
  PostMessage(services_.MainWindow, WM_QV_REFRESHMAIN, 0, -1);
}

// The progress is painted at once, without running other handlers inside the pass, which
// could free the search it walks; at most once a frame, since each paint redraws the
// gradients under the line and would take longer than the pass. What a pass shows last is
// painted with the next round of the event loop.
void TfrmSearch::SearchProgress() {
  const TSearchMatrix* search = data_->GetSearchMatrix();
  SetGoCaption(TextStop);
  // No events are handled inside the pass, so a click could not take effect; SearchDone turns the
  // button on again.
  btnGoStop->setEnabled(false);
  // With 50 of 200 checked and a window 460 wide the line gets 0.25 * 460 = 115 pixels. A total
  // below 1 gives 0 and avoids dividing by zero.
  SetProgressWidth(search->Total < 1 ? 0
                                     : static_cast<int>(static_cast<double>(search->Checked) / search->Total * width()));
  labExpl->setText(QString::fromStdString(FormatNumbers(Text(TextProgress), {search->Checked, search->Matches})));
  const std::uint64_t now = GetTickCount64();
  // At 15 ms since the last paint it returns, at 16 it paints. Width and text are already set by
  // then, so a skipped paint loses nothing.
  if (now - progressPaintedAt_ < ProgressFrameMs) return;
  progressPaintedAt_ = now;
  // repaint() draws at once, whereas update() would wait for the event loop that the pass holds
  // up.
  labExpl->repaint();
  boxPerc->repaint();
}

// The line and the count text keep their last values as the result of the search; ShowWindow sets
// the line back to 0.
void TfrmSearch::SearchDone() {
  SetGoCaption(TextStart);
  btnGoStop->setEnabled(true);
}

void TfrmSearch::SetGoCaption(std::int32_t Id) {
  // The tag remembers which text the button shows, so the many calls from SearchProgress end here
  // without spreading keys again. An empty caption is tried again even for the same id, as Text
  // gives nothing while there is no language.
  if (btnGoStop->property(TagProperty).toInt() == Id && !btnGoStop->Caption().empty()) return;
  btnGoStop->setProperty(TagProperty, Id);
  btnGoStop->SetCaption(Text(Id));
  std::string used;
  SpreadKeysEx({btnGoStop, btnClose, btnSearchTitels, btnSearchDescr, btnCaseSensitiv}, "", used);
  FitCheckButtons({btnSearchTitels, btnSearchDescr, btnCaseSensitiv});
}

void TfrmSearch::SetProgressWidth(int Width) { boxPerc->resize(Width, boxPerc->height()); }

// The items are the history; the text being typed stays.
void TfrmSearch::ShowHistory() {
  // Saved first because clear() also empties the field of an editable box. Blocking the signals
  // keeps UpdateGoButton from seeing the texts in between.
  const QString text = ediSearch->currentText();
  const QSignalBlocker quiet(ediSearch);
  ediSearch->clear();
  for (const std::string& line : history_) ediSearch->addItem(QString::fromStdString(line));
  // Adding the first item to an empty box selects it and copies it into the field. Taking the
  // choice back empties the field, so the saved text has to be set last.
  ediSearch->setCurrentIndex(-1);
  ediSearch->setEditText(text);
}

void TfrmSearch::SaveHistory() {
  SaveSearchHistory(services_.RegistryKey, history_);
  if (services_.Settings) services_.Settings->LastSearchText.clear();
}

void TfrmSearch::mnuStartClick() {
  // Goes through the button's handler, so the menu entry also stops a running search.
  if (!Trim(SearchText()).empty()) btnGoStopClick();
}

void TfrmSearch::mnuClearClick() {
  // Empties the list and its stored copy; the text in the field stays, as ShowHistory puts it
  // back.
  history_.clear();
  ShowHistory();
  SaveHistory();
}

void TfrmSearch::mnuSingleClearClick() {
  // The text has to be read before the field is emptied. Emptying happens outside ShowHistory's
  // signal block, so the start button is updated, and ShowHistory then keeps the field empty.
  RemoveFromHistory(history_, SearchText());
  ediSearch->setEditText(QString());
  ShowHistory();
  SaveHistory();
}

}  // namespace qv
