/*
 * Turns trimmed script lines into page objects and runs the enabled pages as blocking slides on
 * the host widget. Parsing fills staticObjects_ and allPages_, which own the objects, while
 * activePages_ holds plain pointers to the enabled pages and has to be rebuilt when a page is
 * switched on or off. A click finds its object and posts a page index; the host passes that
 * message to HandleMessage, and ShowPage compares the index with the number of active pages to
 * slide, finish or cancel. SlideIn and SlideOut choose start and end points, and Animate does the
 * moving for both.
 */
#include "shell/pagescript/script_manager.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/core/text.h"
#include "shell/pagescript/script_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/hyperlink_label.h"

namespace qv {
namespace {

// The text after the first "=", trimmed; empty without one.
std::string ValueAfterEquals(const std::string& line, std::size_t equals) {
  return equals == std::string::npos ? std::string() : TrimBlanks(std::string_view(line).substr(equals + 1));
}

// The cast is unchecked, so callers pass an object whose Type FindOfType has already matched to
// TControl.
template <typename TControl>
TControl* ControlOf(TPageObj* object) {
  return object ? static_cast<TControl*>(object->Control.data()) : nullptr;
}

}  // namespace

// The default Pause sleeps on the calling thread, so the host's events wait while a slide runs.
TScriptmanager::TScriptmanager(QWidget* Host, HWND HostHandle) : host_(Host), hostHandle_(HostHandle) {
  Pause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
}

TScriptmanager::~TScriptmanager() { Clear(); }

// Lines survives Clear, so an empty Script parses the lines already there once more and builds
// fresh controls from them.
void TScriptmanager::LoadScript(const std::vector<std::string>& Script) {
  if (!Script.empty()) Lines = Script;
  Clear();
  Parse();
}

// The plain pointers are dropped before the vectors that own their targets, so none of them
// outlives its object. Lines and the bounds that setwindow lines gave the host stay as they are.
void TScriptmanager::Clear() {
  currentPage_ = nullptr;
  currentPageIndex_ = -1;
  readingPage_ = nullptr;
  currentObject_ = nullptr;
  activePages_.clear();
  allPages_.clear();
  staticObjects_.clear();
}

void TScriptmanager::Parse() {
  for (const std::string& line : Lines) ParseLine(TrimBlanks(line));
  // Both pointers have a meaning just while lines are read; the next parse starts without a page
  // or a current control.
  readingPage_ = nullptr;
  currentObject_ = nullptr;
  RebuildActivePages();
}

// Expects a trimmed line, since each form is recognised by its first characters. The comment test
// comes first, so a commented-out declaration is never read. A line that fits no form is skipped.
void TScriptmanager::ParseLine(const std::string& line) {
  if (line.starts_with("//")) return;
  if (line.starts_with("<")) {
    const std::size_t close = line.find('>', 1);
    if (close != std::string::npos) {
      auto page = std::make_unique<TScriptPage>();
      page->Name = TrimBlanks(std::string_view(line).substr(1, close - 1));
      readingPage_ = page.get();
      allPages_.push_back(std::move(page));
      // Property lines between a page line and its first control then have no target, instead of
      // changing the last control of the page before.
      currentObject_ = nullptr;
      return;
    }
  }
  if (line.starts_with("setwindow")) {
    ApplyWindowLine(line);
    return;
  }
  // The name needs at least one character between "[" and "=".
  if (line.starts_with("[")) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && equals >= 2) {
      AddControl(line);
      return;
    }
  }
  if (line.starts_with(".") && currentObject_) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    // ".X = 12" gives the name "x" and the value "12".
    const std::string name = LowerCaseAscii(TrimBlanks(std::string_view(line).substr(1, equals - 1)));
    ApplyScriptProperty(*currentObject_, name, ValueAfterEquals(line, equals), line, host_, Skin);
    // BindClick casts the control to QAbstractButton, so an "onclick" on another kind of control
    // must not get that far.
    const bool clickable = currentObject_->IsButton() || currentObject_->Type == TScriptControlType::SkinSpeedButton;
    if (name == "onclick" && clickable) BindClick(*currentObject_);
  }
}

// "setwindow.w = 610" leaves "w = 610" after the dot, so the name is "w" and the value 610.
// Without a dot the whole line is split at "=", and its name then matches none of the four bounds.
void TScriptmanager::ApplyWindowLine(const std::string& line) {
  const std::size_t dot = line.find('.');
  const std::string rest = dot == std::string::npos ? line : line.substr(dot + 1);
  const std::size_t equals = rest.find('=');
  if (equals == std::string::npos) return;
  const std::string name = TrimBlanks(std::string_view(rest).substr(0, equals));
  std::int32_t value = 0;
  try {
    value = StrToInt(ValueAfterEquals(rest, equals));
  } catch (const std::invalid_argument&) {
    return;
  }
  // Each line changes one bound and takes the other from the host's present geometry, so the four
  // lines may come in any order.
  if (SameTextAscii(name, "x")) host_->move(ScriptPosition(value), host_->y());
  else if (SameTextAscii(name, "y")) host_->move(host_->x(), ScriptPosition(value));
  else if (SameTextAscii(name, "w")) host_->resize(ScriptSize(value), host_->height());
  else if (SameTextAscii(name, "h")) host_->resize(host_->width(), ScriptSize(value));
}

// ParseLine has made sure that "=" exists and has something before it. "[ bc = tlabel ]" gives the
// name "bc" and the type "tlabel"; without a "]" after the "=" nothing is declared.
void TScriptmanager::AddControl(const std::string& line) {
  const std::size_t equals = line.find('=');
  const std::size_t close = line.find(']', equals);
  if (close == std::string::npos) return;
  const std::string name = TrimBlanks(std::string_view(line).substr(1, equals - 1));
  const std::string type = TrimBlanks(LowerCaseAscii(line.substr(equals + 1, close - equals - 1)));
  std::unique_ptr<TPageObj> object = CreateScriptControl(type, name, host_, Skin);
  // An unknown type keeps the previous control current.
  if (!object) return;
  // The plain pointer stays good after the move below, because the unique_ptr changes its place
  // and the object does not.
  currentObject_ = object.get();
  // Back and forward buttons work without an "onclick" line, so they are connected here.
  if (object->Kind != pkOrdinary) BindClick(*object);
  (readingPage_ ? readingPage_->Objects : staticObjects_).push_back(std::move(object));
}

void TScriptmanager::BindClick(TPageObj& object) {
  // A second connection would post two page messages for one click, for instance when a forward
  // button also has an "onclick" line.
  if (object.ClickBound) return;
  object.ClickBound = true;
  auto* button = static_cast<QAbstractButton*>(object.Control.data());
  // The button is also the context of the connection, so the connection ends with it. The object
  // is looked up at click time from the button pointer.
  QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { ControlClick(button); });
}

// Keeps script order. If the current page is not in the new sequence, currentPageIndex_ keeps its
// old value.
void TScriptmanager::RebuildActivePages() {
  activePages_.clear();
  for (const auto& page : allPages_)
    if (page->Enabled) activePages_.push_back(page.get());
  // The page on screen keeps its place in the new sequence.
  const auto found = std::ranges::find(activePages_, currentPage_);
  if (currentPage_ && found != activePages_.end())
    currentPageIndex_ = static_cast<int>(found - activePages_.begin());
}

void TScriptmanager::Start() const { PostPage(0); }

// Posting lets the click handler return before the blocking slide starts. The index may be -1 or
// the page count: the signed LPARAM carries both, and ShowPage gives them their meaning.
void TScriptmanager::PostPage(int Index) const {
  PostMessage(hostHandle_, WM_QV_SCRIPTPAGE, 1, static_cast<LPARAM>(Index));
}

void TScriptmanager::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_SCRIPTPAGE && WParam == 1) ShowPage(static_cast<int>(LParam));
}

std::string TScriptmanager::CurrentPageName() const { return currentPage_ ? currentPage_->Name : std::string(); }

// With two active pages, 0 and 1 slide, 2 finishes and -1 cancels; an index above the count does
// nothing. Finish and cancel leave the current page and its index untouched, so the user can still
// go on from there.
void TScriptmanager::ShowPage(int Index) {
  const int count = static_cast<int>(activePages_.size());
  if (Index >= 0 && Index < count) {
    const TScriptPage* left = currentPage_;
    // SlideOut works on currentPage_, so it has to run before the new page is stored.
    SlideOut();
    if (left && OnPageLeave) OnPageLeave(left->Name);
    currentPage_ = activePages_[static_cast<std::size_t>(Index)];
    // Set before the slides in, because SlideIn picks the button captions from it.
    currentPageIndex_ = Index;
    // Static controls already in place do not move again, but their captions are renewed for the
    // new page.
    SlideIn(staticObjects_);
    SlideIn(currentPage_->Objects);
    FocusForward();
  } else if (Index == count) {
    if (currentPage_ && OnPageLeave) OnPageLeave(currentPage_->Name);
    if (OnFinish) OnFinish();
  } else if (Index < 0) {
    if (OnCancel) OnCancel();
  }
}

// The name must match exactly, letter case included, and the first page that has it is taken. An
// unknown name or an unchanged state does nothing.
void TScriptmanager::SetPageEnabled(const std::string& Name, bool Enabled) {
  const auto page = std::ranges::find_if(allPages_, [&](const auto& p) { return p->Name == Name; });
  if (page == allPages_.end() || (*page)->Enabled == Enabled) return;
  (*page)->Enabled = Enabled;
  if (Enabled || page->get() != currentPage_) {
    RebuildActivePages();
    return;
  }
  // The page on screen leaves the sequence: the page that followed it takes its place.
  const int index = currentPageIndex_;
  // With One, Two and Three and Two on screen, the index is 1; the new sequence is One, Three, so
  // index 1 is now Three. If the last page is taken out, the index equals the new count and
  // ShowPage finishes.
  RebuildActivePages();
  ShowPage(index);
}

void TScriptmanager::SlideIn(const std::vector<std::unique_ptr<TPageObj>>& objects) {
  const int hostWidth = host_->width(), hostHeight = host_->height();
  const int lastPage = static_cast<int>(activePages_.size()) - 1;
  std::vector<std::pair<QWidget*, QPoint>> moves;
  for (const auto& object : objects) {
    QWidget* control = object->Control;
    if (!control) continue;
    // A control still shown from the page before keeps its position and so takes no part in the
    // slide.
    if (object->Shown && control->isHidden()) {
      // Indexed by the fade value, so the entries must stay in the order of the enumerators: none,
      // top, left, right, bottom. The first entry is the target itself, which means no slide.
      const QPoint start[] = {{object->X, object->Y},
                              {object->X, -control->height()},
                              {-control->width(), object->Y},
                              {hostWidth, object->Y},
                              {object->X, hostHeight}};
      control->move(start[object->FadeIn <= fdBottom ? object->FadeIn : fdNone]);
    }
    // With two pages, index 0 gives Cancel and Next and index 1 gives Back and Finish; a single
    // page gives Cancel and Finish. These replace any Tag the script set.
    if (object->Kind == pkBack) object->Tag = currentPageIndex_ != 0 ? TextBack : TextCancel;
    if (object->Kind == pkForward) object->Tag = currentPageIndex_ == lastPage ? TextFinish : TextNext;
    // A positive Tag wins over the script's own caption whenever the page comes up; without a
    // Language the caption stays.
    if (object->Tag > 0 && Language && (object->IsLabel() || object->IsButton() || object->IsSpeedButton()))
      SetScriptCaption(*object, Language->GetText(object->Tag));
    if (!object->Shown) continue;
    control->show();
    moves.emplace_back(control, QPoint(object->X, object->Y));
  }
  Animate(moves, SlideInPauseMs);
}

// A page starts with the focus on the way forward, never on the way back.
void TScriptmanager::FocusForward() const {
  using TObjects = std::vector<std::unique_ptr<TPageObj>>;
  // Static objects are searched first, so a visible static forward button wins over one on the
  // page. The cast gives both entries one pointer type, which the list needs. currentPage_ must be
  // set.
  for (const TObjects* objects : {&staticObjects_, static_cast<const TObjects*>(&currentPage_->Objects)})
    for (const auto& object : *objects)
      if (object->Kind == pkForward && object->Control && !object->Control->isHidden()) {
        object->Control->setFocus(Qt::OtherFocusReason);
        return;
      }
}

void TScriptmanager::SlideOut() {
  if (!currentPage_) return;
  const int hostWidth = host_->width(), hostHeight = host_->height();
  std::vector<std::pair<QWidget*, QPoint>> moves;
  for (const auto& object : currentPage_->Objects) {
    QWidget* control = object->Control;
    if (!control || control->isHidden()) continue;
    // Same order of entries as in SlideIn.
    const QPoint end[] = {{object->X, object->Y},
                          {object->X, -control->height()},
                          {-control->width(), object->Y},
                          {hostWidth, object->Y},
                          {object->X, hostHeight}};
    moves.emplace_back(control, end[object->FadeOut <= fdBottom ? object->FadeOut : fdNone]);
  }
  Animate(moves, SlideOutPauseMs);
  // Runs after the animation and covers controls that did not slide too. Being hidden is what
  // makes the next SlideIn put them at their start points again.
  for (const auto& object : currentPage_->Objects) {
    if (QWidget* control = object->Control) {
      control->hide();
      control->move(-control->width(), control->y());
    }
  }
}

int TScriptmanager::SlideStep(int Distance) {
  if (Distance == 0) return 0;
  // Division truncates towards zero, so half is 0 just for 1 and -1; the single pixel returned
  // then lets the slide arrive instead of stopping one short.
  const int half = Distance / 2;
  if (half != 0) return half;
  return Distance > 0 ? 1 : -1;
}

// A control already at its target costs no round, so an empty list or a finished layout returns
// without a pause. Both axes halve separately, so the path need not be a straight line.
void TScriptmanager::Animate(const std::vector<std::pair<QWidget*, QPoint>>& moves, int PauseMs) {
  for (;;) {
    bool moved = false;
    for (const auto& [control, target] : moves) {
      const QPoint at = control->pos();
      if (at == target) continue;
      const QPoint next(at.x() - SlideStep(at.x() - target.x()), at.y() - SlideStep(at.y() - target.y()));
      control->move(next);
      moved = true;
      if (next == target && qobject_cast<QAbstractButton*>(control)) control->update();
    }
    if (!moved) return;
    // The loop does not return to the event loop, so the host is painted at once; a mere update()
    // would show nothing until the slide was over.
    host_->repaint();
    if (Pause) Pause(PauseMs);
  }
}

void TScriptmanager::ControlClick(const QWidget* Control) const {
  const TPageObj* object = Find(Control);
  if (!object) return;
  // The kind is tested first, so the "onclick" text of a back or forward button is not looked at.
  if (object->Kind == pkForward) {
    PostPage(currentPageIndex_ + 1);
  } else if (object->Kind == pkBack) {
    PostPage(currentPageIndex_ - 1);
  } else if (const std::size_t colon = object->OnClickText.find(':'); colon != std::string::npos) {
    // "Page:Prev" splits into "page:" and "prev". Nothing is trimmed, so a blank after the colon
    // makes the target unknown, and an unknown text does nothing.
    const std::string action = LowerCaseAscii(object->OnClickText.substr(0, colon + 1));
    const std::string target = LowerCaseAscii(object->OnClickText.substr(colon + 1));
    if (action == "page:" && target == "next") PostPage(currentPageIndex_ + 1);
    if (action == "page:" && target == "prev") PostPage(currentPageIndex_ - 1);
  }
}

// Goes through allPages_, so controls of pages taken out of the sequence are included.
std::vector<QWidget*> TScriptmanager::PageControls() const {
  std::vector<QWidget*> controls;
  for (const auto& page : allPages_)
    for (const auto& object : page->Objects) controls.push_back(object->Control);
  return controls;
}

std::vector<QWidget*> TScriptmanager::StaticControls() const {
  std::vector<QWidget*> controls;
  for (const auto& object : staticObjects_) controls.push_back(object->Control);
  return controls;
}

// Disabled pages are searched as well. The result belongs to this class and is gone after Clear or
// LoadScript.
template <typename TMatch>
TPageObj* TScriptmanager::FindFirst(const TMatch& Matches) const {
  if (const auto found = std::ranges::find_if(staticObjects_, Matches); found != staticObjects_.end())
    return found->get();
  for (const auto& page : allPages_)
    if (const auto found = std::ranges::find_if(page->Objects, Matches); found != page->Objects.end())
      return found->get();
  return nullptr;
}

TPageObj* TScriptmanager::Find(const std::string& Name) const {
  const QString wanted = QString::fromStdString(Name);
  return FindFirst([&](const std::unique_ptr<TPageObj>& object) {
    return object->Control && object->Control->objectName().compare(wanted, Qt::CaseInsensitive) == 0;
  });
}

TPageObj* TScriptmanager::Find(const QWidget* Control) const {
  // The test for null keeps a null argument from matching an object whose own control pointer is
  // null.
  return FindFirst([&](const std::unique_ptr<TPageObj>& object) { return Control && object->Control == Control; });
}

// The type is checked on the first object of that name and the search does not go on: a label
// "lab" hides a later button "lab".
TPageObj* TScriptmanager::FindOfType(const std::string& Name, std::initializer_list<TScriptControlType> Types) const {
  TPageObj* object = Find(Name);
  if (!object || std::ranges::find(Types, object->Type) == Types.end()) return nullptr;
  return object;
}

TMaskEdit* TScriptmanager::FindMaskEdit(const std::string& Name) const {
  return ControlOf<TMaskEdit>(FindOfType(Name, {TScriptControlType::MaskEdit}));
}

TTranspLabel* TScriptmanager::FindLabel(const std::string& Name) const {
  return ControlOf<TTranspLabel>(FindOfType(Name, {TScriptControlType::Label}));
}

QPushButton* TScriptmanager::FindButton(const std::string& Name) const {
  using T = TScriptControlType;
  // Back and forward buttons are push buttons too, so they can be found here by name.
  return ControlOf<QPushButton>(FindOfType(Name, {T::Button, T::BackButton, T::ForwardButton}));
}

TSpeedButton97* TScriptmanager::FindSpeedButton(const std::string& Name) const {
  return ControlOf<TSpeedButton97>(FindOfType(Name, {TScriptControlType::SkinSpeedButton, TScriptControlType::SpeedButton}));
}

THyperlinkLabel* TScriptmanager::FindHyperlink(const std::string& Name) const {
  return ControlOf<THyperlinkLabel>(FindOfType(Name, {TScriptControlType::Hyperlink}));
}

TEnhComboBox* TScriptmanager::FindComboBox(const std::string& Name) const {
  return ControlOf<TEnhComboBox>(FindOfType(Name, {TScriptControlType::ComboBox}));
}

}  // namespace qv
