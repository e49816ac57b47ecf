#pragma once
// TfrmRecorderMappingTable: assigns to each program channel one channel of a recorder (an
// entry of its channel list) or a typed text. Nothing reaches the recorder's ChannelMap.xml
// before confirmation or Save; a confirmation restarts the recorder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>

#include "recording/recorderdialogs/frm_named_dialog.h"
#include "recording/recorderdialogs/choose_file.h"
#include "recording/recorderdialogs/recorder_dialog_services.h"

namespace qv {

class TChannel;
class TChannelBox;
class TChannelMappingEntry;
class TEnhComboBox;
class TRecorder;
class TSpeedButton97;

class TfrmRecorderMappingTable : public TfrmNamedDialog {
public:
  using TChooseFile = std::function<std::string(QWidget* Owner, TFileChoice Choice, const std::string& Folder,
                                                const std::string& Description, const std::string& Extension)>;
  // A question with the given buttons (the question window's set); its modal result.
  using TAsk = std::function<int(QWidget* Owner, const std::string& Title, const std::string& Text, bool WithNo)>;

  TfrmRecorderMappingTable(TRecorderDialogServices Services, QWidget* Parent = nullptr);
  ~TfrmRecorderMappingTable() override;

  QLabel* labTitsmall;
  QLabel* labSearch;
  QLineEdit* ediSearch;
  TChannelBox* ChannelBoxAll;
  TEnhComboBox* boxIntChannels;
  TSpeedButton97* btnUpdate;
  TSpeedButton97* btnDeleteAll;
  TSpeedButton97* btnUse;
  TSpeedButton97* btnSave;
  TSpeedButton97* btnLoad;

  TChooseFile FileDialog;
  TAsk Ask;
  // Runs the window; the platform's modal loop by default (tests act on the window instead).
  std::function<int(TfrmRecorderMappingTable&)> RunModal;

  void Execute(TRecorder& Recorder);
  // Every channel of the box, whatever the filter shows.
  std::vector<TChannel*> AllChannels() const;
  void FillMapping();
  void ApplyMapping();
  bool Changed() const { return changed_; }

  void FormCreate() override;
  void LayoutWindow() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
  void ediSearchChange();
  void btnUseClick();
  void btnDeleteAllClick();
  void btnUpdateClick();
  void btnSaveClick();
  void btnLoadClick();
  void ClearCombo();

  TRecorderDialogServices services_;
  TRecorder* recorder_ = nullptr;
  std::vector<TChannelMappingEntry*> offered_;
  bool changed_ = false;
};

}  // namespace qv
