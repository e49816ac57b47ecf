#pragma once
// The page-script engine: turns a small text script into controls on a host window and shows
// them as a sequence of pages that slide in and out. Buttons move between pages by posting
// WM_QV_SCRIPTPAGE to the host's handle, which hands the message back through HandleMessage;
// the host learns of a page left, the end and the cancel through three events.
//
// Script lines (blanks trimmed at both ends): "//" comment; "<Name>" a page; "setwindow.x = n"
// (x, y, w, h) the host's bounds; "[name=type]" a control of the page being read (before the
// first page: a static control shown on every page); ".property = value" a property of the
// last control. Main thread only; the slides block while they run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "shell/pagescript/page_obj.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class TLanguage;
class TSkinNew;
class TSpeedButton97;
class TTranspLabel;
class THyperlinkLabel;
class TEnhComboBox;
class TMaskEdit;

struct TScriptPage {
  std::string Name;
  bool Enabled = true;
  std::vector<std::unique_ptr<TPageObj>> Objects;
};

class TScriptmanager {
public:
  // Pauses between the rounds of a slide.
  static constexpr int SlideInPauseMs = 6, SlideOutPauseMs = 4;
  // Captions of the back and forward buttons.
  static constexpr std::int32_t TextCancel = 114060001, TextNext = 114060002, TextFinish = 114060003,
                                TextBack = 114060004;

  TScriptmanager(QWidget* Host, HWND HostHandle);
  ~TScriptmanager();
  TScriptmanager(const TScriptmanager&) = delete;
  TScriptmanager& operator=(const TScriptmanager&) = delete;

  QWidget* Host() const { return host_; }
  HWND HostHandle() const { return hostHandle_; }

  std::vector<std::string> Lines;
  TSkinNew* Skin = nullptr;
  TLanguage* Language = nullptr;
  std::function<void(const std::string& PageName)> OnPageLeave;
  std::function<void()> OnFinish;
  std::function<void()> OnCancel;
  // Waits between the rounds of a slide; sleeps unless set.
  std::function<void(int Milliseconds)> Pause;

  // Script replaces Lines unless it is empty; then Clear and Parse.
  void LoadScript(const std::vector<std::string>& Script);
  // Frees every page, every control and the static ones; no page is shown afterwards.
  void Clear();
  // Posts WM_QV_SCRIPTPAGE (1, 0) to the host: page 0 is shown when the host hands it back.
  void Start() const;
  // WM_QV_SCRIPTPAGE with wParam 1 shows page lParam.
  void HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  // An active page slides in; one past the last calls OnFinish, a negative index OnCancel.
  void ShowPage(int Index);
  // Takes a page into the sequence or out of it. Taking out the page on screen shows the page
  // that followed it; any other page only changes the sequence.
  void SetPageEnabled(const std::string& Name, bool Enabled);

  const std::vector<std::unique_ptr<TScriptPage>>& AllPages() const { return allPages_; }
  const std::vector<TScriptPage*>& ActivePages() const { return activePages_; }
  const std::vector<std::unique_ptr<TPageObj>>& StaticObjects() const { return staticObjects_; }
  const TScriptPage* CurrentPage() const { return currentPage_; }
  int CurrentPageIndex() const { return currentPageIndex_; }
  // Empty while no page is shown.
  std::string CurrentPageName() const;
  // The created controls, for the host to give them distinct accelerator keys.
  std::vector<QWidget*> PageControls() const;
  std::vector<QWidget*> StaticControls() const;

  // The first object whose control has that name (any letter case): static objects first, then
  // page by page in script order.
  TPageObj* Find(const std::string& Name) const;
  TPageObj* Find(const QWidget* Control) const;
  // The control of that name when it is of the asked kind, else null.
  TMaskEdit* FindMaskEdit(const std::string& Name) const;
  TTranspLabel* FindLabel(const std::string& Name) const;
  QPushButton* FindButton(const std::string& Name) const;
  TSpeedButton97* FindSpeedButton(const std::string& Name) const;
  THyperlinkLabel* FindHyperlink(const std::string& Name) const;
  TEnhComboBox* FindComboBox(const std::string& Name) const;

  // What a back, forward or "onclick" control does when clicked.
  void ControlClick(const QWidget* Control) const;

  // One round's step on one axis for a remaining distance (current - target): half of it
  // truncated, at least one pixel towards the target.
  static int SlideStep(int Distance);

private:
  void Parse();
  void ParseLine(const std::string& Line);
  void ApplyWindowLine(const std::string& Line);
  void AddControl(const std::string& Line);
  // Connects a button's clicks to ControlClick once.
  void BindClick(TPageObj& Object);
  void RebuildActivePages();
  void SlideIn(const std::vector<std::unique_ptr<TPageObj>>& Objects);
  void FocusForward() const;
  void SlideOut();
  // Moves every control towards its target until none moves; a pause after each round.
  void Animate(const std::vector<std::pair<QWidget*, QPoint>>& Moves, int PauseMs);
  void PostPage(int Index) const;
  template <typename TMatch>
  TPageObj* FindFirst(const TMatch& Matches) const;
  TPageObj* FindOfType(const std::string& Name, std::initializer_list<TScriptControlType> Types) const;

  QWidget* host_;
  HWND hostHandle_;
  std::vector<std::unique_ptr<TScriptPage>> allPages_;
  std::vector<TScriptPage*> activePages_;
  std::vector<std::unique_ptr<TPageObj>> staticObjects_;
  TScriptPage* currentPage_ = nullptr;
  int currentPageIndex_ = -1;
  // The page being read and the last control created while parsing.
  TScriptPage* readingPage_ = nullptr;
  TPageObj* currentObject_ = nullptr;
};

}  // namespace qv
