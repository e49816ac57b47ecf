#pragma once
// How the platform services below are replaced in tests: Current() is the installed service
// or, when none is, the service's Qt implementation (TService::Default()); a ScopedService
// installs a replacement for its lifetime. Main thread only.
namespace qv {

template <typename TService>
class ScopedService {
public:
  explicit ScopedService(TService& replacement) : previous_(Slot()) { Slot() = &replacement; }
  ~ScopedService() { Slot() = previous_; }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

  static TService& Current() { return Slot() ? *Slot() : TService::Default(); }

private:
  static TService*& Slot() {
    static TService* slot = nullptr;
    return slot;
  }

  TService* previous_;
};

}  // namespace qv
