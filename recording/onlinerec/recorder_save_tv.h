#pragma once
// TRecorderSaveTV: recordings planned with the online recording service. It logs in to the
// service's HTTP gateway with the user's account (a session is kept for 10 minutes after the
// last login step), creates and deletes record orders and reads the account's video archive
// back as the recorder's items.
//
// Threads: the task thread calls AddRecord, DeleteRecord, EnumerateItems, Initialize and
// Shutdown; the main thread ShowSetup (with its check-login button) and ShowRecordings. Both
// reach the one session, reply and HTTP client, so every gateway step holds the gateway lock.
//
// setup.xml (private node): "AcountName", "AccountPassword" (protected), "http_Timeout"; read
// when present: "GatewayUrl", "WebUrl", "SignUpUrl" and "CaFile" (a certificate bundle, for a
// test service).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/http_client.h"
#include "recording/recorders/recorder.h"

namespace qv {

class TxmlParser;

inline constexpr char SaveTVDefaultGatewayUrl[] = "https://www.save.tv";
inline constexpr char SaveTVDefaultWebUrl[] = "https://www.save.tv";
inline constexpr char SaveTVDefaultSignUpUrl[] = "https://www.save.tv/stv/index.cfm?AI=0";
inline constexpr std::int32_t SaveTVRecorderId = 10;

class TRecorderSaveTV : public TRecorder {
public:
  // A gateway request's fields in their order; empty values are left out.
  using TFields = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::int32_t DefaultHttpTimeout = 20000;
  // How long a session is used after the last login step.
  static constexpr std::int64_t SessionLifetimeMs = 10 * 60 * 1000;

  TRecorderSaveTV();
  ~TRecorderSaveTV() override;

  std::string AccountName;
  std::string AccountPassword;  // in memory only; stored protected, never logged
  std::int32_t HttpTimeout = DefaultHttpTimeout;
  std::string GatewayUrl = SaveTVDefaultGatewayUrl;
  std::string WebUrl = SaveTVDefaultWebUrl;
  std::string CaFile;
  std::string SecretKeyFileName;
  TDateTime LastSuccessfulLogin = 0;
  std::int32_t LastServiceCode = 0;
  std::string LastServiceMessage;

  std::int32_t Initialize() override;
  void Shutdown() override;
  std::int32_t ReadPrivateSettings(TxmlParser& Document) override;
  std::int32_t WritePrivateSettings(TxmlParser& Document) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t EnumerateItems() override;
  std::int32_t ShowSetup() override;
  void ShowRecordings(HWND Owner) override;

  // The login step before every gateway call: true with a session.
  bool EnsureLogin(const std::string& Name, const std::string& Password);
  // The check-login button: a fresh login with these values, the stored ones unchanged.
  bool CheckLogin(const std::string& Name, const std::string& Password);
  // Takes the settings form's values; a changed account ends the session.
  void SetAccount(const std::string& Name, const std::string& Password);
  // 0 for HTTP 200, 281005024 for 302 or no reply at all, else the HTTP status. The reply body
  // becomes the reply lines.
  std::int32_t PostRequest(const std::string& Page, const TFields& Fields);

  std::string SessionId() const;
  const std::vector<std::string>& ReplyLines() const { return replyLines_; }

private:
  // The "response" node of the reply; raises std::runtime_error when there is none.
  TxmlParser& ParsedResponse();
  // Reads "ErrorCodeID" and "ErrorMessage" of the selected response: the mapped code. A login
  // failure ends the session.
  std::int32_t ReadServiceAnswer(TxmlParser& Response);
  std::int32_t RecordCall(TSIFI& Item, bool Add);
  void NoteFailure(const std::string& Text);

  mutable std::recursive_mutex gatewayLock_;
  std::string sessionId_;
  TDateTime lastRequestTime_ = 0;
  std::vector<std::string> replyLines_;
  std::string lastFailure_;  // why the last request had no reply
  std::unique_ptr<TxmlParser> document_;
  std::unique_ptr<THttpClient> client_;
};

}  // namespace qv
