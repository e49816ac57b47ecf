#include "tools/qvdata/codec_commands.h"
#include "tools/qvdata/command.h"

namespace qv::qvdata {

const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = {
      {"hzl-compress", "IN OUT", {}, HzlCompress},
      {"hzl-decompress", "IN OUT", {}, HzlDecompress},
      {"pack", "[--mode M] [--level L] [--password P] IN OUT", {"--mode", "--level", "--password"}, Pack},
      {"unpack", "[--password P] IN OUT", {"--password"}, Unpack},
      {"pc1-encrypt", "--key K IN OUT", {"--key"}, Pc1Encrypt},
      {"pc1-decrypt", "--key K IN OUT", {"--key"}, Pc1Decrypt},
  };
  return commands;
}

}  // namespace qv::qvdata
