#pragma once
// The online recording service as its recorder meets it: form POSTs to the gateway pages below
// "/stv/httpgateway/" answered with a "response" XML document ("SessionID", "ErrorCodeID",
// "ErrorMessage", "data" with "RecordOrderID" or the archive's "row"s), and the mobile page
// "/stv/m/index.cfm". One account; a login gives a session that the other pages want. Listens
// on 127.0.0.1 only and records every gateway request as it came.
//
// Fault modes per page (the page's file name, "doLogin.cfm" say): a fixed HTTP status (with a
// Location), a fixed service code, a body that is no XML, a delay before answering.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace qv::peers {

// Service codes of the gateway.
inline constexpr int OnlineRecLoginFailed = 416;
inline constexpr int OnlineRecNoSession = 438;
inline constexpr int OnlineRecUnknownOrder = 445;
inline constexpr int OnlineRecMissingField = 342;

struct TOnlineRecFault {
  int HttpStatus = 0;    // answer with this status (0: serve)
  std::string Location;  // the Location header of a HttpStatus reply
  std::optional<int> ServiceCode;
  std::string ServiceMessage = "Fehler";
  std::optional<std::string> RawBody;  // answer with this body instead of the document
  int DelayMs = 0;                     // wait before answering
};

// A video archive row as the gateway sends it; texts, so that a test can send bad ones.
struct TOnlineRecRow {
  std::string Typ = "PLANNED";
  std::string Kanum;      // "ddd dddd"
  std::string Title;
  std::string StartDate;  // "yyyy-mm-dd hh:nn:ss"
  std::string DurationMin;
  std::string TVCategory;
  std::string RecordOrderID;
};

struct TOnlineRecRequest {
  std::string Path;
  std::string ContentType;
  std::string Body;
};

class TOnlineRecServer {
public:
  TOnlineRecServer(std::string UserName, std::string Password, int Port = 0);
  ~TOnlineRecServer();
  TOnlineRecServer(const TOnlineRecServer&) = delete;
  TOnlineRecServer& operator=(const TOnlineRecServer&) = delete;

  // Binds and starts serving on a thread of its own; false when the port cannot be bound.
  bool Start();
  void Stop();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>".
  std::string BaseUrl() const;

  void SetFault(const std::string& Page, TOnlineRecFault Fault);
  void ClearFaults();
  void AddArchiveRow(TOnlineRecRow Row);
  // Ends every session, as the service does after a while.
  void DropSessions();

  std::vector<TOnlineRecRequest> Requests() const;
  int Logins() const;
  // The record orders now planned, by id.
  std::map<int, TOnlineRecRow> Orders() const;

private:
  struct TAnswer {
    int Code = 0;
    std::string Message;
    std::string Data;  // the lines inside "data"
    std::string Session;
  };
  TAnswer Login(const std::map<std::string, std::string>& Fields);
  TAnswer CreateOrder(const std::map<std::string, std::string>& Fields);
  TAnswer DeleteOrder(const std::map<std::string, std::string>& Fields);
  TAnswer Archive();
  bool SessionValid(const std::map<std::string, std::string>& Fields) const;

  std::string userName_, password_;
  int wantedPort_ = 0;
  int port_ = -1;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  mutable std::mutex lock_;
  std::map<std::string, TOnlineRecFault> faults_;
  std::vector<TOnlineRecRow> archive_;
  std::map<int, TOnlineRecRow> orders_;
  std::vector<std::string> sessions_;
  std::vector<TOnlineRecRequest> requests_;
  int logins_ = 0;
  int nextOrder_ = 5001;
};

}  // namespace qv::peers
