#pragma once
// The broadcast detail window: one broadcast in full, drawn by a programme grid in its
// single-broadcast page style under a row of command buttons (find repeats, web link,
// favourite, reminder, recording, print) and a header strip. It keeps its own copy of the
// broadcast, so that the caller's data may change while it shows. One instance, DetailWindow
// (detail_window.h).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/listings/tv_dat.h"
#include "shell/detail/view_services.h"
#include "ui/window/frm_standard_win.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace qv {

class TFav;
class TSkinFrame;
class TSpeedButton97;
class TTVBrowser;
class TVD;

// Where a shown broadcast came from, for the words drawn highlighted: a grid (a search result
// grid passes its search words on) or a favourite of the marks list; neither: the words of every
// favourite that holds the broadcast.
struct TDetailSource {
  const TTVBrowser* Grid = nullptr;
  const TFav* Favorite = nullptr;
  bool Other = false;  // some other caller: no words at all
};

class TfrmDetail : public TfrmStandardWin {
public:
  static constexpr int DesignWorkWidth = 640, DesignWorkHeight = 312;
  static constexpr int MinimumWidth = 300, MinimumHeight = 200;

  explicit TfrmDetail(TViewServices Services);
  ~TfrmDetail() override;

  // Components.
  QWidget* pnlWork;
  QWidget* pnlBtns;
  TSkinFrame* skfDTbtns;
  TSkinFrame* skfDTbtnsS;
  TSpeedButton97* btnFindRepeat;
  TSpeedButton97* btnWWW;
  TSpeedButton97* btnFav;
  TSpeedButton97* btnRem;
  TSpeedButton97* btnRecAdd;
  TSpeedButton97* btnRecDel;
  TSpeedButton97* btnPrint;
  QScrollArea* scrExplain;
  QLabel* imgTVExplain;
  TTVBrowser* Browser;
  QMenu* PopupMenu;
  QAction* popFavoriteDef;
  QAction* popShowFav;
  QAction* popRemind;
  QAction* popRecAdd;
  QAction* popRecDel;
  QAction* popSwitchToChannel;
  QAction* popMail;
  QAction* popWordExp;
  QAction* popClipboardExp;
  QAction* popClipboardExpLink;
  QAction* popSearchIMDb;
  QAction* popSearchGoogle;
  QAction* popSearchOFDB;
  QAction* popReportLink;
  QAction* popForeGround;

  // Fills and shows the window with a copy of Dat; Data is the data base it came from (for the
  // repeat search). Nothing for a missing broadcast.
  void ShowDat(const TTVDat* Dat, TVD* Data, TDetailSource Source);
  void ShowDatFrom(const TTVDat* Dat, TDetailSource Source) { ShowDat(Dat, nullptr, Source); }
  // Data is about to go: the repeat search no longer uses it.
  void ForgetSourceData(const TVD& Data);
  // The next ShowDat keeps the window above the others.
  void SetStayInFront() { stayInFront_ = true; }

  void FormCreate() override;
  void FormDestroy() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void MoveSizeDone() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  void UpdateView();
  void UpdateMarkButtons();
  void ArrangeButtons();
  // Speaks the grid's active broadcast unless speech is running.
  void SpeakActiveCast();
  // Media-centre edition: the active broadcast's planned recordings deleted when it has some,
  // else recorded; true. Other editions: false.
  bool ToggleRecording(TTVDat* Dat);

  // Handlers.
  void btnFavClick();
  void btnRemClick();
  void btnRecAddClick();
  void btnRecDelClick();
  void btnFindRepeatClick();
  void btnWWWClick();
  void btnPrintClick();
  void popShowFavClick();
  void popClipboardExpClick();
  void popClipboardExpLinkClick();
  void popWordExpClick();
  void popMailClick();
  void popSearchIMDbClick();
  void popSearchGoogleClick();
  void popSearchOFDBClick();
  void popReportLinkClick();
  void popSwitchToChannelClick();
  void popForeGroundClick();
  void PopupMenuPopup();
  void imgTVExplainMouseDown();

  // State.
  TTVDat* Cast() const { return cast_; }
  // The grid's active broadcast. The page holds the one broadcast it shows, which is active from
  // the start, before the mouse has been over it, so that the keys act on it.
  TTVDat* ActiveCast() const;
  TDateTime CastStart() const { return castStart_; }
  TVD* SourceData() const { return sourceData_; }
  TVD& OwnData() const { return *ownData_; }
  bool Fitted() const { return fitted_; }
  bool StayInFront() const { return stayInFront_; }
  const TViewServices& Services() const { return services_; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void CreateButtons();
  void CreateMenu();
  void BindGrid();
  void UnbindGrid();
  void RegisterListeners();
  void UnregisterListeners();
  void TakeHighlightTerms(const TDetailSource& Source);
  void FitToWorkArea();
  void DrawHeaderStrip();
  void SetButtonGlyph(TSpeedButton97* Button, int Image);
  void StopSpeech();
  bool Favored() const;
  bool Reminded() const;
  int StripHeight() const;
  std::string Text(std::int32_t Id) const;

  TViewServices services_;
  std::unique_ptr<TVD> ownData_;
  TTVDat* cast_ = nullptr;
  TDateTime castStart_ = 0;
  TVD* sourceData_ = nullptr;
  bool favShown_ = false;
  bool remShown_ = false;
  bool fitted_ = false;
  bool stayInFront_ = false;
  int stripHeight_ = 20;
};

}  // namespace qv
