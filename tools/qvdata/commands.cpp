/*
 * Holds the table that ties each subcommand's name to its help text, the options it accepts and
 * the function that runs it. A new subcommand needs its header included above and a row here.
 */
#include "tools/qvdata/brandpack_commands.h"
#include "tools/qvdata/codec_commands.h"
#include "tools/qvdata/command.h"
#include "tools/qvdata/fuzz_seed_commands.h"
#include "tools/qvdata/index_commands.h"
#include "tools/qvdata/listing_commands.h"
#include "tools/qvdata/postal_commands.h"
#include "tools/qvdata/register_commands.h"
#include "tools/qvdata/skin_commands.h"

namespace qv::qvdata {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TCommand>& Commands() {
  // A row that ends with its function takes the defaults of TCommand, two files called "IN and
  // OUT"; others state both, as make-skin does with 3. The count must fit the places the function
  // reads in files: MakeBrandpack uses 0 and 1. Option names have to match the strings the
  // function looks up, since a name that differs there simply counts as absent.
  static const std::vector<TCommand> commands = {
      {"hzl-compress", "IN OUT", {}, HzlCompress},
      {"hzl-decompress", "IN OUT", {}, HzlDecompress},
      {"pack", "[--mode M] [--level L] [--password P] IN OUT", {"--mode", "--level", "--password"}, Pack},
      {"unpack", "[--password P] IN OUT", {"--password"}, Unpack},
      {"pc1-encrypt", "--key K IN OUT", {"--key"}, Pc1Encrypt},
      {"pc1-decrypt", "--key K IN OUT", {"--key"}, Pc1Decrypt},
      {"make-listings",
       "[--channels N] [--days D] [--first-day DAY] [--seed S] [--unusual 0|1] [--logo-url URL] FOLDER",
       {"--channels", "--days", "--first-day", "--seed", "--unusual", "--logo-url"}, MakeListings, 1, "FOLDER"},
      {"make-banner", "OUT", {}, MakeBanner, 1, "OUT"},
      {"make-settings", "[--banners 0|1] OUT", {"--banners"}, MakeSettings, 1, "OUT"},
      {"make-brandpack", "[--key K] [--scramble 0|1] [--key-record 0|1] IN OUT",
       {"--key", "--scramble", "--key-record"}, MakeBrandpack},
      {"make-index", "[--message TEXT] [--version V] [--banners FILE] IN OUT", {"--message", "--version", "--banners"},
       MakeIndex},
      {"make-postal", "[--group G] [--channels N] [--head-ends H] [--seed S] OUT",
       {"--group", "--channels", "--head-ends", "--seed"}, MakePostal, 1, "OUT"},
      {"make-skin",
       "[--name N] [--author A] [--note T] [--edition E] [--required-version V] [--date YYYY-MM-DD] "
       "[--preview IMAGE] SETTINGS FOLDER OUT",
       {"--name", "--author", "--note", "--edition", "--required-version", "--date", "--preview"}, MakeSkin, 3,
       "SETTINGS, FOLDER and OUT"},
      {"register-server", "[--scope machine|user] LIBRARY", {"--scope"}, RegisterServer, 1, "LIBRARY"},
      {"make-fuzz-seeds", "--skin FILE --skin-settings FILE --skin-zip FILE FOLDER", {"--skin", "--skin-settings", "--skin-zip"},
       MakeFuzzSeeds, 1, "FOLDER"},
  };
  return commands;
}

}  // namespace qv::qvdata
