#pragma once
// The TV card's hardware object: one per card family and process. It reaches the maker's driver
// object, found through the helper library that names its class, either as the owner of the
// hardware (driver calls of its own) or as a client of the program that owns it, keeps the
// channel list and the list of video inputs, and switches channels and inputs. Four family
// classes fill in the codes and time-outs.
//
// Caller-facing operations pass the gate as readers; the message handlers, run by the bus's
// dispatcher thread, pass it as the writer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "tvcard/hardware/bus_reply.h"
#include "tvcard/hardware/channel_record.h"
#include "tvcard/hardware/driver_interfaces.h"
#include "tvcard/hardware/teletext_raw_page.h"
#include "tvcard/hardware/video_gate.h"

namespace qv {

// What a test puts in place of the machine's own: the helper library, the sleep between tries
// and a divisor for every time-out.
struct TWdrkSeams {
  std::string guidLibrary;  // empty: "WDRKGetGuid.dll" in the program folder
  std::function<void(std::chrono::milliseconds)> sleep;  // empty: the thread sleeps
  int timeoutDivisor = 1;
};

class MessageDispatcher;

class CWdrkVideo {
public:
  explicit CWdrkVideo(TWdrkSeams seams = {});
  virtual ~CWdrkVideo();
  CWdrkVideo(const CWdrkVideo&) = delete;
  CWdrkVideo& operator=(const CWdrkVideo&) = delete;

  bool Open(void* ownerWindow, void* moduleHandle);
  // Comes before the object is destroyed: until then the dispatcher's thread may call its
  // handlers.
  void Close();

  std::int32_t GetChannel();
  bool SetChannel(std::int32_t channel);
  std::int32_t GetVideoSource();
  bool SetVideoSource(std::int32_t type);
  bool CopyChannelList(TChannelList& list);
  bool CopyVideoSourceList(std::vector<std::int32_t>& list) const;
  // A page the driver has collected; false when it has none, or while not connected.
  bool ReadTeleTextPage(std::int32_t channel, std::int32_t page, std::int32_t subPage,
                        TeleTextRawPage& result);

  bool IsOwner() const { return owner_; }
  bool IsConnected() const { return connected_; }

  // The handlers of the bus's messages from other programs, run by the dispatcher's thread.
  // The owner switches or answers what a client asks for.
  virtual void OnTvChannelRequest(std::int32_t value);
  virtual void OnVideoSourceRequest(std::int32_t value);
  // The owner's answers and announcements: the value is kept and ends the requests that wait
  // for it.
  virtual void OnVideoSourceChanged(std::int32_t value);
  virtual void OnTvChannelChanged(std::int32_t value);
  // The driver reports a changed channel list: reloaded under the gate as writer.
  virtual void OnTvChannelListChanged();
  // Every program is asked to let go of the hardware.
  virtual void OnHardwareDetachRequest();
  // The hand-over of ownership: the owner is closing (clients let go and may become owner), it
  // has gone (they attach, the first one wins), a new one has attached (the rest connect).
  virtual void OnHardwareOwnerClosing();
  virtual void OnHardwareOwnerDetached();
  virtual void OnHardwareOwnerAttached();

  virtual std::int32_t GetHardwareCode() const = 0;
  virtual std::int32_t GetBusHardwareCode() const = 0;
  // The HKEY_LOCAL_MACHINE root of the family's channel tree; empty when it has none.
  virtual std::string GetChannelTreeKey() const = 0;
  virtual std::chrono::milliseconds GetGateTimeout() const;
  virtual std::chrono::milliseconds GetReplyTimeout() const;

protected:
  // The owner's paths reach the driver; the client's ask the owner over the bus and wait for
  // its answer up to the reply time-out.
  virtual bool SetChannelDirect(std::int32_t channel);
  virtual bool RequestChannel(std::int32_t channel);
  virtual std::int32_t GetChannelDirect();
  virtual std::int32_t QueryChannel();
  virtual bool SetVideoSourceDirect(std::int32_t type);
  virtual bool RequestVideoSource(std::int32_t type);
  virtual std::int32_t GetVideoSourceDirect();
  virtual std::int32_t QueryVideoSource();

  virtual bool Start();
  virtual bool Stop();
  virtual bool Attach();
  virtual bool Connect();
  virtual void Detach();
  virtual void Disconnect();

  virtual bool ChannelHasAudio(TRawChannelEntry entry) const;
  virtual bool ChannelHasVideo(TRawChannelEntry entry) const;
  virtual bool ChannelHasTeleText(TRawChannelEntry entry) const;
  virtual bool IsVideoSourceAccepted(std::int32_t type) const;
  // The driver's channel array, RawChannelEntrySize bytes an entry; false when it gave none.
  virtual bool ReadRawChannels(std::vector<std::uint8_t>& entries, std::size_t& count);
  virtual void BuildVideoSourceList(std::vector<std::int32_t>& list);

  // The bus's message dispatcher, made by Start and ended by Stop, is switched on at the end of
  // Start and off in Stop.
  bool StartMessages();
  void StopMessages();

  void Post(std::int32_t code, std::int32_t value);
  void Sleep(std::chrono::milliseconds duration) const;
  std::chrono::milliseconds Scaled(std::chrono::milliseconds timeout) const;

private:
  bool ConnectDriver();
  // The owner detaches, a client disconnects.
  void LetGo();
  using TAsk = std::int32_t (CWdrkVideo::*)();
  // A known value at once; otherwise, as a reader, the driver's or the owner's answer, which is
  // kept.
  std::int32_t KnownOrAsked(std::atomic<std::int32_t>& current, TAsk askDriver, TAsk askOwner);
  // One of the two values the bus's requests are about (the channel, the video input): its
  // codes, where it is kept, and the owner's paths to it.
  struct TBusValue {
    std::int32_t requestCode;
    std::int32_t queryValue;
    std::int32_t changedCode;
    std::atomic<std::int32_t> CWdrkVideo::*current;
    TBusReply CWdrkVideo::*reply;
    bool (CWdrkVideo::*setDirect)(std::int32_t);
    TAsk getDirect;
  };
  static const TBusValue ChannelValue;
  static const TBusValue VideoSourceValue;

  // The owner's side of a client's request: a switch when connected; otherwise, or for a
  // query, the current value, which a connected owner that does not know it asks its driver
  // for first.
  void ServeRequest(const TBusValue& kind, std::int32_t value);
  // A client's: posts the request and waits for the answer it takes (see TBusReply).
  std::optional<std::int32_t> AskOwner(const TBusValue& kind, std::int32_t value);
  void TakeAnswer(const TBusValue& kind, std::int32_t value);
  void RebuildChannelList();
  // The first output pin that feeds the video decoder; -1 when there is none.
  LONG DecoderOutputPin(LONG outputs) const;
  LONG PinType(bool input, LONG index) const;

  TWdrkSeams seams_;
  TChannelList channels_;
  std::vector<std::int32_t> videoSources_;
  // Written by the caller's thread and the dispatcher's.
  std::atomic<std::int32_t> currentChannel_ = 0;
  std::atomic<std::int32_t> currentVideoSource_ = 0;

  TComPtr<IBaseFilter> filter_;
  TComPtr<IAMCrossbar> crossbar_;
  TComPtr<IDriverHardware> hardware_;
  TComPtr<IDriverVideo> video_;
  TComPtr<IDriverChannels> channelDriver_;
  TComPtr<IDriverTeleText> teleText_;
  TComPtr<IDriverEpg> epg_;

  void* ownerWindow_ = nullptr;
  void* moduleHandle_ = nullptr;
  std::atomic<bool> owner_ = false;
  std::atomic<bool> connected_ = false;
  TVideoGate gate_;
  TBusReply channelReply_;
  TBusReply videoSourceReply_;
  std::unique_ptr<MessageDispatcher> dispatcher_;
};

}  // namespace qv
