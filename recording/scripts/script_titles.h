#pragma once
// The three forms of a broadcast title that recorder scripts insert: A ("#") readable, B ("*")
// without blanks, C ("%") as a file name. The script recorder cleans all three; the video-editor
// recorder's older forms take B and C from the title as stored.
#include <string>
#include <string_view>

namespace qv {

enum class TScriptDialect { Script, VideoEditor };

struct TScriptTitles {
  std::string A;
  std::string B;
  std::string C;
};

TScriptTitles MakeScriptTitles(std::string_view Title, TScriptDialect Dialect);

// Every occurrence of From replaced by To in one pass from left to right; text a replacement
// puts in is not looked at again ("____" with "__" by "_" gives "__").
std::string ReplaceAllOnce(std::string_view Text, std::string_view From, std::string_view To);

}  // namespace qv
