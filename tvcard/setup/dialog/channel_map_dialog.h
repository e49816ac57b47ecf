#pragma once
// The set-up program's one window: pick a TV-card device, read its channels through the script
// interface on a connection thread, pair them with the guide's channels and save the pairs.
// The dialog ends with 1 after OK and 2 after Cancel, Escape or the close box.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "foundation/support/language.h"
#include "tvcard/setup/skin/skin.h"
#include "tvcard/setup/channel_mapping.h"
#include "tvcard/setup/script_connection.h"

class QComboBox;
class QTreeWidget;

namespace qv {

class CSkinButton;

// Shows a message owned by the dialog: text, caption, MB_OK or MB_YESNO; the ID* of the answer.
using TShowSetupMessage =
    std::function<int(const std::string& text, const std::string& caption, unsigned style, QWidget* owner)>;

class CChannelMapDialog : public QDialog {
public:
  // Control ids of the dialog's template, also the controls' object names.
  enum : int {
    IdOk = 1, IdCancel = 2, IdProgramChannels = 1000, IdCardChannels = 1002, IdMappingTable = 1003,
    IdAdd = 1004, IdRemove = 1005, IdAutoAssign = 1006, IdApply = 1007, IdDevices = 1008, IdSelect = 1009,
  };

  // channels.dat and names.dat are read and written in the folder of setupProgramFile. Messages
  // are skinned message boxes unless showMessage is given.
  CChannelMapDialog(const CSkin& skin, const TLanguage& language, std::string setupProgramFile,
                    TShowSetupMessage showMessage = {}, QWidget* parent = nullptr);
  ~CChannelMapDialog() override;

  QWidget* Control(int id) const;
  // The connection thread runs.
  bool Connecting() const { return connecting_; }
  bool Modified() const { return modified_; }

protected:
  // Escape and the close box, like "Abbrechen", only while it is enabled.
  void reject() override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  struct TConnectOutcome;

  void CreateControls();
  CSkinButton* AddButton(int id, std::int32_t text, QRect geometry);
  void OnInitDialog();
  void FillDeviceList();
  void OnSelectDevice();
  void ConnectDevice(std::int32_t deviceType);
  void OnConnectDone(const std::shared_ptr<TConnectOutcome>& outcome);
  void FillCardChannels();
  void FillProgramChannels();
  void ShowMapping();
  void OnAdd();
  void OnRemove();
  void OnAutoAssign();
  void SaveSettings();
  void OnOK();
  void OnCancel();
  void EnableControls(std::initializer_list<int> ids, bool enabled);
  int Message(std::int32_t text, std::int32_t caption, unsigned style);
  std::string Text(std::int32_t id) const { return language_.GetText(id); }

  const CSkin& skin_;
  const TLanguage& language_;
  const std::string setupProgramFile_;
  const TShowSetupMessage showMessage_;
  QComboBox* devices_ = nullptr;
  QComboBox* cardChannels_ = nullptr;
  QComboBox* programChannels_ = nullptr;
  QTreeWidget* mappingTable_ = nullptr;
  std::int32_t deviceType_ = 0;
  TScriptConnection connection_;
  TChannelMapping mapping_;
  bool modified_ = false;
  bool connecting_ = false;
  std::thread connectThread_;
};

}  // namespace qv
