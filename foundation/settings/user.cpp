/*
 * Keeps the user's settings in memory and carries them to and from disk, with one tag table
 * driving defaults, writing and reading. A save goes through ComposeContent, then the packer, then
 * ReplaceFile; a load resets the fields to defaults, unpacks the file and lets ReadContent overlay
 * the items it finds. Usage time is split between StoredUsage and the span since RunStart, and the
 * two must move together. The proxy password goes through the secret store, and a clear one found
 * on loading can trigger a new save. After a failed load the caller can run RestoreBackup and load
 * again.
 */
#include "foundation/settings/user.h"

#include "foundation/codecs/compressor.h"
#include "foundation/base/string_utils.h"
#include "foundation/files/path_utils.h"
#include "foundation/time/time_zone.h"
#include "foundation/settings/user_setting_tags.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/program_messages.h"
#include "platform/core/replace_file.h"
#include "platform/core/stored_text.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/secrets/secret_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t ContentVersion = 7;
constexpr double MinutesPerDay = 24.0 * 60.0;

// Joins lambdas into one visitor for std::visit. Overload resolution picks the exact TUserSetting
// type first, then the constrained list form, and the plain auto lambda takes what is left, such
// as int32.
template <class... F>
struct TOverloaded : F... {
  using F::operator()...;
};
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

std::string ErrnoText(int error) { return std::strerror(error); }

// The decimal number of text (blanks around allowed); nothing for anything else.
std::optional<int> DecimalNumber(std::string_view text) {
  const std::string trimmed = TrimBlanks(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The end check refuses a number with a tail: "80x" parses as 80 but stops before the x. A value
  // too large for int ends in error.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
  return value;
}

const TUser::TLines& LinesOf(const TUser::TLines& lines) { return lines; }
const TUser::TLines& LinesOf(const TChannelNumberLines& lines) { return lines.Lines(); }
// The settings stored as text lists.
template <class T>
concept TextLines = requires(const T& lines) { LinesOf(lines); };
std::string_view WithoutLeading(std::string_view text, char c) {
  const std::size_t first = text.find_first_not_of(c);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// So that the renames survive a power cut as well.
void FlushFolder(const std::string& name) {
  const fs::path folder = fs::path(name).parent_path();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

TDateTime UserClockNow() { return ConvertUtcToLocal(NowUtc()); }

TUser::TUser() : SecretKeyFileName(DefaultSecretKeyFileName()), RunStart(UserClockNow()) { SetDefaults(); }

// Only fields in the tag table are reset; FileName, OnLog and RunStart keep their values. A new
// stored field needs a table entry to get a default, be saved and be loaded.
void TUser::SetDefaults() {
  for (const TUserSettingTag& tag : UserSettingTags())
    std::visit([this](const auto& setting) { this->*setting.Field = setting.Default; }, tag.Setting);
}

void TUser::Log(std::uint8_t Kind, const std::string& Text) {
  if (OnLog) OnLog(this, Kind, Text);
}

// Changes state as well as composing: with StoredUsage 2.0 and 0.5 days run it writes 2.5, stores
// 2.5 and restarts RunStart, so a save 0.25 days later writes 2.75. Leaving RunStart alone would
// count the first 0.5 twice. The total stays right even if the file cannot be written afterwards.
std::vector<std::uint8_t> TUser::ComposeContent() {
  std::vector<std::uint8_t> content{ContentVersion};
  const double usage = GetTotalUsageTime();
  for (const TUserSettingTag& tag : UserSettingTags()) {
    std::visit(TOverloaded{
                   [&]<TextLines L>(const TUserSetting<L>& s) {
                     AppendWideTagItem(content, tag.Tag, ToStoredText(JoinLines(LinesOf(this->*s.Field))));
                   },
                   [&](const TUserSetting<std::string>& s) {
                     const std::string& value = this->*s.Field;
                     if (tag.Tag != ProxyPasswordTag || value.empty()) {
                       AppendWideTagItem(content, tag.Tag, ToStoredText(value));
                       return;
                     }
                     // Stays empty when Protect throws, so the item is written without a password
                     // rather than in the clear, and the other settings are still saved.
                     std::string stored;
                     try {
                       stored = TSecretStore(SecretKeyFileName).Protect(value);
                     } catch (const ESecretError& e) {
                       Log(1, std::string("proxy password not stored: ") + e.what());
                     }
                     AppendWideTagItem(content, tag.Tag, stored);
                   },
                   [&](const TUserSetting<bool>& s) {
                     AppendWideTagValue(content, tag.Tag, static_cast<std::uint8_t>(this->*s.Field ? 1 : 0));
                   },
                   [&](const TUserSetting<TDateTime>& s) {
                     AppendWideTagValue(content, tag.Tag, tag.Tag == UsageTimeTag ? usage : this->*s.Field);
                   },
                   [&](const auto& s) { AppendWideTagValue(content, tag.Tag, this->*s.Field); },
               },
               tag.Setting);
  }
  // The next save goes on from here, so the total keeps growing across saves.
  StoredUsage = usage;
  RunStart = UserClockNow();
  return content;
}

bool TUser::SaveToFile() {
  if (FileName.empty()) {
    Log(1, "userfile no filename!");
    return false;
  }
  std::vector<std::uint8_t> packed;
  try {
    packed = ComposeContent();
    TCompressor().PackStream(packed, TCompressor::ModeCompressedScrambled);
  } catch (const std::exception&) {
    Log(1, "Error encoding userfile");
    return false;
  }
  const TReplaceResult result = ReplaceFile(FileName, packed, BackupFileName);
  if (!result.BackupError.empty())
    Log(0, BackupFailureText(BackupFileName, result.BackupError));
  if (!result.Replaced()) {
    Log(1, "Error EFCreateError attempted to write userfile:" + FileName + " (" + result.Error + ")");
    return false;
  }
  return true;
}

bool TUser::LoadFromFile(const std::string& Name) {
  if (Name.empty()) {
    Log(1, "userfile no filename!");
    return false;
  }
  const fs::path folder = fs::path(Name).parent_path();
  std::error_code error;
  if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, error)) {
    Log(1, "userfile path not existing: " + (folder.empty() ? std::string() : folder.string() + "/") + "!");
    return false;
  }
  if (!PathExists(Name)) {
    Log(0, "file not existing:" + Name);
    if (!PathExists(BackupFileName)) {
      Log(0, "file not existing:" + BackupFileName);
      return false;
    }
  }
  // Items absent from the file or without payload leave their field alone, so it must hold the
  // default first, not a value from an earlier load.
  SetDefaults();
  plainSecretRead_ = false;
  std::vector<std::uint8_t> content;
  try {
    ReadWholeFile(Name, content);
  } catch (const EFileReadError& error) {
    Log(1, "Exception occurred of EFOpenError attempted to load from file:" + Name + " (" + ErrnoText(error.Error) + ")");
    return false;
  }
  bool complete = false;
  std::uint16_t lastTag = 0;
  try {
    const std::uint8_t form = TCompressor().UnpackStream(content);
    if (form != TCompressor::ResultUnknownMagic && !content.empty()) ReadContent(content, complete, lastTag);
  } catch (const std::exception&) {
    complete = false;
  }
  if (!complete) {
    Log(0, "Decryption error: " + Name + " / step:" + std::to_string(lastTag));
    return false;
  }
  // SaveToFile writes to FileName, so a load from another name must not trigger it. Being past the
  // complete check, this never rewrites a file that was read only in part.
  if (plainSecretRead_ && Name == FileName) ProtectPlainSecret();
  return true;
}

// The backup is the file the first save replaces, so a second save protects it as well. Where
// the secret cannot be protected both files stay as they are: saving would lose the password.
void TUser::ProtectPlainSecret() {
  plainSecretRead_ = false;
  try {
    // A trial whose result is dropped: ComposeContent catches the same error and would write an
    // empty password, so a failure has to show before any save.
    TSecretStore(SecretKeyFileName).Protect(ProxyPassword);
  } catch (const ESecretError& e) {
    Log(1, std::string("proxy password stays unprotected: ") + e.what());
    return;
  }
  if (SaveToFile() && !BackupFileName.empty()) SaveToFile();
}

void TUser::ReadContent(const std::vector<std::uint8_t>& Content, bool& Complete, std::uint16_t& LastTag) {
  const std::vector<TUserSettingTag>& tags = UserSettingTags();
  TWideTagItemReader reader(Content, 1);  // after the version byte, which is not examined
  TWideTagItem item;
  while (reader.Next(item)) {
    LastTag = item.Tag;
    // The binary search needs the table sorted by rising tag. It yields the first entry not below
    // the wanted tag, so tag 9, which has no entry, lands on 10 and the equality test skips it.
    const auto found = std::lower_bound(tags.begin(), tags.end(), item.Tag,
                                        [](const TUserSettingTag& t, std::uint16_t tag) { return t.Tag < tag; });
    if (item.Payload.empty() || found == tags.end() || found->Tag != item.Tag) continue;
    std::visit(TOverloaded{
                   [&]<TextLines L>(const TUserSetting<L>& s) { this->*s.Field = SplitLines(FromStoredText(PayloadText(item.Payload))); },
                   [&](const TUserSetting<std::string>& s) {
                     this->*s.Field = item.Tag == ProxyPasswordTag ? ReadProxyPassword(PayloadText(item.Payload))
                                                                   : FromStoredText(PayloadText(item.Payload));
                   },
                   [&](const TUserSetting<bool>& s) {
                     // The byte goes through an integer because copying a value other than 0 or 1
                     // straight into a bool is undefined; here each nonzero byte reads as true.
                     std::uint8_t flag = this->*s.Field ? 1 : 0;
                     TakeLowBytes(item.Payload, flag);
                     this->*s.Field = flag != 0;
                   },
                   [&](const auto& s) { TakeLowBytes(item.Payload, this->*s.Field); },
               },
               found->Setting);
  }
  // Next hands out no item when one is cut short. If tag 41 claims more bytes than remain, LastTag
  // becomes 41; with under 6 bytes left for a header it stays at the tag before.
  if (reader.Truncated()) LastTag = reader.LastTag();
  Complete = !reader.Truncated();
}

std::string TUser::ReadProxyPassword(std::string_view Stored) {
  // Older files hold the password as it was typed.
  if (!TSecretStore::IsProtected(Stored)) {
    plainSecretRead_ = true;
    return Win1252ToUtf8(Stored);
  }
  if (std::optional<std::string> plain = TSecretStore(SecretKeyFileName).Unprotect(Stored)) return *plain;
  Log(1, "proxy password could not be unprotected; it must be entered again");
  return {};
}

bool TUser::RestoreBackup() {
  // Without a backup nothing is restored and the settings file stays where it is.
  if (BackupFileName.empty() || !PathExists(BackupFileName)) return false;
  // The file that failed to load is kept for a look, never deleted or made into a backup.
  if (PathExists(FileName) && std::rename(FileName.c_str(), (FileName + ".damaged").c_str()) != 0) return false;
  // If this rename fails, the backup is untouched and FileName is free, so a later call can try
  // again.
  if (std::rename(BackupFileName.c_str(), FileName.c_str()) != 0) return false;
  FlushFolder(FileName);
  return true;
}

void TUser::NotifyChanged() {
  SendToWindows(WM_QV_SETTINGSCHANGED, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
}

void TUser::GetProxySettings(std::string& Host, std::string& User, std::string& Password, int& Kind, int& Port) const {
  if (!ProxyEnabled) {
    Host.clear();
    User.clear();
    Password.clear();
    Kind = 0;
    Port = 80;
    return;
  }
  Host = ProxyHost;
  User = ProxyUser;
  Password = ProxyPassword;
  Kind = DecimalNumber(ProxyKindText).value_or(0);
  Port = DecimalNumber(ProxyPortText).value_or(80);
}

// Counts from the last composed save, not from the program start, because ComposeContent moves
// RunStart.
double TUser::GetRunTime() const { return UserClockNow() - RunStart; }

double TUser::GetTotalUsageTime() const { return StoredUsage + GetRunTime(); }

double TUser::GetLeadTime() const {
  // Minutes by LeadTimeIndex 1..20; every other index means no lead time.
  static constexpr std::array<int, 21> Minutes = {
      0,  1,   3,   5,   10,  20,  30,  45,  60,   120,  180,
      240, 300, 360, 480, 600, 1440, 2880, 4320, 7200, 1440};
  // The index comes from the settings file and may hold any int32, so both ends are checked before
  // the cast. Index 16 gives 1440 / 1440 = 1.0, a full day.
  if (LeadTimeIndex < 0 || LeadTimeIndex >= static_cast<std::int32_t>(Minutes.size())) return 0;
  return Minutes[static_cast<std::size_t>(LeadTimeIndex)] / MinutesPerDay;
}

void TUser::GetChannelNumber(std::int32_t ChannelId, std::string& Number) const {
  Number = ChannelNumbers.NumberOf(ChannelId);
}

void TUser::SetChannelNumber(std::int32_t ChannelId, const std::string& Number) {
  ChannelNumbers.Set(ChannelId, TrimBlanks(Number));
}

// Returns 0 when nothing matches or the id is no number. The exact pass runs over all lines before
// the loose one, so with channels "7" and "07" a search for "07" finds the second, while "007"
// takes the first line that reduces to "7".
std::int32_t TUser::FindChannelByNumber(const std::string& Number) const {
  const auto idOf = [](std::string_view line) { return DecimalNumber(IdPart(line)).value_or(0); };
  const TLines& lines = ChannelNumbers.Lines();
  for (const std::string& line : lines)
    if (NumberPart(line) == Number) return idOf(line);
  const std::string_view wanted = WithoutLeading(WithoutLeading(Number, ' '), '0');
  for (const std::string& line : lines)
    if (WithoutLeading(NumberPart(line), '0') == wanted) return idOf(line);
  return 0;
}

}  // namespace qv
