// Draws the edition's pictures and writes them as the resource table of the edition module.
// Usage: qv_edition_artwork <table file>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <fstream>

#include "edition/artwork/edition_artwork.h"
#include "edition/artwork/icon_file.h"
#include "platform/core/resource_table.h"

namespace {

constexpr std::uint16_t German = 1031;

// Returns the encoded bytes as a copy, since the buffer they lie in ends with this function. The
// quality of 90 is set only for the progressive case; a failed write throws, and main turns that
// into exit code 1.
std::vector<std::uint8_t> Encode(const QImage& image, const char* format, bool progressive) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (progressive) {
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
  }
  if (!writer.write(image)) throw std::runtime_error("cannot encode " + writer.errorString().toStdString());
  const QByteArray& bytes = buffer.data();
  return {bytes.begin(), bytes.end()};
}

qv::TResourceEntry Entry(const char* type, const char* name, std::vector<std::uint8_t> data) {
  return {qv::TResourceId::Named(type), qv::TResourceId::Named(name), German, std::move(data)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_edition_artwork <table file>\n");
    return 2;
  }
  // Has to exist before the first picture is drawn, as Qt needs it for fonts.
  QGuiApplication app(argc, argv);
  try {
    // Everything is drawn and encoded before the output is opened, so a failure up to there leaves
    // an existing table file as it was.
    const std::vector<qv::TResourceEntry> entries = {
        Entry("JPG", "IMG_STARTWIN", Encode(qv::DrawStartWindowImage(), "jpeg", true)),
        Entry("PNG", "IMG_QUORVANE", Encode(qv::DrawProductLogo(), "png", false)),
        Entry("PNG", "IMG_LOGO_ONBRIGHT", Encode(qv::DrawLogoOnBright(), "png", false)),
        Entry("PNG", "IMG_LOGO_ONDARK", Encode(qv::DrawLogoOnDark(), "png", false)),
        Entry("PNG", "IMG_AFFILIATE", Encode(qv::DrawAffiliateLogo(), "png", false)),
        Entry("ICO", "ICON_TASKBAR_ON", qv::EncodeIcon8(qv::DrawTaskbarIcon(true))),
        Entry("ICO", "ICON_TASKBAR_OFF", qv::EncodeIcon8(qv::DrawTaskbarIcon(false))),
    };
    const std::vector<std::uint8_t> table = qv::WriteResourceTable(entries);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    // Flushing pushes out the buffered bytes; a stream that failed to open or to write also tests
    // false here, so this one check covers all three steps.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qv_edition_artwork: %s\n", error.what());
    return 1;
  }
  return 0;
}
