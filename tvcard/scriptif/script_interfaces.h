/*
 * Defines the ids, enumerations and abstract interfaces that callers and the server agree on. A
 * script starts from IScriptInterface, which hands out collections of channels and video sources
 * or a teletext page, and the page in turn hands out a collection of its cells. Each interface
 * carries its own iid and names its base, and results come back through out pointers beside an
 * HRESULT. Declaration order is binary contract here: a program calls by slot, so inserting or
 * moving a virtual method breaks it.
 */
#pragma once
// The script interface's dual interfaces, in slot order (slots 0 to 6 are IUnknown and
// IDispatch), as scripts reach them by name and programs by slot.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"

namespace qv {

// Parsed into binary form at compile time, while the library id below stays text; the module's
// class table takes them in these forms.
inline constexpr CLSID CLSID_ScriptInterface = Guid("{9B0CD17C-D78C-4086-99A6-EEF195EC8F1C}");
inline constexpr char LIBID_WdrkScriptInterface[] = "{78E5722D-ED69-4840-9462-AEF8E2840522}";
// The form with the version number; the next one, without it, lets a script ask for the class
// whatever its version.
inline constexpr char ScriptInterfaceProgId[] = "WdrkScriptInterface.ScriptInterface.1";
inline constexpr char ScriptInterfaceIndependentProgId[] = "WdrkScriptInterface.ScriptInterface";
inline constexpr char ScriptInterfaceDescription[] = "ScriptInterface Class";

// LONG underneath, so a number from a script converts directly. The values also index the server's
// array of families, whose size follows from htVexaDeluxeUsb.
enum class HardwareType : LONG {
  htVexaPci = 1,
  htVexaUsb = 2,
  htVexaSat = 3,
  htVexaTravik = 4,
  htVexaDeluxeUsb = 5,
};

// Unscoped so that a value can index the table of national characters directly: the numbers must
// stay 0 to 13 in the order of that table's rows. Scripts see them as plain integers.
enum TeleTextLanguage : LONG {
  tlCzechSlovak = 0,
  tlEnglish = 1,
  tlEstonian = 2,
  tlFrench = 3,
  tlGerman = 4,
  tlItalian = 5,
  tlLettishLithuanian = 6,
  tlPolish = 7,
  tlPortugueseSpanish = 8,
  tlRumanian = 9,
  tlSerbianCroatianSlovenian = 10,
  tlSwedishFinnishHungarian = 11,
  tlTurkish = 12,
  tlReserved = 13,
};

// The first method of its own is slot 7, after the seven of IDispatch, which puts get_HasVideo at
// slot 14. Returned strings belong to the caller, by the usual COM rule.
class ChannelInformation : public IDispatch {
public:
  static constexpr IID iid = Guid("{9959264C-637D-44B3-A6A7-8728EED3BED1}");
  using TBase = IDispatch;

  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_Id(LONG* pVal) = 0;
  virtual HRESULT get_NetworkId(LONG* pVal) = 0;
  virtual HRESULT get_TransportStreamId(LONG* pVal) = 0;
  virtual HRESULT get_ServiceId(LONG* pVal) = 0;
  virtual HRESULT get_Cni(LONG* pVal) = 0;
  virtual HRESULT get_EpgTranslationName(BSTR* pVal) = 0;
  virtual HRESULT get_HasVideo(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_HasAudio(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_HasTeleText(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_IsScrambled(VARIANT_BOOL* pVal) = 0;
};

class VideoSourceInformation : public IDispatch {
public:
  static constexpr IID iid = Guid("{5BE4FF60-6584-43EC-83D9-026F7D386A85}");
  using TBase = IDispatch;

  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT get_Id(LONG* pVal) = 0;
};

class TeleTextData : public IDispatch {
public:
  static constexpr IID iid = Guid("{2D8A0282-442E-422A-A8FB-F30E15EB56D5}");
  using TBase = IDispatch;

  // One byte, not a LONG, so the late-bound side has to describe it as VT_UI1.
  virtual HRESULT get_CharCode(unsigned char* pVal) = 0;
  virtual HRESULT get_TextColor(LONG* pVal) = 0;
  virtual HRESULT get_BackgroundColor(LONG* pVal) = 0;
  virtual HRESULT get_DoubleHeight(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_DoubleWidth(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_Mosaic(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_Contiguous(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_Invisible(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_Conceal(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT get_Flash(VARIANT_BOOL* pVal) = 0;
};

// The three collections share their members: _NewEnum, Item (from 0) and Count.
template <class TElement>
class TInformationCollection : public IDispatch {
public:
  using TBase = IDispatch;
  using TItem = TElement;

  // The element's type fixes get_Item's signature, so the three collections have the same slots, 7
  // to 9, but different ids and item types.
  virtual HRESULT get__NewEnum(IUnknown** pUnk) = 0;
  virtual HRESULT get_Item(LONG Index, TElement** pVal) = 0;
  virtual HRESULT get_Count(LONG* pcount) = 0;
};

class ChannelInformations : public TInformationCollection<ChannelInformation> {
public:
  static constexpr IID iid = Guid("{16F79DED-2052-484D-876E-577FFE954DDA}");
};

class VideoSourceInformations : public TInformationCollection<VideoSourceInformation> {
public:
  static constexpr IID iid = Guid("{02C31CF2-8E6D-428C-A4FC-975700E03689}");
};

class TeleTextDatas : public TInformationCollection<TeleTextData> {
public:
  static constexpr IID iid = Guid("{02EB9C71-CC3E-4700-A48F-F8FB1EA3F8FE}");
};

// The page's numbers are returned as the hardware gave them, so 0x100 reads as 256 in a script.
class TeleTextPage : public IDispatch {
public:
  static constexpr IID iid = Guid("{3DEDDB53-6DEF-4BB9-9BF3-8C837FE5FC9E}");
  using TBase = IDispatch;

  virtual HRESULT get_Number(LONG* pVal) = 0;
  virtual HRESULT get_SubNumber(LONG* pVal) = 0;
  virtual HRESULT get_MaxSubNumber(LONG* pVal) = 0;
  virtual HRESULT get_Language(TeleTextLanguage* pVal) = 0;
  virtual HRESULT get_Datas(TeleTextDatas** pVal) = 0;
};

// Slots and dispatch ids are numbered apart: Initialize is slot 7 with id 1, and GetTeleTextPage
// is slot 16 with id 11. A new method belongs at the end, with an unused id.
class IScriptInterface : public IDispatch {
public:
  static constexpr IID iid = Guid("{27E46B31-C822-4D81-B0C9-69753340AC0D}");
  using TBase = IDispatch;

  virtual HRESULT Initialize(HardwareType Hardware, VARIANT_BOOL* pSucceeded) = 0;
  virtual HRESULT GetChannel(LONG* pChannelId) = 0;
  virtual HRESULT SetChannel(LONG ChannelId, VARIANT_BOOL* pSucceeded) = 0;
  virtual HRESULT GetVideoSource(LONG* pVideoSourceId) = 0;
  virtual HRESULT SetVideoSource(LONG VideoSourceId, VARIANT_BOOL* pSucceeded) = 0;
  virtual HRESULT GetChannelInformationList(ChannelInformations** pVal) = 0;
  virtual HRESULT GetVideoSourceInformationList(VideoSourceInformations** pVal) = 0;
  virtual HRESULT GetTeleTextPageAsString(LONG ChannelId, LONG Page, LONG SubPage,
                                          BSTR* pString) = 0;
  virtual HRESULT Cleanup() = 0;
  virtual HRESULT GetTeleTextPage(LONG ChannelId, LONG Page, LONG SubPage, TeleTextPage** pVal) = 0;
};

}  // namespace qv
