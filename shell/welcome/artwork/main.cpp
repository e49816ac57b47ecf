// Draws the first start's pictures and writes them as one resource table of PNG pictures.
// Usage: qv_welcome_artwork <table file>
#include <QBuffer>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/core/resource_table.h"
#include "shell/welcome/artwork/welcome_artwork.h"

// Encodes each drawn picture as PNG in memory, collects them as table entries under their names
// and writes the table in one go. The target is opened only after all pictures are encoded, so a
// failed encoding leaves an existing file as it was. The exit code is 0 on success, 1 on a failure
// and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_welcome_artwork <table file>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  try {
    std::vector<qv::TResourceEntry> entries;
    for (const qv::TWelcomePicture& picture : qv::DrawWelcomePictures()) {
      QBuffer buffer;
      buffer.open(QIODevice::WriteOnly);
      if (!picture.Image.save(&buffer, "PNG")) throw std::runtime_error("cannot encode " + picture.Name);
      // Refers to the buffer's own bytes, which end with this round, so the entry gets a copy.
      const QByteArray& bytes = buffer.data();
      entries.push_back({qv::TResourceId::Named("PNG"), qv::TResourceId::Named(picture.Name), 0,
                         std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    const std::vector<std::uint8_t> table = qv::WriteResourceTable(entries);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    // Flushing first brings out late write errors; a file that could not be opened is also caught
    // here, as the stream has already failed.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qv_welcome_artwork: %s\n", error.what());
    return 1;
  }
  return 0;
}
