/*
 * Plays the card driver: its COM methods answer from one script that all driver objects of the
 * process share. Apart from QueryInterface, a method first goes through Log, which locks the
 * script, records the call and picks up a scripted failure. The method then works under that same
 * lock for as long as it keeps the returned TCall. Work on the bus and on card claims is done
 * after the lock is released, with the object's address as the key.
 */
#include "peers/fakewdrk/fake_driver.h"

#include <algorithm>
#include <cstring>

#include "peers/fakewdrk/fake_wdrk_script.h"
#include "peers/fakewdrk/message_bus.h"
#include "peers/fakewdrk/starting_card.h"
#include "platform/com/server_module.h"
#include "tvcard/hardware/raw_channel_entry.h"

namespace qv {

TFakeWdrkScript& Script() {
  static TFakeWdrkScript script;
  // Loads the starting card once, on first use and after the script itself is built. The comma
  // expression only gives the static a value to hold.
  [[maybe_unused]] static const bool started = (LoadStartingCard(script), true);
  return script;
}

namespace {

constexpr DWORD OwnerOpenBits = 0xE300;

class TFakeDriver final : public TComObject<IBaseFilter, IAMCrossbar, IDriverHardware, IDriverVideo,
                                            IDriverChannels, IDriverTeleText, IDriverEpg> {
public:
  ~TFakeDriver() override {
    // Also covers an object released without Close. Callback and claims are keyed by address, and
    // a later object could get the same one.
    SetBusCallback(this, nullptr);
    ReleaseCards(this);
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    {
      // The inner block ends the lock before the base class takes over.
      std::lock_guard lock(Script().mutex);
      if (Script().missingInterfaces.contains(riid)) {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
      }
    }
    return TComObject::QueryInterface(riid, object);
  }

  HRESULT get_PinCounts(LONG* outputs, LONG* inputs) override {
    auto call = Log("Crossbar.get_PinCounts", {});
    if (FAILED(call.result)) return call.result;
    *outputs = static_cast<LONG>(Script().outputPins.size());
    *inputs = static_cast<LONG>(Script().inputPins.size());
    return S_OK;
  }
  HRESULT CanRoute(LONG output, LONG input) override {
    auto call = Log("Crossbar.CanRoute", {output, input});
    if (FAILED(call.result)) return call.result;
    // S_FALSE is a success code too, so a caller has to compare with S_OK and not just test for
    // failure.
    return Routable(output, input) ? S_OK : S_FALSE;
  }
  HRESULT Route(LONG output, LONG input) override {
    auto call = Log("Crossbar.Route", {output, input});
    if (FAILED(call.result)) return call.result;
    if (!Routable(output, input)) return E_INVALIDARG;
    // A later route for the same output replaces this one; get_IsRoutedTo fails for an output that
    // never got one.
    Script().routes[output] = input;
    return S_OK;
  }
  HRESULT get_IsRoutedTo(LONG output, LONG* input) override {
    auto call = Log("Crossbar.get_IsRoutedTo", {output});
    if (FAILED(call.result)) return call.result;
    const auto found = Script().routes.find(output);
    if (found == Script().routes.end()) return E_FAIL;
    *input = found->second;
    return S_OK;
  }
  HRESULT get_CrossbarPinInfo(BOOL isInput, LONG index, LONG* related, LONG* type) override {
    auto call = Log("Crossbar.get_CrossbarPinInfo", {isInput, index});
    if (FAILED(call.result)) return call.result;
    const auto& pins = isInput ? Script().inputPins : Script().outputPins;
    if (index < 0 || static_cast<std::size_t>(index) >= pins.size()) return E_INVALIDARG;
    *related = 0;
    *type = pins[static_cast<std::size_t>(index)];
    return S_OK;
  }

  // The owner's open takes the card; a card another driver object of the session holds is
  // refused to it.
  HRESULT Open(DWORD code) override {
    // All of the owner bits must be set, and the rest is the card. 0xE302 is the owner's open of
    // card 2, while 0xE202 lacks one bit and counts as a client's, which claims nothing.
    const bool owner = (code & OwnerOpenBits) == OwnerOpenBits;
    auto call = Log(owner ? "Hardware.OpenOwner" : "Hardware.OpenClient", {code});
    if (FAILED(call.result) || !owner) return call.result;
    call.lock.unlock();
    return ClaimCard(this, static_cast<std::int32_t>(code & ~OwnerOpenBits)) ? S_OK
                                                                              : E_ACCESSDENIED;
  }
  HRESULT Bind(void* window, void* module, DWORD message, DWORD mode) override {
    return Log("Hardware.Bind", {reinterpret_cast<std::intptr_t>(window),
                                 reinterpret_cast<std::intptr_t>(module), message, mode})
        .result;
  }
  HRESULT Close(DWORD a, DWORD b, DWORD c) override {
    auto call = Log("Hardware.Close", {a, b, c});
    call.lock.unlock();
    // The cards are given up even when the script makes the call fail.
    ReleaseCards(this);
    return call.result;
  }
  HRESULT SetMessageCallback(THardwareMessageCallback callback) override {
    const HRESULT result = Log("Hardware.SetMessageCallback", {callback != nullptr}).result;
    // Withdrawing a callback works even under a scripted failure, but a new one is set only on
    // success. The lock went with the temporary in the statement above.
    if (SUCCEEDED(result) || callback == nullptr) SetBusCallback(this, callback);
    return result;
  }
  HRESULT PostMessage(LONG code, LONG hardwareCode, LONG reserved, LONG processId,
                      LONG value) override {
    auto call = Log("Hardware.PostMessage", {code, hardwareCode, reserved, processId, value});
    if (FAILED(call.result)) return call.result;
    const HardwareMessage message{code, hardwareCode, reserved, processId, value};
    Script().posted.push_back(message);
    // The mutex is not recursive, so a driver call made on this thread from within PostToBus would
    // deadlock if the lock were still held.
    call.lock.unlock();
    PostToBus(message);
    return S_OK;
  }

  HRESULT TakeVideo(DWORD flags, DWORD reserved) override {
    return Log("Video.TakeVideo", {flags, reserved}).result;
  }
  HRESULT ReleaseVideo(DWORD flags, DWORD a, DWORD b) override {
    return Log("Video.ReleaseVideo", {flags, a, b}).result;
  }

  HRESULT GetChannels(DWORD* count, std::uint8_t* buffer) override {
    auto call = Log("Channels.GetChannels", {buffer != nullptr});
    if (FAILED(call.result)) return call.result;
    const auto& channels = Script().channels;
    // Without a buffer the call only asks for the number of channels. With one, *count is the room
    // in entries, not bytes, and comes back as the number written: 5 channels and room for 3 give
    // 3.
    if (buffer == nullptr) {
      *count = static_cast<DWORD>(channels.size());
      return S_OK;
    }
    const std::size_t written = std::min<std::size_t>(*count, channels.size());
    for (std::size_t i = 0; i < written; ++i) {
      // Cleared first so that a scripted entry shorter than the record ends in zeros; a longer one
      // is cut.
      std::memset(buffer + i * RawChannelEntrySize, 0, RawChannelEntrySize);
      std::memcpy(buffer + i * RawChannelEntrySize, channels[i].data(),
                  std::min(channels[i].size(), RawChannelEntrySize));
    }
    *count = static_cast<DWORD>(written);
    return S_OK;
  }
  HRESULT GetCurrentChannel(LONG* channel, DWORD reserved) override {
    auto call = Log("Channels.GetCurrentChannel", {reserved});
    if (FAILED(call.result)) return call.result;
    *channel = Script().currentChannel;
    return S_OK;
  }
  HRESULT SwitchChannel(LONG channel, DWORD reserved) override {
    auto call = Log("Channels.SwitchChannel", {channel, reserved});
    if (FAILED(call.result)) return call.result;
    // Taken as given, without a look at the channel list.
    Script().currentChannel = channel;
    return S_OK;
  }

  HRESULT ReadPage(TeleTextRequest* request) override {
    auto call = Log("TeleText.ReadPage", {request->Channel, request->Page, request->SubPage});
    if (FAILED(call.result)) return call.result;
    // Must be looked up before the header overwrites Page and SubPage in the request below.
    const auto found = Script().teleText.find({request->Channel, request->Page, request->SubPage});
    if (found == Script().teleText.end() || request->Rows == nullptr) return E_FAIL;
    const TFakeTeleTextPage& page = found->second;
    // The first two header values replace what was asked for, so a caller that reuses the request
    // has to set both again. The others go to Filled.
    request->Page = page.header[0];
    request->SubPage = page.header[1];
    std::copy(page.header.begin() + 2, page.header.end(), request->Filled);
    // Spaces fill whatever a scripted page leaves short.
    std::fill_n(request->Rows, TeleTextPageBytes, std::uint8_t{' '});
    std::copy_n(page.rows.begin(), std::min(page.rows.size(), TeleTextPageBytes), request->Rows);
    return S_OK;
  }

private:
  // Must be kept in a variable for as long as the script is used, since its end releases the lock.
  struct TCall {
    std::unique_lock<std::mutex> lock;
    HRESULT result = S_OK;
  };

  // Logs the call and answers its scripted failure; the script stays locked for the caller.
  static TCall Log(const char* name, std::vector<std::int64_t> arguments) {
    TCall call{std::unique_lock(Script().mutex)};
    Script().calls.push_back({name, std::move(arguments)});
    const auto failure = Script().failures.find(name);
    // A positive `times` counts down and the entry goes at 0: with 2, two calls fail and the third
    // works. A negative one fails for good.
    if (failure != Script().failures.end() && failure->second.times != 0) {
      call.result = failure->second.result;
      if (failure->second.times > 0 && --failure->second.times == 0)
        Script().failures.erase(failure);
    }
    return call;
  }

  // Reads the script, so the caller must hold its lock. Negative pins are ruled out before the
  // casts, which would turn them into huge indexes.
  static bool Routable(LONG output, LONG input) {
    const auto& script = Script();
    return output >= 0 && input >= 0 &&
           static_cast<std::size_t>(output) < script.outputPins.size() &&
           static_cast<std::size_t>(input) < script.inputPins.size() &&
           !script.refusedRoutes.contains({output, input});
  }
};

}  // namespace

HRESULT CreateFakeDriver(REFIID riid, void** object) {
  return CreateServerObject<TFakeDriver>(riid, object);
}

}  // namespace qv
