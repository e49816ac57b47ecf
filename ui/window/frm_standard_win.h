#pragma once
// The skinned base window of the program's dialogs and main windows. It has no frame of the
// system's: it draws its frame, caption and title buttons from the skin's images, moves when the
// caption is dragged, sizes when its frame edges are dragged, has round corners, maximises to the
// bounds of the multi-monitor rule, shows help for its topic, follows skin and language changes
// (posted by the skin and the language table to its handle) and keeps its position per program
// version in winsettings.xml.
//
// A descendant builds its controls in its constructor and calls FormCreate() last there; its
// FormCreate calls TfrmStandardWin::FormCreate first, then sets its help topic, its work size
// (SetWorkSize), SetSizeable, ApplySkin and, when it keeps its position, LoadWindowPos. Its
// overrides call the inherited operation first; its LayoutWindow places its work panel on
// WorkRect. Its destructor calls SaveWindowPos when it keeps its position.
//
// NormalWidth and NormalHeight are the size of the work area inside the frame, always: sizing,
// restoring and loading a position convert the outer size they get, so a skin with other frame
// widths keeps the work area and never grows the window by the frame on each change.
#include <cstdint>
#include <string>
#include <vector>

#include <QLabel>
#include <QWidget>

#include "foundation/graphics/color.h"
#include "platform/core/messages.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/notify_event.h"

class QMenu;
class QAction;

namespace qv {

class TSkinFrame;
class TSpeedButton97;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
// Where a window first shows: centred on the work area of its monitor, or where it was put.
enum class TPosition { poDesigned, poScreenCenter };

// The title buttons the form shows (the platform's border icons).
using TBorderIcons = std::uint8_t;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

struct TWorkRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TWorkRect&, const TWorkRect&) = default;
};

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
              mrAll = 8;

class TfrmStandardWin : public QWidget {
public:
  explicit TfrmStandardWin(QWidget* parent = nullptr);
  ~TfrmStandardWin() override;

  // Components, in their stacking order from the bottom.
  TSkinFrame* skfSSLeft;
  TSkinFrame* skfSSLeftBot;
  TSkinFrame* skfSSBottom;
  TSkinFrame* skfSSSizeCorner;
  TSkinFrame* skfSSRight;
  TSkinFrame* skfSSTop;
  TSkinFrame* skfSSTopLeft;
  TSkinFrame* skfTopCap;
  TSkinFrame* skfTopCapR;
  TSkinFrame* skfSSButtonCorner;
  QLabel* labCap;
  QLabel* labMoveArea;
  TSpeedButton97* btnwinHlp;
  TSpeedButton97* btnwinMinimise;
  TSpeedButton97* btnwinMaximise;
  TSpeedButton97* btnSpezial;
  TSpeedButton97* btnWinClose;
  QMenu* mnuTitelbar;
  QAction* popClose;

  TNotifyEvent OnSpecialButtonClick;
  TNotifyEvent OnCloseButtonClick;
  TNotifyEvent OnMaximizeButtonClick;
  TNotifyEvent OnMinimizeButtonClick;
  TNotifyEvent OnHelpButtonClick;
  TNotifyEvent OnSizeChanged;
  TNotifyEvent OnHelp;

  // Descendant switches for the two title buttons (on after FormCreate).
  bool AllowMaximize = true;
  bool AllowMinimize = true;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  // The form's colour, shown where no control covers it.
  TColor Color = clBtnFace;
  // A window that placed itself (a stored position, its share of the work area) keeps its place.
  TPosition Position = TPosition::poScreenCenter;
  int NormalWidth = 0;
  int NormalHeight = 0;

  // The form's handlers; descendants call them first (FormDestroy last: the destructor does).
  virtual void FormCreate();
  virtual void FormDestroy();
  virtual void FormResize();
  // Key is the virtual-key code; set to 0 it does not reach the focused control.
  virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

  // Operations descendants override, each calling the inherited one first.
  virtual void SetMaximizedBounds();
  virtual void ApplySkin();
  virtual void SkinChildControls();
  virtual void LayoutWindow();
  virtual void ApplyLanguage();
  virtual void RegisterNotifications();
  virtual void UnregisterNotifications();
  virtual void MoveSizeDone() {}
  virtual void ShowHelp();

  // The messages of the window's handle; a descendant handles its own and passes on the rest.
  virtual LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  HWND Handle() const { return handle_; }

  void ApplyWorkSize();
  // The size of the work area inside the frame; -1 keeps a value.
  void SetWorkSize(int Width, int Height);
  void SetSizeable(bool Value);
  bool Sizeable() const { return sizeable_; }
  void SetHelpTopic(const std::string& Topic);
  const std::string& HelpTopic() const { return helpTopic_; }
  void Maximize();
  void CenterOnWorkArea();
  // Shows the window on top of the others with the keyboard focus, as a window the user opens
  // has it; without a window manager nothing else would give it the focus.
  void ShowInFront();
  static void SetLabelClearType(QWidget* Lbl, bool On);

  // Stored positions (winsettings.xml); LoadWindowPos is LoadWindowPosEx(0, 0, 0, 0).
  bool LoadWindowPos();
  bool LoadWindowPosEx(int WidthPercent, int HeightPercent, int MaxWidth, int MaxHeight);
  void SaveWindowPos();

  // The caption of the window (its title and the caption label's text).
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // The text number of the caption (the "tag" property).
  void SetTag(std::int32_t tag);
  std::int32_t Tag() const;

  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  int Left() const { return geometry().left(); }
  int Top() const { return geometry().top(); }
  int Width() const { return geometry().width(); }
  int Height() const { return geometry().height(); }
  void SetBounds(int left, int top, int width, int height);

  // Shows the window and runs its own loop until ModalResult is set or the window closes
  // (which sets mrCancel); hides it again, hands the keys back to the window that had them and
  // returns ModalResult.
  int ShowModal();
  int ModalResult = mrNone;
  // Closes the window; a modal window ends its loop with mrCancel.
  void Close();

  const TWorkRect& WorkRect() const { return workRect_; }
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  bool CornerMissing() const { return cornerMissing_; }
  bool Moving() const { return moving_; }
  std::uint8_t SizingMode() const { return sizingMode_; }

  // The title-bar and frame handlers, as the controls call them (positions in the control).
  void btnwinHlpClick();
  void btnWinCloseClick();
  void btnwinMaximiseClick();
  void btnwinMinimiseClick();
  void btnSpezialClick();
  void popCloseClick();
  void labMoveAreaMouseDown(TMouseButton Button, int X, int Y);
  void labMoveAreaMouseMove(int X, int Y);
  void labMoveAreaMouseUp();
  void labMoveAreaDblClick();
  void EdgeMouseDown(TSkinFrame* Edge, TMouseButton Button, int X, int Y);
  void WinSizer(int X, int Y);
  void SizingEnd();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateFrame();
  void BindFrameEvents();
  std::vector<TSpeedButton97*> TitleButtons() const;
  void UpdateSizingCursors();
  void RestoreFromMaximized();
  // NormalWidth and NormalHeight of an outer size.
  void SetNormalFromOuter(int width, int height);

  HWND handle_ = 0;
  bool inModalLoop_ = false;
  bool created_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
  bool sizeable_ = false;
  std::string helpTopic_;
  TWindowState windowState_ = TWindowState::wsNormal;
  TWindowState stateBeforeMinimized_ = TWindowState::wsNormal;
  QRect normalBounds_;  // the bounds before the window was maximised
  bool moving_ = false;
  int moveStartX_ = 0, moveStartY_ = 0, moveOldLeft_ = 0, moveOldTop_ = 0;
  std::uint8_t sizingMode_ = 0;
  int sizeStartX_ = 0, sizeStartY_ = 0, sizeOldWidth_ = 0, sizeOldHeight_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool cornerMissing_ = true;
  bool dblClickMarker_ = false;
  TWorkRect workRect_;
};

}  // namespace qv
