/*
 * Exports the search texts of the stored favourites to a text file, a word processor document or
 * the clipboard, and imports them from a text file, all from one modal dialog. The exports share
 * CollectSearchTexts, which walks the store under a busy hold and moves the gauge. The import
 * splits the file into lines first and then lets ImportSearchTexts add the unknown ones while the
 * store is locked. The store may be absent, and ImportSearchTexts relies on its caller having
 * checked that. Scope objects hide the gauge and release the store, also when an exception leaves.
 */
#include "recording/favexport/frm_export.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include <QCoreApplication>

#include "foundation/base/accent_folding.h"
#include "foundation/settings/user.h"
#include "foundation/support/error_codes.h"
#include "foundation/base/format_numbers.h"
#include "foundation/time/time_zone.h"
#include "platform/com/apartment.h"
#include "platform/core/replace_file.h"
#include "platform/core/whole_file.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/file_dialog.h"
#include "platform/word/word_client.h"
#include "recording/favexport/favorites_text.h"
#include "recording/markdialogs/fav_defaults.h"
#include "recording/markdialogs/frm_fav_insert.h"
#include "recording/markdialogs/mark_question.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t WordFailure = 282000050;
constexpr std::int32_t ReadFailure = 282004000;

// The existence question after a save choice is the dialog's own.
std::string ChooseFile(TfrmExport& Sender, TFileChoice Choice) {
  const bool save = Choice == TFileChoice::Save;
  return RunFileDialog(&Sender, {.Choice = Choice,
                                 .Filters = save ? "Textdateien  (*.txt)" : "Textdateien   (*.txt)",
                                 .AskBeforeReplacing = false});
}

// Serves both the time in an export's heading and the Modified time of an imported favourite.
TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

// Shows the gauge for the run of one operation and hides it again, also when the run fails.
class TGaugeRun {
public:
  // A Maximum of 0 gives the range 0 to 0, which Qt draws as a busy bar without a position.
  TGaugeRun(QProgressBar* Gauge, int Maximum) : gauge_(Gauge) {
    gauge_->setRange(0, Maximum);
    gauge_->setValue(0);
    gauge_->show();
  }
  // Runs on the same bar may be nested, as in the document export: the inner one hides the bar and
  // hiding it once more does no harm.
  ~TGaugeRun() { gauge_->hide(); }
  TGaugeRun(const TGaugeRun&) = delete;
  TGaugeRun& operator=(const TGaugeRun&) = delete;
  void Move(int Position) { gauge_->setValue(Position); }

private:
  QProgressBar* gauge_;
};

// The store's busy count or lock counter, raised for a scope.
template <void (TRemarks::*Raise)(), void (TRemarks::*Lower)()>
class TStoreHold {
public:
  // The pair of methods is fixed by the type, so a hold cannot raise one counter and lower the
  // other. The store has to outlive the hold.
  explicit TStoreHold(TRemarks& Remarks) : remarks_(Remarks) { (remarks_.*Raise)(); }
  ~TStoreHold() { (remarks_.*Lower)(); }
  TStoreHold(const TStoreHold&) = delete;
  TStoreHold& operator=(const TStoreHold&) = delete;

private:
  TRemarks& remarks_;
};
using TBusyHold = TStoreHold<&TRemarks::BeginBusy, &TRemarks::EndBusy>;
using TLockHold = TStoreHold<&TRemarks::Lock, &TRemarks::Unlock>;

int FavoriteCount() {
  const TRemarks* remarks = MarkServices().Remarks;
  return remarks ? remarks->Favorites.GetCount() : 0;
}

// The text goes as the named argument "Text"; the list of positional arguments stays empty.
void TypeText(const TAutoObject& Word, const std::string& Text) {
  Word.Call("Selection.TypeText", {}, {{"Text", TVariant(Text)}});
}

}  // namespace

TfrmExport::TfrmExport(QWidget* Parent)
    : TfrmStandardWin(Parent),
      SaveDialog([](TfrmExport& Sender) { return ChooseFile(Sender, TFileChoice::Save); }),
      OpenDialog([](TfrmExport& Sender) { return ChooseFile(Sender, TFileChoice::Open); }) {
  setObjectName("frmExport");
  SetTag(114290000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  // Created before the other controls, so they lie above it. It ends 40 above the bottom edge,
  // which leaves the strip with btnOK free.
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, WorkHeight - 40);
  labExp = NewDialogLabel(pnlWork, "labExp", 114290010, {20, 14, 230, 20});
  btnExpTXT = NewDialogButton(pnlWork, "btnExpTXT", 114290030, {20, 44, 220, 25});
  btnExpDoc = NewDialogButton(pnlWork, "btnExpDoc", 114290040, {20, 76, 220, 25});
  btnExpClipboard = NewDialogButton(pnlWork, "btnExpClipboard", 114290050, {20, 108, 220, 25});
  GaugeExp = NewNamed<QProgressBar>(pnlWork, "GaugeExp");
  GaugeExp->setGeometry(20, 146, 220, 16);
  labImp = NewDialogLabel(pnlWork, "labImp", 114290020, {280, 14, 220, 20});
  btnImpTXT = NewDialogButton(pnlWork, "btnImpTXT", 114290060, {280, 44, 220, 25});
  btnSingleDef = NewToggleButton(pnlWork, "btnSingleDef", 114290070, {280, 80, 220, 24}, 1, true);
  btnAutoRem = NewToggleButton(pnlWork, "btnAutoRem", 114290080, {280, 108, 220, 24}, 2, true);
  GaugeImp = NewNamed<QProgressBar>(pnlWork, "GaugeImp");
  GaugeImp->setGeometry(280, 146, 220, 16);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010505, {WorkWidth - 120, WorkHeight - 32, 100, 25});
  // Without this the labels could paint their own background over the gradient.
  for (QWidget* label : {static_cast<QWidget*>(labExp), static_cast<QWidget*>(labImp)})
    label->setAttribute(Qt::WA_TranslucentBackground);

  connect(btnExpTXT, &QAbstractButton::clicked, this, [this] { btnExpTXTClick(); });
  connect(btnExpDoc, &QAbstractButton::clicked, this, [this] { btnExpDocClick(); });
  connect(btnExpClipboard, &QAbstractButton::clicked, this, [this] { btnExpClipboardClick(); });
  connect(btnImpTXT, &QAbstractButton::clicked, this, [this] { btnImpTXTClick(); });
  // The favourite dialog decides the options of each favourite instead.
  connect(btnSingleDef, &QAbstractButton::clicked, this, [this] { btnAutoRem->setEnabled(!btnSingleDef->Down()); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  // Comes last because it applies skin and language, which reach for the controls created above.
  FormCreate();
}

void TfrmExport::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_Remarks.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

// Shows the dialog and returns true only when it was closed with OK. Size and skin are set again
// for each showing, and the gauges are hidden because child widgets otherwise appear together with
// their window.
bool TfrmExport::Execute() {
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  GaugeExp->hide();
  GaugeImp->hide();
  return ShowModal() == mrOk;
}

// The base class sees the key first. Escape then cancels the dialog, and setting Key to 0 marks it
// as used.
void TfrmExport::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key != VK_ESCAPE) return;
  Key = 0;
  ModalResult = mrCancel;
}

void TfrmExport::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK});
  // The window services may have no skin; the buttons and the gradient then stay as they are.
  if (const TSkinNew* skin = WindowServices().Skin) {
    SkinCheckButtons({btnSingleDef, btnAutoRem});
    for (TSpeedButton97* button : {btnExpTXT, btnExpDoc, btnExpClipboard, btnImpTXT})
      skin->SkinButton(button, "btnSimpleOnWin");
    skin->SkinGradient(Gradient1);
  }
}

void TfrmExport::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmExport::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // The texts come first, since the shortcut keys are spread over the new captions and the check
  // buttons are fitted to them.
  TranslateDialog(*this, 114290000);
  std::string used;
  SpreadKeysEx({btnExpTXT, btnExpDoc, btnImpTXT, btnSingleDef, btnAutoRem, btnOK, btnExpClipboard}, "", used);
  FitCheckButtons({btnSingleDef, btnAutoRem});
}

// Returns the search texts in the store's order and calls Each, if given, right after a text is
// taken. Without a store the result is empty.
std::vector<std::string> TfrmExport::CollectSearchTexts(const std::function<void(const std::string&)>& Each) {
  std::vector<std::string> texts;
  TRemarks* remarks = MarkServices().Remarks;
  TGaugeRun gauge(GaugeExp, FavoriteCount());
  if (!remarks) return texts;
  // Held until the walk ends, so the store counts as busy while Each is writing to the word
  // processor or letting events run.
  TBusyHold busy(*remarks);
  // The count is read anew on each pass, because Each may process events between two favourites.
  for (int i = 0; i < remarks->Favorites.GetCount(); ++i) {
    texts.push_back(remarks->Favorites.GetItem(i)->SearchText);
    if (Each) Each(texts.back());
    gauge.Move(i);
  }
  return texts;
}

void TfrmExport::btnExpTXTClick() {
  const std::string chosen = SaveDialog(*this);
  if (chosen.empty()) return;
  if (std::filesystem::exists(chosen) &&
      AskMarkQuestion(true, "", WindowText(114010650), mtConfirmation, MsgDlgButtons({mbYes, mbNo})) != mrYes)
    return;
  const std::string file = WithTextExtension(chosen);
  // The whole content is put together in memory before the file is touched, so a failure while
  // collecting leaves an existing file as it was.
  const std::string content =
      FavoritesFileContent(CollectSearchTexts(), WindowText(114290090), ExportTimeText(LocalNow()));
  // ReplaceFile reports a failure in its result; the next step turns that into an exception that
  // carries the error text.
  const TReplaceResult result = ReplaceFile(file, content, {}, TReplaceSync::ToProcesses);
  if (!result.Replaced()) throw std::runtime_error(result.Error);
}

void TfrmExport::btnExpDocClick() {
  // Shows the gauge while the word processor is still starting. CollectSearchTexts later begins
  // its own run on the same bar.
  TGaugeRun gauge(GaugeExp, FavoriteCount());
  // The apartment the word processor lives in, for the export's length.
  struct TApartment {
    // CoInitialize also succeeds when the thread already has a matching apartment, and that
    // success needs its CoUninitialize too. Only a failed call must not be balanced.
    bool Own = SUCCEEDED(CoInitialize(nullptr));
    ~TApartment() {
      if (Own) CoUninitialize();
    }
  } apartment;
  // Declared after apartment so that it is destroyed first: the object has to be released before
  // CoUninitialize.
  TAutoObject word;
  try {
    word = CreateWord ? CreateWord() : CreateWordStandIn();
  } catch (const EOleSysError&) {
    // Only a failed start is reported here. Errors from the calls further down leave the handler
    // as exceptions.
    AskMarkQuestion(true, "", GetErrorCodeText(WordFailure), mtError, MsgDlgButtons({mbCancel}));
    return;
  }
  PrepareWordDocument(word);
  // The font settings hold for the text typed after them, so each stands before its text: the
  // title in 16 bold, the time in 8, the list in 10.
  word.Write("Selection.Font.Name", TVariant("Arial"));
  word.Write("Selection.Font.Size", TVariant(16));
  word.Write("Selection.Font.Bold", TVariant(true));
  TypeText(word, WindowText(114290090));
  word.Write("Selection.Font.Size", TVariant(8));
  word.Write("Selection.Font.Bold", TVariant(false));
  word.Call("Selection.TypeParagraph");
  TypeText(word, ExportTimeText(LocalNow()));
  word.Write("Selection.Font.Size", TVariant(10));
  word.Call("Selection.TypeParagraph");
  word.Call("Selection.TypeParagraph");
  // The returned list is not needed; each text is typed as it is taken, followed by a paragraph
  // end.
  CollectSearchTexts([&word](const std::string& Text) {
    TypeText(word, Text);
    word.Call("Selection.TypeParagraph");
  });
}

void TfrmExport::btnExpClipboardClick() {
  // Lets the window repaint and waits a millisecond for each favourite, so 500 favourites take at
  // least half a second. Other events are handled in the meantime, while this handler is still
  // running.
  const std::vector<std::string> texts = CollectSearchTexts([](const std::string&) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  Clipboard().SetText(FavoritesClipboardText(texts));
}

void TfrmExport::btnImpTXTClick() {
  const std::string file = OpenDialog(*this);
  if (file.empty()) return;
  TImportedLines lines;
  {
    // The number of lines is not known yet, so the bar runs without a position. The block ends
    // this run before ImportSearchTexts starts its own on the same bar.
    TGaugeRun gauge(GaugeImp, 0);
    if (const std::optional<std::string> bytes = TryReadWholeFileText(file)) {
      lines = ImportedLines(*bytes);
    } else {
      // After this message lines is still empty, so the rest adds nothing and returns without a
      // second message.
      AskMarkQuestion(true, "", GetErrorCodeText(ReadFailure), mtError, MsgDlgButtons({mbCancel}));
    }
  }
  TRemarks* remarks = MarkServices().Remarks;
  if (!remarks) return;
  // Stays locked to the end of the handler, through the favourite dialogs and the closing message.
  TLockHold lock(*remarks);
  const int added = ImportSearchTexts(lines.SearchTexts);
  // A file whose texts are all known already, with no line skipped, ends without a message.
  if (added == 0 && lines.Skipped == 0) return;
  std::string message = FormatNumbers(WindowText(114290100), {added});
  // The second sentence is joined with "|" and appears only if lines were passed over, for example
  // 12 added and 3 skipped.
  if (lines.Skipped > 0) message += "|" + FormatNumbers(WindowText(114290101), {lines.Skipped});
  AskMarkQuestion(true, "", message, mtInformation, MsgDlgButtons({mbOK}));
}

// Adds a favourite for each text not stored yet and returns how many were added. Known texts,
// cancelled dialogs and favourites the store refuses do not count.
int TfrmExport::ImportSearchTexts(const std::vector<std::string>& Texts) {
  TRemarks& remarks = *MarkServices().Remarks;
  const TUser* settings = MarkServices().Settings;
  TGaugeRun gauge(GaugeImp, static_cast<int>(Texts.size()));
  std::unique_ptr<TfrmFavInsert> dialog;
  // One dialog serves all texts. If it does not exist, the loop below sets fixed options instead.
  if (btnSingleDef->Down()) dialog = std::make_unique<TfrmFavInsert>(this);
  // The stored searches, compared as FindFavoriteByText compares them, once: a look-up per line
  // through every favourite would grow with the square of a long file.
  std::unordered_set<std::string> known;
  {
    // The favourites are locked only while their texts are copied into the set; the loop and its
    // dialogs work from that copy.
    const TMarkLocks locks(mlFavorites);
    for (int i = 0; i < remarks.Favorites.GetCount(); ++i) known.insert(UpperCaseAccented(remarks.Favorites.GetItem(i)->SearchText));
  }
  int added = 0;
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    gauge.Move(static_cast<int>(i));
    const std::string& text = Texts[i];
    // Case does not matter: after "Tatort", a line "TATORT" is passed over, whether the first was
    // stored before or came from the same file.
    if (known.contains(UpperCaseAccented(text))) continue;
    auto fav = std::make_unique<TFav>();
    fav->Name = fav->SearchText = text;
    fav->Modified = LocalNow();
    fav->Record = 0;
    if (dialog) {
      // Without settings the dialog opens with the values a new TFav has, plus the name, text and
      // time set above.
      if (settings) ApplyFavDefaults(*settings, *fav);
      // Cancelling passes over this text alone. It is not entered in known, so the same text
      // further down the file is asked about again.
      if (!dialog->Execute(fav.get())) continue;
    } else {
      // Without the dialog each favourite gets the same options; only the reminder follows
      // btnAutoRem.
      fav->SearchDescriptions = 0;
      fav->ExactTitle = 1;
      fav->Remind = btnAutoRem->Down() ? 1 : 0;
      fav->UseTimeWindow = 0;
      fav->WindowFrom = fav->WindowTo = 0;
    }
    // The store owns the favourite once this returns true, hence the release below. On false the
    // unique_ptr still owns it and deletes it.
    if (remarks.AddFavorite(fav.get())) {
      // Both texts are noted because the dialog may have changed the search: if "Krimi" became
      // "Krimi neu", later lines with either text are passed over.
      known.insert(UpperCaseAccented(text));
      known.insert(UpperCaseAccented(fav.release()->SearchText));
      ++added;
    }
  }
  return added;
}

}  // namespace qv
