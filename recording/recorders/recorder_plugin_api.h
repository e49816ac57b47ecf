/* The contract between Quorvane and a recorder plug-in: a shared library in its interface
 * folder whose exports are bound by name. Every export is optional; what a plug-in exports
 * decides what its recorder can do.
 *
 * - Plain C functions, exported undecorated. Integers are 32-bit; an int32_t result is a
 *   program error code, 0 for success.
 * - Texts are zero-terminated, in the Windows-1252 code page. A text handed to the plug-in is
 *   never a null pointer.
 * - Memory: what Quorvane passes lives for the call only. What the plug-in hands out (out texts,
 *   filled records, arrays) stays the plug-in's and must stay valid until Quorvane's next call
 *   into it; Quorvane copies it at once and never frees it.
 * - Calls come from two threads of Quorvane (the recorder task thread and the main thread);
 *   Quorvane never makes two calls into one plug-in at the same time.
 * - Callbacks: the plug-in posts QV_RECORDER_CALLBACK to the window it got from
 *   GetCallbackInit, through QvPostMessage, which Quorvane exports; wParam its recorder id,
 *   lParam the callback kind (1 record request, 2 delete request, 3 channel list, 4 channel
 *   list with positions, 5 synchronise, 6 connection state). It may post from any thread.
 */
#ifndef QUORVANE_RECORDER_PLUGIN_API_H
#define QUORVANE_RECORDER_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t QvBool8; /* 0 false, anything else true */

#define QV_RECORDER_CALLBACK 1056u /* WM_USER + 32 */
#define QV_TIME_TEXT_SIZE 18       /* "YYYYMMDD HHNNSSZZ" and a zero byte */

/* One recording. Times: TimeStart and TimeEnd local, as days since 1899-12-30; the two time
 * texts UTC, all zero when the item has no UTC start. */
typedef struct DllSIFI {
  char* Title;
  char* OrigTitle;
  int32_t ChID;   /* the program's channel id */
  int32_t Kanum;
  double ChannelPos; /* the recorder's channel position from the channel map */
  char* ChannelPos2; /* the same as text */
  char UTCTimeStart[QV_TIME_TEXT_SIZE];
  char UTCTimeEnd[QV_TIME_TEXT_SIZE];
  double TimeStart;
  double TimeEnd;
  int32_t Duration; /* whole minutes */
  char* ShortDesc;
  char* LongDesc;
  int32_t Genre;
  char* SV;
  int32_t Value1;
  int32_t QualityLevel1;
  int32_t Value2;
  int32_t Reserved1;
  int32_t Reserved2;
  char* Text1;
  int32_t ExtRecID1; /* the plug-in's own ids of a planned recording */
  int32_t ExtRecID2;
  char* ExtRecID3;
} DllSIFI;

/* One channel of the recorder's own channel list. */
typedef struct DllChnMapTable {
  double ChannelPos;
  char* ChannelPos2;
  char* ChannelNameShort;
  char* ChannelNameLong;
  char* TunerName;
  int32_t TunerID;
  int32_t Reserved;
} DllChnMapTable;

/* The exports, in the order Quorvane binds them. */
typedef int32_t QvRecordExternalItem(DllSIFI* item);
typedef int32_t QvDeleteExternalItem(DllSIFI* item);
typedef int32_t QvSendRecordItem(DllSIFI* item);
typedef int32_t QvSendDeleteItem(DllSIFI* item);
typedef int32_t QvEnumerateItems(DllSIFI* item);
typedef int32_t QvEnumerateItemList(uint32_t* count, DllSIFI*** list);
typedef int32_t QvEnumerateItemList2(uint32_t* count, DllSIFI** list);
typedef int32_t QvHandleRemindEvent(DllSIFI* item);
typedef int32_t QvRecorderInterfaceInitiating(int32_t recorderID);
typedef int32_t QvRecorderInterfaceInitiating2(int32_t recorderID, const char* personalFolder);
typedef int32_t QvRecorderInterfaceShutingDown(void);
typedef int32_t QvCallSetup(void);
typedef void QvCreateRecorderWindow(void);
typedef void QvDestroyRecorderWindow(void);
typedef void QvGetInterfaceDetails(const char* programVersion, int32_t interfaceVersion,
                                   const char** name, const char** version,
                                   const char** description, const char** vendorURL,
                                   QvBool8* supportsSync, QvBool8* supportsSelectable,
                                   QvBool8* supportsSyncOther, QvBool8* staysAlwaysPresent);
typedef int32_t QvGetCallbackInit(uint32_t window, uint32_t message);
typedef int32_t QvGetCallbackInit2(uint32_t window, uint32_t message);
typedef int32_t QvPlaceLastErrorCode(int32_t code);
typedef void QvGetChannelInformation(int32_t channelID, int32_t kanum, const char* shortName,
                                     const char* longName);
typedef void QvGetChannelInformationEx(int32_t channelID, int32_t kanum, const char* shortName,
                                       const char* longName, double channelPos);
typedef void QvGetQualityLevels(int32_t index, int32_t* qualityID, const char** text,
                                QvBool8* isDefault);
typedef int32_t QvGetRecorderConnectStatus(QvBool8* connected);
typedef int32_t QvSwitchChannel(int32_t channelID, int32_t kanum, double channelPos);
typedef int32_t QvGetCustomTVChannelList(DllChnMapTable** table, uint32_t* count);
typedef int32_t QvPersonalFolderName(const char* personalFolder);

/* Exported by Quorvane for its plug-ins: posts a message to one of its windows; 0 when the
 * window is gone. */
int32_t QvPostMessage(uint32_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);

#ifdef __cplusplus
}

/* The native 64-bit layout, pinned: field order and text widths as in the classic 32-bit
 * records, pointers 64-bit, natural alignment. */
static_assert(offsetof(DllSIFI, Title) == 0);
static_assert(offsetof(DllSIFI, OrigTitle) == 8);
static_assert(offsetof(DllSIFI, ChID) == 16);
static_assert(offsetof(DllSIFI, Kanum) == 20);
static_assert(offsetof(DllSIFI, ChannelPos) == 24);
static_assert(offsetof(DllSIFI, ChannelPos2) == 32);
static_assert(offsetof(DllSIFI, UTCTimeStart) == 40);
static_assert(offsetof(DllSIFI, UTCTimeEnd) == 58);
static_assert(offsetof(DllSIFI, TimeStart) == 80);
static_assert(offsetof(DllSIFI, TimeEnd) == 88);
static_assert(offsetof(DllSIFI, Duration) == 96);
static_assert(offsetof(DllSIFI, ShortDesc) == 104);
static_assert(offsetof(DllSIFI, LongDesc) == 112);
static_assert(offsetof(DllSIFI, Genre) == 120);
static_assert(offsetof(DllSIFI, SV) == 128);
static_assert(offsetof(DllSIFI, Value1) == 136);
static_assert(offsetof(DllSIFI, QualityLevel1) == 140);
static_assert(offsetof(DllSIFI, Value2) == 144);
static_assert(offsetof(DllSIFI, Reserved1) == 148);
static_assert(offsetof(DllSIFI, Reserved2) == 152);
static_assert(offsetof(DllSIFI, Text1) == 160);
static_assert(offsetof(DllSIFI, ExtRecID1) == 168);
static_assert(offsetof(DllSIFI, ExtRecID2) == 172);
static_assert(offsetof(DllSIFI, ExtRecID3) == 176);
static_assert(sizeof(DllSIFI) == 184);
static_assert(offsetof(DllChnMapTable, ChannelPos) == 0);
static_assert(offsetof(DllChnMapTable, ChannelPos2) == 8);
static_assert(offsetof(DllChnMapTable, ChannelNameShort) == 16);
static_assert(offsetof(DllChnMapTable, ChannelNameLong) == 24);
static_assert(offsetof(DllChnMapTable, TunerName) == 32);
static_assert(offsetof(DllChnMapTable, TunerID) == 40);
static_assert(sizeof(DllChnMapTable) == 48);
#endif

#endif
