/*
 * Keeps the four print margins of one window as integers in an XML settings file. Loading and
 * saving find the element through the same path function, so a change there moves both. Loading
 * limits each value as it comes in, while saving writes the struct's values as given. Saving loads
 * the existing file first and changes its own element in that tree, so the other settings are
 * written back with it.
 */
#include "options/print/print_borders.h"

#include <filesystem>

#include "foundation/base/number_utils.h"
#include "foundation/support/log.h"
#include "foundation/support/xml_parser.h"
#include "platform/core/diagnostics.h"
#include "ui/window/window_positions.h"

namespace qv {

std::string PrintBordersPath(const TVersionInfo& Version, const std::string& FormName) {
  // The window's own node, beside its "pos".
  std::string path = WindowPosPath(Version, FormName);
  // Swaps the last path segment: a path ending in "main/pos" becomes one ending in
  // "main/printbrd".
  return path.substr(0, path.rfind('/') + 1) + "printbrd";
}

std::optional<TPrintBorders> LoadPrintBorders(const std::string& File, const TVersionInfo& Version,
                                              const std::string& FormName) {
  TxmlParser xml;
  xml.LoadFromFile(File);
  if (!xml.SelectPath(PrintBordersPath(Version, FormName))) return std::nullopt;
  auto read = [&xml](const char* Name) { return ClampInt(xml.ReadInteger(Name), 1, 100); };
  return TPrintBorders{read("BrdLeft"), read("BrdTop"), read("BrdRight"), read("BrdBottom")};
}

bool SavePrintBorders(const std::string& File, const TVersionInfo& Version, const std::string& FormName,
                      const TPrintBorders& Borders) {
  TxmlParser xml;
  std::error_code error;
  const bool exists = std::filesystem::exists(File, error);
  const int lines = xml.LoadFromFile(File);
  const bool empty = exists && std::filesystem::file_size(File, error) == 0;
  // A missing or zero-length file passes, as it holds nothing to lose; a file with content that
  // gave no lines, a parse error or unclosed elements is refused.
  if (exists && ((lines == 0 && !empty) || !xml.ParseError().empty() || xml.UnclosedElements() != 0)) {
    WriteLog(LogError, File + " could not be read; the print margins are not saved over it");
    return false;
  }
  xml.ForcePath(PrintBordersPath(Version, FormName));
  xml.WriteInteger("BrdLeft", Borders.Left, true);
  xml.WriteInteger("BrdTop", Borders.Top, true);
  xml.WriteInteger("BrdRight", Borders.Right, true);
  xml.WriteInteger("BrdBottom", Borders.Bottom, true);
  return xml.SaveToFile(File, true);
}

}  // namespace qv
