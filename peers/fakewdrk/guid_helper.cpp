// The helper library that names the class of the fake driver, as the maker's names its own.
#include "peers/fakewdrk/fake_wdrk_script.h"
#include "platform/com/server_module.h"

QV_COM_EXPORT int GetCOMHelperGuid(int kind, int, qv::CLSID* clsid) {
  if (kind != 1 || clsid == nullptr) return 0;
  *clsid = qv::CLSID_FakeWdrkDriver;
  return 1;
}
