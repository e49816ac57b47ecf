/*
 * Shows program state and a colour bench on two tabs, reaching the rest of the program through
 * TDebugInfoSource. The first tab pulls fresh text on a button press or from RefreshTimer. On the
 * second, the selected "key=colour" rows take their colour from the dialog behind Shape1 or from
 * the screen picker, and both ways end in SetPickedColor. Button1Click joins the rows into one
 * line for the source to parse. Picking lasts exactly as long as TimercolorPicker runs, which the
 * mouse handlers test through Picking().
 */
#include "shell/smallwin/frm_debug.h"

#include "foundation/graphics/color.h"
#include "platform/gui/qt_color.h"
#include "ui/controls/custom_shape.h"

#include <cmath>
#include <cstdio>

#include <QCheckBox>
#include <QColorDialog>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

// The order here is the order of the rows in lstCol and so of the fields Button1Click joins.
constexpr const char* ColorSetKeys[] = {"TxtGrnd", "TxtGrndSel", "Night1", "Night2", "NightSel", "Morn1", "Morn2",
                                        "MornSel", "Day1",    "Day2",       "DaySel", "Eve1",   "Eve2",     "EveSel",
                                        "Emin1",   "Emin2",   "Txt",        "TxtTime", "TxtSel", "IntensTint"};

// Days as "d hh:mm:ss".
std::string UsageText(double days) {
  // The source reports a negative time while there are no settings.
  if (days < 0) return "-";
  // Rounding keeps a value a hair under a full second from losing that second. For example, 1.5
  // days are 129600 seconds: 1 day, 36 % 24 = 12 hours and no minutes or seconds, so "1 12:00:00".
  const auto seconds = static_cast<long long>(std::llround(days * 86400));
  char text[48];
  std::snprintf(text, sizeof text, "%lld %02lld:%02lld:%02lld", seconds / 86400, seconds / 3600 % 24,
                seconds / 60 % 60, seconds % 60);
  return text;
}

// The part before the first "=", so "Night1=clRed" gives "Night1".
std::string LineName(const QString& line) { return line.section('=', 0, 0).trimmed().toStdString(); }

QPushButton* NewButton(QWidget* parent, const char* caption) { return new QPushButton(caption, parent); }

}  // namespace

// The source is kept as a reference and must outlive the window. Qt::Window makes this a window of
// its own even when it has an owner.
TfrmDebug::TfrmDebug(QWidget* owner, TDebugInfoSource& source) : QWidget(owner, Qt::Window), source_(source) {
  setWindowTitle("Debug Informations");
  resize(480, 380);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  auto* info = new QWidget(Pages);
  auto* infoLayout = new QGridLayout(info);
  Memo = new QPlainTextEdit(info);
  Memo->setReadOnly(true);
  mmoSock = new QPlainTextEdit(info);
  mmoSock->setReadOnly(true);
  labRecorders = new QLabel(info);
  btnRefresh = NewButton(info, "Refresh");
  boxRefresh = new QCheckBox("Auto refresh", info);
  SpeedButton971 = NewButton(info, "Clear");
  Button3 = NewButton(info, "Cache");
  infoLayout->addWidget(Memo, 0, 0, 1, 4);
  infoLayout->addWidget(mmoSock, 1, 0, 1, 4);
  infoLayout->addWidget(labRecorders, 2, 0, 1, 4);
  infoLayout->addWidget(btnRefresh, 3, 0);
  infoLayout->addWidget(boxRefresh, 3, 1);
  infoLayout->addWidget(SpeedButton971, 3, 2);
  infoLayout->addWidget(Button3, 3, 3);
  Pages->addTab(info, "Info");

  auto* colours = new QWidget(Pages);
  auto* colourLayout = new QGridLayout(colours);
  lstCol = new QListWidget(colours);
  lstCol->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Shape1 = new TCustomShape(colours);
  Shape1->setFixedSize(60, 40);
  // Mouse releases on the shape reach Shape1Click through this filter.
  Shape1->installEventFilter(this);
  mmoCol = new QPlainTextEdit(colours);
  btnCapture = NewButton(colours, "Capture");
  Button1 = NewButton(colours, "Apply");
  Button2 = NewButton(colours, "Active set");
  colourLayout->addWidget(lstCol, 0, 0, 4, 1);
  colourLayout->addWidget(Shape1, 0, 1);
  colourLayout->addWidget(btnCapture, 1, 1);
  colourLayout->addWidget(Button1, 2, 1);
  colourLayout->addWidget(Button2, 3, 1);
  colourLayout->addWidget(mmoCol, 4, 0, 1, 2);
  Pages->addTab(colours, "Colors");

  RefreshTimer.setInterval(RefreshIntervalMs);
  // Samples the colour under the cursor 20 times a second while picking.
  TimercolorPicker.setInterval(50);
  // The lambdas below capture this without a context object. That holds because each sender is a
  // member or child of this window and does not outlive it.
  QObject::connect(&RefreshTimer, &QTimer::timeout, [this] { btnRefreshClick(); });
  QObject::connect(&TimercolorPicker, &QTimer::timeout, [this] { TimercolorPickerTimer(); });
  QObject::connect(btnRefresh, &QPushButton::clicked, [this] { btnRefreshClick(); });
  // clicked fires on user action only; a setChecked call from code would not start or stop the
  // timer.
  QObject::connect(boxRefresh, &QCheckBox::clicked, [this] { boxRefreshClick(); });
  QObject::connect(SpeedButton971, &QPushButton::clicked, [this] { SpeedButton971Click(); });
  QObject::connect(Button3, &QPushButton::clicked, [this] { Button3Click(); });
  QObject::connect(lstCol, &QListWidget::itemClicked, [this] { lstColClick(); });
  QObject::connect(btnCapture, &QPushButton::clicked, [this] { btnCaptureClick(); });
  QObject::connect(Button1, &QPushButton::clicked, [this] { Button1Click(); });
  QObject::connect(Button2, &QPushButton::clicked, [this] { Button2Click(); });

  // FormCreate: the picker waits for its button. The screen is read per pixel when picking.
  TimercolorPicker.stop();
}

TfrmDebug::~TfrmDebug() = default;

void TfrmDebug::SetStatusText(const std::string& text) { StatusBar1->showMessage(QString::fromStdString(text)); }

void TfrmDebug::btnRefreshClick() {
  Memo->setPlainText(QString::fromStdString(
      "MainWinHndl : " + std::to_string(source_.MainWindowHandle()) + "\nStartWinHndl : " +
      std::to_string(source_.StartWindowHandle()) + "\nAnwenderzeit im Programm absolut : " +
      UsageText(source_.TotalUsageTime()) + "\nAnwenderzeit im Programm heute   : " +
      UsageText(source_.SessionUsageTime())));
  mmoSock->setPlainText(QString::fromStdString(source_.CacheStateText()));
  labRecorders->setText(QString::fromStdString("Aufträge Rekorderschnittstelle " +
                                               std::to_string(source_.QueuedRecorderTasks())));
}

void TfrmDebug::boxRefreshClick() {
  // The first automatic refresh comes one interval after the box is ticked, not at once.
  if (boxRefresh->isChecked())
    RefreshTimer.start();
  else
    RefreshTimer.stop();
  btnRefresh->setEnabled(!boxRefresh->isChecked());
}

void TfrmDebug::SpeedButton971Click() {
  Memo->clear();
  mmoSock->clear();
}

void TfrmDebug::Button3Click() { mmoSock->setPlainText(QString::fromStdString(source_.CacheStateText())); }

void TfrmDebug::showEvent(QShowEvent* event) {
  // Each show event rebuilds the rows with clRed, so colours picked earlier are lost when the
  // window is shown again. Without the clear the rows would double.
  lstCol->clear();
  for (const char* key : ColorSetKeys) lstCol->addItem(QString(key) + "=clRed");
  QWidget::showEvent(event);
}

void TfrmDebug::lstColClick() {
  QListWidgetItem* item = lstCol->currentItem();
  if (!item) return;
  const std::string name = LineName(item->text());
  // These two names stand for fields that hold no colour, so their text must not go to
  // StringToColor.
  if (name == "Name" || name == "ID") return;
  Shape1->SetBrush({StringToColor(item->text().section('=', 1).trimmed().toStdString()), TBrushStyle::bsSolid});
}

void TfrmDebug::Shape1Click() {
  const QColor picked = QColorDialog::getColor(ToQColor(Shape1->Brush().Color), this);
  // A cancelled dialog returns an invalid colour, which leaves the shape and rows as they are.
  if (picked.isValid()) SetPickedColor(FromQRgb(picked.rgb()));
}

void TfrmDebug::btnCaptureClick() {
  TimercolorPicker.start();
  // The grab sends mouse presses to this window, so the click that ends picking arrives in
  // mousePressEvent instead of working the control under the cursor.
  grabMouse(Qt::CrossCursor);
}

void TfrmDebug::TimercolorPickerTimer() {
  const QPoint at = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) return;
  // The cursor position is global, but grabWindow counts from the screen's own corner. On a screen
  // that starts at x = 1920, a cursor at x = 2000 is read at 80.
  const QImage pixel = screen->grabWindow(0, at.x() - screen->geometry().x(), at.y() - screen->geometry().y(), 1, 1)
                           .toImage();
  // When the screen yields no image, the last picked colour stays.
  if (pixel.isNull()) return;
  SetPickedColor(FromQRgb(pixel.pixel(0, 0)));
}

void TfrmDebug::mousePressEvent(QMouseEvent* event) {
  // A left or right press ends picking and goes no further; other buttons take the normal path and
  // picking goes on.
  if (Picking() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    StopPicking();
    return;
  }
  QWidget::mousePressEvent(event);
}

bool TfrmDebug::eventFilter(QObject* watched, QEvent* event) {
  // While picking, a release over the shape must not open the colour dialog. The event is only
  // watched here and still reaches the shape.
  if (watched == Shape1 && event->type() == QEvent::MouseButtonRelease && !Picking()) Shape1Click();
  return QWidget::eventFilter(watched, event);
}

void TfrmDebug::StopPicking() {
  // The timer and the mouse grab start together and must end together, or the window would go on
  // holding the mouse.
  TimercolorPicker.stop();
  releaseMouse();
}

void TfrmDebug::SetPickedColor(TColor color) {
  Shape1->SetBrush({color, TBrushStyle::bsSolid});
  // With no row selected only the shape changes. Selected rows keep their name and get a new value
  // after the "=".
  for (QListWidgetItem* item : lstCol->selectedItems()) {
    const std::string name = LineName(item->text());
    if (name == "Name" || name == "ID") continue;
    item->setText(QString::fromStdString(name + "=" + ColorToString(color)));
  }
}

void TfrmDebug::Button1Click() {
  std::string line = "name=test; ";
  for (int i = 0; i < lstCol->count(); ++i) line += lstCol->item(i)->text().toStdString() + "; ";
  source_.ParseColorSet(line);
  mmoCol->setPlainText(QString::fromStdString(source_.ActiveColorSetText()));
}

void TfrmDebug::Button2Click() {
  // Without a main window the memo keeps its present text.
  if (!source_.MainWindowExists()) return;
  QString text = QString::fromStdString(source_.ActiveColorSetText());
  // Puts each field on its own line: "A=1; B=2" becomes two lines.
  text.replace("; ", "\n");
  mmoCol->setPlainText(text);
}

}  // namespace qv
