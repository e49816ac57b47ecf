#include "platform/gui/mail_client.h"

#include "platform/core/process.h"

namespace qv {
namespace {

// xdg-email's exit code when no program to compose mail is found.
constexpr std::uint32_t XdgToolNotFound = 3;
// A mail client that is still open after this long has taken the message.
constexpr int EarlyFailureMs = 1500;

class TDesktopMailClient : public TMailClient {
public:
  int SendMail(const std::string& Subject, const std::string& Body) override {
    TProcess mailer = TProcess::Start("xdg-email", {"--utf8", "--subject", Subject, "--body", Body});
    if (!mailer.Started()) return MAPI_USER_ABORT;
    if (!mailer.WaitFor(EarlyFailureMs) || mailer.ExitCode() == 0) return SUCCESS_SUCCESS;
    return mailer.ExitCode() == XdgToolNotFound ? MAPI_USER_ABORT : MAPI_E_FAILURE;
  }
};

}  // namespace

TMailClient& TMailClient::Default() {
  static TDesktopMailClient client;
  return client;
}

}  // namespace qv
