/*
 * Sets up a registry in a temporary folder with the fake device server in it, and gives the tests
 * a handle on that server. The world has to exist before the plug-in connects, since COM finds the
 * server through this registry. The control calls plain functions of the fake's library to set its
 * answers and read back what the plug-in sent.
 */
#pragma once
// Probeplug loaded as the program loads it, beside the fake device server registered in a
// registry of the test's own; the fake's controls are bound from the same library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "peers/fakedevice/fake_device.h"
#include "platform/com/registration.h"
#include "platform/core/library.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv::test {

class TFakeDeviceControl {
public:
  // Each new control calls the fake's reset, so a test makes it before scripting or planning
  // anything.
  TFakeDeviceControl() : library_(TLibrary::Load(QV_FAKEDEVICE)) { Bind<decltype(FakeDeviceReset)>("FakeDeviceReset")(); }

  void Script(const char* Method, HRESULT Hr, LONG Result) const {
    Bind<decltype(FakeDeviceScript)>("FakeDeviceScript")(Method, Hr, Result);
  }
  void ShapeList(LONG Count, LONG Bytes, VARTYPE Type, LONG LowerBound = 0) const {
    Bind<decltype(FakeDeviceShapeList)>("FakeDeviceShapeList")(Count, Bytes, Type, LowerBound);
  }
  int PlannedCount() const { return Bind<decltype(FakeDevicePlannedCount)>("FakeDevicePlannedCount")(); }
  DeviceItem Planned(int Index) const {
    DeviceItem item{};
    EXPECT_TRUE(Bind<decltype(FakeDevicePlanned)>("FakeDevicePlanned")(Index, &item));
    return item;
  }
  void RequestRecording(const DeviceItem& Item) const {
    Bind<decltype(FakeDeviceRequestRecording)>("FakeDeviceRequestRecording")(&Item);
  }
  std::string Calls() const {
    // The fake writes into a fixed 16384 bytes; the string is then cut at the first zero byte, so
    // searches see only the text.
    std::string buffer(1 << 14, '\0');
    Bind<decltype(FakeDeviceCalls)>("FakeDeviceCalls")(buffer.data(), buffer.size());
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  }

private:
  // The callers take the type from the fake's own header with decltype, so a changed signature
  // there stops the build here.
  template <class TFunction>
  TFunction* Bind(const char* Name) const {
    auto* function = library_->Bind<TFunction>(Name);
    EXPECT_NE(function, nullptr) << Name;
    return function;
  }
  std::unique_ptr<TLibrary> library_;
};

class TProbeplugWorld {
public:
  explicit TProbeplugWorld(bool WithDevice = true) {
    // Has to come before the registration, which would otherwise be written to another registry.
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    if (WithDevice) {
      EXPECT_EQ(RegisterServerLibrary(QV_FAKEDEVICE, TRegistrationScope::PerUser, true), S_OK);
    }
  }

  // The texts are copied without a length check, so they must fit the record's fields with their
  // zero byte.
  static DeviceItem Request(const char* Title, double Position, const char* RecordId) {
    DeviceItem item{};
    std::strcpy(item.title, Title);
    item.channelPosition = Position;
    std::strcpy(item.utcStart, "20300305 19151500");
    std::strcpy(item.utcEnd, "20300305 20450000");
    item.duration = 90;
    item.qualityLevel = 1;
    std::strcpy(item.recordId, RecordId);
    return item;
  }

  // Declared before env and so destroyed after it: the folder outlives the setting that names it.
  TempFolder folder;
  ScopedEnvironment env;
};

}  // namespace qv::test
