#pragma once
// The base of every interface and the helpers that implement it.
//
// An interface is a class of pure virtual functions only, no data and no virtual destructor, so
// its table of functions is the platform's: QueryInterface, AddRef and Release in slots 0 to 2,
// then the interface's own in declaration order. Each interface names its identifier (`iid`)
// and the interface it extends (`TBase`), which QueryInterface follows.
//
// TComObject<Interfaces...> implements IUnknown for a class that derives from the interfaces it
// lists: a thread-safe reference count that deletes the object at zero, and QueryInterface by
// identifier over the listed interfaces and what they extend. Every such object counts towards
// its module's live objects, which DllCanUnloadNow of a server asks for.
#include <atomic>
#include <type_traits>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace qv {

class IUnknown {
public:
  static constexpr IID iid = Guid("{00000000-0000-0000-C000-000000000046}");

  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

class IClassFactory : public IUnknown {
public:
  static constexpr IID iid = Guid("{00000001-0000-0000-C000-000000000046}");
  using TBase = IUnknown;

  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

constexpr IID IID_IUnknown = IUnknown::iid;
constexpr IID IID_IClassFactory = IClassFactory::iid;

// The objects and server locks alive in this module (each linked copy of this library counts
// its own, which is what a server module asks about).
std::atomic<long>& ModuleLockCount();

// True when `riid` names TInterface or an interface it extends.
template <class TInterface>
constexpr bool ImplementsIid(REFIID riid) {
  if (riid == TInterface::iid) return true;
  if constexpr (requires { typename TInterface::TBase; }) {
    return ImplementsIid<typename TInterface::TBase>(riid);
  } else {
    return false;
  }
}

template <class... TInterfaces>
class TComObject : public TInterfaces... {
public:
  TComObject() { ++ModuleLockCount(); }
  virtual ~TComObject() { --ModuleLockCount(); }
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else {
      ((*object == nullptr && ImplementsIid<TInterfaces>(riid)
            ? void(*object = static_cast<TInterfaces*>(this))
            : void()),
       ...);
    }
    if (*object == nullptr) return QueryOther(riid, object);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

protected:
  // Interfaces answered beyond the listed ones (an event interface a sink answers as its
  // IDispatch, say); sets `object` with a reference added.
  virtual HRESULT QueryOther(REFIID, void**) { return E_NOINTERFACE; }
  // The identity IUnknown.
  IUnknown* Identity() { return static_cast<First*>(this); }

private:
  template <class T, class...>
  struct TFirstOf {
    using type = T;
  };
  using First = typename TFirstOf<TInterfaces...>::type;

  std::atomic<ULONG> references_ = 0;
};

}  // namespace qv
