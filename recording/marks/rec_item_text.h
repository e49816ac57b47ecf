#pragma once
// The rec_item text form of a broadcast item, exchanged with outside recorder programs:
//   rec_item[titel={Tatort};chnid=00042;start=240320252000;...]
// Pairs are "key=value;" (a fixed number of digits) or "key={text};", times are
// "ddmmyyyyhhnn". Nothing is escaped. The reader recognises a key only at the start of the body
// or right after a ";", so "start=" is never taken from "utcstart=" or "cstart=".
//
// The reader expects the recorder ids braced ("exID1={7};") while the writer puts them bare
// ("exID1=7;"), so a written text reads back without its recorder ids; outside programs rely
// on both forms as they are.
#include <memory>
#include <string>
#include <string_view>

#include "recording/marks/sifi.h"

namespace qv {

// Text := the item's form; no item leaves Text as it was.
void ItemToText(const TSIFI* Item, std::string& Text);

// The item of a text that begins with "rec_item["; nullptr for any other text and when a
// fixed-width number or a braced id is no decimal integer. Keys not in the text leave their
// fields empty.
std::unique_ptr<TSIFI> ItemFromText(std::string_view Text);

// "ddmmyyyyhhnn" as a local or UTC time; 0 when it cannot be read or names no real date.
TDateTime ParseItemTime(std::string_view Text);

}  // namespace qv
