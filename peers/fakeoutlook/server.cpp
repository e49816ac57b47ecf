// The fake calendar program as an in-process server library.
#include "peers/fakeoutlook/outlook_objects.h"
#include "platform/com/server_module.h"

namespace qv {
namespace {

constexpr CLSID CLSID_FakeOutlookApplication = Guid("{6B0E3F52-1C8A-4D27-B5E9-3A71C4D08E26}");

const TServerClass classes[] = {
    {{CLSID_FakeOutlookApplication, std::string(FakeOutlookProgId) + ".12", FakeOutlookProgId, "Outlook Application",
      "Apartment", ""},
     &CreateOutlookApplication},
};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)
