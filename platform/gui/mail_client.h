#pragma once
// The simple mail interface: a message of a subject and a body (no recipients, no attachments)
// goes to the user's mail client, which opens it for the user to edit and send. The result
// follows the platform's convention: 0 success, 1 the user cancelled, any other value a failure.
// A system without a mail client counts as a cancel.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

constexpr int SUCCESS_SUCCESS = 0;
constexpr int MAPI_USER_ABORT = 1;
constexpr int MAPI_E_FAILURE = 2;

class TMailClient {
public:
  virtual ~TMailClient() = default;
  virtual int SendMail(const std::string& Subject, const std::string& Body) = 0;
  // xdg-email, with subject and body as arguments of their own and never through a shell.
  static TMailClient& Default();
};

inline int SendMail(const std::string& Subject, const std::string& Body) {
  return ScopedService<TMailClient>::Current().SendMail(Subject, Body);
}

struct TFakeMailClient : TMailClient {
  struct TMail {
    std::string Subject;
    std::string Body;
  };
  int Result = SUCCESS_SUCCESS;
  std::vector<TMail> Sent;
  int SendMail(const std::string& Subject, const std::string& Body) override {
    Sent.push_back({Subject, Body});
    return Result;
  }
};

}  // namespace qv
