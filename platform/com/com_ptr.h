#pragma once
// An owning interface pointer: one reference, released when the pointer goes.
#include <utility>

#include "platform/com/unknown.h"

namespace qv {

template <class T>
class TComPtr {
public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}
  // Adds a reference to `pointer`.
  explicit TComPtr(T* pointer) : pointer_(pointer) {
    if (pointer_) pointer_->AddRef();
  }
  TComPtr(const TComPtr& other) : TComPtr(other.pointer_) {}
  TComPtr(TComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  TComPtr& operator=(TComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~TComPtr() { Reset(); }

  // Takes over a reference already counted.
  static TComPtr Attach(T* pointer) {
    TComPtr owned;
    owned.pointer_ = pointer;
    return owned;
  }
  // Gives the reference away.
  T* Detach() { return std::exchange(pointer_, nullptr); }
  void Reset() {
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }

  T* Get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // Releases what is held and gives the slot to a call that hands out a reference.
  T** Put() {
    Reset();
    return &pointer_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // The object's interface U, or nothing.
  template <class U>
  TComPtr<U> As() const {
    TComPtr<U> result;
    if (pointer_) pointer_->QueryInterface(U::iid, result.PutVoid());
    return result;
  }

private:
  T* pointer_ = nullptr;
};

// The interface U of any object, or nothing.
template <class U>
TComPtr<U> QueryAs(IUnknown* object) {
  TComPtr<U> result;
  if (object) object->QueryInterface(U::iid, result.PutVoid());
  return result;
}

}  // namespace qv
