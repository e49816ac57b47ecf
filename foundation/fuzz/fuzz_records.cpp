// Feeds arbitrary bytes to the readers of broadcast records, channel records, channel files,
// group lines, picture streams and image files. The first byte picks the reader. Readers must never crash, and a
// broadcast record read back from what it wrote must write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel_record.h"
#include "foundation/codecs/compressor.h"
#include "foundation/graphics/image_decoders.h"
#include "foundation/graphics/picture_stream.h"
#include "foundation/listings/tv_dat.h"

namespace {

using qv::TMemoryStream;
using TBytes = std::vector<std::uint8_t>;

TBytes Save(const qv::TTVDat& dat) {
  TMemoryStream stream;
  qv::TTVDat::SaveToStream(&stream, &dat, true);
  return stream.Bytes();
}

void FuzzBroadcastRecord(const TBytes& data) {
  TMemoryStream stream(data);
  std::unique_ptr<qv::TTVDat> dat;
  try {
    qv::TTVDat::LoadFromStream(&stream, static_cast<int>(data.size()), dat);
  } catch (const qv::EReadError&) {
    return;
  }
  dat->GetDurationMinutes();
  dat->GetMemorySize();
  const TBytes written = Save(*dat);
  TMemoryStream again(written);
  std::unique_ptr<qv::TTVDat> reread;
  qv::TTVDat::LoadFromStream(&again, static_cast<int>(written.size()), reread);
  if (Save(*reread) != written) std::abort();
}

void FuzzChannelRecord(const TBytes& data) {
  TMemoryStream record(data);
  qv::TChannel channel;
  qv::ReadChannelRecord(record, channel);
  channel.GetDisplayName();
  channel.GetKanumText();
  qv::TChannel copy;
  copy.Assign(&channel);
}

// The bytes as the content of a channel file in the older container (interleave step 1).
void FuzzChannelFile(const TBytes& data) {
  TBytes file{'Q', 'V', 'R', '='};
  qv::TScrambleRandom random(1);
  for (const std::uint8_t b : data) file.push_back(static_cast<std::uint8_t>(b ^ random.Next()));
  // Trailer: not compressed, seed 1, step 1, trailer length 9.
  file.insert(file.end(), {0, 1, 0, 0, 0, 1, 0, 9, 0});
  TMemoryStream stream(file);
  qv::TChSetup setup;
  setup.LoadFromStream(&stream);
  std::vector<std::string> lines;
  setup.SaveGroups(lines);
  setup.CreateDefaultGroup("Standard", 49);
  setup.GetGroupedChannels();
}

void FuzzGroupLines(const TBytes& data) {
  std::vector<std::string> lines(1);
  for (const std::uint8_t b : data) {
    if (b == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(b);
  }
  qv::TChSetup setup;
  setup.LoadGroups(lines);
  std::vector<std::string> saved;
  setup.SaveGroups(saved);
  setup.IndexInCurrentGroup(1);
}

void FuzzPictures(const TBytes& data) {
  TMemoryStream stream(data);
  std::unique_ptr<qv::TExtPicture> picture;
  std::string name;
  qv::ReadPictureStream(&stream, picture, name);
  if (picture) {
    qv::TPixelBuffer bitmap;
    picture->StretchToBitmap(bitmap, 7, 5);
  }
  TMemoryStream shortForm(data);
  qv::TExtPicture target;
  try {
    qv::ReadShortPictureStream(&target, &shortForm);
  } catch (const qv::EReadError&) {
  }
}

void FuzzImageFiles(const TBytes& data) {
  for (const auto decode : {qv::DecodeBmp, qv::DecodeIco, qv::DecodeGif, qv::DecodePng, qv::DecodeJpeg}) {
    qv::TPixelBuffer pixels;
    decode(data, pixels, qv::AnyPicture);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TBytes rest(data + 1, data + size);
  switch (data[0] % 6) {
    case 0: FuzzBroadcastRecord(rest); break;
    case 1: FuzzChannelRecord(rest); break;
    case 2: FuzzChannelFile(rest); break;
    case 3: FuzzGroupLines(rest); break;
    case 4: FuzzPictures(rest); break;
    default: FuzzImageFiles(rest); break;
  }
  return 0;
}
