/*
 * Gives every text of the set-up dialog and its message boxes a fixed number, so that code and
 * language file meet on the number alone and the wording can change without touching the code. The
 * numbers form two runs, 114770000 to 114770012 and 114770020 to 114770037. A number changed here
 * must change in the language file and in the built-in texts too, or the lookup no longer finds
 * its text.
 */
#pragma once
// The numbers of the set-up program's texts in the language file.
#include <cstdint>

namespace qv::setup_text {

// Texts that stand in the window itself.
inline constexpr std::int32_t Caption = 114770000;
inline constexpr std::int32_t DeviceLabel = 114770001;
inline constexpr std::int32_t Select = 114770002;
inline constexpr std::int32_t CardChannelsLabel = 114770003;
inline constexpr std::int32_t ProgramChannelsLabel = 114770004;
inline constexpr std::int32_t Add = 114770005;
inline constexpr std::int32_t Remove = 114770006;
inline constexpr std::int32_t Apply = 114770007;
inline constexpr std::int32_t Cancel = 114770008;
inline constexpr std::int32_t Ok = 114770009;
inline constexpr std::int32_t AutoAssign = 114770010;
inline constexpr std::int32_t CardChannelColumn = 114770011;
inline constexpr std::int32_t ProgramChannelColumn = 114770012;

// Texts of the message boxes. A box needs two of them, a message and a caption, and several
// messages share a caption such as SaveCaption.
inline constexpr std::int32_t AskSaveChanges = 114770020;
inline constexpr std::int32_t SaveCaption = 114770021;
inline constexpr std::int32_t NotInstalled = 114770022;
inline constexpr std::int32_t NotSupported = 114770023;
inline constexpr std::int32_t NotReachable = 114770024;
inline constexpr std::int32_t NoChannelList = 114770025;
inline constexpr std::int32_t ErrorCaption = 114770026;
inline constexpr std::int32_t ProgramChannelPaired = 114770027;
inline constexpr std::int32_t CardChannelPaired = 114770028;
inline constexpr std::int32_t AddCaption = 114770029;
inline constexpr std::int32_t AutoAssigned = 114770030;
inline constexpr std::int32_t AutoAssignCaption = 114770031;
inline constexpr std::int32_t AskSaveUnchanged = 114770032;
inline constexpr std::int32_t NothingToSave = 114770033;
inline constexpr std::int32_t ChannelsFileFailed = 114770034;
inline constexpr std::int32_t NamesFileFailed = 114770035;
inline constexpr std::int32_t RegistryFailed = 114770036;
inline constexpr std::int32_t Saved = 114770037;

}  // namespace qv::setup_text
