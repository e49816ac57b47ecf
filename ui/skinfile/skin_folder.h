#pragma once
// The images of a skin made from a folder: every picture file in it, by name.
#include <string>
#include <vector>

#include "ui/skinfile/skin_file_writer.h"

namespace qv {

// Every file of folder whose extension names a picture kind, sorted by file name, each named
// by its file name (so "glyphImg=btnClose.png" finds btnClose.png). Raises std::runtime_error
// for a folder that cannot be listed or a picture that cannot be read or decoded.
std::vector<TSkinImage> ReadSkinFolder(const std::string& folder);

}  // namespace qv
