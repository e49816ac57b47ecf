#pragma once
// The video server as the recorder meets it in tests: the fake registered in a registry of the
// test's own, reset to a server without recordings or clients, its control at hand, and a
// window that takes the recorder's messages on this thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/time/time_zone.h"
#include "peers/fakedavideo/davideo_control.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/registration.h"
#include "platform/core/messages.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/davideo/recorder_gdata.h"

namespace qv::test {

struct TPostedMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class TGDataWorld {
public:
  TGDataWorld() {
    // Central European winter time: the server's UTC is an hour before local time.
    SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3");
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    CoInitialize(nullptr);
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      posted.push_back({msg, wParam, lParam});
      return 0;
    });
  }
  ~TGDataWorld() {
    control.Reset();
    DeallocateHWnd(window);
    CoUninitialize();
    InitTimeZone();
  }
  TGDataWorld(const TGDataWorld&) = delete;
  TGDataWorld& operator=(const TGDataWorld&) = delete;

  // Registers the fake and takes its control; the running server starts afresh.
  void StartServer() {
    ASSERT_EQ(RegisterServerLibrary(QV_FAKEDAVIDEO, TRegistrationScope::PerUser, true), 0);
    ASSERT_EQ(CoCreateInstance(CLSID_DaViDeoServer, nullptr, CLSCTX_INPROC_SERVER, IDaViDeoControl::iid,
                               control.PutVoid()),
              S_OK);
    control->Reset();
  }

  void Prepare(TRecorderGData& Recorder) const {
    Recorder.NotifyWindow = window;
    Recorder.RecorderID = GDataRecorderId;
    Recorder.InterfaceFolder = folder.Path();
    Recorder.SettingsFolder = folder.Path() + "/settings";
  }

  // The server's replies so far, texts copied.
  struct TReply {
    LONG Kanum, Minutes, Genre, RequestId;
    DATE Start;
    std::string Title, OrigTitle, ShortDesc, LongDesc;
  };
  std::vector<TReply> Replies() const {
    std::vector<TReply> replies;
    TDaViDeoReply reply;
    while (control->GetReply(static_cast<LONG>(replies.size()), &reply) == S_OK) {
      replies.push_back({reply.Kanum, reply.Minutes, reply.Genre, reply.RequestId, reply.Start,
                         TBStr::Attach(reply.Title).Utf8(), TBStr::Attach(reply.OrigTitle).Utf8(),
                         TBStr::Attach(reply.ShortDesc).Utf8(), TBStr::Attach(reply.LongDesc).Utf8()});
    }
    return replies;
  }

  bool WasPosted(UINT Msg, WPARAM WParam, LPARAM LParam) const {
    for (const TPostedMessage& message : posted) {
      if (message.Msg == Msg && message.WParam == WParam && message.LParam == LParam) return true;
    }
    return false;
  }

  // Delivers what is queued for the window; server events are handed to the recorder as the
  // recorder manager routes them.
  void Deliver(TRecorderGData& Recorder) {
    for (bool routed = true; routed;) {
      routed = false;
      ProcessMessages();
      std::vector<TPostedMessage> taken;
      taken.swap(posted);
      for (const TPostedMessage& message : taken) {
        if (message.Msg != WM_QV_RECORDERCALLBACK) {
          posted.push_back(message);
          continue;
        }
        TRecorderMessage callback{message.Msg, message.WParam, message.LParam, 0};
        Recorder.HandleMessage(callback);
        routed = true;
      }
    }
  }

  TempFolder folder;
  ScopedEnvironment env;
  TComPtr<IDaViDeoControl> control;
  HWND window = 0;
  std::vector<TPostedMessage> posted;
};

}  // namespace qv::test
