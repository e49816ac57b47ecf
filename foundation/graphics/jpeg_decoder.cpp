/*
 * Decodes a JPEG with libjpeg into a 24-bit buffer. A fatal error is reported through a callback
 * that must not return, so DecodeJpeg arms a jump target first and OnJpegError leaps back to it
 * out of ReadPixels. The picture grows in a separate buffer and is moved to the caller's only
 * after success.
 */
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "foundation/graphics/image_decoders.h"

namespace qv {
namespace {

// mgr must stay the first member: libjpeg knows only its address, and OnJpegError casts that back
// to the whole struct to find jump.
struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1);
}

// The library's default handler prints to stderr.
void IgnoreJpegMessage(j_common_ptr) {}

// Adobe writes CMYK inverted, which is the only CMYK form in practice.
TBGRA FromInvertedCmyk(const JSAMPLE* p) {
  // Inverted values count the missing ink, so 255 is none and a plain product gives the channel: c
  // = 255 with k = 128 gives 128.
  const auto mix = [k = p[3]](JSAMPLE c) { return static_cast<std::uint8_t>(c * k / 255); };
  return {mix(p[2]), mix(p[1]), mix(p[0]), 255};
}

// Runs after the error jump is armed; every failure inside leaves through it.
TDecodeResult ReadPixels(jpeg_decompress_struct& cinfo, TImageBytes data, TPixelBuffer& pixels,
                         const TPictureLimit& limit) {
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return TDecodeResult::Damaged;
  if (const TDecodeResult size = CheckPictureSize(cinfo.image_width, cinfo.image_height, limit);
      size != TDecodeResult::Decoded)
    return size;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both kinds are mixed by hand below. The
  // others come out in the layout of TBGRA and are written straight into the rows.
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  pixels = TPixelBuffer(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), 24);
  // This one-row buffer belongs to the library's image pool, so destroying cinfo frees it after an
  // error jump too.
  JSAMPARRAY scratch = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                        cinfo.output_width * 4, 1)
                            : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    if (!cmyk) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.Row(y));
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    jpeg_read_scanlines(&cinfo, scratch, 1);
    for (int x = 0; x < pixels.Width(); ++x) pixels.At(x, y) = FromInvertedCmyk(scratch[0] + 4 * x);
  }
  jpeg_finish_decompress(&cinfo);
  pixels.SetBitsPerPixel(24);  // the decoder wrote its own alpha bytes
  return TDecodeResult::Decoded;
}

}  // namespace

TDecodeResult DecodeJpeg(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit) {
  if (data.empty()) return TDecodeResult::Damaged;
  // Heap objects whose addresses stay fixed, so nothing local changes between setjmp and longjmp.
  const auto cinfo = std::make_unique<jpeg_decompress_struct>();
  const auto error = std::make_unique<TJpegError>();
  const auto pixels = std::make_unique<TPixelBuffer>();
  cinfo->err = jpeg_std_error(&error->mgr);
  error->mgr.error_exit = OnJpegError;
  error->mgr.output_message = IgnoreJpegMessage;
  // Returns 0 when arming and 1 after an error. It must precede jpeg_create_decompress, which can
  // already fail; make_unique has zeroed cinfo, so destroying it is valid even then.
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(cinfo.get());
    return TDecodeResult::Damaged;
  }
  jpeg_create_decompress(cinfo.get());
  const TDecodeResult result = ReadPixels(*cinfo, data, *pixels, limit);
  jpeg_destroy_decompress(cinfo.get());
  if (result != TDecodeResult::Decoded) return result;
  out = std::move(*pixels);
  return TDecodeResult::Decoded;
}

}  // namespace qv
