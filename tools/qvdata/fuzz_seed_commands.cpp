/*
 * Writes the starting inputs of the fuzz programs, one file per entry of a table. MakeFuzzSeeds
 * checks its options, has a one-day listing generated and read back, then walks the table from
 * Seeds and writes what each entry's function returns to a folder named after the reader. Some
 * inputs come from the program's own writers and packers, others from given files or from literals
 * in the table. The entries' functions run only while the table is walked, so the arguments and
 * listings they refer to must live until the loop ends.
 */
#include "tools/qvdata/fuzz_seed_commands.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "download/editions/edition_defaults.h"
#include "download/inventory/brandpack_writer.h"
#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/pc1.h"
#include "foundation/time/time_zone.h"
#include "options/postal/postal_writer.h"
#include "platform/core/whole_file.h"
#include "tools/listings/listings_generator.h"
#include "tools/qvdata/file_io.h"

namespace qv::qvdata {
namespace {

using namespace std::string_literals;
using TBytes = std::vector<std::uint8_t>;

// The keys every edition starts from for the banner list and the channels' web links.
constexpr char SourcesKey[] = "quabnowelf";
// ExtensionsDocument enciphers its one protected link with this key, while the banner list's file
// seed uses SourcesKey.
constexpr char LinkKey[] = "kanulink";

// Takes a std::string, so a literal with zero bytes must carry the s suffix. Without it the text
// would be converted from a C string and end at its first zero, and a seed such as "\0\0\1" would
// come out empty.
TBytes Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The bytes behind a fuzz program's selector byte.
TBytes Selected(std::uint8_t selector, const TBytes& bytes) {
  // The braces make a vector that holds the selector as its one element. With parentheses the
  // selector would be taken as a count of zero bytes, and selector 0 would give an empty vector.
  TBytes seed{selector};
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  return seed;
}
// Lets the table pass text directly. The text goes through Bytes, so the rule about zero bytes in
// literals holds here too.
TBytes Selected(std::uint8_t selector, const std::string& text) { return Selected(selector, Bytes(text)); }

// Takes its bytes by value because PackStreamEx replaces them in place. The caller's copy stays
// plain, which matters for listings.Day: it is packed for the container seed and used unpacked for
// the hzl and records seeds.
TBytes Packed(TBytes bytes, std::uint8_t mode) {
  TCompressor().PackStreamEx(bytes, mode, {}, 0);
  return bytes;
}

// Turns a stored listing file back into its plain content, so that the records seeds start at the
// records and not at the packing around them. The level is needed for the call alone and is
// dropped afterwards.
TBytes Unpacked(const std::string& path) {
  TBytes bytes = ReadWholeFile(path);
  std::uint8_t level = 0;
  TCompressor().UnpackStreamEx(bytes, level, {});
  return bytes;
}

// Enciphers a copy of the text in place with PC1. The key is passed as code page bytes, the same
// form ExtensionsDocument uses for its link.
TBytes Enciphered(const std::string& text, const char* key) {
  TBytes bytes = Bytes(text);
  PC1EncryptStream(bytes, TCodePageBytes::FromText(key));
  return bytes;
}

// A day file's records and a channel file's content of two channels, made up for one day.
struct TListingSeeds {
  // Both hold unpacked content. The order matters, since MakeListingSeeds fills the two by
  // position.
  TBytes Day, Channels;
};

// Has the listings generator write real files into the folder, reads them back unpacked and
// deletes the folder with everything in it. The caller must therefore pass a folder that holds
// nothing else.
TListingSeeds MakeListingSeeds(const std::filesystem::path& folder) {
  InitTimeZone();
  listings::TListingsOptions options;
  options.Channels = 2;
  options.Days = 1;
  const listings::TListingsResult result = listings::WriteListings(folder.string(), options);
  // With one day asked for, the first day file is the one wanted. Both files must be read before
  // the folder is removed in the next step.
  TListingSeeds seeds{Unpacked(result.DayFiles.front()), Unpacked(result.ChannelFile)};
  std::filesystem::remove_all(folder);
  return seeds;
}

// Builds a pack with a single server in memory and lets WriteBrandpack turn it into bytes, so the
// seed follows the writer's format when that changes.
TBytes MakeBrandpackSeed() {
  TBrandpack pack;
  pack.Key = DefaultBrandPackPassword;
  // The connection lives on the heap behind its unique_ptr, so this reference stays good while the
  // pack exists, even if more servers were appended.
  auto& server = *pack.Servers.emplace_back(std::make_unique<TConnection>());
  server.Name = "Demo";
  server.Number = 1;
  server.MaskText = "{dir_*.dat} http://127.0.0.1:1/data/";
  // Equal weights, so no hour is preferred over another.
  server.HourWeights.fill(1);
  return WriteBrandpack(pack, {});
}

// Uses the same generator as MakePostal but with 8 channels and 4 head-ends, which keeps the seed
// small. The group and the random seed stay at the generator's defaults.
TBytes MakePostalSeed() {
  TDemoPostalOptions options;
  options.Channels = 8;
  options.HeadEnds = 4;
  return MakeDemoPostalFile(options);
}

// A section valid for a hundred years from 2020, for the standard edition.
const std::string BannerList =
    "date=1.1.2020\r\nvalid=36500\r\nmodifier=0\r\n"
    "rooturl=http://127.0.0.1:1/banner/;http://127.0.0.1:2/banner/\r\n"
    "bannerplace.color=clGreen\r\nbannerplace.banner1.file=top.png\r\n"
    "bannerplace.banner1.url=www.example.org/angebot\r\nbannerplace.banner2.file=http://127.0.0.1:1/side.png\r\n"
    "fullsize.comz.file=full.htm\r\nfullsize.news.file=news.htm // the news page\r\n";

// A function and not a constant, because the second link has to be enciphered while the document
// is put together. The document mixes a plain web link, an enciphered one marked crypt="pc" and a
// mail link in one channel, and a link without a scheme in another.
std::string ExtensionsDocument() {
  const std::string live = PC1EncryptString("http://live.example.org/erste", TCodePageBytes::FromText(LinkKey));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<extensions>\r\n<channels>\r\n<KANUM_0000001>\r\n"
         "<join type=\"url\" display=\"Mediathek\" icon=\"tv\">http://www.example.org/mediathek</join>\r\n"
         "<join type=\"url\" display=\"Live\" icon=\"zattoo\" crypt=\"pc\">" + live + "</join>\r\n"
         "<join type=\"mail\" display=\"Post\">mailto:redaktion@example.org</join>\r\n"
         "</KANUM_0000001>\r\n<KANUM_0000002>\r\n"
         "<join type=\"url\" display=\"Sender\">www.example.net</join>\r\n"
         "</KANUM_0000002>\r\n</channels>\r\n</extensions>\r\n";
}

// Serves two readers: recorders takes it behind selector 4, channelfiles behind selector 0. A
// change here alters both seeds.
const std::string ChannelsFile = "0010001 11 42\r\n0010002 11 43\r\n0020003 11 7\r\n";

// Goes to the recorders reader behind selector 2, with values in both the generic and the private
// group.
const std::string SetupDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<recorder>\r\n<settings>\r\n<generic>\r\n"
    "<TimeRetryOnError>300</TimeRetryOnError>\r\n<TimeRetryAfterBoot>60</TimeRetryAfterBoot>\r\n"
    "<MaxRetriesOnError>3</MaxRetriesOnError>\r\n</generic>\r\n<private>\r\n"
    "<ScriptFile>record.txt</ScriptFile>\r\n<Tapew>/opt/tv/Tapewell.exe</Tapew>\r\n"
    "<RemMinutesBefore>5</RemMinutesBefore>\r\n<RemBusyStatus>2</RemBusyStatus>\r\n<RemDoRemind>1</RemDoRemind>\r\n<RecorderFile>/opt/tellmar/rec</RecorderFile>\r\n"
    "<AcountName>anna</AcountName>\r\n<http_Timeout>20000</http_Timeout>\r\n"
    "<GatewayUrl>http://127.0.0.1:1</GatewayUrl>\r\n</private>\r\n</settings>\r\n</recorder>\r\n";

// The two presets carry different tags: the first has posS, ChnL, Tuner and TunID, the second posF
// and user instead. Together they take the reader through more of its tags than two equal presets
// would.
const std::string ChannelMapDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<recorder>\r\n<channelmap>\r\n"
    "<preset>\r\n<posI>1</posI>\r\n<posS>S01</posS>\r\n<ChnS>Das Erste</ChnS>\r\n<ChnL>Das Erste HD</ChnL>\r\n"
    "<Tuner>DVB-S</Tuner>\r\n<TunID>2</TunID>\r\n</preset>\r\n"
    "<preset>\r\n<posI>2</posI>\r\n<posF>2.5</posF>\r\n<ChnS>ZDF</ChnS>\r\n<user>1</user>\r\n</preset>\r\n"
    "<allocation>\r\n<alloc>\r\n<ChannelID>1000001</ChannelID>\r\n<CMEid>0</CMEid>\r\n</alloc>\r\n"
    "<alloc>\r\n<ChannelID>1000002</ChannelID>\r\n<CMEid>1</CMEid>\r\n</alloc>\r\n</allocation>\r\n"
    "</channelmap>\r\n</recorder>\r\n";

// A gateway answer as the online recording service sends it.
std::string GatewayAnswer(const std::string& fields, const std::string& data) {
  // The fields land directly under the response element, the data inside the data element. The
  // login seed passes its SessionID as fields, the record-order seed its RecordOrderID as data,
  // and the deletion seed passes neither and gets an answer with error code 0 and empty data.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>\r\n" + fields +
         "<ErrorCodeID>0</ErrorCodeID>\r\n<ErrorMessage></ErrorMessage>\r\n<data>\r\n" + data +
         "</data>\r\n</response>\r\n";
}

std::string ArchiveRow(const std::string& typ, const std::string& title, const std::string& start,
                       const std::string& order) {
  // Only type, title, start and order number vary between rows. The arguments go in unescaped, so
  // they must already be valid as XML text.
  return "<row>\r\n<Typ>" + typ + "</Typ>\r\n<KANUM>123 4567</KANUM>\r\n<Title>" + title + "</Title>\r\n<StartDate>" +
         start + "</StartDate>\r\n<DurationMin>90</DurationMin>\r\n<TVCategory>Krimi</TVCategory>\r\n<RecordOrderID>" +
         order + "</RecordOrderID>\r\n</row>\r\n";
}

// Reader becomes the folder and Name the file inside it, so a pair used twice would make the later
// seed overwrite the earlier one. Make is called just before its file is written, which means a
// missing input file shows up only when its entry is reached.
struct TSeed {
  const char* Reader;
  const char* Name;
  std::function<TBytes()> Make;
};

std::vector<TSeed> Seeds(const TArguments& arguments, const TListingSeeds& listings) {
  // The functions in the table run after this one has returned, so these local strings must be
  // captured by copy, with [=]. Capturing by reference is right only for the listings, which
  // belong to the caller.
  const std::string skin = arguments.Option("--skin"), settings = arguments.Option("--skin-settings"),
                    skinZip = arguments.Option("--skin-zip");
  return {
      {"hzl", "day", [&] {
         // Compresses the bare records, without the container that Packed puts around them and
         // without a selector byte.
         TBytes out;
         TLzrw().Compress(listings.Day, out);
         return out;
       }},
      {"container", "day", [&] { return Selected(0, Packed(listings.Day, TCompressor::ModeCompressedScrambled)); }},
      // An XML document, a config.dat (version 7, StartCount 1), a registry hive.
      {"settings", "xml", [] {
         return Selected(0, "<?xml version='1.0' encoding='UTF-8' ?>\r\n<settings>\r\n  <v4>\r\n    "
                            "<pos><winX>10</winX></pos>\r\n  </v4>\r\n</settings>\r\n");
       }},
      {"settings", "config", [] { return Selected(1, Packed(Bytes("\7\27\0\4\0\0\0\1\0\0\0"s), 2)); }},
      {"settings", "hive", [] {
         // The third form the settings reader takes, behind selector 2: registry export text with
         // a string value and a dword, 00000010 in hexadecimal, which is 16.
         return Selected(2, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorvane]\r\n\"Name\"=\"Wert\"\r\n"
                            "\"Size\"=dword:00000010\r\n");
       }},
      // Container mode, version, a favourite "A" and the alarm block.
      {"remarks", "one-favourite", [] { return Bytes("\0\0\1\6\0\0\0\1\1\0\0\0A\4\1\0\0\0\1"s); }},
      {"skin", "standard", [=] { return Selected(0, ReadWholeFile(skin)); }},
      {"skin", "settings", [=] { return Selected(2, ReadWholeFile(settings)); }},
      // A day file's records, a channel file's content, group lines, a 1 x 1 BMP.
      {"records", "day", [&] { return Selected(0, listings.Day); }},
      {"records", "channel-file", [&] { return Selected(2, listings.Channels); }},
      {"records", "groups", [] { return Selected(3, "group=[Alle]=1;2;\ngroup=[Zwei]=2;\n"); }},
      {"records", "bmp", [] {
         // An octal escape ends after three digits, so \0006 is a zero byte followed by the
         // character 6. Written as \06 it would be a single byte and everything behind it would
         // move forward.
         return Selected(5, "BM:\0\0\0\0\0\0\0006\0\0\0(\0\0\0\1\0\0\0\1\0\0\0\1\0\30\0\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0"
                            "\0\0\0\0\0\0\0\0\0\0\377\0"s);
       }},
      // A pack with one data server, and one server's inner record.
      {"brandpack", "pack", [] { return Selected(0, MakeBrandpackSeed()); }},
      {"brandpack", "server", [] { return Bytes("\0017\0\12\0\0\0002\5\0\0\0Alpha"s); }},
      // A small postal file, and one zip region's record.
      {"postals", "file", [] { return Selected(0, MakePostalSeed()); }},
      {"postals", "region", [] { return Bytes("\1\1\11\0\0\0\307\317\377\377\1\4\0\0\0"s); }},
      // A teletext page as the driver hands it over: page 100, German, a line of text with colours.
      {"teletext", "page", [] {
         // The first part holds zero bytes and needs the s suffix. The last part has none, so it
         // can be appended as an ordinary literal.
         return Bytes("\0\1\0\0\1\0\0\0\1\0\0\0\4\0\0\0\0\0\0\0"s + std::string(16, '\0') +
                      "\1Quorvane \2Videotext \3Seite 100");
       }},
      {"skinzip", "standard", [=] { return ReadWholeFile(skinZip); }},
      // The window, a label on every page and two pages of buttons and limits.
      {"pagescript", "welcome", [] {
         return Bytes("setwindow.w = 400\nsetwindow.h = 300\n[Titel=label]\n.x = 10\n.cap = Quorvane\n<Start>\n"
                      "[Weiter=forwardbutton]\n.x = 300\n.y = 260\n.fadein = 3\n<Ende>\n[Zur=backbutton]\n"
                      ".x = -4096\n.w = 4096\n.fontsize = 200\n");
       }},
      // The banner list as stored, and its text.
      {"banners", "file", [] { return Selected(0, Enciphered(BannerList, SourcesKey)); }},
      {"banners", "text", [] { return Selected(1, BannerList); }},
      {"extensions", "links", [] { return Bytes(ExtensionsDocument()); }},
      {"recorders", "recorder-ini", [] {
         // The flags are spelled both as 1 or 0 and as true, so the seed shows the reader both
         // forms.
         return Selected(0, "; Skriptschnittstelle\r\nrecordertype=rct_script\r\nname=Videorekorder\r\nversion=1.2\r\n"
                            "supp_selectable=1\r\nsupp_sync_other=true\r\nsupp_channelmap=1\r\nhandleremind=0\r\n");
       }},
      {"recorders", "recorders-ini", [] {
         // The three sections take active through 2, 1 and 0. The later ones leave keys out:
         // Kalender has no selectable, and Alt has neither that nor sync_to_other.
         return Selected(1, "[Skript]\r\nID=100\r\nactive=2\r\nselectable=1\r\nsync_to_other=0\r\n\r\n"
                            "[Kalender]\r\nID=101\r\nactive=1\r\nsync_to_other=1\r\n\r\n[Alt]\r\nID=7\r\nactive=0\r\n");
       }},
      {"recorders", "setup", [] { return Selected(2, SetupDocument); }},
      {"recorders", "channel-map", [] { return Selected(3, ChannelMapDocument); }},
      {"recorders", "channels", [] { return Selected(4, ChannelsFile); }},
      // Each gateway page's answer.
      {"onlinerec", "login", [] {
         // The session number stands beside the error code and not inside the data element, which
         // stays empty.
         return Selected(0, GatewayAnswer("<SessionID>A1B2C3D4</SessionID>\r\n", ""));
       }},
      {"onlinerec", "record-order", [] {
         return Selected(1, GatewayAnswer("", "<RecordOrderID>5001</RecordOrderID>\r\n"));
       }},
      {"onlinerec", "deletion", [] { return Selected(2, GatewayAnswer("", "")); }},
      {"onlinerec", "archive", [] {
         // One row for each of three states, with start dates of 5, 1 and 4 March, so the rows are
         // not in date order.
         return Selected(3, GatewayAnswer("", ArchiveRow("PLANNED", "Tatort", "2008-03-05 20:15:00", "5001") +
                                                  ArchiveRow("DELETED", "Alt", "2008-03-01 09:05:00", "4999") +
                                                  ArchiveRow("RECORDED", "Nachrichten", "2008-03-04 19:00:00", "5000")));
       }},
      {"channelfiles", "channels", [] { return Selected(0, ChannelsFile); }},
      {"channelfiles", "names", [] { return Selected(1, "1 Das Erste\r\n2 ZDF\r\n7 Kanal 7\r\n42 arte\r\n"); }},
  };
}

}  // namespace

// Stops at the first failure with an exception, and the seeds written up to then stay in the
// folder.
int MakeFuzzSeeds(const TArguments& arguments) {
  // Checked before anything is generated, so a forgotten option leaves the folder untouched.
  for (const char* option : {"--skin", "--skin-settings", "--skin-zip"})
    if (arguments.Option(option).empty()) throw ECommandError(std::string(option) + " is needed");
  const std::filesystem::path folder = arguments.files[0];
  // The generated files go into a subfolder of their own, because MakeListingSeeds deletes the
  // folder it is given. It must not share its name with a reader.
  const TListingSeeds listings = MakeListingSeeds(folder / "listings");
  for (const TSeed& seed : Seeds(arguments, listings)) {
    // Several seeds share a reader. Creating a folder that already exists is no error, so the call
    // can be repeated for each seed.
    std::filesystem::create_directories(folder / seed.Reader);
    WriteOutputFile((folder / seed.Reader / seed.Name).string(), seed.Make());
  }
  return 0;
}

}  // namespace qv::qvdata
