/*
 * Declares the modal window that owns the simulated world, its timer and the surface the bodies
 * are drawn on, together with a small widget that works through callbacks. World, timer and
 * surface are members of the dialog, so the simulation ends with the window.
 */
#pragma once
// The hidden gravitation toy: bodies thrown with the mouse attract, collide and merge, drawn
// into a 15-bit surface every timer tick.
#include "shell/gravi/gravi_frame.h"
#include "shell/gravi/gravi_presets.h"
#include "shell/gravi/screen64.h"

#include <functional>
#include <memory>

#include <QDialog>
#include <QPoint>
#include <QTimer>

// Forward declarations are enough here, because the form holds these widgets by pointer.
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace qv {

// A widget that shows a surface and reports the mouse.
class TGraviBox : public QWidget {
public:
  explicit TGraviBox(QWidget* parent) : QWidget(parent) {}
  // Plain callbacks in place of signals, so the class needs no Q_OBJECT. Each is empty until
  // assigned, and calling an empty std::function throws std::bad_function_call.
  std::function<void(QPainter&)> OnPaint;
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown, OnMouseUp;
  std::function<void(QPoint)> OnMouseMove;
  std::function<void()> OnResize;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent*) override;
};

class TfrmGravi : public QDialog {
public:
  explicit TfrmGravi(QWidget* owner);
  ~TfrmGravi() override;

  // Starts the timer and shows the window modally; the caller frees it.
  void ShowGravi();

  void TimerTimer();
  void btnResetClick();
  void btnDelAllMovableClick();
  void plDelAllStaticClick();
  void btnReverseGravClick();
  void btnScreenRefreshClick();
  void ScrBoxMouseDown(Qt::MouseButton button, QPoint at);
  void ScrBoxMouseMove(QPoint at);
  void ScrBoxMouseUp(QPoint at);
  void FormResize();

  TGravitation World;
  QTimer Timer;
  // The widget pointers below have no default value, so none may be read before it is assigned.
  TGraviBox* ScrBox;
  TGraviBox* BoxSizeCol;
  QLabel* labAnzPl;
  QSlider* TrackBarSpeed;
  QPushButton *btnGo, *btnStop, *btnReset, *btnDelAllMovable, *plDelAllStatic, *btnReverseGrav;
  QPushButton *btnScreenRefresh, *btnGrav, *btnImpacts, *btnCenter, *btnEarthGrav, *btnVectors;
  QSpinBox* SpinGrav;
  QSlider* trkFriction;
  QSlider* trkNewsize;
  QSpinBox* ediNewSize;
  QComboBox* boxFarMode;
  QTabWidget* pages;
  QCheckBox* boxFixed;
  // Six buttons, as many as TGraviPreset has values.
  QRadioButton* grpPredif[6];
  QSlider* trkDensity;
  QCheckBox* boxFixed2;

  // Dereferences screen_ unchecked, so it may be called only while the surface exists.
  const TScreen64& Screen() const { return *screen_; }

private:
  void CreateControls();
  void ApplyLanguage();
  void ShowCaption();
  void ShowBodyCount();
  void Connect();
  // Inside the class this name hides the free DrawFrame of gravi_frame.h; calling that one takes
  // the qv:: qualifier.
  void DrawFrame();
  TGraviPreset ChosenPreset() const;

  // Members die before the QDialog base deletes its child widgets, so nothing a child does that
  // late may touch the surface.
  std::unique_ptr<TScreen64> screen_;
  TBitmap64 star_;
  QPoint dragStart_, dragNow_;
  bool dragging_ = false;
  bool timerWasOn_ = false;
};

}  // namespace qv
