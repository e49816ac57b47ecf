#pragma once
// Opening a document or URL with the user's program for it, as the platform's shell does.
// The result follows the platform's convention: above 32 is success, 2 a missing file, 31 no
// program for the kind of document.
#include "platform/core/web_address.h"
#include "platform/gui/service_slot.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int ShellOpenSucceeded = 42;

class TShellOpen {
public:
  virtual ~TShellOpen() = default;
  // target: a URL with a scheme ("http://...", "mailto:...") or a file path.
  virtual int Open(const std::string& target) = 0;
  static TShellOpen& Default();
};

inline int ShellOpen(const std::string& target) { return ScopedService<TShellOpen>::Current().Open(target); }

// ShellOpen of a web address (IsWebAddress), a bare "www." one as "http://"; 0 and nothing
// opened for any other.
int OpenWebAddress(const std::string& address);

struct TFakeShellOpen : TShellOpen {
  int result = ShellOpenSucceeded;
  std::vector<std::string> opened;
  int Open(const std::string& target) override {
    opened.push_back(target);
    return result;
  }
};

}  // namespace qv
