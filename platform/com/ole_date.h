#pragma once
// OLE dates: days since 1899-12-30 with the time of day as the fraction, which is added to the
// day's magnitude also before the epoch (-1.25 is 1899-12-29 06:00). Years 100 to 9999.
#include "platform/com/hresult.h"

namespace qv {

using DATE = double;

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;  // 0 Sunday; ignored on the way in
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;  // ignored on the way in, 0 on the way out, as on the platform
};

// Non-zero on success; 0 for a date or time that does not exist (month 13, 30 February, hour
// 24, minute or second 60) or a year outside 100 to 9999.
int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
// Rounded to the nearest second; 0 for a value outside the years 100 to 9999.
int VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

}  // namespace qv
