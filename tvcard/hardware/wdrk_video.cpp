/*
 * Drives the card's driver interfaces for one process and keeps it in step with the others over
 * the message bus. Open fetches the interfaces, and Start then attaches as owner or connects as
 * client before it builds the lists and switches messages on. A get or set enters the gate and
 * goes to the driver when owner_ is set, otherwise through AskOwner, whose wait TakeAnswer ends.
 * owner_ and connected_ together steer the hand-over handlers, and a current value of 0 means
 * unknown.
 */
#include "tvcard/hardware/wdrk_video.h"

#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/com/activation.h"
#include "tvcard/hardware/channel_tree.h"
#include "tvcard/hardware/driver_class.h"
#include "tvcard/hardware/message_dispatcher.h"
#include "tvcard/hardware/wdrk_events.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

// The low byte stays free for the family's hardware code, which Attach and Connect OR in: code 21
// (0x15) opens as 0xE315 for the owner and as 0x2215 for a client.
constexpr DWORD OwnerOpen = 0xE300;
constexpr DWORD ClientOpen = 0x2200;
constexpr DWORD BindMessage = 0x400;
constexpr DWORD BindMode = 2;
constexpr DWORD TakeVideoFlags = 0x34000;
constexpr DWORD ReleaseVideoFlags = 0x64000;

template <class T>
bool Query(IUnknown* object, TComPtr<T>& result) {
  result = QueryAs<T>(object);
  return static_cast<bool>(result);
}

}  // namespace

CWdrkVideo::CWdrkVideo(TWdrkSeams seams) : seams_(std::move(seams)) {
  if (seams_.timeoutDivisor < 1) seams_.timeoutDivisor = 1;
}

// Defined here because the header only declares MessageDispatcher, and destroying the unique_ptr
// needs the complete type.
CWdrkVideo::~CWdrkVideo() = default;

bool CWdrkVideo::Open(void* ownerWindow, void* moduleHandle) {
  ownerWindow_ = ownerWindow;
  moduleHandle_ = moduleHandle;
  if (!ConnectDriver()) return false;
  if (!Start()) {
    Stop();
    return false;
  }
  return true;
}

bool CWdrkVideo::ConnectDriver() {
  const auto clsid =
      DriverClass(seams_.guidLibrary.empty() ? DefaultDriverGuidLibrary() : seams_.guidLibrary);
  if (!clsid) return false;
  if (FAILED(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IBaseFilter::iid,
                              filter_.PutVoid())))
    return false;
  return Query(filter_.Get(), crossbar_) && Query(filter_.Get(), hardware_) &&
         Query(filter_.Get(), video_) && Query(filter_.Get(), channelDriver_) &&
         Query(filter_.Get(), teleText_) && Query(filter_.Get(), epg_);
}

void CWdrkVideo::Close() {
  // Has to run first, as letting go still calls hardware_ and, for an owner, video_.
  Stop();
  epg_.Reset();
  teleText_.Reset();
  channelDriver_.Reset();
  video_.Reset();
  hardware_.Reset();
  crossbar_.Reset();
  filter_.Reset();
}

std::int32_t CWdrkVideo::GetChannel() {
  return KnownOrAsked(currentChannel_, &CWdrkVideo::GetChannelDirect,
                      &CWdrkVideo::QueryChannel);
}

bool CWdrkVideo::SetChannel(std::int32_t channel) {
  TGateReader reader(gate_, Scaled(GetGateTimeout()));
  if (!reader || !connected_) return false;
  // Forgotten before the switch, so that a failed one leaves the channel unknown and the next
  // GetChannel asks again.
  currentChannel_ = 0;
  return owner_ ? SetChannelDirect(channel) : RequestChannel(channel);
}

std::int32_t CWdrkVideo::GetVideoSource() {
  return KnownOrAsked(currentVideoSource_, &CWdrkVideo::GetVideoSourceDirect,
                      &CWdrkVideo::QueryVideoSource);
}

bool CWdrkVideo::SetVideoSource(std::int32_t type) {
  TGateReader reader(gate_, Scaled(GetGateTimeout()));
  if (!reader || !connected_) return false;
  return owner_ ? SetVideoSourceDirect(type) : RequestVideoSource(type);
}

bool CWdrkVideo::CopyChannelList(TChannelList& list) {
  TGateReader reader(gate_, Scaled(GetGateTimeout()));
  if (!reader) return false;
  list = channels_;
  return true;
}

// Needs no gate: only Start fills the list, before messages are on, and no handler changes it.
bool CWdrkVideo::CopyVideoSourceList(std::vector<std::int32_t>& list) const {
  list = videoSources_;
  return true;
}

bool CWdrkVideo::ReadTeleTextPage(std::int32_t channel, std::int32_t page, std::int32_t subPage,
                                  TeleTextRawPage& result) {
  TGateReader reader(gate_, Scaled(GetGateTimeout()));
  if (!reader || !connected_) return false;
  TeleTextRawPage read;
  TeleTextRequest request{.Channel = channel, .Page = page, .SubPage = subPage, .Rows = read.Rows};
  if (FAILED(teleText_->ReadPage(&request))) return false;
  // Copies as many bytes as precede Rows in TeleTextRawPage, from Page onwards in both structs, so
  // their fields up to Rows must keep the same order and sizes. The rows themselves went straight
  // into read through the request's pointer.
  std::memcpy(&read.Page, &request.Page, offsetof(TeleTextRawPage, Rows));
  result = read;
  return true;
}

void CWdrkVideo::OnTvChannelRequest(std::int32_t value) { ServeRequest(ChannelValue, value); }

void CWdrkVideo::OnVideoSourceRequest(std::int32_t value) {
  ServeRequest(VideoSourceValue, value);
}

void CWdrkVideo::OnVideoSourceChanged(std::int32_t value) { TakeAnswer(VideoSourceValue, value); }

void CWdrkVideo::OnTvChannelChanged(std::int32_t value) { TakeAnswer(ChannelValue, value); }

void CWdrkVideo::OnTvChannelListChanged() {
  TGateWriter writer(gate_);
  RebuildChannelList();
}

void CWdrkVideo::OnHardwareDetachRequest() {
  if (owner_ && connected_) {
    TGateWriter writer(gate_);
    Detach();
  }
  if (!owner_ && connected_) {
    TGateWriter writer(gate_);
    Disconnect();
  }
}

void CWdrkVideo::OnHardwareOwnerClosing() {
  if (owner_ || !connected_) return;
  TGateWriter writer(gate_);
  Disconnect();
  // Not connected yet, but among those that try to attach once the owner has gone.
  owner_ = true;
}

// With two clients, the closing message makes both disconnect and set owner_. Here both try
// Attach; if one wins, the other's failed Attach clears owner_ again, which lets
// OnHardwareOwnerAttached connect it as a client. The second branch serves a client that is still
// connected because it did not act on a closing message.
void CWdrkVideo::OnHardwareOwnerDetached() {
  if (owner_ && !connected_) {
    TGateWriter writer(gate_);
    Attach();
  }
  if (!owner_ && connected_) {
    TGateWriter writer(gate_);
    Disconnect();
    Attach();
  }
}

void CWdrkVideo::OnHardwareOwnerAttached() {
  if (!owner_ && !connected_) Connect();
}

std::chrono::milliseconds CWdrkVideo::GetGateTimeout() const { return 7000ms; }
std::chrono::milliseconds CWdrkVideo::GetReplyTimeout() const { return 7000ms; }

bool CWdrkVideo::SetChannelDirect(std::int32_t channel) {
  if (!connected_ || FAILED(channelDriver_->SwitchChannel(channel, 0))) return false;
  Post(MsgTvChannelChanged, channel);
  currentChannel_ = channel;
  return true;
}

bool CWdrkVideo::RequestChannel(std::int32_t channel) {
  return AskOwner(ChannelValue, channel).has_value();
}

std::int32_t CWdrkVideo::QueryChannel() {
  return AskOwner(ChannelValue, QueryChannelValue).value_or(0);
}

std::int32_t CWdrkVideo::GetChannelDirect() {
  LONG channel = 0;
  return SUCCEEDED(channelDriver_->GetCurrentChannel(&channel, 0)) ? channel : 0;
}

// Tries each input of the wanted type on each decoder output until a route succeeds. With input
// types 1, 2, 3, 2 and type 2, input 1 is tried on every decoder output before input 3. If none
// works, the value stays 0 and the next GetVideoSource asks the driver.
bool CWdrkVideo::SetVideoSourceDirect(std::int32_t type) {
  currentVideoSource_ = 0;
  LONG outputs = 0;
  LONG inputs = 0;
  if (FAILED(crossbar_->get_PinCounts(&outputs, &inputs))) return false;
  for (LONG input = 0; input < inputs; ++input) {
    if (PinType(true, input) != type) continue;
    for (LONG output = 0; output < outputs; ++output) {
      if (PinType(false, output) != PhysConn_Video_VideoDecoder) continue;
      if (SUCCEEDED(crossbar_->Route(output, input))) {
        currentVideoSource_ = type;
        Post(MsgVideoSourceChanged, type);
        return true;
      }
    }
  }
  return false;
}

bool CWdrkVideo::RequestVideoSource(std::int32_t type) {
  return AskOwner(VideoSourceValue, type).has_value();
}

std::int32_t CWdrkVideo::QueryVideoSource() {
  return AskOwner(VideoSourceValue, QueryVideoSourceValue).value_or(0);
}

std::int32_t CWdrkVideo::GetVideoSourceDirect() {
  LONG outputs = 0;
  LONG inputs = 0;
  if (FAILED(crossbar_->get_PinCounts(&outputs, &inputs))) return 0;
  for (LONG output = 0; output < outputs; ++output) {
    if (PinType(false, output) != PhysConn_Video_VideoDecoder) continue;
    LONG input = -1;
    if (SUCCEEDED(crossbar_->get_IsRoutedTo(output, &input))) return PinType(true, input);
  }
  return 0;
}

// Attach comes first, so the process becomes a client only when it cannot own the hardware. The
// lists are built before StartMessages, while no handler runs yet, which is why RebuildChannelList
// is called without the gate here.
bool CWdrkVideo::Start() {
  dispatcher_ = std::make_unique<MessageDispatcher>(*this, *hardware_.Get());
  RegisterWdrkEvents(*dispatcher_);
  if (!Attach() && !Connect()) return false;
  RebuildChannelList();
  videoSources_.clear();
  BuildVideoSourceList(videoSources_);
  if (StartMessages()) return true;
  // Leaves connected_ false, so the Stop that Open runs next does not release the hardware again.
  LetGo();
  return false;
}

bool CWdrkVideo::Stop() {
  // The dispatcher goes before the hardware, so that no handler changes the flags or calls the
  // driver while LetGo runs.
  dispatcher_.reset();
  if (connected_) LetGo();
  return true;
}

void CWdrkVideo::LetGo() {
  if (owner_) {
    Detach();
  } else {
    Disconnect();
  }
}

// Owning takes all three calls; the first failure closes the hardware and clears both flags,
// including an owner_ that OnHardwareOwnerClosing set in advance.
bool CWdrkVideo::Attach() {
  const auto code = static_cast<DWORD>(GetHardwareCode());
  if (SUCCEEDED(hardware_->Open(code | OwnerOpen)) &&
      SUCCEEDED(hardware_->Bind(ownerWindow_, moduleHandle_, BindMessage, BindMode)) &&
      SUCCEEDED(video_->TakeVideo(TakeVideoFlags, 0))) {
    connected_ = owner_ = true;
    Post(MsgHardwareOwnerAttached, 0);
    return true;
  }
  hardware_->Close(0, 2, 1);
  connected_ = owner_ = false;
  return false;
}

// Leaves owner_ as it is: Start comes here after a failed Attach cleared it, and
// OnHardwareOwnerAttached checks it first.
bool CWdrkVideo::Connect() {
  const auto code = static_cast<DWORD>(GetHardwareCode());
  if (SUCCEEDED(hardware_->Open(code | ClientOpen)) &&
      SUCCEEDED(hardware_->Bind(ownerWindow_, moduleHandle_, BindMessage, BindMode))) {
    connected_ = true;
    return true;
  }
  hardware_->Close(0, 2, 1);
  connected_ = false;
  return false;
}

// The closing message goes out before the hardware is closed, so that clients let go; the detached
// one follows Close, since receivers react to it by trying to attach.
void CWdrkVideo::Detach() {
  owner_ = connected_ = false;
  Post(MsgHardwareOwnerClosing, 0);
  video_->ReleaseVideo(ReleaseVideoFlags, 0, 0);
  hardware_->Close(0, 2, 1);
  Post(MsgHardwareOwnerDetached, 0);
}

void CWdrkVideo::Disconnect() {
  connected_ = false;
  hardware_->Close(0, 2, 1);
}

bool CWdrkVideo::ChannelHasAudio(TRawChannelEntry) const { return false; }
bool CWdrkVideo::ChannelHasVideo(TRawChannelEntry) const { return true; }
bool CWdrkVideo::ChannelHasTeleText(TRawChannelEntry) const { return true; }
bool CWdrkVideo::IsVideoSourceAccepted(std::int32_t) const { return true; }

bool CWdrkVideo::ReadRawChannels(std::vector<std::uint8_t>& entries, std::size_t& count) {
  entries.clear();
  count = 0;
  DWORD wanted = 0;
  if (FAILED(channelDriver_->GetChannels(&wanted, nullptr)) || wanted == 0) return false;
  // One entry more than asked for, as the driver may have gained one meanwhile.
  std::vector<std::uint8_t> buffer((std::size_t{wanted} + 1) * RawChannelEntrySize);
  DWORD written = wanted;
  if (FAILED(channelDriver_->GetChannels(&written, buffer.data()))) return false;
  // A count beyond what was asked for would read past the buffer.
  count = std::min<std::size_t>(written, wanted + 1);
  entries = std::move(buffer);
  return true;
}

// Tests only the first decoder output, while SetVideoSourceDirect tries them all. Two routable
// inputs of one accepted type put that type in the list twice.
void CWdrkVideo::BuildVideoSourceList(std::vector<std::int32_t>& list) {
  LONG outputs = 0;
  LONG inputs = 0;
  if (FAILED(crossbar_->get_PinCounts(&outputs, &inputs))) return;
  const LONG decoder = DecoderOutputPin(outputs);
  if (decoder < 0) return;
  for (LONG input = 0; input < inputs; ++input) {
    const LONG type = PinType(true, input);
    if (SUCCEEDED(crossbar_->CanRoute(decoder, input)) && IsVideoSourceAccepted(type))
      list.push_back(type);
  }
}

bool CWdrkVideo::StartMessages() { return dispatcher_ && dispatcher_->StartDispatch(); }

void CWdrkVideo::StopMessages() {
  if (dispatcher_) dispatcher_->StopDispatch();
}

void CWdrkVideo::Post(std::int32_t code, std::int32_t value) {
  hardware_->PostMessage(code, GetBusHardwareCode(), 0, static_cast<LONG>(::getpid()), value);
}

void CWdrkVideo::Sleep(std::chrono::milliseconds duration) const {
  if (seams_.sleep) {
    seams_.sleep(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

// The division truncates: 7000 ms with a divisor of 100 gives 70 ms, and a divisor above 7000
// gives 0, with which a reader enters only a gate that is open at that moment.
std::chrono::milliseconds CWdrkVideo::Scaled(std::chrono::milliseconds timeout) const {
  return timeout / seams_.timeoutDivisor;
}

std::int32_t CWdrkVideo::KnownOrAsked(std::atomic<std::int32_t>& current, TAsk askDriver,
                                      TAsk askOwner) {
  if (current != 0) return current;
  TGateReader reader(gate_, Scaled(GetGateTimeout()));
  if (!reader || !connected_) return 0;
  // A client holds the gate as reader while it waits for the owner. An answer of 0 counts as
  // unknown, so the next call asks again.
  current = (this->*(owner_ ? askDriver : askOwner))();
  return current;
}

// ServeRequest, AskOwner and TakeAnswer handle either value through such a table, so its codes and
// member pointers must all belong to the same value.
const CWdrkVideo::TBusValue CWdrkVideo::ChannelValue{
    .requestCode = MsgTvChannelRequest,
    .queryValue = QueryChannelValue,
    .changedCode = MsgTvChannelChanged,
    .current = &CWdrkVideo::currentChannel_,
    .reply = &CWdrkVideo::channelReply_,
    .setDirect = &CWdrkVideo::SetChannelDirect,
    .getDirect = &CWdrkVideo::GetChannelDirect};

const CWdrkVideo::TBusValue CWdrkVideo::VideoSourceValue{
    .requestCode = MsgVideoSourceRequest,
    .queryValue = QueryVideoSourceValue,
    .changedCode = MsgVideoSourceChanged,
    .current = &CWdrkVideo::currentVideoSource_,
    .reply = &CWdrkVideo::videoSourceReply_,
    .setDirect = &CWdrkVideo::SetVideoSourceDirect,
    .getDirect = &CWdrkVideo::GetVideoSourceDirect};

void CWdrkVideo::ServeRequest(const TBusValue& kind, std::int32_t value) {
  if (!owner_) return;
  // A successful switch posts the change itself, which is the client's answer; a failed one posts
  // nothing.
  if (value != kind.queryValue && connected_) {
    TGateWriter writer(gate_);
    (this->*kind.setDirect)(value);
    return;
  }
  std::atomic<std::int32_t>& current = this->*kind.current;
  if (current == 0 && connected_) current = (this->*kind.getDirect)();
  Post(kind.changedCode, current);
}

std::optional<std::int32_t> CWdrkVideo::AskOwner(const TBusValue& kind, std::int32_t value) {
  const bool query = value == kind.queryValue;
  const auto answer =
      (this->*kind.reply)
          .Await(query ? std::nullopt : std::optional(value), Scaled(GetReplyTimeout()),
                 [&] { Post(kind.requestCode, value); });
  // A request that went unanswered leaves the value unknown.
  if (!answer && !query) this->*kind.current = 0;
  return answer;
}

// Takes no gate: a caller waiting in AskOwner holds it as reader, and a writer here would wait for
// that caller to leave while the caller waits for this answer. The value is stored before Arrive,
// so it is in place when the wait ends.
void CWdrkVideo::TakeAnswer(const TBusValue& kind, std::int32_t value) {
  this->*kind.current = value;
  (this->*kind.reply).Arrive(value);
}

void CWdrkVideo::RebuildChannelList() {
  // Cleared first, so a driver that gives no channels leaves the list empty and the channel tree
  // is not touched.
  channels_.clear();
  std::vector<std::uint8_t> entries;
  std::size_t count = 0;
  if (!ReadRawChannels(entries, count) || count == 0) return;
  for (std::size_t i = 0; i < count; ++i) {
    const TRawChannelEntry entry(entries.data() + i * RawChannelEntrySize, RawChannelEntrySize);
    ChannelRecord record = ChannelRecordFromEntry(entry);
    record.HasTeleText = ChannelHasTeleText(entry);
    record.HasAudio = ChannelHasAudio(entry);
    record.HasVideo = ChannelHasVideo(entry);
    channels_.push_back(std::move(record));
  }
  const std::string treeKey = GetChannelTreeKey();
  if (!treeKey.empty()) KeepChannelTree(treeKey, count);
}

LONG CWdrkVideo::DecoderOutputPin(LONG outputs) const {
  for (LONG output = 0; output < outputs; ++output) {
    if (PinType(false, output) == PhysConn_Video_VideoDecoder) return output;
  }
  return -1;
}

// A failed read gives -1, which equals no connector type, so DecoderOutputPin passes over such a
// pin.
LONG CWdrkVideo::PinType(bool input, LONG index) const {
  LONG related = 0;
  LONG type = 0;
  if (FAILED(crossbar_->get_CrossbarPinInfo(input ? 1 : 0, index, &related, &type))) return -1;
  return type;
}

}  // namespace qv
