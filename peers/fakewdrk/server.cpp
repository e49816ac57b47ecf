// The fake TV-card driver as an in-process server library, with the export that hands a test
// the driver's script.
#include "peers/fakewdrk/fake_driver.h"
#include "peers/fakewdrk/fake_wdrk_script.h"
#include "platform/com/server_module.h"

namespace qv {
namespace {

const TServerClass classes[] = {
    {{CLSID_FakeWdrkDriver, "Wdrk.Driver.1", "Wdrk.Driver", "Driver Class", "Both", ""},
     &CreateFakeDriver}};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
QV_COM_EXPORT qv::TFakeWdrkScript* FakeWdrkScript() { return &qv::Script(); }
