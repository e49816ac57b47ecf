#pragma once
// The one table of config.dat: every stored setting of TUser with its tag and default, in file
// order. Item types follow the field types: text lists, texts, int32, flags (bool), bytes
// (uint8), date-times and the channel numbers (a text list kept with its look-up). Tags missing
// from the table (0, 9, 13, 24, ...) are never written and are skipped when read.
#include "foundation/settings/user.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace qv {

template <class T>
struct TUserSetting {
  T TUser::*Field;
  T Default;
};

using TUserSettingField =
    std::variant<TUserSetting<TUser::TLines>, TUserSetting<std::string>, TUserSetting<std::int32_t>,
                 TUserSetting<bool>, TUserSetting<std::uint8_t>, TUserSetting<TDateTime>,
                 TUserSetting<TChannelNumberLines>>;

struct TUserSettingTag {
  std::uint16_t Tag;
  TUserSettingField Setting;
};

// Holds StoredUsage when read; written as the total usage time.
constexpr std::uint16_t UsageTimeTag = 26;
// Stored through the secret store, never in the clear.
constexpr std::uint16_t ProxyPasswordTag = 41;

const std::vector<TUserSettingTag>& UserSettingTags();

}  // namespace qv
