// The server library as programs reach it: registered into the test's registry, created by
// ProgID and called by name, or created by class and called by slot.
#include <gmock/gmock.h>

#include "platform/com/activation.h"
#include "platform/com/late_binding.h"
#include "platform/com/registration.h"
#include "platform/core/library.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "tvcard/scriptif/script_interfaces.h"
#include "tvcard/scriptif/tests/script_interface_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A path below the classes root, without the root itself, in the form Dump writes its lines.
constexpr char ClassKey[] = "CLSID\\{9B0CD17C-D78C-4086-99A6-EEF195EC8F1C}";

// Every key below the machine's classes root with its values, "key|name=text".
void Dump(TRegistry& reg, const std::string& path, std::vector<std::string>& lines) {
  // One registry object is passed down through the recursion, so each call opens its own key by
  // full path. A failed assertion ends this call only; the callers carry on and the test is marked
  // as failed.
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Classes" + (path.empty() ? "" : "\\" + path)));
  const std::vector<std::string> values = reg.GetValueNames();
  // A key without values would otherwise leave no trace, so it is listed by its bare path, as
  // "CLSID" is. The root has an empty path and is left out.
  if (values.empty() && !path.empty()) lines.push_back(path);
  // A key's default value has an empty name, so its line reads "key|=text".
  for (const std::string& name : values) lines.push_back(path + "|" + name + "=" + reg.ReadString(name));
  for (const std::string& key : reg.GetKeyNames()) {
    Dump(reg, path.empty() ? key : path + "\\" + key, lines);
    // The inner call has left the registry object on another key, so this one is opened again. The
    // key names were fetched once, before the loop began.
    reg.OpenKeyReadOnly("\\Software\\Classes" + (path.empty() ? "" : "\\" + path));
  }
}

// Reads the machine's branch because the fixture below registers per machine. The lines come depth
// first, a key's values before its subkeys.
std::vector<std::string> MachineClasses() {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  std::vector<std::string> lines;
  Dump(reg, "", lines);
  return lines;
}

class ScriptInterfaceServerTest : public ScriptInterfaceTest {
protected:
  // The base fixture is built first, so its environment is in place before the library registers
  // itself. A constructor cannot use ASSERT, so a failed registration is recorded and the test
  // body still runs.
  ScriptInterfaceServerTest() {
    EXPECT_EQ(RegisterServerLibrary(QV_SCRIPT_INTERFACE, TRegistrationScope::PerMachine, true),
              S_OK);
  }
};

TEST_F(ScriptInterfaceServerTest, RegistersItsKeysAndRemovesThemAgain) {
  const std::string clsid = "{9B0CD17C-D78C-4086-99A6-EEF195EC8F1C}";
  const std::string classKey = ClassKey;
  // The match is on order as well as content, so a new key must be added where Dump would meet it.
  // Lines without a value, such as Programmable, stand for keys that have none.
  EXPECT_THAT(MachineClasses(),
              ElementsAreArray(std::vector<std::string>{
                  "CLSID",
                  classKey + "|=ScriptInterface Class",
                  classKey + "\\InprocServer32|=" + QV_SCRIPT_INTERFACE,
                  classKey + "\\InprocServer32|ThreadingModel=Apartment",
                  classKey + "\\ProgID|=WdrkScriptInterface.ScriptInterface.1",
                  classKey + "\\Programmable",
                  classKey + "\\TypeLib|={78E5722D-ED69-4840-9462-AEF8E2840522}",
                  classKey + "\\VersionIndependentProgID|=WdrkScriptInterface.ScriptInterface",
                  "WdrkScriptInterface.ScriptInterface|=ScriptInterface Class",
                  "WdrkScriptInterface.ScriptInterface\\CLSID|=" + clsid,
                  "WdrkScriptInterface.ScriptInterface\\CurVer|=WdrkScriptInterface.ScriptInterface.1",
                  "WdrkScriptInterface.ScriptInterface.1|=ScriptInterface Class",
                  "WdrkScriptInterface.ScriptInterface.1\\CLSID|=" + clsid,
              }));
  // The last argument turns registering into removing.
  EXPECT_EQ(RegisterServerLibrary(QV_SCRIPT_INTERFACE, TRegistrationScope::PerMachine, false), S_OK);
  EXPECT_THAT(MachineClasses(), ElementsAre("CLSID")) << "the parent stays";
}

TEST_F(ScriptInterfaceServerTest, ScriptByNamesListsSwitchesAndReadsTeletext) {
  {
    TAutoObject script = TAutoObject::Create("WdrkScriptInterface.ScriptInterface");
    // A refused type does not use up the object: the next call initialises the same one. The
    // number 1 is passed plainly, as a script has no enumeration names.
    EXPECT_FALSE(script.Call("Initialize", {TVariant(2)}).boolVal);
    EXPECT_TRUE(script.Call("Initialize", {TVariant(1)}).boolVal);

    const TAutoObject channels = script.Object("GetChannelInformationList");
    EXPECT_EQ(channels.Read("Count").lVal, 2);
    EXPECT_EQ(BstrToUtf8(TAutoObject(channels.Read("Item", {TVariant(1)})).Read("Name").bstrVal),
              "ZDF");
    std::vector<std::string> names;
    // The route a script's For Each loop takes: _NewEnum gives an unknown object that is then
    // asked for its enumerator.
    const TComPtr<IEnumVARIANT> each = channels.Read("_NewEnum").ToUnknown().As<IEnumVARIANT>();
    ASSERT_TRUE(each);
    // Next overwrites the variant without releasing what it held, so the item is emptied after
    // each round. Asking for one element allows a null count, and the S_FALSE at the end stops the
    // loop.
    for (TVariant item; each->Next(1, &item, nullptr) == S_OK; item = TVariant()) {
      names.push_back(BstrToUtf8(TAutoObject(item).Read("Name").bstrVal));
    }
    EXPECT_THAT(names, ElementsAre("Das Erste", "ZDF"));

    EXPECT_TRUE(script.Call("SetChannel", {TVariant(12)}).boolVal);
    EXPECT_EQ(script.Call("GetChannel").lVal, 12);
    const TAutoObject sources = script.Object("GetVideoSourceInformationList");
    EXPECT_EQ(BstrToUtf8(TAutoObject(sources.Read("Item", {TVariant(0)})).Read("Name").bstrVal),
              "Tuner");

    // The card is on channel 12 by now, but the page is asked for on channel 11, where the fixture
    // planted it.
    const TVariant text = script.Call("GetTeleTextPageAsString", {TVariant(11), TVariant(0x100), TVariant(0)});
    EXPECT_EQ(BstrToUtf8(text.bstrVal), Win1252ToUtf8(ExpectedPageText()));
    const TAutoObject page = script.Object("GetTeleTextPage", {TVariant(11), TVariant(0x100), TVariant(0)});
    EXPECT_EQ(page.Read("Language").lVal, tlGerman);
    const TAutoObject datas = page.Object("Datas");
    EXPECT_EQ(datas.Read("Count").lVal, 960);
    // The same cell as index 54 in the in-process test. It is yellow because row 1 begins with the
    // colour code 0x03.
    const TAutoObject bracket(datas.Read("Item", {TVariant(40 + 14)}));
    EXPECT_EQ(bracket.Read("CharCode").bVal, '[');
    EXPECT_EQ(bracket.Read("TextColor").lVal, 0xFFFF00);
    EXPECT_TRUE(bracket.Read("Contiguous").boolVal);
    script.Call("Cleanup");
    EXPECT_FALSE(script.Call("SetChannel", {TVariant(11)}).boolVal);
  }
  // The block above has released every object by now. Loading the library again gives access to
  // its exported function, and S_OK means that nothing in it is still in use.
  auto canUnload = TLibrary::Load(QV_SCRIPT_INTERFACE);
  ASSERT_TRUE(canUnload);
  EXPECT_EQ(canUnload->Bind<HRESULT()>("DllCanUnloadNow")(), S_OK);
}

TEST_F(ScriptInterfaceServerTest, ProgramBySlotsListsSwitchesAndReadsTeletext) {
  TComPtr<IScriptInterface> script;
  // Goes by class identifier and asks for the custom interface at once, so the calls below run
  // through its function table and not by name.
  ASSERT_EQ(CoCreateInstance(CLSID_ScriptInterface, nullptr, CLSCTX_INPROC_SERVER,
                             IScriptInterface::iid, script.PutVoid()),
            S_OK);
  VARIANT_BOOL done = 0;
  script->Initialize(HardwareType::htVexaSat, &done);
  ASSERT_EQ(done, VARIANT_TRUE);
  TComPtr<ChannelInformations> channels;
  script->GetChannelInformationList(channels.Put());
  ASSERT_TRUE(channels);
  LONG count = 0;
  channels->get_Count(&count);
  EXPECT_EQ(count, 2);
  TComPtr<ChannelInformation> first;
  channels->get_Item(0, first.Put());
  // TBStr owns the string it receives, so unlike the raw BSTR elsewhere nothing has to be freed by
  // hand.
  TBStr name;
  first->get_Name(name.Put());
  EXPECT_EQ(name.Utf8(), "Das Erste");
  script->SetChannel(12, &done);
  EXPECT_EQ(done, VARIANT_TRUE);
  // The whole list is compared, so the one SetChannel must have caused exactly one switch, with
  // these arguments.
  EXPECT_THAT(CallsNamed("Channels.SwitchChannel"), ElementsAre(TFakeCall{"Channels.SwitchChannel", {12, 0}}));
  TBStr text;
  script->GetTeleTextPageAsString(11, 0x100, 0, text.Put());
  EXPECT_EQ(text.Utf8(), Win1252ToUtf8(ExpectedPageText()));
}

}  // namespace
}  // namespace qv
