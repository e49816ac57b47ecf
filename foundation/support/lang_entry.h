#pragma once
// One language file (".lng") and its text table.
//
// The file is read as lines of 8-bit text: Windows-1252, or UTF-8 when the whole file is
// well-formed UTF-8 (an optional byte-order mark is skipped). After leading blanks:
//   empty, "//..." or ";..."   comment
//   "[key]=value"              header: "name" (kept in lower case) and "primaryid"
//   "<..."                     ignored
//   "number=text"              a text; blanks around it and one quote (') at either end are
//                              removed, every "|" becomes CR LF; bad numbers are skipped
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

struct TLangTableString {
  std::int32_t Number = 0;
  std::string Text;
};

// Ascending by number; a number given twice has two entries.
using TLangTexts = std::vector<TLangTableString>;

class TLangEntry {
public:
  std::string Name;      // from the header, lower case; empty until given
  std::string FileName;  // full path
  std::uint16_t PrimaryId = 0;
  // Null while no texts are loaded. Shared, so that a reader on another thread keeps the table
  // it took while the entry loads or frees its texts.
  std::shared_ptr<const TLangTexts> Texts;

  // Reads the header and, unless headerOnly, the texts. Throws std::runtime_error when the
  // file cannot be read. Always 0.
  int LoadFromFile(bool headerOnly);
  void ClearTexts();
  // Empty when the number is absent or no texts are loaded.
  std::string FindText(std::int32_t number) const;
};

void InsertSorted(TLangTexts& texts, TLangTableString text);
std::string FindText(const TLangTexts& texts, std::int32_t number);

}  // namespace qv
