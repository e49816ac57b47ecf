#include "foundation/listings/day_file.h"

#include <cmath>

#include "foundation/base/accent_folding.h"
#include "foundation/listings/tagged_item.h"
#include "foundation/time/time_zone.h"

namespace qv {
namespace {

// Ids whose formula values never collide: from the most negative id whose product fits in 32
// bits to 4294, whose wrapped product plus a day's millionths overshoots 2^32 by less than
// channel 1's product (channel ids begin at 1).
constexpr std::int32_t FormulaChannelMin = -2147, FormulaChannelMax = 4294;
constexpr std::int64_t WideFlag = std::int64_t{1} << 62;
constexpr int FractionBits = 20, DayBits = 18, ChannelBits = 24;

// One item's payload read in place: the record sees the content end where its item ends, so it
// can never read past it, and the content goes on after the item whatever the record read.
class TItemWindow {
public:
  // Raises EReadError when fewer than length bytes remain.
  TItemWindow(TMemoryStream& content, std::size_t length) : content_(content), end_(content.Position() + length) {
    if (length > content.Remaining()) throw EReadError();
    content.LimitTo(length);
  }
  ~TItemWindow() {
    content_.Unlimit();
    content_.SetPosition(end_);
  }
  TItemWindow(const TItemWindow&) = delete;
  TItemWindow& operator=(const TItemWindow&) = delete;

private:
  TMemoryStream& content_;
  std::size_t end_;
};

void Complete(TTVDat& dat, TTVDat* previous, const TGetKanumEvent& getKanum, TUtcToLocal& toLocal) {
  if (dat.StartUtc > 0) dat.Start = toLocal(dat.StartUtc);
  if (dat.StopUtc > 0) dat.Stop = toLocal(dat.StopUtc);
  if (previous && previous->ChannelId == dat.ChannelId && previous->Start < dat.Start && previous->Stop == 0)
    previous->Stop = dat.Start;
  if (dat.Kanum == 0) dat.Kanum = getKanum ? getKanum(dat.ChannelId) : 0;
  if (!dat.Text19.empty()) dat.LongDescription = std::move(dat.Text19);
  dat.Text19.clear();
  if (dat.CastId == 0) dat.CastId = MakeCastId(dat.Start, dat.ChannelId);
}

// The broadcasts of the content, appended to records; false when an item length exceeded the
// whole content.
bool ReadBroadcasts(TMemoryStream& Content, std::vector<std::unique_ptr<TTVDat>>& Records,
                    const TGetKanumEvent& GetKanum) {
  bool sizesMatch = true;
  Content.SetPosition(0);
  std::uint8_t version = 0;
  if (Content.Read(&version, 1) != 1 || version <= 10) return true;
  TTVDat* previous = nullptr;
  TUtcToLocal toLocal;
  const auto size = static_cast<std::int64_t>(Content.Size());
  while (Content.Remaining() >= ItemHeaderSize) {
    const auto type = Content.ReadValue<std::uint8_t>();
    const auto length = Content.ReadValue<std::int32_t>();
    if (length > size) {
      sizesMatch = false;
    } else if (type == DayFileBroadcastItem && length > 0) {
      std::unique_ptr<TTVDat> dat;
      {
        const TItemWindow window(Content, static_cast<std::size_t>(length));
        TTVDat::LoadFromStream(&Content, length, dat);
      }
      Complete(*dat, previous, GetKanum, toLocal);
      previous = dat.get();
      Records.push_back(std::move(dat));
    } else if (length > 0) {
      Content.Seek(length);
    }
  }
  return sizesMatch;
}

}  // namespace

std::int64_t MakeCastId(TDateTime Start, std::int32_t ChannelId) {
  if (!std::isfinite(Start) || std::fabs(Start) > 1e15) return 0;
  const auto day = static_cast<std::int64_t>(std::trunc(Start));
  const auto fraction = static_cast<std::int64_t>(std::trunc((Start - std::trunc(Start)) * 1000000));
  if (ChannelId >= FormulaChannelMin && ChannelId <= FormulaChannelMax) {
    // The product in 32 bits, sign-extended, as stored copies hold it.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(ChannelId) * 1000000u);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(day) << 32) + product + fraction;
  }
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
                        const TGetKanumEvent& GetKanum, bool OwnSearchTexts) {
  const std::size_t first = Records.size();
  const auto makeOwn = [&] {
    for (std::size_t k = first; OwnSearchTexts && k < Records.size(); ++k) Records[k]->MakeSearchText();
  };
  try {
    const bool sizesMatch = ReadBroadcasts(Content, Records, GetKanum);
    makeOwn();
    return sizesMatch;
  } catch (...) {
    // The records read before stay, and are searched like the others.
    makeOwn();
    throw;
  }
}

void MakeSearchTexts(const std::vector<std::unique_ptr<TTVDat>>& Records, std::string& Block) {
  std::size_t length = 0;
  for (const auto& dat : Records) length += dat->GetSearchTextLength();
  Block.clear();
  Block.reserve(length);
  for (const auto& dat : Records) dat->AppendSearchText(Block);
  UpperCaseAccentedInPlace(Block);
  std::string_view rest = Block;
  for (const auto& dat : Records) {
    const std::size_t own = dat->GetSearchTextLength();
    dat->SearchText = rest.substr(0, own);
    dat->SearchSignature = TTrigramSignature(dat->SearchText);
    rest.remove_prefix(own);
  }
}

}  // namespace qv
