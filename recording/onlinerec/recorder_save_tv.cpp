/*
 * Plans, deletes and lists recordings through a web gateway that needs a login session. Initialize
 * must come first, as it creates the HTTP client and the XML document. After that each gateway
 * operation calls EnsureLogin, sends its fields with PostRequest, and reads the answer through
 * ParsedResponse and ReadServiceAnswer. The session, reply lines, document and client are shared
 * by these steps, so a recursive lock is held over the whole sequence, and the steps can take it
 * again themselves. Failures travel as return codes, with the text left in LastErrorText.
 */
#include "recording/onlinerec/recorder_save_tv.h"

#include <stdexcept>

#include "foundation/base/number_utils.h"
#include "foundation/base/str_to_int.h"
#include "foundation/settings/wide_tag_items.h"
#include "foundation/support/xml_parser.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/text.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/window_owner.h"
#include "platform/secrets/secret_store.h"
#include "recording/onlinerec/frm_set_rec_save_tv.h"
#include "recording/onlinerec/save_tv_formats.h"
#include "recording/onlinerec/save_tv_password.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

constexpr char LoginPage[] = "doLogin.cfm";
constexpr char CreatePage[] = "createRecordOrder.cfm";
constexpr char DeletePage[] = "deleteRecordOrder.cfm";
constexpr char ArchivePage[] = "getVideoArchive.cfm";
// Starts and ends with a slash because PostRequest joins GatewayUrl, this folder and the page name
// directly; GatewayUrl therefore carries no slash at its end.
constexpr char GatewayFolder[] = "/stv/httpgateway/";
constexpr char MobilePage[] = "/stv/m/index.cfm";

TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A setting read when present, so that the default stays otherwise.
void ReadIfPresent(TxmlParser& document, const char* key, std::string& value) {
  // An empty value counts the same as a missing one, so emptying a setting brings no change.
  const std::string text = document.ReadString(key);
  if (!text.empty()) value = text;
}

}  // namespace

TRecorderSaveTV::TRecorderSaveTV() : SecretKeyFileName(DefaultSecretKeyFileName()) {
  Name = "Save-TV";
  Version = "1.00";
  ShowsOwnRecordings = CanAddRecord = CanDeleteRecord = HasSetupDialog = CanEnumerate = true;
  SupportsSelectable = SupportsSyncToOther = DeleteMissingOnSync = true;
  MultipleRecordings = CanSwitchChannel = CleanUpFinished = false;
  InitDelay = 10;
  VendorUrl = SaveTVDefaultSignUpUrl;
}

TRecorderSaveTV::~TRecorderSaveTV() = default;

std::int32_t TRecorderSaveTV::Initialize() {
  const std::lock_guard guard(gatewayLock_);
  TRecorder::Initialize();
  replyLines_.clear();
  // A new client is made each time, so timeout, certificate file and proxy take effect here;
  // changing HttpTimeout or CaFile later does not reach the existing client.
  client_ = std::make_unique<THttpClient>();
  client_->ReadTimeoutMs = HttpTimeout;
  client_->CaFile = CaFile;
  if (OnGetProxy) {
    std::string kind;
    THttpProxy& proxy = client_->Proxy;
    OnGetProxy(proxy.Host, proxy.User, proxy.Port, kind, proxy.Password);
  }
  document_ = std::make_unique<TxmlParser>();
  Initialized = true;
  AddLine(ErrorLog, Name + " initialized " + DateTimeText(LocalNow()), 0);
  return 0;
}

void TRecorderSaveTV::Shutdown() {
  {
    // The inner block releases the gateway lock before the base class shuts down. With client_
    // gone, later record, archive and login-check calls return early instead of posting.
    const std::lock_guard guard(gatewayLock_);
    replyLines_.clear();
    client_.reset();
    document_.reset();
    sessionId_.clear();
  }
  TRecorder::Shutdown();
}

std::int32_t TRecorderSaveTV::ReadPrivateSettings(TxmlParser& Document) {
  // The key is spelled with one "c" here and in WritePrivateSettings; changing it would lose the
  // names in existing settings.
  AccountName = Document.ReadString("AcountName");
  const std::string stored = Document.ReadString("AccountPassword");
  AccountPassword = ReadAccountPassword(stored, TSecretStore(SecretKeyFileName));
  if (!stored.empty() && AccountPassword.empty())
    AddLine(ErrorLog, Name + ": the stored password could not be read; it must be entered again", 0);
  // A missing timeout keeps the present value, 20000 by default. A present one is limited, so
  // 250000 becomes 100000 and -5 becomes 0.
  if (!Document.ReadString("http_Timeout").empty())
    HttpTimeout = ClampInt(Document.ReadInteger("http_Timeout"), 0, 100000);
  ReadIfPresent(Document, "GatewayUrl", GatewayUrl);
  ReadIfPresent(Document, "WebUrl", WebUrl);
  ReadIfPresent(Document, "SignUpUrl", VendorUrl);
  ReadIfPresent(Document, "CaFile", CaFile);
  return 0;
}

std::int32_t TRecorderSaveTV::WritePrivateSettings(TxmlParser& Document) {
  Document.WriteString("AcountName", AccountName, true);
  try {
    // The protected text is computed before WriteString is entered, so when the store raises, the
    // document is not touched. The failure is reported as a pending error while the method still
    // returns 0 and goes on to write the timeout.
    Document.WriteString("AccountPassword", StoreAccountPassword(AccountPassword, TSecretStore(SecretKeyFileName)),
                         true);
  } catch (const ESecretError& e) {
    // The value stored before stays; the password is never written in the clear.
    AddPendingError(Name + ": password not stored: " + e.what(), RecStoreSettingsFailed);
  }
  Document.WriteInteger("http_Timeout", HttpTimeout, true);
  return 0;
}

std::string TRecorderSaveTV::SessionId() const {
  const std::lock_guard guard(gatewayLock_);
  return sessionId_;
}

// The parameter Name hides the recorder's own Name member here, as it does in EnsureLogin, where
// the program's messages need this->Name.
void TRecorderSaveTV::SetAccount(const std::string& Name, const std::string& Password) {
  const std::lock_guard guard(gatewayLock_);
  // A session of the account before must not carry the orders of the new one.
  if (Name != AccountName || Password != AccountPassword) sessionId_.clear();
  AccountName = Name;
  AccountPassword = Password;
}

std::int32_t TRecorderSaveTV::PostRequest(const std::string& Page, const TFields& Fields) {
  // Needs an existing client_, which is not tested here; RecordCall, EnumerateItems,
  // ShowRecordings and CheckLogin test it before they start.
  const std::lock_guard guard(gatewayLock_);
  // Each field adds its own leading "&", so a login body reads "&username=anna&password=geheim".
  // Empty values are dropped, which lets callers pass optional fields as empty text.
  std::string body;
  for (const auto& [key, value] : Fields)
    if (!value.empty()) body += "&" + key + "=" + FormEncode(value);
  const THttpReply reply = client_->PostForm(GatewayUrl + GatewayFolder + Page, body);
  // Reply and failure text are replaced on each request, whatever its outcome, so that
  // ParsedResponse cannot read an earlier answer or report an earlier failure.
  replyLines_ = SplitLines(reply.Body);
  lastFailure_ = reply.ErrorText;
  if (reply.Failed) {
    NoteFailure(reply.ErrorText);
    return RecHttpConnectionFailed;
  }
  if (reply.Status == 200) return 0;
  if (reply.Status == 302) return RecHttpConnectionFailed;
  return reply.Status;
}

void TRecorderSaveTV::NoteFailure(const std::string& Text) {
  LastServiceMessage = Text;
  LastErrorText = Text;
}

TxmlParser& TRecorderSaveTV::ParsedResponse() {
  // One document serves all answers, so the returned reference shows the new content after the
  // next call and must not be kept across another request. It stands on the "response" node, and
  // callers read names relative to that node.
  document_->Clear();
  if (document_->ParseLines(replyLines_) == 0 || !document_->SelectPath("response"))
    throw std::runtime_error(lastFailure_.empty() ? "no gateway answer" : lastFailure_);
  return *document_;
}

std::int32_t TRecorderSaveTV::ReadServiceAnswer(TxmlParser& Response) {
  // The raw service number is kept for callers, while the return value is the program's own code
  // from MapServiceError.
  LastServiceCode = StrToInt(Response.ReadString("ErrorCodeID"));
  NoteFailure(Response.ReadString("ErrorMessage"));
  const std::int32_t code = MapServiceError(LastServiceCode);
  // A session the service no longer knows would fail every call for ten minutes more.
  if (code == RecLoginFailed) sessionId_.clear();
  return code;
}

bool TRecorderSaveTV::EnsureLogin(const std::string& Name, const std::string& Password) {
  const std::lock_guard guard(gatewayLock_);
  const TDateTime now = LocalNow();
  // Compared in milliseconds: day fractions of exactly ten minutes differ in their last bits.
  if (DateTimeToUnixMilliseconds(now) - DateTimeToUnixMilliseconds(lastRequestTime_) >= SessionLifetimeMs)
    sessionId_.clear();
  // Renewed on each call, not only on a login, so the ten minutes count from the last use. Calls
  // at 10:00, 10:09 and 10:18 share one session; one at 10:28 finds a gap of exactly ten minutes
  // and logs in again.
  lastRequestTime_ = now;
  if (Name.empty()) {
    AddPendingError(this->Name + ": error login: Kein Username definiert", RecLoginFailed);
    return false;
  }
  // A live session is accepted without comparing the name and password given, which is why
  // SetAccount and CheckLogin clear it first.
  if (!sessionId_.empty()) return true;
  try {
    // The returned status is not looked at: the answer's body decides, and ParsedResponse raises
    // when it has no "response" node.
    PostRequest(LoginPage, {{"username", Name}, {"password", Password}});
    TxmlParser& response = ParsedResponse();
    sessionId_ = response.ReadString("SessionID");
    const std::int32_t code = StrToInt(response.ReadString("ErrorCodeID"));
    LastServiceCode = code;
    NoteFailure(response.ReadString("ErrorMessage"));
    if (code != 0) {
      sessionId_.clear();
      AddPendingError(this->Name + ": error login: " + LastServiceMessage, RecLoginFailed);
      return false;
    }
    LastSuccessfulLogin = now;
    return !sessionId_.empty();
  } catch (const std::exception& e) {
    sessionId_.clear();
    AddPendingError(this->Name + ": error post: " + e.what(), RecLoginFailed);
    return false;
  }
}

bool TRecorderSaveTV::CheckLogin(const std::string& Name, const std::string& Password) {
  const std::lock_guard guard(gatewayLock_);
  if (!client_) return false;
  // Without this a running session would make EnsureLogin return true for any password.
  sessionId_.clear();
  return EnsureLogin(Name, Password);
}

// Shared path of AddRecord and DeleteRecord. Item.Text1 receives LastErrorText on every return, so
// the caller finds the reason in the item itself.
std::int32_t TRecorderSaveTV::RecordCall(TSIFI& Item, bool Add) {
  std::int32_t result = RecNotInitialized;
  const std::lock_guard guard(gatewayLock_);
  if (!Initialized || !client_) {
    Item.Text1 = LastErrorText;
    return result;
  }
  if (!EnsureLogin(AccountName, AccountPassword)) {
    Item.Text1 = LastErrorText;
    return RecLoginFailed;
  }
  if (Add) {
    // SearchDate is sent only when CastStart is set; the empty text otherwise makes PostRequest
    // leave the field out.
    result = PostRequest(CreatePage, {{"SessionID", sessionId_},
                                      {"Startdate", FormatGatewayDate(Item.TimeStart)},
                                      {"Enddate", FormatGatewayDate(Item.TimeEnd)},
                                      {"KANUM", FormatKanum(Item.Kanum)},
                                      {"SearchDate", Item.CastStart > 0 ? FormatGatewayDate(Item.CastStart) : ""}});
  } else {
    result = PostRequest(DeletePage, {{"SessionID", sessionId_}, {"RecordOrderID", std::to_string(Item.ExtRecID1)}});
  }
  if (result == 0) {
    try {
      TxmlParser& response = ParsedResponse();
      result = ReadServiceAnswer(response);
      // The service's order number is what DeleteRecord later sends to name the recording. If it
      // does not convert, the handler below turns the result into an error, although the service
      // had answered 0.
      if (Add && result == 0) Item.ExtRecID1 = StrToInt(response.ReadString("data/RecordOrderID"));
    } catch (const std::exception&) {
      result = RecUnknownError;
    }
  }
  if (result > 0) {
    AddPendingError(std::string(Add ? "record call failed " : "record deletion failed ") + Item.Title + " (" +
                        LastServiceMessage + ")",
                    result);
  }
  Item.Text1 = LastErrorText;
  return result;
}

std::int32_t TRecorderSaveTV::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return RecordCall(Item, true);
}

std::int32_t TRecorderSaveTV::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return RecordCall(Item, false);
}

std::int32_t TRecorderSaveTV::EnumerateItems() {
  TRecorder::EnumerateItems();
  const std::lock_guard guard(gatewayLock_);
  if (!Initialized || !client_ || !EnsureLogin(AccountName, AccountPassword)) return RecNotInitiated;
  std::int32_t result = PostRequest(ArchivePage, {{"SessionID", sessionId_}});
  if (result != 0) return result;
  // Rows are gathered apart from Items and moved over only at the end, so an early return below
  // does not replace the list with a partial one.
  std::vector<std::unique_ptr<TSIFI>> rows;
  bool leftOut = false;
  try {
    TxmlParser& document = ParsedResponse();
    // Only the archive's list is a list: a refused call, or an answer without one (even one
    // that says 0), read as an empty archive would let the sync delete every recording here.
    if (!document.ReadString("ErrorCodeID").empty()) result = ReadServiceAnswer(document);
    if (result != 0) return result;
    if (!document.SelectPath("response/data")) return RecUnknownError;
    for (bool found = document.FindFirstChild("row"); found; found = document.FindNextChild()) {
      // Deleted entries are skipped on purpose and do not mark the list as incomplete, unlike rows
      // that cannot be read.
      if (SameTextAscii(document.ReadString("Typ"), "DELETED")) continue;
      // A row whose values do not convert is left out; the others stay.
      try {
        auto item = std::make_unique<TSIFI>();
        item->RecorderId = RecorderID;
        // The gateway writes the number with a blank, as in "012 3456", which has to go before the
        // conversion.
        item->Kanum = StrToInt(WithoutBlanks(document.ReadString("KANUM")));
        item->Title = document.ReadString("Title");
        const std::optional<TDateTime> start = ParseArchiveDate(document.ReadString("StartDate"));
        if (!start) {
          leftOut = true;
          continue;
        }
        item->TimeStart = *start;
        // The archive gives a length instead of an end; 90 minutes add 0.0625 of a day to the
        // start.
        item->TimeEnd = *start + EncodeTimeWrapped(0, StrToInt(document.ReadString("DurationMin")), 0);
        item->ShortDesc = document.ReadString("TVCategory");
        item->ExtRecID1 = StrToInt(document.ReadString("RecordOrderID"));
        rows.push_back(std::move(item));
      } catch (const std::exception&) {
        leftOut = true;
      }
    }
  } catch (const std::exception&) {
    return RecUnknownError;
  }
  // Taken only now, so users of the shared lists do not wait for the network. The order is gateway
  // lock first, then lists; taking them the other way round elsewhere could deadlock.
  const TSharedListsGuard lists(*this);
  Items = std::move(rows);
  ItemsIncomplete = leftOut;
  return 0;
}

void TRecorderSaveTV::ShowRecordings(HWND) {
  std::string target;
  {
    const std::lock_guard guard(gatewayLock_);
    if (!Initialized || !client_ || !EnsureLogin(AccountName, AccountPassword)) return;
    // The page takes the account in its address, as the service gives it.
    target = WebUrl + MobilePage + "?&username=" + FormEncode(AccountName) + "&password=" + FormEncode(AccountPassword);
  }
  // The address is built under the lock but opened after its release, so a slow shell start does
  // not hold up the task thread's gateway calls.
  ShellOpen(target);
}

std::int32_t TRecorderSaveTV::ShowSetup() {
  TfrmSetRecSaveTV form(ModalDialogOwner());
  // Returns 0 after OK and 2 otherwise. The form is local, so its pointer to this recorder ends
  // with the call.
  return form.Execute(*this) ? 0 : 2;
}

}  // namespace qv
