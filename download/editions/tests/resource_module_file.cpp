/*
 * Writes a minimal 64-bit ELF file that carries a resource table, for tests that need a module
 * with chosen contents. The parts follow one another as file header, section names, resource table
 * and section headers, so the offsets are known before anything is written. There are no program
 * headers, as the file is only read as data.
 */
#include "download/editions/tests/resource_module_file.h"

#include <fstream>

namespace qv {
namespace {

// Appends the lowest bytes first, as the header declares: 62 in two bytes becomes 3E 00.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutSectionHeader(std::vector<std::uint8_t>& out, std::uint32_t name, std::uint32_t type, std::uint64_t offset,
                      std::uint64_t size) {
  Put(out, name, 4);
  Put(out, type, 4);
  Put(out, 0, 8);  // flags
  Put(out, 0, 8);  // address
  Put(out, offset, 8);
  Put(out, size, 8);
  Put(out, 0, 4);  // link
  Put(out, 0, 4);  // info
  Put(out, 1, 8);  // alignment
  Put(out, 0, 8);  // entry size
}

}  // namespace

void WriteResourceModuleFile(const std::string& path, const std::vector<TResourceEntry>& entries) {
  // The explicit length keeps the leading zero byte, at which a plain literal would end. It puts
  // ".shstrtab" at offset 1 and the resource section's name at 11.
  const std::string names = std::string("\0.shstrtab\0", 11) + std::string(ResourceSectionName) + '\0';
  const std::vector<std::uint8_t> table = WriteResourceTable(entries);
  // The names start at 64 because the file header below is exactly 64 bytes long.
  const std::uint64_t namesOffset = 64, tableOffset = namesOffset + names.size();
  const std::uint64_t headersOffset = tableOffset + table.size();

  std::vector<std::uint8_t> file = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  file.resize(16, 0);
  Put(file, 3, 2);   // shared object
  Put(file, 62, 2);  // x86-64
  Put(file, 1, 4);
  Put(file, 0, 8);   // entry
  Put(file, 0, 8);   // program headers
  Put(file, headersOffset, 8);
  Put(file, 0, 4);
  Put(file, 64, 2);  // header size
  Put(file, 0, 2);
  Put(file, 0, 2);
  Put(file, 64, 2);  // section header size
  Put(file, 3, 2);   // sections
  Put(file, 1, 2);   // names section
  file.insert(file.end(), names.begin(), names.end());
  file.insert(file.end(), table.begin(), table.end());
  // ELF reserves section 0 as an empty entry, so the names section has index 1.
  PutSectionHeader(file, 0, 0, 0, 0);
  PutSectionHeader(file, 1, 3, namesOffset, names.size());
  PutSectionHeader(file, 11, 1, tableOffset, table.size());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
}

}  // namespace qv
