#pragma once
// The console recorder's two requests on the TV-card software's scheduler objects, which are
// created by ProgID (in-process or local server) and called by slot. Each returns the exit code.
#include "tvcard/recorder/name_list.h"
#include "tvcard/recorder/tapewell_request.h"
#include "tvcard/setup/channel_table.h"

namespace qv {

int AddRecording(const TTapewellRequest& request, const CChannelTable& translation,
                 const NameList& names);
// Removes every task of the request's start on the KANUM's channel and device.
int DeleteRecordings(const TTapewellRequest& request, const CChannelTable& translation);

// The recording file in the capture folder; the title's folder separators become "_", so a
// title never leads the file out of the capture folder.
std::string RecordingFileName(const std::string& captureFolder, const std::string& title);

}  // namespace qv
