#pragma once
// The day-file cache serving one registered client, as the program's views are served; the
// process keeps all its processors.
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/base/int_obj_list.h"
#include "foundation/files/global_paths.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "platform/core/messages.h"
#include "platform/core/process_affinity.h"
#include "platform/core/registry.h"
#include "platform/core/tests/temp_folder.h"

namespace qv::bench {

// The cache with one registered client; the process keeps all its processors.
class TServedView {
public:
  TServedView(const std::string& dataFolder, const qv::TIntObjList& channels) : channels_(channels) {
    setenv("QUORVANE_REGISTRY_ROOT", registry_.Path().c_str(), 1);
    qv::GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    qv::TRegistry key;
    key.SetRootKey(qv::HKEY_CURRENT_USER);
    key.OpenKey(qv::GlobalRegistryKey, true);
    key.WriteInteger("ProcessAffinity", static_cast<std::int32_t>(qv::GetProcessAffinityMask()));
    socket_ = std::make_unique<qv::TVDSocket>();
    socket_->SetDataFolder(dataFolder);
    socket_->Activate();
    socket_->RegisterClient(&client);
  }
  ~TServedView() {
    socket_->UnregisterClient(&client);
    qv::TVDSocket::Destroy(socket_);
  }

  // Asks for the days first..last and waits until the client has them.
  void RequestAndWait(qv::TDateTime first, qv::TDateTime last) {
    client.RequestData(&channels_, first, last);
    while (InUpdate()) {
      qv::WaitMessage(1);
      qv::ProcessMessages();
    }
  }
  void Forget() {
    client.Clear();
    socket_->ReleaseEntries(0);
  }
  qv::TVDSocket& Socket() { return *socket_; }

  qv::TVD client;

private:
  bool InUpdate() {
    qv::TCriticalSectionGuard guard(qv::CacheLock());
    return client.InUpdate;
  }

  const qv::TIntObjList& channels_;
  qv::TempFolder registry_;
  std::unique_ptr<qv::TVDSocket> socket_;
};

}  // namespace qv::bench
