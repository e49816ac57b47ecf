#pragma once
// The subcommand that writes brand packs for tests and the demo data server.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

// IN describes the pack in "Key=Value" lines (blank lines and lines starting with "#" are
// skipped): the address and text fields by their names (ProductUrl, ReportUrl, ...),
// ReportInterval and NoOnlineRecorder as numbers, ChannelFileCode, NoDataScript, RemarksScript
// and ColorSetLine once per line, Banner and Picture1..Picture5 as picture files; each
// "[server]" line starts a data server with Name, Number, Mask (once per line) and Weights (24
// numbers, or one for every hour, separated by ","). OUT is the bps file.
int MakeBrandpack(const TArguments& arguments);

}  // namespace qv::qvdata
