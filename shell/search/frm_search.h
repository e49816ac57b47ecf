#pragma once
// The search window: a stay-on-top tool window in which the user types a search expression,
// chooses a time range and where to search. It writes these into the search matrix of a
// broadcast data base and asks the main window to refresh; the main window requests the data,
// the data base filters it and the window follows the filtering's progress. It keeps the last
// 15 search texts in the registry.
#include <cstdint>
#include <string>

#include "foundation/listings/tv_dat.h"
#include "shell/search/search_history.h"
#include "ui/window/frm_standard_win.h"

class QAction;
class QMenu;

namespace qv {

class TEnhComboBox;
class TFileControl;
class TGradient;
class TUser;
class TVD;

struct TSearchServices {
  TUser* Settings = nullptr;
  const TFileControl* Files = nullptr;  // the days with data; without it the data base asks its cache
  HWND MainWindow = 0;                  // asked to refresh when a search starts
  std::string RegistryKey;              // the program's key, holding "LastSearch"
};

class TfrmSearch : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 460, WorkHeight = 206;

  explicit TfrmSearch(TSearchServices Services);
  ~TfrmSearch() override;

  // Components.
  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* labMain;
  QLabel* labWhat;
  QLabel* labTime;
  QLabel* labExpl;
  QLabel* labCount;
  QLabel* Image1;
  TEnhComboBox* ediSearch;
  TEnhComboBox* boxTime;
  TGradient* boxPerc;
  TSpeedButton97* btnCaseSensitiv;
  TSpeedButton97* btnSearchTitels;
  TSpeedButton97* btnSearchDescr;
  TSpeedButton97* btnGoStop;
  TSpeedButton97* btnClose;
  QMenu* PopupMenu;
  QAction* mnuStart;
  QAction* mnuClear;
  QAction* mnuSingleClear;

  // Shows the window (not modal) for Data.
  void Execute(TVD* Data);
  // The same with Text in the search field (line ends removed); CloseAfterSearch closes the
  // window once the results are shown.
  void ExecuteText(TVD* Data, const std::string& Text, bool CloseAfterSearch);

  void FormCreate() override;
  void FormDestroy() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // Starts a search, or aborts the running one.
  void btnGoStopClick();
  void mnuStartClick();
  void mnuClearClick();
  void mnuSingleClearClick();

  TVD* Data() const { return data_; }
  bool CloseAfterSearch() const { return closeAfterSearch_; }
  const TSearchHistory& History() const { return history_; }

protected:
  void changeEvent(QEvent* event) override;

private:
  bool SearchRunning() const;
  void StartSearch();
  void ShowHistory();
  void SaveHistory();
  void UpdateGoButton();
  void SearchProgress();
  void SearchDone();
  void ShowWindow(TVD* Data, bool CloseAfterSearch);
  void SetGoCaption(std::int32_t Id);
  void SetProgressWidth(int Width);
  std::string SearchText() const;
  std::string Text(std::int32_t Id) const;

  TSearchServices services_;
  TVD* data_ = nullptr;
  bool closeAfterSearch_ = false;
  std::uint64_t progressPaintedAt_ = 0;  // tick count of the last progress painted at once
  TSearchHistory history_;
};

}  // namespace qv
