#pragma once
// One TV channel of the line-up, and the small copy of one that the recorder interfaces get.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/graphics/ext_picture.h"

namespace qv {

class TChannel;
using TStringList = std::vector<std::string>;
// Fetches the logo at index from the list of the set-up that holds the channel; logo stays as
// it was when there is none.
using TGetLogoEvent = std::function<void(TChannel& sender, std::int32_t index, const TExtPicture*& logo)>;

class TChannel {
public:
  // Fields with their item tags in a channel record; texts are UTF-8.
  std::unique_ptr<TExtPicture> Logo;  // set by its users
  TGetLogoEvent OnGetLogo;
  std::int32_t ID = 0;                        // 30; the program's channel id
  std::int32_t Kanum = 0;                     // 39; the second channel numbering
  std::string NameShort;                      // 32
  std::string PreferredName;                  // 68; shown instead of either name when set
  std::string NameLong;                       // 33
  std::string ChannelText66;                  // 66
  std::string Address;                        // 34; postal address of the broadcaster
  std::int16_t TimeShift = 0;                 // 69
  std::uint16_t ChannelWord31 = 0;            // 31
  std::unique_ptr<TExtPicture> Logo2;         // 35
  std::uint16_t ChannelWord41 = 0;            // 41
  std::uint16_t ChannelWord37 = 0;            // 37
  std::uint8_t SpareByte = 0;
  std::string WebLink;                        // 42
  std::string EMail;                          // 43
  std::string WikiLink;                       // 74
  std::string ChannelText44;                  // 44
  std::uint16_t Country = 0;                  // 48
  std::string ChannelText56;                  // 56
  std::string ChannelText62;                  // 62
  std::uint8_t ChannelByte45 = 255;           // 45
  std::uint16_t ChannelWord46 = 0;            // 46
  double ChannelDouble47 = 0;                 // 47
  double ChannelDouble50 = 0;                 // 50
  std::uint16_t LanguageID = 0;               // 51
  std::uint8_t Charakter = 18;                // 52; kind of channel
  std::unique_ptr<TExtPicture> Logo3;         // 63
  std::string ChannelText53;                  // 53
  std::int32_t ChannelInt54 = 0x1FFFFFFF;     // 54
  std::int32_t ChannelInt73 = 0;              // 73
  std::int32_t SpareInt = 0;
  std::uint8_t ChannelFlag55 = 1;             // 55
  std::uint8_t ChannelFlag57 = 1;             // 57
  std::string FileGrpID;                      // 58; file group
  std::string DataRights;                     // 59
  std::uint8_t ChannelFlag61 = 0;             // 61
  double SortID = 0;                          // 70
  std::uint8_t ChannelFlag71 = 0;             // 71
  std::string ImpIdent;                       // 64
  std::string ImpIdent2;                      // 65
  std::uint8_t ChannelFlag72 = 0;             // 72
  std::uint8_t SpareFlag = 0;
  std::unique_ptr<TStringList> ExtraList1;    // created by its users
  std::unique_ptr<TStringList> ExtraList2;
  std::string SpareText;
  std::string Provider;                       // 67; provider of the programme data
  std::uint8_t ChannelFlag60 = 0;             // 60
  std::string EditText;                       // of the recorder mapping table's inline editor
  std::int32_t EditTag = 0;

  TChannel() = default;
  // Copies are made with Assign, so that a copy never shares the pictures or lists.
  TChannel(const TChannel&) = delete;
  TChannel& operator=(const TChannel&) = delete;

  // Every field, OnGetLogo included; pictures and lists as own copies, or none where the
  // source has none. Nothing for a missing source.
  void Assign(const TChannel* source);

  // Kanum with seven digits, leading zeros: "0004711".
  std::string GetKanumText() const;
  // PreferredName when set; else NameShort for a Country below 300, NameLong from 300 on.
  std::string GetDisplayName() const;
  // The name GetDisplayName does not choose, PreferredName aside.
  std::string GetAlternateName() const;
};

class TSmartChannel {
public:
  std::int32_t ID = 0;
  std::int32_t Kanum = 0;
  std::string NameShort;
  std::string NameLong;

  // The ids and the two names; nothing for a missing channel.
  void Assign(const TChannel* channel);
};

}  // namespace qv
