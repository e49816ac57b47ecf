/*
 * Runs the modal print dialog: Execute copies the records to print into printList_, and Run
 * restores the stored options and borders, shows the window and stores both again. The spooler
 * prnSpl is preview and printer in one and drives the page making through callbacks: a changed
 * option asks it for a new parse, it calls BuildPages, and that fills it from printList_.
 * UpdateStatus then brings the labels and page buttons in line with the spooler, and it has to
 * follow whatever changes the page or the page count. The printer comes from the caller's services
 * or, without one, is made and owned here.
 */
#include "options/print/frm_print.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/user.h"
#include "foundation/base/format_numbers.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/parts/label_look.h"
#include "options/print/print_borders.h"
#include "options/print/printer_spooler.h"
#include "platform/gui/virtual_key.h"
#include "platform/print/printer.h"
#include "recording/markdialogs/mark_question.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_positions.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// TextCaption is the form's tag and also the number that TranslateDialog gets for the whole
// dialog; the others are fetched with WindowText at the moment they are shown.
constexpr std::int32_t TextCaption = 114130000;
constexpr std::int32_t TextProgress = 114130200;
constexpr std::int32_t TextNothingMarked = 114130201;
constexpr std::int32_t TextPrintOf = 114130202;
constexpr std::int32_t TextPageOfPages = 114130203;
constexpr std::int32_t TextNoPrinter = 114680000;
constexpr std::int32_t TextAreaTooSmall = 114680001;
constexpr std::int32_t TextNoSetup = 114680002;

// Seven toggles from y 166 in steps of 25 put the last at 316 and its lower edge at 339, just
// above labDPI at 350. Another toggle or a larger step would run into the labels. The preview
// starts to their right, at 12 + 121 + 12 = 145.
constexpr int ToggleX = 12, ToggleTop = 166, ToggleStep = 25, ToggleWidth = 121, ToggleHeight = 23;
constexpr int PreviewLeft = ToggleX + ToggleWidth + 12, PreviewTop = 60;
constexpr int RightColumn = 120;

// Empty without a user folder; Run then neither loads nor saves the print borders.
std::string WindowSettingsPath() {
  if (GlobalPaths.UserFolder.empty()) return {};
  return AddTrailingBackslash(GlobalPaths.UserFolder) + WindowSettingsFileName;
}

}  // namespace

// A printer of its own is made only when the services bring none, and printer_ then stands for
// whichever exists. Members are initialised in the order in which the class declares them, so
// services_ and ownPrinter_ must be declared ahead of printer_.
TfrmPrint::TfrmPrint(TPrintServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent),
      services_(std::move(Services)),
      ownPrinter_(services_.Printer ? nullptr : NewSystemPrinter()),
      printer_(ownPrinter_ ? *ownPrinter_ : *services_.Printer) {
  // More than a label for the widget: Run passes this name to LoadPrintBorders and
  // SavePrintBorders.
  setObjectName("frmPrint");
  SetTag(TextCaption);
  setMinimumSize(480, 420);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, WorkHeight);
  Gradient1->SetHorizontal(true);
  Image1 = NewDialogLabel(pnlWork, "Image1", 0, {12, 14, 32, 32});
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114130001, {52, 20, 400, 24});
  SetLabelFont(labExpl, TFont{.Name = "Comic Sans MS", .Height = -13, .Style = fsBold});
  // This array, names and the text numbers 114130010, 114130020 and so on up to 114130070 run in
  // parallel by index, so a toggle can only be moved or inserted in all of them together.
  TSpeedButton97** toggles[] = {&btnIncEndTime, &btnIncRange, &btnIncShort, &btnIncLong, &btnIncChPos, &btnColored, &btnSV};
  const char* names[] = {"btnIncEndTime", "btnIncRange", "btnIncShort", "btnIncLong", "btnIncChPos", "btnColored", "btnSV"};
  for (int i = 0; i < 7; ++i) {
    *toggles[i] = NewToggleButton(pnlWork, names[i], 114130010 + 10 * i,
                                  {ToggleX, ToggleTop + ToggleStep * i, ToggleWidth, ToggleHeight}, i + 1, true);
    // prnSpl does not exist yet at this point. The lambda holds only this and reads the member
    // when the button is clicked, by which time it is set.
    connect(*toggles[i], &QAbstractButton::clicked, this, [this] { prnSpl->RequestParse(); });
  }
  prnSpl = new TPrinterSpooler(printer_, pnlWork);
  prnSpl->setObjectName("prnSpl");
  prnSpl->AutoNewPage = true;
  prnSpl->ColorStructure = 8606271;
  prnSpl->SetPageLift(4);
  // The spooler reports back through these callbacks. They capture this, which is sound as long as
  // the spooler, a child of pnlWork, lives within the form.
  prnSpl->OnValuesChanged = [this] { UpdateStatus(); };
  prnSpl->OnRequestParse = [this] { BuildPages(); };
  prnSpl->OnNewPage = [this] { PrintPageHeader(*prnSpl, services_.ProductTitle); };
  prnSpl->MinimumArea = [this] { return ListingMinimumArea(*prnSpl); };
  btnPrint = NewDialogButton(pnlWork, "btnPrint", 114130002, {0, 0, 108, 25});
  labCopies = NewDialogLabel(pnlWork, "labCopies", 114130100, {0, 0, 60, 20});
  ediCopies = NewNamed<QSpinBox>(pnlWork, "ediCopies");
  ediCopies->setRange(1, 99);
  ediCopies->setValue(1);
  btnPrinterSetup = NewDialogButton(pnlWork, "btnPrinterSetup", 114130003, {0, 0, 108, 25});
  btnClose = NewDialogButton(pnlWork, "btnClose", 114010505, {0, 0, 108, 25});
  btnPrevPage = NewDialogButton(pnlWork, "btnPrevPage", 0, {0, 0, 40, 23});
  btnPrevPage->SetCaption("< <");
  btnNextPage = NewDialogButton(pnlWork, "btnNextPage", 0, {0, 0, 40, 23});
  btnNextPage->SetCaption("> >");
  labPos = NewDialogLabel(pnlWork, "labPos", 0, {0, 0, 80, 23});
  labPos->setAlignment(Qt::AlignCenter);
  labDPI = NewDialogLabel(pnlWork, "labDPI", 0, {ToggleX, 350, ToggleWidth, 18});
  labRes = NewDialogLabel(pnlWork, "labRes", 0, {ToggleX, 368, ToggleWidth, 18});
  labStatus = NewDialogLabel(pnlWork, "labStatus", 0, {ToggleX, 386, ToggleWidth + 10, 36});
  labStatus->setWordWrap(true);
  // Without this the labels could paint their own background over the gradient behind them.
  for (QLabel* label : {labExpl, labCopies, labPos, labDPI, labRes, labStatus}) label->setAttribute(Qt::WA_TranslucentBackground);

  connect(btnPrint, &QAbstractButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnPrinterSetup, &QAbstractButton::clicked, this, [this] { btnPrinterSetupClick(); });
  // Setting the result does two things: it ends the modal run, and it makes the progress callback
  // in BuildPages return false, so a long build stops too.
  connect(btnClose, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnPrevPage, &QAbstractButton::clicked, this, [this] { SetPage(prnSpl->CurrentPage() - 1); });
  connect(btnNextPage, &QAbstractButton::clicked, this, [this] { SetPage(prnSpl->CurrentPage() + 1); });
  connect(ediCopies, &QSpinBox::valueChanged, this, [this](int Value) { prnSpl->Copies = Value; });
  // Moves over the dialog outside the preview reach the form, which hides the margin guides.
  for (QWidget* area : std::initializer_list<QWidget*>{this, pnlWork, Gradient1}) area->setMouseTracking(true);
  // Has to come last, because it skins, translates and places the controls and so needs them all
  // to exist.
  FormCreate();
}

TfrmPrint::~TfrmPrint() = default;

// The design size is set before LoadWindowPos can replace it with the stored one, and
// PlaceControls follows at the end because it works from the panel size that results.
void TfrmPrint::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_Print.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  prnSpl->ShowDebugInfos = services_.Debug;
  SetSizeable(true);
  ApplySkin();
  ApplyLanguage();
  LoadWindowPos();
  PlaceControls();
}

void TfrmPrint::FormResize() {
  TfrmStandardWin::FormResize();
  prnSpl->Refresh();
}

// Places everything from the panel's current size. With page buttons 23 high, a panel 500 high
// gives a preview of 500 - 23 - 100 = 377, which ends at 437 and has the page buttons at 445. The
// lower limit of 1 keeps the preview from a zero or negative size in a small window.
void TfrmPrint::PlaceControls() {
  const int width = pnlWork->width(), height = pnlWork->height();
  prnSpl->setGeometry(PreviewLeft, PreviewTop, std::max(1, width - PreviewLeft - RightColumn - 10),
                      std::max(1, height - btnNextPage->height() - 100));
  const int right = width - RightColumn;
  btnPrint->move(right, PreviewTop);
  labCopies->move(right, PreviewTop + 34);
  ediCopies->setGeometry(right + 60, PreviewTop + 32, 48, 24);
  btnPrinterSetup->move(right, PreviewTop + 66);
  btnClose->move(right, height - 37);
  // Taken from the preview's new geometry, so it must be set first. labPos is centred below it and
  // moved before the two buttons, which are put against its left and right edges.
  const int navigation = prnSpl->y() + prnSpl->height() + 8;
  const int middle = prnSpl->x() + prnSpl->width() / 2;
  labPos->move(middle - labPos->width() / 2, navigation);
  btnPrevPage->move(labPos->x() - btnPrevPage->width(), navigation);
  btnNextPage->move(labPos->x() + labPos->width(), navigation);
}

void TfrmPrint::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {});
  SkinCheckButtons({btnIncEndTime, btnIncRange, btnIncShort, btnIncLong, btnIncChPos, btnColored, btnSV});
  // The skin may be missing; the buttons and the gradient then keep their own look.
  if (const TSkinNew* skin = WindowServices().Skin) {
    for (TSpeedButton97* button : {btnPrinterSetup, btnPrint, btnClose, btnPrevPage, btnNextPage}) {
      skin->SkinButton(button, "btnSimpleOnWin");
    }
    skin->SkinGradient(Gradient1);
  }
}

// The panel is placed first, since the gradient and PlaceControls both take their size from it.
void TfrmPrint::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
  Gradient1->setGeometry(0, 0, pnlWork->width(), pnlWork->height());
  PlaceControls();
}

// The order counts: SpreadKeys needs the captions in the new language, and FitCheckButtons comes
// after it so that it measures the final ones.
void TfrmPrint::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextCaption);
  std::string used;
  SpreadKeys({btnIncEndTime, btnIncRange, btnIncShort, btnIncLong, btnIncChPos, btnColored, btnSV, btnClose, btnPrint}, used);
  FitCheckButtons({btnIncEndTime, btnIncRange, btnIncShort, btnIncLong, btnIncChPos, btnColored, btnSV});
}

// Filled by position, so the order has to match the fields of TPrintOptions. It is the order of
// the toggles on screen, not that of the PrintOption numbers in Run.
TPrintOptions TfrmPrint::Options() const {
  return {btnIncEndTime->Down(), btnIncRange->Down(), btnIncShort->Down(), btnIncLong->Down(),
          btnIncChPos->Down(),   btnColored->Down(),  btnSV->Down()};
}

void TfrmPrint::BuildPages() {
  const TPrintSources sources{services_.ChannelSetup, services_.Settings, services_.ProductTitle};
  // The qualified name is needed because the member of the same name hides the free function. The
  // callback returns true to go on and false to stop. Its percentage is that of records done, for
  // example 30 * 100 / 120 = 25, and the lower limit of 1 avoids a division by zero.
  qv::BuildPages(*prnSpl, printList_, Options(), sources, [this](int Index, int Count) {
    labStatus->setText(QString::fromStdString(WindowText(TextProgress) + " " +
                                              std::to_string(Index * 100 / std::max(1, Count)) + "%"));
    // Events are handled only at every tenth record, which keeps the window responsive at little
    // cost. A click on Close comes in here and ends the build through the changed ModalResult.
    if (Index % 10 != 0) return true;
    QCoreApplication::processEvents();
    return ModalResult == mrNone;
  });
  // Replaces the progress text, also after a build that was stopped.
  UpdateStatus();
}

void TfrmPrint::UpdateStatus() {
  const int page = prnSpl->CurrentPage(), count = prnSpl->PageCount();
  labDPI->setText(QString::fromStdString(std::to_string(prnSpl->ResolutionX()) + " x " +
                                         std::to_string(prnSpl->ResolutionY()) + " dpi"));
  labRes->setText(QString::fromStdString(std::to_string(static_cast<int>(prnSpl->ZoomFactor())) + "%"));
  // The page text gives way to a problem, and a missing printer comes before an area that is too
  // small. The area is only tested when there is something to print.
  std::string status = FormatNumbers(WindowText(TextPageOfPages), {page, count});
  if (!prnSpl->HasPrinter()) {
    status = WindowText(TextNoPrinter);
  } else if (printList_.GetCount() > 0 && !ListingFits(*prnSpl)) {
    status = WindowText(TextAreaTooSmall);
  }
  labStatus->setText(QString::fromStdString(status));
  labPos->setText(QString::fromStdString(std::to_string(page) + "/" + std::to_string(count)));
  // Pages count from 1. With a single page both buttons are disabled.
  btnPrevPage->setEnabled(page != 1);
  btnNextPage->setEnabled(page != count);
}

// Passes the number on unchecked; FormKeyDown calls it with 0 for the Home key and with the page
// count for End.
void TfrmPrint::SetPage(int Page) {
  prnSpl->SetCurrentPage(Page);
  UpdateStatus();
}

void TfrmPrint::btnPrintClick() {
  if (printList_.GetCount() == 0) {
    AskMarkQuestion(false, "", WindowText(TextNothingMarked), 2, MsgDlgButtons({mbOK}));
    return;
  }
  // Tested only with a printer at hand. Without one Print itself returns false and the status
  // label says so.
  if (prnSpl->HasPrinter() && !ListingFits(*prnSpl)) {
    AskMarkQuestion(false, "", WindowText(TextAreaTooSmall), 2, MsgDlgButtons({mbOK}));
    return;
  }
  // The spin box reports changes only, and its first value was set before the signal was
  // connected, so an untouched count reaches the spooler here.
  prnSpl->Copies = ediCopies->value();
  const std::string when = FormatDateTime("ddddd hh:nn", ConvertUtcToLocal(NowUtc()));
  if (!prnSpl->Print(services_.ProductTitle + " " + WindowText(TextPrintOf) + " " + when)) {
    labStatus->setText(QString::fromStdString(WindowText(TextNoPrinter)));
  }
}

void TfrmPrint::btnPrinterSetupClick() {
  if (!printer_.HasSetup()) {
    AskMarkQuestion(false, "", WindowText(TextNoSetup), 2, MsgDlgButtons({mbOK}));
    return;
  }
  printer_.Setup(this);
  // The setup may have changed paper or resolution, on which the preview depends.
  prnSpl->Refresh();
}

// The paging keys go through click(), which does nothing on a disabled button, so they stop at the
// first and last page by themselves. Setting Key to 0 marks it as handled; other keys leave
// through default with Key unchanged.
void TfrmPrint::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  switch (Key) {
    case VK_PRIOR: btnPrevPage->click(); break;
    case VK_NEXT: btnNextPage->click(); break;
    case VK_HOME: SetPage(0); break;
    case VK_END: SetPage(prnSpl->PageCount()); break;
    case VK_ESCAPE: btnClose->click(); break;
    default: return;
  }
  Key = 0;
  UpdateStatus();
}

void TfrmPrint::mouseMoveEvent(QMouseEvent* Event) {
  TfrmStandardWin::mouseMoveEvent(Event);
  prnSpl->HideGuidesOnLeave();
}

// printList_ owns its own copy of the record. Only the copy lets go of its picture; the source
// keeps its own.
void TfrmPrint::AddCopy(const TTVDat& Dat) {
  auto copy = std::make_unique<TTVDat>();
  copy->Assign(&Dat);
  copy->Picture.reset();
  printList_.Add(std::move(copy));
}

// Takes the marked records and skips empty places in the list. With none marked the dialog still
// opens, and btnPrintClick then tells the user. A null source returns at once and leaves the
// earlier list alone.
void TfrmPrint::Execute(const TVD* Source) {
  if (!Source) return;
  printList_.Clear();
  for (const TTVDat* dat : Source->Records) {
    if (dat && dat->Marked) AddCopy(*dat);
  }
  Run();
}

// Prints this one record whether it is marked or not.
void TfrmPrint::Execute(const TTVDat* Source) {
  if (!Source) return;
  printList_.Clear();
  AddCopy(*Source);
  Run();
}

void TfrmPrint::Run() {
  // Stands in when the services bring no settings: the toggles start from its defaults, and what
  // is stored into it afterwards is lost on return.
  TUser none;
  TUser& settings = services_.Settings ? *services_.Settings : none;
  // The option numbers do not follow the toggles on screen: btnIncRange is the second toggle but
  // PrintOption4. The same pairs must be used when storing below.
  btnIncEndTime->SetDown(settings.PrintOption1);
  btnIncShort->SetDown(settings.PrintOption2);
  btnIncLong->SetDown(settings.PrintOption3);
  btnIncRange->SetDown(settings.PrintOption4);
  btnIncChPos->SetDown(settings.PrintOption5);
  btnColored->SetDown(settings.PrintOption6);
  btnSV->SetDown(settings.PrintOption7);
  const std::string file = WindowSettingsPath();
  if (WindowServices().Features.KeepWindowPos && !file.empty()) {
    // Without stored borders the spooler keeps those it has.
    if (const std::optional<TPrintBorders> borders = LoadPrintBorders(file, GlobalVersionInfo, objectName().toStdString())) {
      prnSpl->SetBorderLeft(borders->Left);
      prnSpl->SetBorderTop(borders->Top);
      prnSpl->SetBorderRight(borders->Right);
      prnSpl->SetBorderBottom(borders->Bottom);
    }
  }
  // Clears the result of an earlier run. With mrOk left over, the callback in BuildPages would
  // stop the build at its first check.
  ModalResult = mrNone;
  ShowModal();
  SaveWindowPos();
  {
    // Stored however the dialog was closed; ModalResult is not consulted.
    settings.PrintOption1 = btnIncEndTime->Down();
    settings.PrintOption2 = btnIncShort->Down();
    settings.PrintOption3 = btnIncLong->Down();
    settings.PrintOption4 = btnIncRange->Down();
    settings.PrintOption5 = btnIncChPos->Down();
    settings.PrintOption6 = btnColored->Down();
    settings.PrintOption7 = btnSV->Down();
  }
  if (!file.empty()) {
    SavePrintBorders(file, GlobalVersionInfo, objectName().toStdString(),
                     {prnSpl->BorderLeft(), prnSpl->BorderTop(), prnSpl->BorderRight(), prnSpl->BorderBottom()});
  }
}

}  // namespace qv
