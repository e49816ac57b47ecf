#pragma once
// The recorder manager (GlobalRecorders) until its own lands: the settings, lists and calls that
// the start, the start window and the shutdown hand it. It knows no recorder interface yet, so
// it finds, activates and runs none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/base/int_obj_list.h"
#include "foundation/listings/tvd.h"
#include "recording/recorders/recorder.h"

namespace qv::standin {

class TRecorders : public TCommonDB {
public:
  using TLogEvent = std::function<void(TRecorders* Sender, std::uint8_t Kind, const std::string& Text)>;

  TLogEvent OnLog;
  // The proxy look-up of the user settings; the settings outlive the manager.
  TRecorder::TGetProxy OnGetProxy;
  // The channel set-up's channel list and the user's channel positions.
  const TIntObjList* Channels = nullptr;
  std::vector<std::string> ChannelPositions;
  // The broadcast data base through which recorders read programme data from the cache.
  TVD DataClient;
  std::string RegistryKey;
  std::string IniFileName;  // recorders.ini in the user folder
  std::string InterfaceFolder;
  bool OnlineServiceWithheld = false;
  std::string StatusPrefix;
  HWND NotifyWindow = 0;

  void SetStatusPrefix(const std::string& Prefix) { StatusPrefix = Prefix; }
  void LoadInterfaces(HWND Notify) { NotifyWindow = Notify; }
  void ActivateRecorders() {}
  void PostponeTasks(int /*Milliseconds*/) {}
  void StartTaskThread() {}
  void PrepareShutdown() {}
  // The recorder messages the start window hands on; none is expected while no recorder runs.
  LRESULT HandleMessage(UINT /*Msg*/, WPARAM /*WParam*/, LPARAM /*LParam*/) { return 0; }
};

}  // namespace qv::standin
