/*
 * Keeps the state that painting reads: the checked flag under its group rules, the pressed flag
 * and one program-wide pointer to the hot button. Mouse events update pressed_ and hotButton,
 * while a click returns from QAbstractButton through nextCheckState into SetDown, which applies
 * the group rules. State() gathers the result for the painting code. The pointer is an unguarded
 * global, so all of this belongs on the GUI thread.
 */
#include "ui/buttons/speed_button97.h"

#include "platform/gui/application_state.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace qv {
namespace {

TSpeedButton97* hotButton = nullptr;

}  // namespace

TSpeedButton97* HotButton() { return hotButton; }

// fontColPressed_ copies the default font's colour, which relies on font_ being declared before
// it; a later SetFont does not change it.
TSpeedButton97::TSpeedButton97(QWidget* parent) : QAbstractButton(parent), fontColPressed_(font_.Color) {
  setAttribute(Qt::WA_OpaquePaintEvent, opaque_);
  // A speed button never takes the focus; keys reach it through its accelerator.
  setFocusPolicy(Qt::NoFocus);
  ResetColors();
}

TSpeedButton97::~TSpeedButton97() {
  if (hotButton == this) hotButton = nullptr;
}

std::string TSpeedButton97::Caption() const { return text().toStdString(); }

void TSpeedButton97::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

void TSpeedButton97::SetFont(const TFont& font) { StoreAndRepaint(*this, font_, font); }

void TSpeedButton97::SetGlyph(const TBitmap& glyph) {
  glyph_.Assign(glyph);
  update();
}

template <typename Visit>
void TSpeedButton97::ForEachInGroup(Visit visit) {
  if (groupIndex_ == 0 || !parentWidget()) return;
  // By dynamic_cast: the class has no meta-object of its own, so a Qt cast would take any sibling
  // button (a check box) for one of ours.
  for (QObject* child : parentWidget()->children()) {
    auto* other = dynamic_cast<TSpeedButton97*>(child);
    if (other && other != this && other->groupIndex_ == groupIndex_) visit(*other);
  }
}

void TSpeedButton97::SetDown(bool down) {
  if (groupIndex_ == 0) down = false;
  // The second test matters only for going up: a checked button refuses to rise while allowAllUp_
  // is off.
  if (down == isChecked() || (isChecked() && !allowAllUp_)) return;
  setChecked(down);
  // The others are raised with setChecked, because their own SetDown would refuse while
  // allowAllUp_ is off.
  if (down) ForEachInGroup([](TSpeedButton97& other) { other.setChecked(false); });
}

void TSpeedButton97::SetGroupIndex(int groupIndex) {
  if (groupIndex_ == groupIndex) return;
  groupIndex_ = groupIndex;
  // Making it uncheckable also raises it.
  if (isCheckable() != (groupIndex_ != 0)) setCheckable(groupIndex_ != 0);
  if (isChecked()) ForEachInGroup([](TSpeedButton97& other) { other.setChecked(false); });
}

void TSpeedButton97::SetAllowAllUp(bool allowAllUp) {
  allowAllUp_ = allowAllUp;
  // The field is written directly; calling the setter on the others would come back here without
  // end.
  ForEachInGroup([allowAllUp](TSpeedButton97& other) { other.allowAllUp_ = allowAllUp; });
}

void TSpeedButton97::SetMemoralStyle(TMemoralStyle value) {
  memoralStyle_ = value;
  if (value == TMemoralStyle::msXP) update();
}

void TSpeedButton97::SetOpaque(bool value) {
  opaque_ = value;
  setAttribute(Qt::WA_OpaquePaintEvent, value);
  update();
}

void TSpeedButton97::SetTransparent(bool value) {
  // opaque_ keeps its value, so paintEvent still fills the background when it is set.
  setAttribute(Qt::WA_OpaquePaintEvent, !value);
  update();
}

void TSpeedButton97::PrepareForSkin() {
  SetOpaque(false);
  SetLayout(TExtendedButtonLayout::blGlyphBehind);
  SetNumGlyphs(5);
  SetNumGlyphsOvl(5);
  SetStrechedGlyph(true);
}

void TSpeedButton97::ResetColors() {
  color_ = clBtnFace;
  color1_ = clBtnFace;
  color2_ = clBtnShadow;
  update();
}

bool TSpeedButton97::IsMouseOver() const { return hotButton == this && isEnabled() && ApplicationActive(); }

TButtonState TSpeedButton97::State() const { return {isEnabled(), Down(), pressed_, IsMouseOver()}; }

void TSpeedButton97::MouseEnter() {
  hotButton = this;
  repaint();
}

void TSpeedButton97::MouseLeave() {
  if (hotButton == this) hotButton = nullptr;
  repaint();
}

void TSpeedButton97::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  MouseEnter();
}

void TSpeedButton97::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  MouseLeave();
}

void TSpeedButton97::mousePressEvent(QMouseEvent* event) {
  // Set before the base handler runs, so that a repaint it causes already sees the button as
  // pressed.
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QAbstractButton::mousePressEvent(event);
  if (Down()) repaint();
}

// The mouse is captured while a button is held, so leaving and coming back are seen here.
void TSpeedButton97::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  const bool inside = rect().contains(event->position().toPoint());
  // Comparing with hotButton limits the repaints to actual crossings of the edge instead of one
  // per move.
  if (inside && hotButton != this) MouseEnter();
  if (!inside && hotButton == this) MouseLeave();
}

void TSpeedButton97::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before the base handler, whose click may run slots that read Pressed().
  if (event->button() == Qt::LeftButton) pressed_ = false;
  QAbstractButton::mouseReleaseEvent(event);
  if (groupIndex_ == 0 && !IsMouseOver()) repaint();
}

void TSpeedButton97::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // The hot look depends on the application being active.
  if (event->type() == QEvent::ActivationChange) update();
}

// In group 0 SetDown turns the request into false, so a click leaves the button up.
void TSpeedButton97::nextCheckState() { SetDown(!Down()); }

}  // namespace qv
