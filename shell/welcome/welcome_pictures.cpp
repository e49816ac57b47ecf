/*
 * Finds a picture by name in a resource table linked into the program and decodes its PNG bytes.
 */
#include "shell/welcome/welcome_pictures.h"

#include <optional>
#include <span>
#include <vector>

#include "platform/core/resource_table.h"

// The table's bytes, placed by the build.
extern "C" const unsigned char qv_welcome_pictures_begin[];
extern "C" const unsigned char qv_welcome_pictures_end[];

namespace qv {

QPixmap WelcomePicture(const std::string& Name) {
  // Parsed on the first call and kept for later ones; if the table cannot be read, every name
  // gives a null picture.
  static const std::optional<std::vector<TResourceEntry>> table = ReadResourceTable(
      std::span<const std::uint8_t>(qv_welcome_pictures_begin, qv_welcome_pictures_end));
  QPixmap picture;
  if (!table) return picture;
  for (const TResourceEntry& entry : *table) {
    if (entry.Name.Text != Name) continue;
    picture.loadFromData(entry.Data.data(), static_cast<uint>(entry.Data.size()), "PNG");
    break;
  }
  return picture;
}

}  // namespace qv
