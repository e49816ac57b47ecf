#pragma once
// TUser: everything the program remembers for its user between runs (GlobalSettings), kept in
// config.dat: a container in mode 2 around a version byte (7) and one tagged item per setting
// (the tag table in user_setting_tags.h). Fields are public data that the windows read and
// write; TUser supplies the defaults, the file, the lead time, the proxy query, the usage time
// and the channel-number look-ups.
//
// Saving writes a temporary file beside config.dat, flushes it, makes the old file the backup
// and renames the new one into place. A file that decodes only in part counts as a failed load,
// so the caller falls back to the backup; the damaged file is then kept aside as
// FileName + ".damaged" rather than deleted or made into a backup.
#include "foundation/base/common_db.h"
#include "foundation/settings/channel_number_lines.h"
#include "foundation/settings/settings_clients.h"
#include "platform/core/clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TUser : public TCommonDB, public IChannelNumberEditor {
public:
  using TLines = std::vector<std::string>;
  // Kind 0 information, 1 error.
  using TLogEvent = std::function<void(TUser* Sender, std::uint8_t Kind, const std::string& Text)>;

  // RunStart := Now, then SetDefaults. The proxy password is protected with the key in
  // SecretKeyFileName (the user's own key file unless the owner points it elsewhere).
  TUser();

  // Not stored.
  TLogEvent OnLog;
  std::string FileName;
  std::string BackupFileName;  // empty: no backup is made or used
  std::string SecretKeyFileName;
  TDateTime RunStart = 0;
  TDateTime StoredUsage = 0;  // usage time read from the file

  // Stored, by tag.
  TLines OldFavoritesList;                     // 1
  TLines ChannelGroupLines;                    // 2
  std::string SkinFileName;                    // 3
  std::int32_t PostalCode = 0;                 // 4
  std::int32_t CountryId = 0;                  // 5
  std::uint8_t ColorSetId = 0;                 // 6
  std::string ReminderSound;                   // 7
  bool ReminderSoundLoop = false;              // 8
  std::int32_t RemindTimeChoice = 0;           // 10
  std::uint8_t StandbyMode = 0;                // 11: 0 end, 1 tray while marks exist, 2 always tray
  bool DetailOnClick = false;                  // 12
  std::int32_t DownloadDays = 0;               // 14
  bool DialUpConnection = false;               // 15
  bool LanAutoDownload = false;                // 16
  bool AutoHangUp = false;                     // 17
  bool MainWindowMaximized = false;            // 18
  bool MainPageOption = false;                 // 19
  bool DetailStayInFront = false;              // 20
  bool MainWindowOption21 = false;             // 21
  std::int32_t Counter22 = 0;                  // 22
  std::int32_t StartCount = 0;                 // 23
  TDateTime DownloadStamp25 = 0;               // 25: when the client information was last reported
  TDateTime DownloadStamp27 = 0;               // 27: when the last download ran
  std::int32_t DownloadCounter28 = 0;          // 28: server rounds without an index file
  std::int32_t DownloadCounter29 = 0;          // 29: download runs started
  bool FavDefaultOption30 = false;             // 30
  bool FavDefaultOption31 = false;             // 31
  TDateTime FavDefaultFrom = 0;                // 32
  TDateTime FavDefaultTo = 0;                  // 33
  bool RemindAutoClose = false;                // 34
  bool RemindDeleteOld = false;                // 35
  bool RemindTypeIsOne = false;                // 36
  std::string ProxyHost;                       // 37
  std::string ProxyKindText;                   // 38
  bool Setting39 = false;                      // 39
  std::string ProxyUser;                       // 40
  std::string ProxyPassword;                   // 41, in the clear only in memory
  bool ShowClock = false;                      // 42
  std::string ProxyPortText;                   // 43
  bool PrintOption1 = false;                   // 44
  bool PrintOption2 = false;                   // 45
  bool PrintOption3 = false;                   // 46
  bool PrintOption4 = false;                   // 47
  bool PrintOption5 = false;                   // 48
  bool PrintOption6 = false;                   // 49
  std::uint8_t NewReminderDefault = 0;         // 50
  std::string LastSearchText;                  // 51
  bool ShowExtraTitelLine = false;             // 52
  std::int32_t CellScale = 0;                  // 53
  bool OrderSynchron = false;                  // 54
  std::int32_t FontSizeCorrection = 0;         // 55
  bool FavDefaultOption57 = false;             // 57
  bool FavDefaultOption58 = false;             // 58
  bool DialAutoDetect = false;                 // 60
  std::string ReminderProgram;                 // 61
  std::int32_t LeadTimeIndex = 0;              // 62
  bool RemindAgain = false;                    // 63
  bool Setting64 = false;                      // 64
  std::uint8_t ProxyOption = 0;                // 65
  bool OldFavoritesChecked = false;            // 66
  std::int32_t RemindAutoCloseSeconds = 0;     // 67
  bool ShowSubtitleSymbol = false;             // 68
  std::int32_t RemindListValue69 = 0;          // 69
  bool ShowGenreBadges = false;                // 71
  std::uint8_t ReminderType = 0;               // 73
  bool ArtSelStayInFront = false;              // 74
  bool ArtSelOption75 = false;                 // 75
  std::int32_t Setting76 = 0;                  // 76
  std::int32_t Setting77 = 0;                  // 77
  std::string GenreSelectionText;              // 78
  std::int32_t SelectedGroupIndex = 0;         // 79
  std::uint8_t GenreProfileMode = 0;           // 80
  bool FavInsertOption = false;                // 81
  TDateTime Setting83 = 0;                     // 83
  bool CommzOn = false;                        // 89
  bool WordExportOption1 = false;              // 91
  bool WordExportOption2 = false;              // 92
  bool WordExportOption3 = false;              // 93
  bool WordExportOption4 = false;              // 94
  bool WordExportOption5 = false;              // 95
  bool ShowWordExport = false;                 // 96
  bool ProxyEnabled = false;                   // 97
  bool ManualProgram = false;                  // 99
  TChannelNumberLines ChannelNumbers;          // 100
  bool KeyboardNavigation = false;             // 101
  bool ShowSVnumbers = false;                  // 102
  bool SearchOption1 = false;                  // 103
  bool SearchOption2 = false;                  // 104
  bool SearchOption3 = false;                  // 105
  std::int32_t SpeechSpeaker = 0;              // 106
  std::int32_t SpeechLevel = 0;                // 107
  std::int32_t RecorderValue1 = 0;             // 108
  std::int32_t RecorderValue2 = 0;             // 109
  std::uint8_t MultiMonitorMode = 0;           // 110
  bool LeftPanelVisible = false;               // 111
  bool SplitView = false;                      // 112
  TDateTime MainTimeStamp = 0;                 // 113
  TLines ReportedWebLinks;                     // 114
  bool ShowPictures = false;                   // 115
  std::int32_t SplitHeight = 0;                // 116
  bool WordExportOption6 = false;              // 117
  bool PrintOption7 = false;                   // 119
  bool RemindBarBlending = false;              // 120
  bool DisplayOption = false;                  // 121
  TDateTime LastVersionNotice = 0;             // 122
  std::int32_t DownloadValue123 = 0;           // 123: chosen head-end
  std::int32_t DownloadValue124 = 0;           // 124: postal code of the chosen head-end
  std::uint8_t DownloadFlag125 = 0;            // 125: line-up kind of the chosen head-end
  bool SoftMotion = false;                     // 126
  std::int32_t MainChannelBoxStyle = 0;        // 127
  std::int32_t ConfigChannelBoxStyle = 0;      // 128
  std::uint8_t MainChannelBoxSort = 0;         // 129
  bool HandCursor = false;                     // 130: main grid shows the hand-point cursor
  bool BannerPageSeen = false;                 // 131: the news page was shown
  bool AllowWindowsOffScreen = false;          // 132: windows may lie outside the screen

  // Empties the four lists and gives every stored setting its default; StoredUsage := 0.
  void SetDefaults();

  bool Load() { return LoadFromFile(FileName); }
  // False when the file is missing, unreadable or decodes only in part; the values read so far
  // stay, the others keep their defaults. A proxy password FileName held in the clear is
  // written again protected, in FileName and its backup.
  bool LoadFromFile(const std::string& Name);
  bool SaveToFile() override;
  // After a failed load: keeps a present FileName aside as FileName + ".damaged" and renames
  // the backup to FileName. False when there is no backup (or no backup name).
  bool RestoreBackup();
  // Sends WM_QV_SETTINGSCHANGED (-1, -1) to the listeners.
  void NotifyChanged() override;

  // Empty texts, Kind 0 and Port 80 unless ProxyEnabled; a kind or port text that is not a
  // decimal number gives 0 or 80.
  void GetProxySettings(std::string& Host, std::string& User, std::string& Password, int& Kind, int& Port) const;
  double GetRunTime() const;
  double GetTotalUsageTime() const;
  double GetLeadTime() const;

  bool HasChannelNumbers() const { return !ChannelNumbers.Lines().empty(); }
  void ClearChannelNumbers() override { ChannelNumbers.Clear(); }
  void GetChannelNumber(std::int32_t ChannelId, std::string& Number) const override;
  void SetChannelNumber(std::int32_t ChannelId, const std::string& Number) override;
  std::int32_t FindChannelByNumber(const std::string& Number) const;

private:
  void Log(std::uint8_t Kind, const std::string& Text);
  std::vector<std::uint8_t> ComposeContent();
  // Complete is false when an item runs past the end; LastTag is the last tag read.
  void ReadContent(const std::vector<std::uint8_t>& Content, bool& Complete, std::uint16_t& LastTag);
  std::string ReadProxyPassword(std::string_view Stored);
  void ProtectPlainSecret();

  bool plainSecretRead_ = false;
};

// Now as the settings count it (local wall time).
TDateTime UserClockNow();

}  // namespace qv
