#pragma once
// The marshalling kit of the hand-written proxies and stubs: a call's values written one after
// the other into a byte block and read back in the same order on the other side. Both sides
// run on this machine, so numbers keep their native layout.
//
//   Put(writer, value) / Take(reader, value) for 32-bit integers, doubles, BSTRs (null stays
//   null), fixed character arrays and VARIANTs that are empty or hold a byte SAFEARRAY; a
//   record gets its own Put and Take beside its declaration that name its fields, and PutAll /
//   TakeAll send a list of values in one line. Take replaces what the target held (an old text,
//   array or value is freed), which is the in/out rule: the caller's value is the callee's.
//
// A reader that runs short or meets a bad value stops and reports RPC_E_INVALID_DATA, so a
// damaged or hostile block fails the call and never reads past its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

namespace qv {

constexpr HRESULT RPC_E_INVALID_DATA = Code(0x8001000F);

// The most values one call or its answer carries: a bus daemon takes messages up to 32 MiB by
// default, and a larger one aborts the sending process inside the bus library. Values beyond
// it fail with RPC_E_INVALID_DATA before they are sent.
constexpr std::size_t MaximumCallBytes = std::size_t{32} << 20;

class TMarshalWriter {
public:
  void Bytes(const void* data, std::size_t size);
  // Set when a value cannot be sent (a VARIANT of another type); the call is not made then.
  void Fail(HRESULT error) {
    if (SUCCEEDED(status_)) status_ = error;
  }
  HRESULT Status() const { return status_; }
  const std::string& Block() const { return block_; }

private:
  std::string block_;
  HRESULT status_ = S_OK;
};

class TMarshalReader {
public:
  explicit TMarshalReader(std::string_view block) : rest_(block) {}
  // False (and the reader failed) when fewer than `size` bytes are left.
  bool Bytes(void* data, std::size_t size);
  // The next `size` bytes in place; false (and the reader failed) when fewer are left.
  bool View(std::size_t size, std::string_view* bytes);
  void Fail() { failed_ = true; }
  // S_OK when every value was read and nothing is left over.
  HRESULT Status() const { return failed_ || !rest_.empty() ? RPC_E_INVALID_DATA : S_OK; }

private:
  std::string_view rest_;
  bool failed_ = false;
};

void Put(TMarshalWriter& out, std::int32_t value);
void Put(TMarshalWriter& out, std::uint32_t value);
void Put(TMarshalWriter& out, double value);
void Put(TMarshalWriter& out, BSTR text);
// Empty, or VT_ARRAY (with or without VT_UI1 / VT_I1) holding a one-dimensional byte array; any
// other type fails the writer with DISP_E_BADVARTYPE.
void Put(TMarshalWriter& out, const VARIANT& value);
template <std::size_t N>
void Put(TMarshalWriter& out, const char (&chars)[N]) {
  out.Bytes(chars, N);
}

void Take(TMarshalReader& in, std::int32_t& value);
void Take(TMarshalReader& in, std::uint32_t& value);
void Take(TMarshalReader& in, double& value);
void Take(TMarshalReader& in, BSTR& text);
void Take(TMarshalReader& in, VARIANT& value);
template <std::size_t N>
void Take(TMarshalReader& in, char (&chars)[N]) {
  in.Bytes(chars, N);
}

template <class... T>
void PutAll(TMarshalWriter& out, const T&... values) {
  (Put(out, values), ...);
}
template <class... T>
void TakeAll(TMarshalReader& in, T&... values) {
  (Take(in, values), ...);
}

}  // namespace qv
