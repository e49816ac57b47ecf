/*
 * Keeps the source list through its life: read from the temporary folder, deciphered, parsed into
 * the inherited fields, replaced by a downloaded list and written back. Each route ends in
 * ParseSources, which also resets the web banner's state, so the places must be shown again
 * afterwards. The helpers that turn a listed name into a cache path or an address serve the code
 * that shows and fetches the banners.
 */
#include "shell/banners/comm_engine.h"

#include <filesystem>

#include "foundation/codecs/pc1.h"
#include "foundation/files/path_utils.h"
#include "foundation/settings/user.h"
#include "foundation/settings/wide_tag_items.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "foundation/time/file_date.h"
#include "platform/core/replace_file.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

// A file that vanished from the list is no change; only a new, non-empty name counts.
bool ChangedToSomething(const std::string& before, const std::string& now) { return now != before && !now.empty(); }

}  // namespace

TCommEngine::TCommEngine() = default;

// The callbacks go first so that none runs during teardown. An exception leaving a destructor
// would end the program, hence the catch.
TCommEngine::~TCommEngine() {
  OnSourcesParsed = nullptr;
  OnBannerChanged = nullptr;
  DetachControls();
  try {
    CleanCache();
  } catch (const std::exception& error) {
    WriteLog(LogError, std::string("banner cache: ") + error.what());
  }
}

// Names that differ only in their folder share one cached file.
std::string TCommEngine::CachePath(const std::string& Name) const {
  return AddTrailingBackslash(TempFolder) + ExtractUrlFileName(Name);
}

std::string TCommEngine::GetSourceBase(const std::string& Name) {
  if (IsWebAddress(Name)) {
    const std::string file = ExtractUrlFileName(Name);
    return Name.substr(0, Name.size() - file.size());
  }
  // Must come before the pick: with no roots, size() - 1 would wrap round to a huge index.
  if (RootUrls.empty()) return {};
  std::uniform_int_distribution<std::size_t> pick(0, RootUrls.size() - 1);
  return RootUrls[pick(Random)];
}

// Picks a root anew on each call, so a caller needing a stable address must keep the result.
std::string TCommEngine::GetSourceUrl(const std::string& Name) {
  return AddTrailingSlash(GetSourceBase(Name)) + ExtractUrlFileName(Name);
}

// A failed read or decipher leaves Sources as it was, and the parse still runs.
void TCommEngine::LoadSources() {
  std::vector<std::uint8_t> bytes;
  if (!TempFolder.empty() && TryReadWholeFile(AddTrailingBackslash(TempFolder) + SourcesFileName, bytes) &&
      PC1DecryptStream(bytes, TCodePageBytes::FromText(SourcesKey)))
    Sources = SplitLines(Win1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  ParseSources();
}

void TCommEngine::SaveSources() {
  if (TempFolder.empty()) return;
  const std::string text = Utf8ToWin1252(JoinLines(Sources));
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // An empty list is written as an empty file without enciphering. If enciphering fails, the
  // stored file is left alone.
  if (!bytes.empty() && !PC1EncryptStream(bytes, TCodePageBytes::FromText(SourcesKey))) return;
  const TReplaceResult result = ReplaceFile(AddTrailingBackslash(TempFolder) + SourcesFileName, bytes);
  if (!result.Replaced()) WriteLog(LogError, result.Error);
}

void TCommEngine::ParseSources() {
  ParseLines(Sources, EditionKind, UserClockNow());
  WebState = wsNone;
  WebUrl.clear();
  BannerKind = bkNothing;
  Loaded = true;
  if (OnSourcesParsed) OnSourcesParsed(this, Banner1IsFlash);
}

bool TCommEngine::ShowAll() {
  if (!Loaded) ParseSources();
  ShowBanners(true);
  return true;
}

// Without new lines the present list is saved and parsed again; as the clock has moved on, that
// too can bring other content.
void TCommEngine::ApplyNewSources() {
  if (!NewSources.empty()) {
    Sources = std::move(NewSources);
    NewSources.clear();
  }
  Loaded = false;
  SaveSources();
  // Copies just the parsed fields, and must do so before ParseSources overwrites them.
  const TBannerSources before = *this;
  ParseSources();
  if (PlaceEnabled && (ChangedToSomething(before.PlaceFile, PlaceFile) || ChangedToSomething(before.Banner1File, Banner1File) ||
                       ChangedToSomething(before.Banner2File, Banner2File)))
    PlaceChanged = true;
  if (FullsizeEnabled && ChangedToSomething(before.FullsizeFile, FullsizeFile)) FullsizeChanged = true;
  if (NewsEnabled && ChangedToSomething(before.NewsFile, NewsFile)) NewsChanged = true;
}

void TCommEngine::CleanCache() {
  if (TempFolder.empty()) return;
  const TDateTime oldest = UserClockNow() - CacheDays;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(TempFolder, error)) {
    std::error_code entryError;
    if (!entry.is_regular_file(entryError)) continue;
    if (SameTextAscii(entry.path().filename().string(), SourcesFileName)) continue;
    const std::string path = entry.path().string();
    // Fetched banners carry their section's ValidFrom as file date, so their 30 days count from
    // there and not from the download.
    if (FileDateTime(path) < oldest) std::filesystem::remove(path, entryError);
  }
}

void TCommEngine::OpenBannerLink() {
  if (!Banner1Url.empty()) OpenWebAddress(Banner1Url);
}

}  // namespace qv
