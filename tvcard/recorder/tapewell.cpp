#include "tvcard/recorder/tapewell.h"

#include "platform/com/apartment.h"
#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"
#include "tvcard/recorder/command_line_options.h"
#include "tvcard/recorder/debug_message.h"
#include "tvcard/recorder/name_list.h"
#include "tvcard/recorder/tapewell_exit_codes.h"
#include "tvcard/recorder/tapewell_request.h"
#include "tvcard/recorder/tapewell_scheduler.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/name_table.h"

namespace qv {
namespace {

int RunRequest(const std::vector<std::string>& arguments) {
  DebugMessage("Command Line: " + JoinArguments(arguments));
  CommandLineOptions options;
  TTapewellRequest request;
  if (!options.Parse(JoinArguments(arguments)) ||
      !ProcessCommandLine(options, request, DebugMessage)) {
    PrintUsage();
    return TapewellBadParameters;
  }

  const std::string folder = GetProgramFolder() + "/";
  const CChannelTable translation(folder + ChannelsFileName);
  if (translation.Entries().empty()) {
    DebugMessage("TranslationList: Size is 0! Missing or empty " + std::string(ChannelsFileName) + " in directory " +
                 folder + "?");
    PrintUsage();
    return TapewellBadChannels;
  }
  NameList names;
  names.Load(folder + NamesFileName);
  if (names.Empty()) {
    DebugMessage("NameList: Size is 0! Missing or empty " + std::string(NamesFileName) + " in directory " + folder +
                 "?");
    PrintUsage();
    return TapewellBadNames;
  }
  return request.Add ? AddRecording(request, translation, names)
                     : DeleteRecordings(request, translation);
}

}  // namespace

int RunTapewell(const std::vector<std::string>& arguments) {
  // What the platform reports (a damaged registry hive, a server that does not start) is a
  // diagnostic like Tapewell's own: shown only while the debug value asks for them. Reading that
  // value may report in turn, which then goes unshown.
  const TPlatformLogSink previous = SetPlatformLogSink([](std::uint8_t, const std::string& text) {
    thread_local bool reporting = false;
    if (reporting) return;
    reporting = true;
    DebugMessage(text);
    reporting = false;
  });
  const bool apartment = SUCCEEDED(CoInitialize(nullptr));
  const int code = RunRequest(arguments);
  if (apartment) CoUninitialize();
  SetPlatformLogSink(previous);
  return code;
}

}  // namespace qv
