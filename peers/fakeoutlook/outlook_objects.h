#pragma once
// The fake calendar program behind "Outlook.Application": the application, the "MAPI"
// namespace, the default calendar folder (9) with its items, and appointments whose properties
// are kept as they are written ("End" follows "Start" and "Duration"). The calendar lives as long
// as the library is loaded and is shared by every application object.
//
// Members only tests use, on the application: "QvFakeReset" empties the calendar and ends the
// scripts; "QvFakeFail" (put a member name) makes that member fail with an exception from then
// on; "QvFakeNoCalendar" (put true) makes the default folder null.
#include "platform/com/unknown.h"

namespace qv {

inline constexpr char FakeOutlookProgId[] = "Outlook.Application";

HRESULT CreateOutlookApplication(REFIID riid, void** object);

}  // namespace qv
