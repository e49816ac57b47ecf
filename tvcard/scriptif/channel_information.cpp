/*
 * Wraps a channel record or a connector number in a COM object that scripts can read but not
 * change. Names are turned into BSTRs once, on construction, and the getters answer from these
 * members, so an object needs nothing from the hardware side afterwards. Direct calls go to the
 * getters, and calls by name or number reach the same getters through a dispatch table. The two
 * Make functions are the way in, since the classes are local to this file.
 */
#include "tvcard/scriptif/channel_information.h"

#include "platform/com/dispatch_table.h"
#include "tvcard/scriptif/property_entry.h"

namespace qv {
namespace {

class CChannelInformation final : public TComObject<TDualImpl<ChannelInformation>> {
public:
  // Copies the record, so the caller's may change or go away while a script still holds the
  // object.
  explicit CChannelInformation(const ChannelRecord& record)
      : name_(record.Name),
        epgTranslationName_(record.EpgTranslationName),
        record_(record) {}

  HRESULT get_Name(BSTR* pVal) override { return GetText(name_, pVal); }
  HRESULT get_Id(LONG* pVal) override { return GetValue(record_.Id, pVal); }
  HRESULT get_NetworkId(LONG* pVal) override { return GetValue(record_.NetworkId, pVal); }
  HRESULT get_TransportStreamId(LONG* pVal) override {
    return GetValue(record_.TransportStreamId, pVal);
  }
  HRESULT get_ServiceId(LONG* pVal) override { return GetValue(record_.ServiceId, pVal); }
  HRESULT get_Cni(LONG* pVal) override { return GetValue(record_.Cni, pVal); }
  HRESULT get_EpgTranslationName(BSTR* pVal) override {
    return GetText(epgTranslationName_, pVal);
  }
  HRESULT get_HasVideo(VARIANT_BOOL* pVal) override { return GetBool(record_.HasVideo, pVal); }
  HRESULT get_HasAudio(VARIANT_BOOL* pVal) override { return GetBool(record_.HasAudio, pVal); }
  HRESULT get_HasTeleText(VARIANT_BOOL* pVal) override {
    return GetBool(record_.HasTeleText, pVal);
  }
  HRESULT get_IsScrambled(VARIANT_BOOL* pVal) override { return GetBool(false, pVal); }

protected:
  const TDispatchTable<ChannelInformation>& DispatchTable() const override {
    using I = ChannelInformation;
    // Built on the first call and shared by all objects of the class. The numbers are dispatch ids
    // that callers may keep, so existing ones should not be renumbered. The VT type has to fit the
    // getter's out parameter, such as VT_BOOL for VARIANT_BOOL.
    static const TDispatchTable<I> table{
        Property<I, &I::get_Name, VT_BSTR>("Name", 1),
        Property<I, &I::get_Id, VT_I4>("Id", 2),
        Property<I, &I::get_NetworkId, VT_I4>("NetworkId", 3),
        Property<I, &I::get_TransportStreamId, VT_I4>("TransportStreamId", 4),
        Property<I, &I::get_ServiceId, VT_I4>("ServiceId", 5),
        Property<I, &I::get_Cni, VT_I4>("Cni", 6),
        Property<I, &I::get_EpgTranslationName, VT_BSTR>("EpgTranslationName", 7),
        Property<I, &I::get_HasVideo, VT_BOOL>("HasVideo", 8),
        Property<I, &I::get_HasAudio, VT_BOOL>("HasAudio", 9),
        Property<I, &I::get_HasTeleText, VT_BOOL>("HasTeleText", 10),
        Property<I, &I::get_IsScrambled, VT_BOOL>("IsScrambled", 11),
    };
    return table;
  }

private:
  TBStr name_;
  TBStr epgTranslationName_;
  ChannelRecord record_;
};

class CVideoSourceInformation final : public TComObject<TDualImpl<VideoSourceInformation>> {
public:
  // An unknown number is kept as the id while the name reads "Unknown", so a script can still tell
  // such inputs apart.
  explicit CVideoSourceInformation(std::int32_t type) : name_(VideoSourceName(type)), id_(type) {}

  HRESULT get_Name(BSTR* pVal) override { return GetText(name_, pVal); }
  HRESULT get_Id(LONG* pVal) override { return GetValue(id_, pVal); }

protected:
  const TDispatchTable<VideoSourceInformation>& DispatchTable() const override {
    using I = VideoSourceInformation;
    static const TDispatchTable<I> table{
        Property<I, &I::get_Name, VT_BSTR>("Name", 1),
        Property<I, &I::get_Id, VT_I4>("Id", 2),
    };
    return table;
  }

private:
  TBStr name_;
  LONG id_;
};

}  // namespace

TComPtr<ChannelInformation> MakeChannelInformation(const ChannelRecord& record) {
  return TComPtr<ChannelInformation>(new CChannelInformation(record));
}

const char* VideoSourceName(std::int32_t type) {
  // The position gives the number, counted from 1: "Tuner" is 1 and "Black" is 15. An entry
  // inserted in the middle would rename all that follow.
  static constexpr const char* Names[] = {
      "Tuner", "Composite",    "SVideo",       "RGB",  "YRYBY",     "SerialDigital", "ParallelDigital",
      "SCSI",  "AUX",          "1394",         "USB",  "VideoDecoder", "VideoEncoder", "SCART",
      "Black"};
  // The range is checked before 1 is subtracted, so 0, negative numbers and 16 never index the
  // table.
  if (type < 1 || type > static_cast<std::int32_t>(std::size(Names))) return "Unknown";
  return Names[type - 1];
}

TComPtr<VideoSourceInformation> MakeVideoSourceInformation(std::int32_t type) {
  return TComPtr<VideoSourceInformation>(new CVideoSourceInformation(type));
}

}  // namespace qv
