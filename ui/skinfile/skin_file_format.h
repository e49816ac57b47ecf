#pragma once
// The layout of a .qvrskin file (numbers little-endian): one format byte, then records up to the
// end of the file, each a type byte, a signed 32-bit payload length and the payload. The content
// record holds a data-file container (no password) whose unpacked bytes are records of the same
// layout again; so is the payload of each image record.
#include <cstdint>

namespace qv {

constexpr std::uint8_t SkinFormatNumber = 1;

// Header records.
constexpr std::uint8_t SkinRecRequiredVersion = 1;  // 8-byte IEEE double
constexpr std::uint8_t SkinRecDate = 2;             // 8-byte IEEE double, days since 1899-12-30
constexpr std::uint8_t SkinRecName = 3;             // characters, code page 1252
constexpr std::uint8_t SkinRecAuthor = 4;           // characters
constexpr std::uint8_t SkinRecEditionId = 5;        // 16-bit unsigned
constexpr std::uint8_t SkinRecNote = 8;             // PC1 letter text under SkinRecordKey
constexpr std::uint8_t SkinRecPreview = 9;          // one long-name picture stream
constexpr std::uint8_t SkinRecContent = 100;        // the container of the content records

// Content records.
constexpr std::uint8_t SkinRecSettingsText = 6;  // characters, lines separated by line breaks
constexpr std::uint8_t SkinRecImage = 7;         // image records

// Image records.
constexpr std::uint8_t SkinRecImageName = 1;  // characters
constexpr std::uint8_t SkinRecImageData = 2;  // one short-name picture stream

// The key the note record is enciphered under; part of the format.
constexpr char SkinRecordKey[] = "~8&k";

}  // namespace qv
