/*
 * Runs a gravitation simulation in a dialog: a timer steps World, DrawFrame paints the bodies into
 * screen_, and Flip follows each drawing. Painting ScrBox only copies the finished image of
 * screen_. Sliders and boxes write their values into World as they change, while the toggle
 * buttons are read afresh at each step or frame. A left drag on ScrBox halts the timer and adds a
 * body or a whole system on release. The constructor has to create the controls before it gives
 * them texts, and connects the handlers after both.
 */
#include "shell/gravi/frm_gravi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/base/format_numbers.h"
#include "foundation/gui/translate_components.h"
#include "ui/window/window_services.h"

// The star sprite travels inside the library; a static library needs its resources named.
static void LoadGraviResources() { Q_INIT_RESOURCE(gravi); }

namespace qv {

namespace {

constexpr std::int32_t TextCaption = 114500000, TextTrailCaption = 114500001, TextBodies = 114500002;
constexpr std::int32_t TextFarModes = 114500020, TextFixed = 114500040, TextSinglePage = 114500041,
                       TextSystemsPage = 114500042, TextFirstPreset = 114500050;

QString Text(std::int32_t id) { return QString::fromStdString(WindowText(id)); }

QPushButton* NewButton(QWidget* parent, const char* name, std::int32_t tag, bool toggle = false, bool down = false) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setProperty(TagProperty, tag);
  button->setCheckable(toggle);
  // Works only on a checkable button, so it has to follow setCheckable.
  button->setChecked(down);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QSlider* NewTrack(QWidget* parent, const char* name, int minimum, int maximum, int position) {
  auto* track = new QSlider(Qt::Horizontal, parent);
  track->setObjectName(name);
  track->setRange(minimum, maximum);
  // A slider holds its value inside its range, so the range is set first.
  track->setValue(position);
  return track;
}

std::vector<std::uint8_t> StarPicture() {
  // Registers the resource before its path is opened. The helper stands outside the namespace
  // because Q_INIT_RESOURCE can't be used inside one.
  LoadGraviResources();
  QFile file(":/gravi/star.bmp");
  // An empty result is refused by LoadFromStream as not being a bitmap, so the dialog's
  // constructor throws.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

void TGraviBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Handlers may be unset: ScrBox has none until Connect, and BoxSizeCol is given only OnPaint.
  if (OnPaint) OnPaint(painter);
}

void TGraviBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
}

void TGraviBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TGraviBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event->button(), event->position().toPoint());
}

void TGraviBox::resizeEvent(QResizeEvent*) {
  if (OnResize) OnResize();
}

TfrmGravi::TfrmGravi(QWidget* owner) : QDialog(owner), star_(0, 15, 0) {
  star_.LoadFromStream(StarPicture());
  // Starts empty; the real size comes from FormResize, which ScrBox reaches through OnResize. That
  // handler and Target must therefore be in place before the first resize event.
  screen_ = std::make_unique<TScreen64>(0, 15, 0);
  CreateControls();
  ApplyLanguage();
  screen_->Target = ScrBox;
  Connect();
  resize(960, 640);
}

TfrmGravi::~TfrmGravi() { Timer.stop(); }

void TfrmGravi::CreateControls() {
  auto* layout = new QHBoxLayout(this);
  ScrBox = new TGraviBox(this);
  ScrBox->setObjectName("ScrBox");
  ScrBox->setMinimumSize(200, 200);
  ScrBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(ScrBox, 1);

  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  // At least the design's width, wider where a language's border mode needs it.
  panel->setMinimumWidth(260);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* side = new QVBoxLayout(panel);
  side->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);

  labAnzPl = new QLabel(panel);
  labAnzPl->setObjectName("labAnzPl");
  side->addWidget(labAnzPl);
  TrackBarSpeed = NewTrack(panel, "TrackBarSpeed", 5, 200, 20);
  // Set by hand because the slider is not connected yet. The position is the pause between steps
  // in milliseconds, so a lower one runs faster.
  Timer.setInterval(TrackBarSpeed->value());
  side->addWidget(TrackBarSpeed);

  auto* run = new QGridLayout;
  btnGo = NewButton(panel, "btnGo", 114500010);
  btnStop = NewButton(panel, "btnStop", 114500011);
  btnReset = NewButton(panel, "btnReset", 114500012);
  btnDelAllMovable = NewButton(panel, "btnDelAllMovable", 114500013);
  plDelAllStatic = NewButton(panel, "plDelAllStatic", 114500014);
  btnReverseGrav = NewButton(panel, "btnReverseGrav", 114500015);
  run->addWidget(btnGo, 0, 0);
  run->addWidget(btnStop, 0, 1);
  run->addWidget(btnReset, 1, 0);
  run->addWidget(btnDelAllMovable, 1, 1);
  run->addWidget(plDelAllStatic, 2, 0);
  side->addLayout(run);

  auto* gravity = new QHBoxLayout;
  SpinGrav = new QSpinBox(panel);
  SpinGrav->setObjectName("SpinGrav");
  SpinGrav->setRange(-10000, 10000);
  // Drops any fraction for display only: with no handler connected yet, World.G keeps its exact
  // value.
  SpinGrav->setValue(static_cast<int>(World.G));
  gravity->addWidget(SpinGrav);
  gravity->addWidget(btnReverseGrav);
  side->addLayout(gravity);
  trkFriction = NewTrack(panel, "trkFriction", 0, 100, World.Friction);
  side->addWidget(trkFriction);
  boxFarMode = new QComboBox(panel);
  boxFarMode->setObjectName("boxFarMode");
  boxFarMode->setProperty(TagProperty, TextFarModes);
  boxFarMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  side->addWidget(boxFarMode);

  auto* toggles = new QGridLayout;
  btnScreenRefresh = NewButton(panel, "btnScreenRefresh", 114500030, true, true);
  btnGrav = NewButton(panel, "btnGrav", 114500031, true, true);
  btnImpacts = NewButton(panel, "btnImpacts", 114500032, true, true);
  btnCenter = NewButton(panel, "btnCenter", 114500033, true, true);
  btnEarthGrav = NewButton(panel, "btnEarthGrav", 114500034, true, false);
  btnVectors = NewButton(panel, "btnVectors", 114500035, true, false);
  int at = 0;
  for (QPushButton* toggle : {btnScreenRefresh, btnGrav, btnImpacts, btnCenter, btnEarthGrav, btnVectors}) {
    // Fills rows of two: btnCenter, at index 3, lands in row 1, column 1.
    toggles->addWidget(toggle, at / 2, at % 2);
    ++at;
  }
  side->addLayout(toggles);

  pages = new QTabWidget(panel);
  pages->setObjectName("pages");
  auto* single = new QWidget;
  auto* singleLayout = new QVBoxLayout(single);
  auto* size = new QHBoxLayout;
  trkNewsize = NewTrack(single, "trkNewsize", 1, static_cast<int>(MaxNewSize), 1);
  ediNewSize = new QSpinBox(single);
  ediNewSize->setObjectName("ediNewSize");
  // The same range as trkNewsize, so a value passed from one to the other is never cut. It also
  // lifts the box from 0 to 1, where the slider starts.
  ediNewSize->setRange(1, static_cast<int>(MaxNewSize));
  size->addWidget(trkNewsize);
  size->addWidget(ediNewSize);
  singleLayout->addLayout(size);
  BoxSizeCol = new TGraviBox(single);
  BoxSizeCol->setObjectName("BoxSizeCol");
  BoxSizeCol->setFixedHeight(12);
  singleLayout->addWidget(BoxSizeCol);
  boxFixed = new QCheckBox(single);
  boxFixed->setObjectName("boxFixed");
  boxFixed->setProperty(TagProperty, TextFixed);
  singleLayout->addWidget(boxFixed);
  singleLayout->addStretch();
  // The page order matters: ScrBoxMouseUp takes index 0 as the single body page, and ApplyLanguage
  // names the tabs by index.
  pages->addTab(single, QString());

  auto* systems = new QWidget;
  auto* systemsLayout = new QVBoxLayout(systems);
  auto* group = new QGroupBox(systems);
  group->setObjectName("grpPredif");
  auto* groupLayout = new QVBoxLayout(group);
  // The position of a button is the value of its TGraviPreset, as ChosenPreset casts the index,
  // and it also picks the text.
  for (int i = 0; i < 6; ++i) {
    grpPredif[i] = new QRadioButton(group);
    groupLayout->addWidget(grpPredif[i]);
  }
  grpPredif[0]->setChecked(true);
  systemsLayout->addWidget(group);
  trkDensity = NewTrack(systems, "trkDensity", 10, 200, 80);
  systemsLayout->addWidget(trkDensity);
  boxFixed2 = new QCheckBox(systems);
  boxFixed2->setObjectName("boxFixed2");
  boxFixed2->setProperty(TagProperty, TextFixed);
  systemsLayout->addWidget(boxFixed2);
  pages->addTab(systems, QString());
  side->addWidget(pages);
  side->addStretch();
}

// The texts of the loaded language; runs before the handlers are connected, so refilling the
// border modes does not reach the world.
void TfrmGravi::ApplyLanguage() {
  if (const TLanguage* language = WindowServices().Language) TranslateComponents(*language, this);
  // Follows the translation, since refilling the list would lose the selection.
  boxFarMode->setCurrentIndex(World.BorderMode);
  pages->setTabText(0, Text(TextSinglePage));
  pages->setTabText(1, Text(TextSystemsPage));
  for (int i = 0; i < 6; ++i) grpPredif[i]->setText(Text(TextFirstPreset + i));
  ShowCaption();
  ShowBodyCount();
}

void TfrmGravi::ShowCaption() {
  setWindowTitle(Text(btnScreenRefresh->isChecked() ? TextCaption : TextTrailCaption));
}

void TfrmGravi::ShowBodyCount() {
  labAnzPl->setText(QString::fromStdString(
      FormatNumbers(WindowText(TextBodies), {static_cast<std::int64_t>(World.Bodies.size())})));
}

void TfrmGravi::Connect() {
  connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(TrackBarSpeed, &QSlider::valueChanged, this, [this](int position) { Timer.setInterval(position); });
  connect(btnGo, &QPushButton::clicked, this, [this] { Timer.start(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { Timer.stop(); });
  connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
  connect(btnDelAllMovable, &QPushButton::clicked, this, [this] { btnDelAllMovableClick(); });
  connect(plDelAllStatic, &QPushButton::clicked, this, [this] { plDelAllStaticClick(); });
  connect(SpinGrav, &QSpinBox::valueChanged, this, [this](int value) { World.G = value; });
  connect(btnReverseGrav, &QPushButton::clicked, this, [this] { btnReverseGravClick(); });
  connect(trkFriction, &QSlider::valueChanged, this, [this](int position) { World.Friction = position; });
  // The two controls mirror each other without an endless loop, because setting an unchanged value
  // sends no signal: the slider moves to 50, sets the box to 50, and the box finds the slider
  // already there.
  connect(trkNewsize, &QSlider::valueChanged, ediNewSize, &QSpinBox::setValue);
  connect(ediNewSize, &QSpinBox::valueChanged, trkNewsize, &QSlider::setValue);
  connect(boxFarMode, &QComboBox::currentIndexChanged, this,
          [this](int index) { World.BorderMode = static_cast<TBorderMode>(index); });
  connect(btnScreenRefresh, &QPushButton::clicked, this, [this] { btnScreenRefreshClick(); });
  ScrBox->OnPaint = [this](QPainter& painter) { painter.drawImage(0, 0, screen_->Image()); };
  ScrBox->OnMouseDown = [this](Qt::MouseButton button, QPoint at) { ScrBoxMouseDown(button, at); };
  ScrBox->OnMouseMove = [this](QPoint at) { ScrBoxMouseMove(at); };
  ScrBox->OnMouseUp = [this](Qt::MouseButton button, QPoint at) {
    if (button == Qt::LeftButton) ScrBoxMouseUp(at);
  };
  ScrBox->OnResize = [this] { FormResize(); };
  BoxSizeCol->OnPaint = [this](QPainter& painter) {
    // Built anew for each paint, so the colour band fits the current width.
    TScreen64 band(BoxSizeCol->width(), 15, BoxSizeCol->height());
    DrawSizeColours(band);
    painter.drawImage(0, 0, band.Image());
  };
}

void TfrmGravi::ShowGravi() {
  // Started first because exec returns only when the dialog closes; the ticks arrive in its event
  // loop.
  Timer.start();
  exec();
}

void TfrmGravi::DrawFrame() {
  // The qv:: is needed, as the method's own name hides the free function.
  qv::DrawFrame(World, *screen_, star_, {.clearFirst = btnScreenRefresh->isChecked(), .vectors = btnVectors->isChecked()});
}

void TfrmGravi::TimerTimer() {
  // Reading the buttons here lets a toggle take effect at the next step without a handler of its
  // own.
  World.Step({.gravitation = btnGrav->isChecked(),
              .impacts = btnImpacts->isChecked(),
              .center = btnCenter->isChecked(),
              .earthGravity = btnEarthGrav->isChecked()});
  DrawFrame();
  ShowBodyCount();
  screen_->Flip();
}

void TfrmGravi::btnResetClick() {
  World.Bodies.clear();
  // Drawn at once because the timer may be stopped, and then no tick would show the change.
  DrawFrame();
  screen_->Flip();
}

void TfrmGravi::btnDelAllMovableClick() {
  std::erase_if(World.Bodies, [](const Tplanet& body) { return !body.fixed; });
  DrawFrame();
  screen_->Flip();
}

void TfrmGravi::plDelAllStaticClick() {
  std::erase_if(World.Bodies, [](const Tplanet& body) { return body.fixed; });
  DrawFrame();
  screen_->Flip();
}

// Goes through the spin box so that its handler updates World.G and the display agrees. The range
// is symmetric, so the negated value fits: 250 becomes -250.
void TfrmGravi::btnReverseGravClick() { SpinGrav->setValue(-SpinGrav->value()); }

void TfrmGravi::btnScreenRefreshClick() { ShowCaption(); }

void TfrmGravi::ScrBoxMouseDown(Qt::MouseButton button, QPoint at) {
  if (button == Qt::LeftButton) {
    // Has to be read before the stop, so that the release can restart a running simulation and
    // leave a halted one halted.
    timerWasOn_ = Timer.isActive();
    Timer.stop();
    dragging_ = true;
    // Both ends start at the same point, so the drag is empty until the mouse moves.
    dragStart_ = dragNow_ = at;
  } else if (button == Qt::RightButton) {
    // Wipes the picture only; the bodies stay in World and appear again with the next frame.
    screen_->Clear(0);
    screen_->Flip();
  }
}

void TfrmGravi::ScrBoxMouseMove(QPoint at) {
  if (dragging_) dragNow_ = at;
}

TGraviPreset TfrmGravi::ChosenPreset() const {
  for (int i = 0; i < 6; ++i)
    if (grpPredif[i]->isChecked()) return static_cast<TGraviPreset>(i);
  return gpCometSwarm;
}

void TfrmGravi::ScrBoxMouseUp(QPoint at) {
  if (!dragging_) return;
  dragging_ = false;
  dragNow_ = at;
  const auto start = World.ToWorld(dragStart_.x(), dragStart_.y());
  // Pressing at (100, 100) and releasing at (150, 80) gives (50, -20), which goes through the same
  // conversion as a point.
  const QPoint vector = dragNow_ - dragStart_;
  const auto drag = World.ToWorld(vector.x(), vector.y());
  if (pages->currentIndex() == 0) {
    // The speed is a tenth of the drag in world units: a drag of 50 along x gives vx = 5.
    World.Add({.y = start.y, .x = start.x, .vx = drag.x / 10, .vy = drag.y / 10,
               .mass = static_cast<double>(trkNewsize->value()), .fixed = static_cast<std::uint8_t>(boxFixed->isChecked())});
  } else {
    BuildPreset(World, ChosenPreset(),
                {.start = start, .drag = drag, .startOnScreen = {dragStart_.x(), dragStart_.y()},
                 .density = trkDensity->value(), .fixedCentre = boxFixed2->isChecked()});
    // The fixed centre holds for one system and must be ticked again for the next; boxFixed on the
    // other page keeps its state.
    boxFixed2->setChecked(false);
  }
  DrawFrame();
  screen_->Flip();
  if (timerWasOn_) Timer.start();
}

void TfrmGravi::FormResize() {
  // The surface and the world get the same size, so that bodies are placed for the area that is
  // drawn.
  screen_->SetSize(ScrBox->width(), ScrBox->height());
  World.SetScreenSize(ScrBox->width(), ScrBox->height());
  screen_->Flip();
}

}  // namespace qv
