#pragma once
// A shared library loaded to run its code (recorder plug-ins): its exports are bound by name.
// The library stays loaded while the object lives.
#include <memory>
#include <string>

namespace qv {

class TLibrary {
public:
  // Nothing when the library cannot be loaded; error then tells why.
  static std::unique_ptr<TLibrary> Load(const std::string& path, std::string* error = nullptr);
  ~TLibrary();
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  // The export of that name; nullptr when there is none.
  void* GetProcAddress(const std::string& name) const;
  template <class TFunction>
  TFunction* Bind(const std::string& name) const {
    return reinterpret_cast<TFunction*>(GetProcAddress(name));
  }

private:
  explicit TLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace qv
