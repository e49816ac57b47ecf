/*
 * Defines the integer types, the success test and the named result codes that the object layer
 * shares. The sign bit of an HRESULT alone decides between success and failure, so callers branch
 * on FAILED or SUCCEEDED and look at single codes only where one needs its own handling.
 */
#pragma once
// Result codes of the object layer: negative means failure. The numbers are the platform's, so
// codes handed through plug-ins, servers and log lines read the same everywhere.
#include <cstdint>

namespace qv {

using HRESULT = std::int32_t;
using SCODE = HRESULT;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using UINT = std::uint32_t;
using LCID = std::uint32_t;

// S_FALSE (1) passes as success too, so comparing with S_OK is a stricter test than this one.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Takes the code as unsigned because 0x80004001 does not fit a signed 32-bit integer; the cast
// keeps the bits and gives -2147467263.
constexpr HRESULT Code(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = Code(0x80004001);
constexpr HRESULT E_NOINTERFACE = Code(0x80004002);
constexpr HRESULT E_POINTER = Code(0x80004003);
constexpr HRESULT E_ABORT = Code(0x80004004);
constexpr HRESULT E_FAIL = Code(0x80004005);
constexpr HRESULT E_UNEXPECTED = Code(0x8000FFFF);
// Codes starting 0x8007 carry a system error number in their low 16 bits: 0x80070005 is error 5,
// 0x80070057 is error 87.
constexpr HRESULT E_ACCESSDENIED = Code(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = Code(0x8007000E);
constexpr HRESULT E_INVALIDARG = Code(0x80070057);
// The module named as a server could not be loaded.
constexpr HRESULT HRESULT_MOD_NOT_FOUND = Code(0x8007007E);

constexpr HRESULT CLASS_E_NOAGGREGATION = Code(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = Code(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = Code(0x80040154);
constexpr HRESULT SELFREG_E_CLASS = Code(0x80040201);
// In the 0x8004 range, numbers from 0x0200 up are defined by each interface for itself, so such a
// code has meaning only together with the call that returned it.
constexpr HRESULT CONNECT_E_NOCONNECTION = Code(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = Code(0x80040202);
constexpr HRESULT CO_E_NOTINITIALIZED = Code(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = Code(0x800401F3);
constexpr HRESULT CO_E_ERRORINDLL = Code(0x800401F9);
constexpr HRESULT RPC_E_CHANGED_MODE = Code(0x80010106);
constexpr HRESULT RPC_E_TOO_LATE = Code(0x80010119);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = Code(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = Code(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = Code(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = Code(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = Code(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = Code(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = Code(0x80020008);
// The one dispatch failure whose details travel separately, in the EXCEPINFO given to Invoke.
constexpr HRESULT DISP_E_EXCEPTION = Code(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = Code(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = Code(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = Code(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = Code(0x8002000F);
constexpr HRESULT DISP_E_ARRAYISLOCKED = Code(0x8002000D);

}  // namespace qv
