#pragma once
// The recorder error codes the base, the manager, the task thread, the kinds, the device plug-in
// and the media-centre service return; their English texts are in the program's error table.
#include <cstdint>

namespace qv {

constexpr std::int32_t RecOutOfResources = 281000000;
constexpr std::int32_t RecRecordFileNotFound = 281003001;
constexpr std::int32_t RecNotInitiated = 281003002;
constexpr std::int32_t RecBusy = 281003003;
constexpr std::int32_t RecLoadSettingsFailed = 281003100;
constexpr std::int32_t RecStoreSettingsFailed = 281003101;
constexpr std::int32_t RecSetupProgramNotFound = 281003102;
constexpr std::int32_t RecUnknownError = 281005001;
constexpr std::int32_t RecUnknownChannel = 281005003;
constexpr std::int32_t RecWrongTime = 281005004;
constexpr std::int32_t RecMissingTitle = 281005005;
constexpr std::int32_t RecRecordNotFound = 281005008;
constexpr std::int32_t RecNotImplemented = 281005009;
constexpr std::int32_t RecProgramFailed = 281005010;
constexpr std::int32_t RecRegistryError = 281005011;
constexpr std::int32_t RecLoginFailed = 281005013;
constexpr std::int32_t RecCastAlreadyRecorded = 281005016;
constexpr std::int32_t RecNotInitialized = 281005017;
constexpr std::int32_t RecSetupFileBroken = 281005020;
constexpr std::int32_t RecUnknownKanum = 281005023;
constexpr std::int32_t RecHttpConnectionFailed = 281005024;
constexpr std::int32_t RecSchedulerNotAvailable = 281005025;
constexpr std::int32_t RecChannelFileNotFound = 281005027;
constexpr std::int32_t RecEncapsulationError = 281005039;
constexpr std::int32_t RecProgramTimedOut = 281005048;
constexpr std::int32_t RecChannelNotSupported = 281005050;
constexpr std::int32_t RecDeletionUnknownId = 281005060;
constexpr std::int32_t RecScriptNotFound = 281005110;

}  // namespace qv
