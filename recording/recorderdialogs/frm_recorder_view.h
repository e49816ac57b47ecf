#pragma once
// TfrmRecorderView: one recorder interface's description, capabilities and state, and the
// settings every recorder kind shares (selectable per recording, syncing the others, the retry
// timing, a script recorder's script file). Not modal; one exists at a time and it frees itself
// when closed. Edits are applied only on confirmation, and then the recorder is restarted.
#include <cstdint>
#include <functional>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "recording/recorderdialogs/frm_named_dialog.h"
#include "recording/recorderdialogs/choose_file.h"

namespace qv {

class TRecorder;
class TRecorders;
class TSpeedButton97;

class TfrmRecorderView : public TfrmNamedDialog {
public:
  // The close decision: ask, apply or discard (the question window's answers).
  static constexpr int DecisionAsk = 2, DecisionApply = 6, DecisionDiscard = 7;
  using TChooseFile = std::function<std::string(QWidget* Owner, TFileChoice Choice, const std::string& Folder,
                                                const std::string& Description, const std::string& Extension)>;
  using TAsk = std::function<int(QWidget* Owner, const std::string& Title, const std::string& Text)>;

  TfrmRecorderView(TRecorders* Recorders, QWidget* Parent = nullptr);
  ~TfrmRecorderView() override;

  TSpeedButton97* btnSettings;
  TSpeedButton97* btnProperty;
  TSpeedButton97* btnStatus;
  QWidget* pnlSetup;
  QWidget* pnlProperty;
  QWidget* pnlStatus;
  TSpeedButton97* btnSelectable;
  TSpeedButton97* btnSyncOthers;
  QLabel* labTimeRetry;
  QLabel* labTimeRetrySys;
  QLabel* labRetries;
  QSpinBox* spnTimeRetry;
  QSpinBox* spnTimeRetrySys;
  QSpinBox* spnRetries;
  QWidget* pnlScript;
  QLabel* labScr;
  QLineEdit* ediPath;
  TSpeedButton97* btnBrowse;
  TSpeedButton97* btnEdit;
  QWidget* pnlDLL;
  QLabel* labDLL;
  QLabel* imgLogo;
  QLabel* hlabwww;
  QPlainTextEdit* mmoInfo;
  QLabel* labStat;
  QPlainTextEdit* mmoMsg;

  // The file dialog and the yes/no/cancel question; the platform's by default.
  TChooseFile OpenDialog;
  TAsk Ask;

  void Execute(TRecorder& Recorder);
  TRecorder* Recorder() const { return recorder_; }
  bool Changed() const { return changed_; }
  void FillView();
  void Apply();

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void ShowPage(QWidget* Page);
  void ediPathChange();
  void btnBrowseClick();
  void btnEditClick();
  // The script file as a path, made absolute with the interface folder.
  std::string ScriptPath() const;

  TRecorders* recorders_;
  TRecorder* recorder_ = nullptr;
  bool changed_ = false;
  int decision_ = DecisionAsk;
  bool registered_ = false;
};

// Shows the recorder in the one view window, made when there is none. The window belongs to
// Owner (so that it takes input while Owner is modal) and goes with it.
TfrmRecorderView& ShowRecorderView(TRecorders& Recorders, TRecorder& Recorder, QWidget* Owner);

}  // namespace qv
