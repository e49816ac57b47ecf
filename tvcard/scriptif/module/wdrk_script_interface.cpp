// WdrkScriptInterface.so: the script interface's in-process server, registered with its type
// library's id.
#include "platform/com/server_module.h"
#include "tvcard/scriptif/script_interface.h"

namespace qv {
namespace {

const TServerClass classes[] = {
    {{CLSID_ScriptInterface, ScriptInterfaceProgId, ScriptInterfaceIndependentProgId,
      ScriptInterfaceDescription, "Apartment", LIBID_WdrkScriptInterface},
     &CreateScriptInterface},
};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
