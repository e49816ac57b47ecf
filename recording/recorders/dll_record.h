#pragma once
// A broadcast item in the plug-in record form and back. Texts cross in the Windows-1252 code
// page; the times as local day numbers and UTC time texts "YYYYMMDD HHNNSSZZ".
#include <deque>
#include <string>

#include "recording/marks/sifi.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv {

// Every field zero, both time texts all zero bytes.
void ClearDllRecord(DllSIFI& Record);

// The texts a filled record points at; they must outlive the call that gets the record.
class TDllRecordTexts {
public:
  char* Keep(const std::string& utf8);

private:
  std::deque<std::string> texts_;  // never moves a kept text
};

// The record of an item (zero-filled first; only that when there is no item). The time texts
// are written only when the item has a UTC start.
void ItemToDllRecord(const TSIFI* Item, DllSIFI& Record, TDllRecordTexts& Texts);
// Every field a plug-in gives back, into Item. A time text that parses becomes the UTC time
// (and the local one 0); one that does not leaves UTC 0 and the record's local time.
void DllRecordToItem(const DllSIFI& Record, TSIFI& Item);

// The UTC time as a time text, cut to 17 characters; and back (false for anything else).
std::string DllTimeText(TDateTime Utc);
bool ParseDllTimeText(const char (&Text)[QV_TIME_TEXT_SIZE], TDateTime& Utc);

// A text the plug-in handed out, as UTF-8; empty for a null pointer.
std::string FromDllText(const char* Text);

}  // namespace qv
