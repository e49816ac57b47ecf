/*
 * Drives the test server library as a client would: through the registry, activation, raw
 * interface slots, late binding and events. Each test of the fixture starts with the server
 * registered per user below a temporary registry root and with the main thread initialised.
 * TearDown frees unused libraries and uninitialises once, so a test may change registry keys
 * freely but must leave the thread initialised. Several checks depend on which references and
 * server locks are still alive, because these decide whether the library stays loaded.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/enum_variant.h"
#include "platform/com/events.h"
#include "platform/com/late_binding.h"
#include "platform/com/registration.h"
#include "platform/com/tests/test_server_interface.h"
#include "platform/core/main_thread.h"
#include "platform/core/messages.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

using test::CLSID_TestRecorder;
using test::DIID_TestRecorderEvents;
using test::ITestRecorder;
using ::testing::ElementsAre;

// The registry is expected to hold this same text, although the server finds its path itself
// through dladdr, so the library has to be loaded by exactly this path.
const std::string ServerPath = QV_COM_TEST_SERVER;
const std::string ClassKey = "\\CLSID\\" + GuidToString(CLSID_TestRecorder);

bool ServerLoaded() {
  // RTLD_NOLOAD gives a handle only if the library is already loaded. That handle counts as a
  // reference and must be closed, or the question itself would keep the library in memory.
  void* handle = dlopen(ServerPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

std::string ClassesString(const std::string& key, const std::string& name) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  // The marker text tells a missing key from a key whose value is empty.
  return reg.OpenKeyReadOnly(key) ? reg.ReadString(name) : "<no key>";
}

class ServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before the registration below, so that its keys go into the temporary folder.
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(RegisterServerLibrary(ServerPath, TRegistrationScope::PerUser, true), S_OK);
  }
  void TearDown() override {
    // The test body's pointers are gone by now, so a server without locks can be unloaded while
    // the thread is still initialised.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  TComPtr<ITestRecorder> Create() {
    TComPtr<ITestRecorder> recorder;
    // An expectation and not an assertion, since ASSERT_EQ cannot be used in a function that
    // returns a value. After a failure the caller gets an empty pointer.
    EXPECT_EQ(CoCreateInstance(CLSID_TestRecorder, nullptr, CLSCTX_INPROC_SERVER,
                               ITestRecorder::iid, recorder.PutVoid()),
              S_OK);
    return recorder;
  }

  // Declared before env_ and so destroyed after it: the folder outlasts the environment setting
  // that points into it.
  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(ServerTest, RegistersPerUserIsFoundThroughCurVerAndUnregistersKeepingTheClassParent) {
  EXPECT_EQ(ClassesString(ClassKey + "\\InprocServer32", ""), ServerPath);
  EXPECT_EQ(ClassesString(ClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ClassesString(ClassKey + "\\ProgID", ""), "QvTest.Recorder.1");
  EXPECT_EQ(ClassesString("\\QvTest.Recorder\\CurVer", ""), "QvTest.Recorder.1");
  TRegistry user;
  // With no root key set, TRegistry works on the current user's hive, where a per-user
  // registration is written.
  EXPECT_TRUE(user.KeyExists("\\Software\\Classes" + ClassKey + "\\Programmable"));

  // CurVer wins over the version-independent ProgID's own CLSID.
  ASSERT_TRUE(user.OpenKey("\\Software\\Classes\\QvTest.Recorder\\CLSID", false));
  // With a wrong CLSID planted here, "QvTest.Recorder" can resolve to the right class only by way
  // of CurVer and QvTest.Recorder.1.
  user.WriteString("", "{00000000-0000-0000-0000-00000000BEEF}");
  struct Case {
    const char* text;
    HRESULT result;
    CLSID clsid;
  };
  // Names match in any case and a CLSID in braces is accepted in place of a name. A text that
  // fails must set clsid to GUID_NULL, which the loop checks along with the result.
  const Case cases[] = {
      {"QvTest.Recorder", S_OK, CLSID_TestRecorder},
      {"qvtest.recorder.1", S_OK, CLSID_TestRecorder},
      {"{5A0C8E51-3F2B-4C1D-9E7A-2B6D4F8C1A93}", S_OK, CLSID_TestRecorder},
      {"QvTest.Missing", CO_E_CLASSSTRING, GUID_NULL},
      {"{not a guid}", CO_E_CLASSSTRING, GUID_NULL},
      {"", CO_E_CLASSSTRING, GUID_NULL},
  };
  for (const Case& c : cases) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(c.text, &clsid), c.result) << c.text;
    EXPECT_EQ(clsid, c.clsid) << c.text;
  }
  TAutoObject created = TAutoObject::Create("QvTest.Recorder");
  EXPECT_EQ(created.Read("Count").ToInt(), 0);
  created = TAutoObject();

  ASSERT_EQ(RegisterServerLibrary(ServerPath, TRegistrationScope::PerUser, false), S_OK);
  EXPECT_TRUE(user.KeyExists("\\Software\\Classes\\CLSID"));
  // Removal takes the class's own key and both ProgID keys. The CLSID parent stays because other
  // classes are registered below it too.
  EXPECT_FALSE(user.KeyExists("\\Software\\Classes" + ClassKey));
  EXPECT_FALSE(user.KeyExists("\\Software\\Classes\\QvTest.Recorder"));
  EXPECT_FALSE(user.KeyExists("\\Software\\Classes\\QvTest.Recorder.1"));
  TComPtr<IUnknown> none;
  EXPECT_EQ(CoCreateInstance(CLSID_TestRecorder, nullptr, CLSCTX_ALL, IID_IUnknown, none.PutVoid()),
            REGDB_E_CLASSNOTREG);
  // The same missing registration is a result code from CoCreateInstance and an exception from
  // TAutoObject.
  EXPECT_THROW(TAutoObject::Create("QvTest.Recorder"), EOleSysError);
}

TEST_F(ServerTest, RegistersPerMachineOnlyWhereTheMachineHiveCanBeWritten) {
  // The fault hook is this module's own, so the applier is run here rather than in the server.
  const auto keys = ClassRegistrationKeys(
      {CLSID_TestRecorder, "QvTest.Recorder.1", "QvTest.Recorder", "Test Recorder Class", "Apartment", ""});
  // Makes every write to the machine's hive fail, while the per-user registration two lines on
  // must still succeed.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, [](const std::string&) { return true; });
  EXPECT_EQ(ApplyRegistration(keys, TRegistrationScope::PerMachine, ServerPath), SELFREG_E_CLASS);
  EXPECT_EQ(ApplyRegistration(keys, TRegistrationScope::PerUser, ServerPath), S_OK);
  // An empty function removes the fault, so the machine-wide registration further down can write.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // The refused registration must not have left the ProgID key behind.
  EXPECT_FALSE(machine.KeyExists("\\Software\\Classes\\QvTest.Recorder.1"));

  ASSERT_EQ(RegisterServerLibrary(ServerPath, TRegistrationScope::PerMachine, true), S_OK);
  EXPECT_TRUE(machine.KeyExists("\\Software\\Classes" + ClassKey + "\\InprocServer32"));
  // The user's registration is seen over the machine's; without it the machine's serves.
  ASSERT_EQ(RegisterServerLibrary(ServerPath, TRegistrationScope::PerUser, false), S_OK);
  EXPECT_EQ(ClassesString(ClassKey + "\\InprocServer32", ""), ServerPath);
  EXPECT_EQ(TAutoObject::Create("QvTest.Recorder").Read("Count").ToInt(), 0);
  ASSERT_EQ(RegisterServerLibrary(ServerPath, TRegistrationScope::PerMachine, false), S_OK);
  EXPECT_TRUE(machine.KeyExists("\\Software\\Classes\\CLSID"));
  EXPECT_FALSE(machine.KeyExists("\\Software\\Classes" + ClassKey));
}

TEST_F(ServerTest, CalledByInterfaceSlotAndByNameWithNamedArguments) {
  const TComPtr<ITestRecorder> recorder = Create();
  ASSERT_TRUE(recorder);

  // Slots 0 to 2 of the object's function table are IUnknown's, slot 7 is Add.
  auto* const* table = *reinterpret_cast<void* const* const*>(recorder.Get());
  using TQuerySlot = HRESULT (*)(ITestRecorder*, REFIID, void**);
  using TCountSlot = ULONG (*)(ITestRecorder*);
  using TAddSlot = HRESULT (*)(ITestRecorder*, BSTR, LONG, LONG*);
  void* container = nullptr;
  // The slots are called as plain functions with the object as first argument, which is how the
  // compiler passes it to a virtual method.
  ASSERT_EQ(reinterpret_cast<TQuerySlot>(table[0])(recorder.Get(), IConnectionPointContainer::iid,
                                                   &container),
            S_OK);
  // recorder holds one reference and container a second, so AddRef answers 3 and the Release after
  // it 2.
  EXPECT_EQ(reinterpret_cast<TCountSlot>(table[1])(recorder.Get()), 3u);
  EXPECT_EQ(reinterpret_cast<TCountSlot>(table[2])(recorder.Get()), 2u);
  static_cast<IUnknown*>(container)->Release();
  // Three slots of IUnknown and four of IDispatch come first, so 3 + 4 = 7 is the first method of
  // ITestRecorder itself.
  const auto add = reinterpret_cast<TAddSlot>(table[7]);
  const TBStr news("Nachrichten");
  LONG id = 0;
  ASSERT_EQ(add(recorder.Get(), news.Get(), 15, &id), S_OK);
  EXPECT_EQ(id, 1);

  const TAutoObject object(TComPtr<IDispatch>(recorder.Get()));
  // Named arguments find their parameters in any order: Minutes is passed first here, yet the
  // entry reads "Tatort (45)".
  EXPECT_EQ(object.Call("Add", {}, {{"Minutes", TVariant(45)}, {"Title", TVariant("Tatort")}}).ToInt(), 2);
  // Member and parameter names ignore case, a positional argument can be mixed with a named one,
  // and the text "30" is converted to a number.
  EXPECT_EQ(object.Call("ADD", {TVariant("Sport")}, {{"minutes", TVariant("30")}}).ToInt(), 3);
  EXPECT_EQ(object.Read("Count").ToInt(), 3);
  // Item counts from 0 and Add's ids from 1, so index 1 is the title that was given id 2.
  EXPECT_EQ(object.Read("Item", {TVariant(1)}).ToString(), "Tatort (45)");
  EXPECT_EQ(object.Read("Item", {TVariant(2)}).ToString(), "Sport (30)");

  object.Write("Label", TVariant("Abend"));
  EXPECT_EQ(object.Read("label").ToString(), "Abend");
  // A dotted name is followed step by step: Child is read, then Label is written on what it
  // returned. The value can be read back because the recorder keeps one child.
  object.Write("Child.Label", TVariant("Kind"));
  EXPECT_EQ(object.Read("Child.Label").ToString(), "Kind");
  TComPtr<ITestRecorder> child;
  // The slot must return the same child that the dotted name reached, so its label is "Kind" here
  // too.
  ASSERT_EQ(recorder->get_Child(child.Put()), S_OK);
  TBStr label;
  ASSERT_EQ(child->get_Label(label.Put()), S_OK);
  EXPECT_EQ(label.Utf8(), "Kind");
}

TEST_F(ServerTest, LateBoundFailuresNameTheirArgument) {
  const TComPtr<ITestRecorder> recorder = Create();
  struct Case {
    const char* name;
    WORD flags;
    std::vector<TVariant> reversedArgs;  // as rgvarg holds them
    std::vector<DISPID> namedIds;
    HRESULT result;
    // An index into reversedArgs, not the number of the parameter.
    UINT argError;
  };
  // Arguments stand last first: {10, "A"} is Title "A" with Minutes 10. With named arguments,
  // namedIds[i] is the parameter for entry i, so {"A", "zehn"} with {0, 1} gives Minutes the text
  // "zehn", and the type error reports entry 1.
  const Case cases[] = {
      {"Add", DISPATCH_METHOD, {TVariant(10), TVariant("A")}, {}, S_OK, 0},
      {"Add", DISPATCH_METHOD, {TVariant("zehn"), TVariant("A")}, {}, DISP_E_TYPEMISMATCH, 0},
      {"Add", DISPATCH_METHOD, {TVariant("A"), TVariant("zehn")}, {0, 1}, DISP_E_TYPEMISMATCH, 1},
      {"Add", DISPATCH_METHOD, {TVariant("A")}, {}, DISP_E_PARAMNOTFOUND, 0},
      {"Add", DISPATCH_METHOD, {TVariant(1), TVariant(2), TVariant("A")}, {}, DISP_E_BADPARAMCOUNT, 0},
      {"Add", DISPATCH_METHOD, {TVariant(10), TVariant("A")}, {7}, DISP_E_PARAMNOTFOUND, 0},
      {"Add", DISPATCH_METHOD, {TVariant(0), TVariant("A")}, {}, E_INVALIDARG, 0},
      {"Add", DISPATCH_METHOD, {TVariant(3000000000.0), TVariant("A")}, {}, DISP_E_OVERFLOW, 0},
      {"Count", DISPATCH_PROPERTYPUT, {TVariant(1)}, {DISPID_PROPERTYPUT}, DISP_E_MEMBERNOTFOUND, 0},
      {"Fire", DISPATCH_PROPERTYGET, {TVariant(1)}, {}, S_OK, 0},
  };
  // Some calls fail before the method runs, such as 3000000000, which is more than the 2147483647
  // a LONG can hold. Zero minutes converts well and is refused by Add itself with E_INVALIDARG.
  for (const Case& c : cases) {
    std::u16string name = Utf8ToUtf16(c.name);
    OLECHAR* names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(recorder->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // Copied because DISPPARAMS takes pointers to writable arrays and the cases are const.
    std::vector<TVariant> args = c.reversedArgs;
    std::vector<DISPID> named = c.namedIds;
    DISPPARAMS params{args.data(), named.empty() ? nullptr : named.data(),
                      static_cast<UINT>(args.size()), static_cast<UINT>(named.size())};
    TVariant result;
    // No call here has an entry 99, so an Invoke that should report an index but leaves this
    // untouched fails the check below.
    UINT argError = 99;
    EXPECT_EQ(recorder->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, c.flags, &params, &result,
                               nullptr, &argError),
              c.result)
        << c.name << " with " << args.size() << " arguments";
    // The argument index has a meaning only with these two results, so it is not compared for the
    // others.
    if (c.result == DISP_E_TYPEMISMATCH || c.result == DISP_E_PARAMNOTFOUND) {
      EXPECT_EQ(argError, c.argError) << c.name;
    }
  }

  std::u16string unknown = u"Nope", title = u"Title", bogus = u"Bogus";
  OLECHAR* names[] = {unknown.data()};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(recorder->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
  std::u16string add = u"add";
  OLECHAR* withParameters[] = {add.data(), bogus.data()};
  EXPECT_EQ(recorder->GetIDsOfNames(IID_NULL, withParameters, 2, LOCALE_USER_DEFAULT, ids),
            DISP_E_UNKNOWNNAME);
  // The first name is the member and the second one of its parameters. The unknown parameter fails
  // the call, yet the ids are still filled in: 1 for Add, DISPID_UNKNOWN for the other.
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  withParameters[1] = title.data();
  EXPECT_EQ(recorder->GetIDsOfNames(IID_NULL, withParameters, 2, LOCALE_USER_DEFAULT, ids), S_OK);
  // A parameter's id is its position, so Title, the first one of Add, is 0.
  EXPECT_EQ(ids[1], 0);
  // Starts at a value other than the expected 0, to show that the call really writes it.
  UINT typeInfos = 9;
  EXPECT_EQ(recorder->GetTypeInfoCount(&typeInfos), S_OK);
  EXPECT_EQ(typeInfos, 0u);

  const TAutoObject object(TComPtr<IDispatch>(recorder.Get()));
  try {
    // Child is found and the second step fails, so the message has to name Missing.
    object.Read("Child.Missing");
    ADD_FAILURE() << "no failure raised";
  } catch (const EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode, DISP_E_UNKNOWNNAME);
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Missing"));
  }
  // Count yields a number, which has no members for the next step to use.
  EXPECT_THROW(object.Read("Count.Name"), EOleSysError);
  // An exception the object reports arrives with its text.
  try {
    // The server's Label entry throws for an empty text. Code, source and message must all reach
    // the caller through Invoke.
    object.Write("Label", TVariant(""));
    ADD_FAILURE() << "no exception raised";
  } catch (const EOleException& error) {
    EXPECT_EQ(error.ErrorCode, E_INVALIDARG);
    EXPECT_EQ(error.Source, "QvTest.Recorder");
    EXPECT_STREQ(error.what(), "Die Bezeichnung fehlt.");
  }
}

TEST_F(ServerTest, EventsReachTheSinkOnTheFiringThreadOrTheMainLoop) {
  const TComPtr<ITestRecorder> recorder = Create();
  // Fire sends the current label as the second argument, so "Sender" shows up in what the direct
  // sink records.
  recorder->put_Label(TBStr("Sender").Get());
  std::vector<std::string> atOnce;
  TComPtr<IDispatch> direct;
  ASSERT_EQ(CreateEventSink(DIID_TestRecorderEvents,
                            [&](DISPID event, const std::vector<TVariant>& args) {
                              atOnce.push_back(std::to_string(event) + ":" + args[0].ToString() +
                                               ":" + args[1].ToString());
                            },
                            TEventDelivery::OnFiringThread, direct.Put()),
            S_OK);
  std::vector<std::string> onMain;
  TComPtr<IDispatch> queued;
  ASSERT_EQ(CreateEventSink(DIID_TestRecorderEvents,
                            [&](DISPID event, const std::vector<TVariant>& args) {
                              // Notes the thread it runs on, to show that an event fired elsewhere
                              // is delivered on the main thread.
                              onMain.push_back(std::to_string(event) + ":" + args[0].ToString() +
                                               (IsMainThread() ? " main" : " other"));
                            },
                            TEventDelivery::OnMainThread, queued.Put()),
            S_OK);
  DWORD directCookie = 0, queuedCookie = 0;
  ASSERT_EQ(ConnectEvents(recorder.Get(), DIID_TestRecorderEvents, direct.Get(), &directCookie), S_OK);
  ASSERT_EQ(ConnectEvents(recorder.Get(), DIID_TestRecorderEvents, queued.Get(), &queuedCookie), S_OK);
  EXPECT_NE(directCookie, queuedCookie);

  // Fired on another thread: one sink runs there at once, the other waits for the main loop.
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(recorder->Fire(7), S_OK);
    CoUninitialize();
  }).join();
  // The join above puts the firing before these reads, so atOnce needs no lock. The queued event
  // waits until ProcessMessages runs it.
  EXPECT_THAT(atOnce, ElementsAre("1:7:Sender"));
  EXPECT_TRUE(onMain.empty());
  ProcessMessages();
  EXPECT_THAT(onMain, ElementsAre("1:7 main"));

  ASSERT_EQ(DisconnectEvents(recorder.Get(), DIID_TestRecorderEvents, directCookie), S_OK);
  // A cookie is good for one disconnection; used again, it names no connection.
  EXPECT_EQ(DisconnectEvents(recorder.Get(), DIID_TestRecorderEvents, directCookie),
            CONNECT_E_NOCONNECTION);
  // Fired on the main thread itself, the event still waits for the loop.
  TAutoObject(TComPtr<IDispatch>(recorder.Get())).Call("Fire", {TVariant(8)});
  // Still the one entry from the first firing: event 8 is in the queue.
  EXPECT_EQ(onMain.size(), 1u);
  ProcessMessages();
  // The direct sink was disconnected before event 8 was fired, so its list has not grown.
  EXPECT_THAT(atOnce, ElementsAre("1:7:Sender"));
  EXPECT_THAT(onMain, ElementsAre("1:7 main", "1:8 main"));
  ASSERT_EQ(DisconnectEvents(recorder.Get(), DIID_TestRecorderEvents, queuedCookie), S_OK);

  // A sink of another interface, and a source without the interface, are refused.
  TComPtr<IDispatch> stranger;
  ASSERT_EQ(CreateEventSink(ITestRecorder::iid, [](DISPID, const std::vector<TVariant>&) {},
                            TEventDelivery::OnFiringThread, stranger.Put()),
            S_OK);
  DWORD cookie = 0;
  // Three refusals with different causes: here the source has the connection point, but the sink
  // does not answer to its interface. Next the source has no point for the interface named, and
  // last the source is itself a sink and offers no connection points at all.
  EXPECT_EQ(ConnectEvents(recorder.Get(), DIID_TestRecorderEvents, stranger.Get(), &cookie),
            CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(ConnectEvents(recorder.Get(), ITestRecorder::iid, direct.Get(), &cookie),
            CONNECT_E_NOCONNECTION);
  EXPECT_EQ(ConnectEvents(direct.Get(), DIID_TestRecorderEvents, direct.Get(), &cookie), E_NOINTERFACE);
}

TEST_F(ServerTest, MainThreadEventsNeedTheMainApartment) {
  // Undoes the CoInitialize of SetUp, so that the main thread has no apartment when the sink is
  // asked for.
  CoUninitialize();
  TComPtr<IDispatch> sink;
  EXPECT_EQ(CreateEventSink(DIID_TestRecorderEvents, [](DISPID, const std::vector<TVariant>&) {},
                            TEventDelivery::OnMainThread, sink.Put()),
            CO_E_NOTINITIALIZED);
  // Restores what TearDown expects, which uninitialises once more.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
}

TEST_F(ServerTest, EnumeratorKeepsItsCollectionAlive) {
  TComPtr<IEnumVARIANT> enumerator;
  {
    const TComPtr<ITestRecorder> recorder = Create();
    const TAutoObject object(TComPtr<IDispatch>(recorder.Get()));
    object.Call("Add", {TVariant("Eins"), TVariant(1)});
    object.Call("Add", {TVariant("Zwei"), TVariant(2)});
    // recorder and object end with this block, so from then on the enumerator is the only thing
    // that keeps the server in use.
    enumerator = object.Read("_NewEnum").ToUnknown().As<IEnumVARIANT>();
    ASSERT_TRUE(enumerator);
  }
  // The server is asked here whether it can go and must refuse, as the enumerator's code and its
  // collection are still needed.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerLoaded());
  TVariant values[3];
  ULONG fetched = 0;
  // Three values are asked for and two exist, so the answer is S_FALSE with fetched at 2 and the
  // first two filled.
  EXPECT_EQ(enumerator->Next(3, values, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(values[0].ToString(), "Eins (1)");
  EXPECT_EQ(values[1].ToString(), "Zwei (2)");
  TComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(enumerator->Reset(), S_OK);
  ASSERT_EQ(enumerator->Skip(1), S_OK);
  // A clone starts where the original stands, here after the first title, and reading from it does
  // not move the original.
  ASSERT_EQ(enumerator->Clone(clone.Put()), S_OK);
  TVariant second;
  // The count may be null when a single element is asked for.
  EXPECT_EQ(clone->Next(1, second.Put(), nullptr), S_OK);
  EXPECT_EQ(second.ToString(), "Zwei (2)");
  // The original still stands before its second title, so one element is left and skipping five
  // falls short.
  EXPECT_EQ(enumerator->Skip(5), S_FALSE);
}

TEST_F(ServerTest, LibraryUnloadsOnlyWhenItSaysItCan) {
  TComPtr<ITestRecorder> recorder = Create();
  ASSERT_TRUE(recorder);
  TComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TestRecorder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.PutVoid()),
            S_OK);
  TComPtr<IUnknown> aggregated;
  // Any outer object is refused before anything is created; recorder merely serves as one.
  EXPECT_EQ(factory->CreateInstance(recorder.Get(), IID_IUnknown, aggregated.PutVoid()),
            CLASS_E_NOAGGREGATION);
  // The lock counts for the module and not for this factory, so it remains after the factory is
  // released.
  ASSERT_EQ(factory->LockServer(1), S_OK);
  factory.Reset();
  recorder.Reset();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerLoaded());  // the server lock holds it

  ASSERT_EQ(CoGetClassObject(CLSID_TestRecorder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.PutVoid()),
            S_OK);
  // Another factory can take the lock back, since both change the same module count. With the
  // factory gone as well, nothing holds the library.
  ASSERT_EQ(factory->LockServer(0), S_OK);
  factory.Reset();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerLoaded());
  // Loaded again on the next creation.
  EXPECT_TRUE(Create());
  // The temporary pointer from Create is already released, but the library stays loaded until
  // CoFreeUnusedLibraries is called.
  EXPECT_TRUE(ServerLoaded());
}

TEST_F(ServerTest, ClassesWithoutAnInProcessServerAreNotServed) {
  TRegistry user;
  ASSERT_TRUE(user.OpenKey("\\Software\\Classes" + ClassKey + "\\InprocServer32", false));
  // The class stays registered but now names a file that does not exist, which gives a different
  // error from a class with no registration.
  user.WriteString("", folder_.Path() + "/missing.dll");
  TComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_TestRecorder, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()),
            HRESULT_MOD_NOT_FOUND);
  EXPECT_TRUE(user.DeleteKey("\\Software\\Classes" + ClassKey + "\\InprocServer32"));
  // The server was registered as an in-process library only and has no LocalServer32 key, so a
  // request for a local server finds nothing either.
  EXPECT_EQ(CoCreateInstance(CLSID_TestRecorder, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             object.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace qv
