#include "foundation/listings/day_file.h"

#include <cmath>

#include "foundation/listings/tagged_item.h"
#include "foundation/time/time_zone.h"

namespace qv {
namespace {

constexpr std::int64_t NarrowChannelLimit = 2147;  // |id| x 1000000 still fits in 32 bits
constexpr std::int64_t WideFlag = std::int64_t{1} << 62;
constexpr int FractionBits = 20, DayBits = 18, ChannelBits = 24;

void Complete(TTVDat& dat, TTVDat* previous, const TGetKanumEvent& getKanum) {
  if (dat.StartUtc > 0) dat.Start = ConvertUtcToLocal(dat.StartUtc);
  if (dat.StopUtc > 0) dat.Stop = ConvertUtcToLocal(dat.StopUtc);
  if (previous && previous->ChannelId == dat.ChannelId && previous->Start < dat.Start && previous->Stop == 0)
    previous->Stop = dat.Start;
  if (dat.Kanum == 0) dat.Kanum = getKanum ? getKanum(dat.ChannelId) : 0;
  if (!dat.Text19.empty()) dat.LongDescription = dat.Text19;
  dat.Text19.clear();
  if (dat.CastId == 0) dat.CastId = MakeCastId(dat.Start, dat.ChannelId);
}

}  // namespace

std::int64_t MakeCastId(TDateTime Start, std::int32_t ChannelId) {
  if (!std::isfinite(Start) || std::fabs(Start) > 1e15) return 0;
  const auto day = static_cast<std::int64_t>(std::trunc(Start));
  const auto fraction = static_cast<std::int64_t>(std::trunc((Start - std::trunc(Start)) * 1000000));
  if (ChannelId >= -NarrowChannelLimit && ChannelId <= NarrowChannelLimit)
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(day) << 32) + ChannelId * std::int64_t{1000000} +
           fraction;
  const auto field = [](std::int64_t value, int bits) {
    return static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << bits) - 1);
  };
  return static_cast<std::int64_t>(WideFlag | field(ChannelId, ChannelBits) << (FractionBits + DayBits) |
                                   field(day, DayBits) << FractionBits | field(fraction, FractionBits));
}

void WriteDayFileItem(TMemoryStream& Content, std::uint8_t Type, const TMemoryStream& Payload) {
  WriteItemHeader(Content, Type, Payload.Size());
  Content.Write(Payload.Bytes());
}

TMemoryStream BuildDayFileContent(const std::vector<const TTVDat*>& Records) {
  TMemoryStream content;
  content.WriteValue(DayFileVersion);
  for (const TTVDat* dat : Records) {
    TMemoryStream payload;
    TTVDat::SaveToStream(&payload, dat, true);
    WriteDayFileItem(content, DayFileBroadcastItem, payload);
  }
  return content;
}

bool ReadDayFileContent(TMemoryStream& Content, std::vector<std::unique_ptr<TTVDat>>& Records,
                        const TGetKanumEvent& GetKanum) {
  bool sizesMatch = true;
  Content.SetPosition(0);
  std::uint8_t version = 0;
  if (Content.Read(&version, 1) != 1 || version <= 10) return true;
  TTVDat* previous = nullptr;
  const auto size = static_cast<std::int64_t>(Content.Size());
  while (Content.Remaining() >= ItemHeaderSize) {
    const auto type = Content.ReadValue<std::uint8_t>();
    const auto length = Content.ReadValue<std::int32_t>();
    if (length > size) {
      sizesMatch = false;
    } else if (type == DayFileBroadcastItem && length > 0) {
      TMemoryStream copy;
      copy.CopyFrom(Content, static_cast<std::size_t>(length));
      copy.SetPosition(0);
      std::unique_ptr<TTVDat> dat;
      TTVDat::LoadFromStream(&copy, length, dat);
      Complete(*dat, previous, GetKanum);
      previous = dat.get();
      Records.push_back(std::move(dat));
    } else if (length > 0) {
      Content.Seek(length);
    }
  }
  return sizesMatch;
}

}  // namespace qv
