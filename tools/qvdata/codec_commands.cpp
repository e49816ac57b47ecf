#include "tools/qvdata/codec_commands.h"

#include <stop_token>
#include <thread>

#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/pc1.h"
#include "platform/core/large_pages.h"
#include "platform/core/whole_file.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {
namespace {

// A number option within 0..maximum, or fallback when absent.
std::uint8_t ByteOption(const TArguments& arguments, const std::string& name, int maximum, std::uint8_t fallback) {
  return static_cast<std::uint8_t>(arguments.NumberOption(name, 0, maximum, fallback));
}

// Options arrive as UTF-8 from the terminal; keys and passwords are code-page bytes.
TCodePageBytes CodePageOption(const TArguments& arguments, const std::string& name) {
  try {
    return TCodePageBytes::FromText(arguments.Option(name));
  } catch (const ECodePageError& e) {
    throw ECommandError(name + ": " + e.what());
  }
}

const std::string& In(const TArguments& arguments) { return arguments.files[0]; }
const std::string& Out(const TArguments& arguments) { return arguments.files[1]; }

// Runs a decoding step; a damaged stream (one cut short among them) is reported with its file.
template <class TStep>
auto Decoding(const TArguments& arguments, TStep step) {
  try {
    return step();
  } catch (const ELzrw1Exception& e) {
    throw ECommandError(In(arguments) + " is damaged: " + e.what());
  }
}

int Pc1(const TArguments& arguments, bool (*cipher)(std::vector<std::uint8_t>&, const TCodePageBytes&)) {
  const TCodePageBytes key = CodePageOption(arguments, "--key");
  if (key.empty() || key.size() > 16) throw ECommandError("--key must have 1 to 16 characters");
  auto bytes = ReadWholeFile(In(arguments));
  if (!cipher(bytes, key)) throw ECommandError(In(arguments) + " is empty");
  WriteOutputFile(Out(arguments), bytes);
  return 0;
}

// On a virtual machine, clearing fresh memory costs about as much as decoding into it, so a
// thread of its own takes the output's pages a large page at a time ahead of the decoding that
// fills them, until the decoding ends.
std::jthread TakePagesAhead(const TLargePageBuffer& output) {
  return std::jthread([&output](const std::stop_token& stop) {
    constexpr std::size_t Step = std::size_t{2} << 20;
    for (std::size_t at = 0; at < output.Bytes().size() && !stop.stop_requested(); at += Step)
      output.MakePresent(at, Step);
  });
}

}  // namespace

// The stream goes into large pages with room for any stream, written once: only the pages it
// fills are taken, without a fault for each small page or a copy for each growth.
int HzlCompress(const TArguments& arguments) {
  const TInputFile input(In(arguments));
  const TLargePageBuffer output(TLzrw::CompressRoom(input.Bytes().size()));
  const std::size_t size = TLzrw().Compress(input.Bytes(), output.Bytes());
  WriteOutputFile(Out(arguments), output.Bytes().first(size));
  return 0;
}

int HzlDecompress(const TArguments& arguments) {
  const TInputFile input(In(arguments));
  TLzrw lzrw;
  const std::size_t room = Decoding(arguments, [&] { return lzrw.DecompressRoom(input.Bytes()); });
  const TLargePageBuffer output(room);
  std::size_t size = 0;
  {
    const std::jthread pages = TakePagesAhead(output);
    size = Decoding(arguments, [&] { return lzrw.Decompress(input.Bytes(), output.Bytes()); });
  }
  WriteOutputFile(Out(arguments), output.Bytes().first(size));
  return 0;
}

int Pack(const TArguments& arguments) {
  const std::uint8_t mode = ByteOption(arguments, "--mode", 4, TCompressor::ModeCompressedScrambled);
  const std::uint8_t level = ByteOption(arguments, "--level", 255, 0);
  auto bytes = ReadWholeFile(In(arguments));
  TCompressor().PackStreamEx(bytes, mode, CodePageOption(arguments, "--password"), level);
  WriteOutputFile(Out(arguments), bytes);
  return 0;
}

int Unpack(const TArguments& arguments) {
  const TCodePageBytes password = CodePageOption(arguments, "--password");
  auto bytes = ReadWholeFile(In(arguments));
  TCompressor compressor;
  // The older form is recognised by its own magic; its reader says whether it succeeded.
  const bool legacy = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "QVR=");
  if (legacy) {
    if (!compressor.UnpackLegacyStream(bytes)) {
      std::string text = In(arguments) + " is a damaged container of the older form";
      for (const auto& error : compressor.Errors) text += ": " + error;
      throw ECommandError(text);
    }
  } else {
    if (password.empty() && TCompressor::IsPasswordMasked(bytes))
      throw ECommandError(In(arguments) + " is protected with a password: give it with --password");
    std::uint8_t level = 0;
    const std::uint8_t form = Decoding(arguments, [&] { return compressor.UnpackStreamEx(bytes, level, password); });
    if (form == TCompressor::ResultUnknownMagic) throw ECommandError(In(arguments) + " is not a data-file container");
  }
  WriteOutputFile(Out(arguments), bytes);
  return 0;
}

int Pc1Encrypt(const TArguments& arguments) { return Pc1(arguments, PC1EncryptStream); }
int Pc1Decrypt(const TArguments& arguments) { return Pc1(arguments, PC1DecryptStream); }

}  // namespace qv::qvdata
