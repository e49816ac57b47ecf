/*
 * Gives listing tests a short path from records to a file on disk: Broadcast makes one record,
 * Content serialises a list of them, and WriteDayFile packs that content before handing it to
 * WriteBytes. A test can also call WriteBytes directly to store raw or damaged bytes that bypass
 * the container.
 */
#pragma once
// Day files made on the spot for the loader and the broadcast data base.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/codecs/compressor.h"
#include "foundation/listings/day_file.h"

namespace qv::test {

inline std::unique_ptr<TTVDat> Broadcast(std::int32_t channel, TDateTime start, const std::string& title,
                                         TDateTime stop = 0) {
  auto dat = std::make_unique<TTVDat>();
  dat->ChannelId = channel;
  dat->Start = start;
  dat->Stop = stop;
  dat->Title = title;
  return dat;
}

inline TMemoryStream Content(const std::vector<std::unique_ptr<TTVDat>>& records) {
  std::vector<const TTVDat*> pointers;
  for (const auto& dat : records) pointers.push_back(dat.get());
  return BuildDayFileContent(pointers);
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The content in the container, in the given form.
inline void WriteDayFile(const std::string& path, const TMemoryStream& content,
                         std::uint8_t mode = TCompressor::ModeCompressedScrambled) {
  // PackStream works in place, so it gets a copy and the caller's content stays unpacked.
  std::vector<std::uint8_t> bytes = content.Bytes();
  TCompressor().PackStream(bytes, mode);
  WriteBytes(path, bytes);
}

}  // namespace qv::test
