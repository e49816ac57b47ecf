#pragma once
// A recorder interface's logo from its folder: the first of the given file names that loads
// as a picture; a null picture when none does.
#include <string>
#include <vector>

#include <QPixmap>

namespace qv {

QPixmap LoadRecorderLogo(const std::string& Folder, const std::vector<std::string>& FileNames = {"Logo.png"});

}  // namespace qv
