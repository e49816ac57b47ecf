/*
 * Makes up channels and broadcasts from a seed and writes them as a channel file, day or seven-day
 * files and, on request, logos. WriteListings checks the options, writes the channel file and the
 * logos, then goes channel by channel: it fills a list of records for each file, sorts it by start
 * and hands it to WriteDayFile for packing. One TScheduleWriter with one random generator serves
 * the whole run, so a draw shifts what follows it, and the order of loops and calls is part of the
 * result.
 */
#include "tools/listings/listings_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "foundation/codecs/compressor.h"
#include "foundation/listings/day_file.h"
#include "foundation/listings/tagged_item.h"
#include "foundation/time/time_zone.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/replace_file.h"
#include "tvcard/setup/product_channel_table.h"
#include "tools/listings/demo_pictures.h"

namespace qv::listings {
namespace {

// Times are day numbers with the time of day as the fraction, so a minute is 1/1440.
constexpr double Minute = 1.0 / 1440;
constexpr int MaxChannels = 999;
constexpr int WeekFileEvery = 4;  // every fourth channel comes in seven-day files

// Germany's code in the program's country table, so that a first start's default group takes
// the generated channels.
constexpr std::uint16_t GermanyCountryCode = 1;

// The demo's channels under the names viewers know, each with the short name of its row in the
// guide's own channel table, whose KANUM the channel then carries, so that a TV card's channels
// paired by the set-up program record what the listings show; none where the table lacks it.
struct TDemoChannel {
  const char* name;
  const char* shortName;
};
// The position is the channel id less one, so moving a row renumbers channels. The 30 rows match
// the default of TListingsOptions::Channels; ids beyond them become "Kanal <id>".
const TDemoChannel DemoChannels[] = {
    {"Das Erste", "ARD"}, {"ZDF", "ZDF"},         {"arte", "arte"},          {"3sat", "3sat"},
    {"WDR", "WDR"},       {"BR", "BR"},           {"NDR", "N3"},             {"SWR", "SDR"},
    {"hr", "HR"},         {"MDR", "MDR"},         {"rbb", "ORB"},            {"Phoenix", "Phoenix"},
    {"KiKA", "KIKA"},     {"ONE", "1Festival"},   {"ZDFneo", nullptr},       {"tagesschau24", "1Extra"},
    {"RTL", "RTL"},       {"SAT.1", "Sat1"},      {"ProSieben", "Pro7"},     {"VOX", "VOX"},
    {"kabel eins", "Kabel 1"}, {"RTLZWEI", "RTL 2"}, {"ntv", "n-tv"},       {"WELT", "N24"},
    {"Tele 5", nullptr},  {"DMAX", nullptr},      {"sixx", nullptr},         {"SUPER RTL", "Super RTL"},
    {"ORF 1", "ORF 1"},   {"SRF 1", "SF1"}};

// KANUMs of a country the guide's table has no channel of.
constexpr std::int32_t UnpairedKanums = 990000;

// A kind of broadcast to draw from. The hundreds of genre also decide in Make whether the record
// gets actors, and minutes sets its stop.
struct TShow {
  const char* title;
  std::uint16_t genre;
  int minutes;
};

const TShow DayShows[] = {
    {"Morgenmagazin", 500, 180}, {"Tagesschau", 600, 15},          {"Rote Rosen", 200, 50},
    {"Sturm der Liebe", 200, 50}, {"Verrückt nach Meer", 700, 45}, {"Brisant", 500, 30},
    {"Wer weiß denn sowas?", 401, 50}, {"Die Sendung mit der Maus", 790, 30}, {"Terra X", 701, 45},
    {"Sportschau", 300, 60},       {"Wetter vor acht", 600, 5},    {"Gefragt - Gejagt", 401, 60},
    {"Quarks", 701, 45},           {"Länderspiegel", 500, 30},     {"Kochen mit Freunden", 560, 30}};
const TShow EveningShows[] = {
    {"Tatort", 101, 90},           {"Polizeiruf 110", 101, 90},   {"Der Bergdoktor", 201, 45},
    {"Das große Schlagerfest", 406, 165}, {"Der Alte", 101, 60},  {"Spielfilm: Die Brücke am Fluss", 100, 105},
    {"Die Rosenheim-Cops", 203, 45}, {"Wilsberg", 101, 90},       {"Terra X: Geheimnisse der Alpen", 701, 45}};
const TShow NightShows[] = {
    {"Tagesthemen", 600, 30},      {"Markus Lanz", 500, 75},       {"Nachtmagazin", 600, 20},
    {"Kulturzeit", 500, 40},       {"Spätfilm: Das Boot", 100, 150}, {"Anne Will", 500, 60}};

const char* const Words[] = {"Kommissar", "ermittelt", "in", "einem", "rätselhaften", "Fall", "am", "Bodensee",
                             "über", "die", "Alpen", "mit", "Gästen", "aus", "Politik", "und", "Kultur",
                             "neue", "Folge", "zwischen", "Geschichte", "Wahrheit", "München", "Hamburg",
                             "während", "Familie", "Abend", "Zeit", "schön", "Grenze", "Köln", "Straße"};
const char* const People[] = {"Ulrike Folkerts", "Axel Prahl", "Jan Josef Liefers", "Maria Furtwängler",
                              "Hans Sigl", "Dietmar Bär", "Klaus J. Behrendt", "Anna Schudt", "Jörg Hartmann"};

// Draws the broadcasts. The word, people and show tables are indexed by numbers from random_, so
// adding, removing or moving a table entry changes the listings a seed gives, as does an extra
// draw.
class TScheduleWriter {
public:
  explicit TScheduleWriter(std::uint32_t seed) : random_(seed) {}

  // Gives 0 to count - 1; count must be above zero. A plain remainder is used because the standard
  // fixes the numbers of std::mt19937 but leaves those of its distributions to the library, and
  // the same seed must give the same files.
  int Pick(int count) { return static_cast<int>(random_() % static_cast<std::uint32_t>(count)); }

  std::string Sentence(int words) {
    std::string text;
    for (int k = 0; k < words; ++k) {
      if (k > 0) text += ' ';
      text += Words[Pick(static_cast<int>(std::size(Words)))];
    }
    // The cast to unsigned char is needed: the words hold UTF-8 bytes above 127, and std::toupper
    // is undefined for negative values other than EOF.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
  }

  // Builds a record from local times; the caller owns it. The draws below happen in a fixed order,
  // and their number depends on the genre and on the lengths drawn.
  std::unique_ptr<TTVDat> Make(int channel, TDateTime start, const TShow& show) {
    auto dat = std::make_unique<TTVDat>();
    dat->ChannelId = channel;
    dat->Start = start;
    dat->Stop = start + show.minutes * Minute;
    // Each end is converted by itself, since the zone's offset may differ between them.
    dat->StartUtc = ConvertLocalToUtc(dat->Start);
    dat->StopUtc = ConvertLocalToUtc(dat->Stop);
    dat->Title = show.title;
    dat->GenreCode = show.genre;
    // 6 to 13 words here; the long description below has 2 to 5 sentences of 8 to 19 words.
    dat->ShortDescription = Sentence(6 + Pick(8));
    for (int k = 0, count = 2 + Pick(4); k < count; ++k) dat->LongDescription += (k ? " " : "") + Sentence(8 + Pick(12));
    // Integer division picks the genres up to 299: 203 / 100 is 2 and gets actors, 300 / 100 is 3
    // and gets none. Both names come from the same table, so one person can be drawn twice.
    if (show.genre / 100 <= 2) {
      dat->Actors = People[Pick(static_cast<int>(std::size(People)))];
      dat->Actors += ", ";
      dat->Actors += People[Pick(static_cast<int>(std::size(People)))];
      dat->Byte12 = static_cast<std::uint8_t>(std::array{0, 6, 12, 16}[static_cast<std::size_t>(Pick(4))]);
    }
    // Eight ratings of 0 to 5, packed three bits each from the lowest bit up: a 5 as the third
    // rating adds 5 << 6 = 320. Together they take 24 bits.
    for (int rating = 0; rating < 8; ++rating) dat->Ratings |= static_cast<std::uint32_t>(Pick(6)) << (3 * rating);
    // The bit of value 16 is set in either case, the lowest one in about half of the records.
    dat->Byte9 = static_cast<std::uint8_t>(Pick(2) ? 16 : 16 | 1);
    return dat;
  }

  // One day of a channel: daytime shows from about 05:30, news at 20:00, the main broadcast at
  // 20:15, then late shows until after midnight.
  void Day(int channel, int day, std::vector<std::unique_ptr<TTVDat>>& records) {
    // 330 to 360 minutes after midnight, that is 05:30 to 06:00 in steps of five.
    TDateTime time = day + (330 + 5 * Pick(7)) * Minute;
    const TDateTime news = day + 20 * 60 * Minute;
    while (true) {
      const TShow& show = DayShows[Pick(static_cast<int>(std::size(DayShows)))];
      // The first show drawn that would run past the news ends the daytime, even if a shorter one
      // would still fit. At 18:00 a draw of the 180-minute "Morgenmagazin" stops the loop and
      // leaves 120 minutes to fill.
      if (time + show.minutes * Minute > news) break;
      records.push_back(Make(channel, time, show));
      time += show.minutes * Minute;
    }
    // Rounding to whole minutes removes the error that adding fractions of a day builds up. The
    // filler's start is counted back from the news so that it ends there; with no gap there is no
    // filler.
    const int gap = static_cast<int>(std::lround((news - time) / Minute));
    if (gap > 0) records.push_back(Make(channel, news - gap * Minute, {"Wissen vor acht", 700, gap}));
    records.push_back(Make(channel, news, {"Tagesschau", 600, 15}));
    time = news + 15 * Minute;
    const TShow& evening = EveningShows[Pick(static_cast<int>(std::size(EveningShows)))];
    records.push_back(Make(channel, time, evening));
    time += evening.minutes * Minute;
    // Two to four late shows. Those past midnight stay in the records of the day whose evening
    // they belong to.
    for (int k = 0, count = 2 + Pick(3); k < count; ++k) {
      const TShow& night = NightShows[Pick(static_cast<int>(std::size(NightShows)))];
      records.push_back(Make(channel, time, night));
      time += night.minutes * Minute;
    }
  }

  // The unusual broadcasts of a channel's first day (TListingsOptions::Unusual).
  void Unusual(int channel, int day, std::vector<std::unique_ptr<TTVDat>>& records) {
    // Makes a broadcast of zero minutes, then sets the real stop in both local time and UTC. The
    // returned reference stays valid when records grows, because the vector moves its pointers and
    // not the objects they own.
    const auto add = [&](int startMinute, TDateTime stop, const char* title) -> TTVDat& {
      records.push_back(Make(channel, day + startMinute * Minute, {title, 500, 0}));
      TTVDat& dat = *records.back();
      dat.Stop = stop;
      // Far in the future the local time is taken as UTC: no zone rule reaches there.
      dat.StopUtc = stop < day + 3660 ? ConvertLocalToUtc(stop) : stop;
      return dat;
    };
    switch (channel) {
      case 1: {
        TTVDat& dat = add(12 * 60, day + 13.0 / 24, "");
        while (dat.Title.size() < static_cast<std::size_t>(LongTitleLength)) dat.Title += "Ein sehr langer Titel ";
        // The loop overshoots and the cut gives the exact length: 91 copies of 22 characters make
        // 2002, cut to 2000.
        dat.Title.resize(static_cast<std::size_t>(LongTitleLength));
        // The text Make drew is thrown away. The sentences that replace it use the shared
        // generator, so changing LongDescriptionBytes changes the broadcasts that follow as well.
        dat.LongDescription.clear();
        while (dat.LongDescription.size() < LongDescriptionBytes) dat.LongDescription += Sentence(12) + " ";
        dat.LongDescription.resize(LongDescriptionBytes);
        break;
      }
      // From 10:00 to 10:00 three days later.
      case 2: add(10 * 60, day + 3 + 10.0 / 24, "Drei Tage live"); break;
      case 3: add(14 * 60, FarFutureStop, "Sendeschluss nie"); break;
      case 5:
        // The stop equals the start in each of the three.
        for (const int minute : {15 * 60, 15 * 60 + 30, 16 * 60}) add(minute, day + minute * Minute, "Ohne Dauer");
        break;
      case 6:
        // 18:10 to 18:50 encloses the 18:20 to 18:40 of the next one.
        add(18 * 60 + 10, day + (18 * 60 + 50) * Minute, "Zugleich");
        add(18 * 60 + 20, day + (18 * 60 + 40) * Minute, "Mittendrin");
        break;
      default: break;
    }
  }

  // One broadcast over the whole day: the channels of a very large line-up.
  void QuietDay(int channel, int day, std::vector<std::unique_ptr<TTVDat>>& records) {
    // 1440 minutes from midnight, so that one day's broadcast ends where the next begins.
    records.push_back(Make(channel, day, {"Programm rund um die Uhr", 500, 24 * 60}));
  }

private:
  std::mt19937 random_;
};

// The unusual listings' channels from this one on show one broadcast a day.
constexpr int QuietChannelsFrom = 51;
// Channel numbers of vd files have three digits; larger ones come in seven-day files.
constexpr int LargestDayFileChannel = 999;
// Replaces MaxChannels as the limit when Unusual is set.
constexpr int MaxUnusualChannels = 9999;

// Turns a failed replacement into an exception, which ends the run; files written before it stay
// in the folder.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const TReplaceResult result = ReplaceFile(path, bytes);
  if (!result.Replaced()) throw std::runtime_error(result.Error);
}

// Expects the records sorted by start, as WriteListings leaves them. The pointers are borrowed
// from records, and the content is packed in place before it is written.
void WriteDayFile(const std::string& path, const std::vector<std::unique_ptr<TTVDat>>& records) {
  std::vector<const TTVDat*> pointers;
  for (const auto& dat : records) pointers.push_back(dat.get());
  std::vector<std::uint8_t> bytes = BuildDayFileContent(pointers).Bytes();
  TCompressor().PackStream(bytes, TCompressor::ModeCompressedScrambled);
  WriteFile(path, bytes);
}

// The channel files' container: the older form, scrambled, without compression.
std::vector<std::uint8_t> ChannelContainer(const std::vector<std::uint8_t>& content, std::uint32_t seed) {
  // Layout: four bytes of signature, the content XORed with the random sequence, then a trailer of
  // 1 + 4 + 2 + 2 = 9 bytes. The trailer carries the seed, from which the same sequence can be
  // made again to undo the XOR.
  std::vector<std::uint8_t> file{'Q', 'V', 'R', '='};
  TScrambleRandom random(seed);
  for (const std::uint8_t b : content) file.push_back(static_cast<std::uint8_t>(b ^ random.Next()));
  // Low byte first: 9 in two bytes becomes 09 00.
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) file.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  };
  put(0, 1);     // not compressed
  put(seed, 4);
  put(1, 2);     // interleave step
  put(9, 2);     // trailer length
  return file;
}

// Writes the version, two header items and then one item per channel, in the order of the ids,
// with the channel's fields nested in it.
void WriteChannelFile(const std::string& path, const TListingsOptions& options) {
  constexpr std::uint8_t HeaderItem1 = 1, HeaderItem2 = 2, ChannelItem = 62;
  TMemoryStream content;
  content.WriteValue(DayFileVersion);
  WriteItem(content, HeaderItem1, std::string("Quorvane Senderliste"));
  WriteItem(content, HeaderItem2, std::string("erzeugt aus Startwert ") + std::to_string(options.Seed));
  for (int id = 1; id <= options.Channels; ++id) {
    // Collected apart from content because the item's header, written first, needs the record's
    // size.
    TMemoryStream record;
    const std::string name = DemoChannelName(id);
    WriteItem(record, 30, std::int32_t{id});
    WriteItem(record, 39, DemoChannelKanum(id));
    WriteItem(record, 32, name);
    WriteItem(record, 33, name + " Fernsehen");
    WriteItem(record, 48, GermanyCountryCode);
    WriteItem(record, 52, std::uint8_t{18});
    WriteItem(record, 58, std::string("std"));
    if (!options.LogoBaseUrl.empty()) {
      // The channel record's logo address and the date of its current logo.
      WriteItem(record, 53, options.LogoBaseUrl + LogoFileName(id));
      WriteItem(record, 47, static_cast<double>(options.FirstDay));
    }
    WriteItemHeader(content, ChannelItem, record.Size());
    content.Write(record.Bytes());
  }
  WriteFile(path, ChannelContainer(content.Bytes(), options.Seed));
}

}  // namespace

std::string LogoFileName(int channel) { return "logo" + std::to_string(channel) + ".png"; }

std::string DemoChannelName(int channel) {
  return channel >= 1 && channel <= static_cast<int>(std::size(DemoChannels))
             ? DemoChannels[channel - 1].name
             : "Kanal " + std::to_string(channel);
}

// Ids outside the list, rows without a short name and short names the table lacks end at the last
// line: channel 15, "ZDFneo", gets 990015. Kanum is text in the table, and std::stoi throws if it
// does not start with a number.
std::int32_t DemoChannelKanum(int channel) {
  if (channel >= 1 && channel <= static_cast<int>(std::size(DemoChannels))) {
    if (const char* shortName = DemoChannels[channel - 1].shortName) {
      if (const auto row = FindRowByShortName(shortName)) return std::stoi(ProductChannelTable()[*row].Kanum);
    }
  }
  return UnpairedKanums + channel;
}

TListingsResult WriteListings(const std::string& folder, const TListingsOptions& options) {
  const int maxChannels = options.Unusual ? MaxUnusualChannels : MaxChannels;
  // The options are checked before anything is created, so a refused call leaves the disk
  // untouched.
  if (options.Channels < 1 || options.Channels > maxChannels)
    throw std::runtime_error("channels must be 1 to " + std::to_string(maxChannels));
  if (options.Days < 1 || options.Days > 366) throw std::runtime_error("days must be 1 to 366");
  // From 7 on, rounding down to a multiple of seven below cannot give day 0. The upper limit keeps
  // the last day at 99998 or less, even with 366 days.
  if (options.FirstDay < 7 || options.FirstDay > 99999 - 366) throw std::runtime_error("first day out of range");
  const std::filesystem::path data = std::filesystem::path(folder) / "TVData";
  const std::filesystem::path config = std::filesystem::path(folder) / "TVConfig";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(config);

  TListingsResult result;
  result.ChannelFile = (config / ("cgf001_" + std::to_string(options.FirstDay) + ".dat")).string();
  WriteChannelFile(result.ChannelFile, options);
  if (!options.LogoBaseUrl.empty()) {
    const std::filesystem::path logos = std::filesystem::path(folder) / "TVLogos";
    std::filesystem::create_directories(logos);
    for (int id = 1; id <= options.Channels; ++id) WriteFile((logos / LogoFileName(id)).string(), ChannelLogoPng(id));
  }
  // Shared by the channels in turn: raising Channels leaves the broadcasts of the lower ids as
  // they were, while raising Days changes those of the channels after the first.
  TScheduleWriter writer(options.Seed);
  const int lastDay = options.FirstDay + options.Days - 1;
  for (int channel = 1; channel <= options.Channels; ++channel) {
    const bool weekFiles = channel % WeekFileEvery == 0 || channel > LargestDayFileChannel;
    const int step = weekFiles ? 7 : 1;
    const bool quiet = options.Unusual && channel >= QuietChannelsFrom;
    // Seven-day files start on multiples of seven, so they may cover days outside the range asked
    // for. With FirstDay 46370 and 7 days they start on 46368 and 46375 and run to 46381.
    for (int day = weekFiles ? options.FirstDay / 7 * 7 : options.FirstDay; day <= lastDay; day += step) {
      std::vector<std::unique_ptr<TTVDat>> records;
      for (int k = 0; k < step; ++k) {
        if (quiet) {
          writer.QuietDay(channel, day + k, records);
          continue;
        }
        writer.Day(channel, day + k, records);
        if (options.Unusual && day + k == options.FirstDay) writer.Unusual(channel, day + k, records);
      }
      // Needed because Unusual appends its broadcasts at the end. Being stable, the sort keeps
      // records of equal start in the order they were made, so the files come out the same each
      // time.
      std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a->Start < b->Start; });
      const std::string name = weekFiles ? MakeNgFileName(channel, day, 0) : MakeVdFileName(channel, day, 0);
      result.DayFiles.push_back((data / name).string());
      WriteDayFile(result.DayFiles.back(), records);
      result.Broadcasts += static_cast<int>(records.size());
    }
  }
  return result;
}

}  // namespace qv::listings
