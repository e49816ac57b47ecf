#pragma once
// The two stored forms of a picture. Short-name form (skin images, button glyphs): 16-bit name
// length, name, 32-bit data size, the image file's bytes. Long-name form (broadcast records,
// channel files, brand pack, skin preview): the same with a 32-bit name length, and the name
// written is the upper-case extension only (".PNG"), so that the kind travels with the data.
// A nil picture is stored as an empty name with no data: eight zero bytes.
#include <memory>
#include <string>

#include "foundation/graphics/ext_picture.h"
#include "foundation/base/memory_stream.h"

namespace qv {

// Reads one short-name picture into picture: FileName := the name read; the graphic is
// replaced when the data decodes as the kind of the name's extension. A size past the end of
// the stream or below 1 leaves the graphic unchanged; an unknown extension empties FileName;
// damaged image data is ignored. Raises EReadError when the name or size field is cut off.
void ReadShortPictureStream(TExtPicture* picture, TMemoryStream* stream);
// Writes one short-name picture: FileName as the name, then the kept bytes of the graphic.
// Raises std::length_error for a name longer than 65535 bytes in the stored code page.
void WriteShortPictureStream(TMemoryStream* stream, const TExtPicture& picture);

// Reads one long-name picture. Name := the name read. A name without extension frees picture
// (that is how no picture is stored); otherwise picture is created when missing and takes the
// name as FileName and the data as its graphic. A size past the end takes what is there;
// data that does not decode as the name's kind frees picture; a picture above the limit is kept
// undrawn (TExtPicture::LoadFromData). Never raises for bad data.
void ReadPictureStream(TMemoryStream* stream, std::unique_ptr<TExtPicture>& picture, std::string& name,
                       const TPictureLimit& limit = AnyPicture);

// Writes one long-name picture: the upper-case extension of FileName (of the graphic's kind
// when FileName names no extension or another kind), then the kept bytes of the graphic.
void WritePictureStream(TMemoryStream* stream, const TExtPicture* picture);

}  // namespace qv
