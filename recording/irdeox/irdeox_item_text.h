#pragma once
// The one-line item text the video-recorder program IRdeoX exchanges with the recorder:
//   rec_item[0];titel=>News<;kanum=0012345;start=241220082015;stop=241220082100;
// Times are local "ddmmyyyyhhnn". A list is one item text per line.
#include <memory>
#include <string>
#include <vector>

#include "recording/marks/sifi.h"

namespace qv {

std::string BuildIRdeoItemText(const TSIFI& Item);
// Nullptr for a text that does not begin with "rec_item". Each key counts at its first place in
// the text; the title ends at the text's first "<"; a missing key, or a KANUM that is no
// number, leaves its field empty; a time that cannot be read is 0.
std::unique_ptr<TSIFI> ParseIRdeoItemText(const std::string& Text);
// The items of the lines (CR, LF or CR LF) that are item texts, in line order.
std::vector<std::unique_ptr<TSIFI>> ParseIRdeoItemList(const std::string& Text);

}  // namespace qv
