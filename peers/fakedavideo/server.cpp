// The fake DaViDeo TV/Video server as an in-process server library.
#include "peers/fakedavideo/davideo_control.h"
#include "peers/fakedavideo/davideo_fake.h"
#include "platform/com/server_module.h"
#include "recording/davideo/davideo_interfaces.h"

namespace qv {
namespace {

const TServerClass classes[] = {
    {{CLSID_DaViDeoServer, std::string(FakeDaViDeoProgId) + ".1", FakeDaViDeoProgId, "DaViDeo TV/Video Server",
      "Apartment", ""},
     &CreateDaViDeoServer},
};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
