/*
 * Plays the recording service over HTTP on the loopback address, with its state in memory. A
 * posted request is logged, then answered by a fault set for its page or by the page's own
 * handler, which returns a TAnswer that is wrapped in XML at the end. Login creates the session
 * ids that the other pages ask for, and orders created here show up in the archive. The server's
 * thread and the test's calls share this state under lock_, which the handlers take themselves, so
 * no caller may hold it.
 */
#include "peers/onlinerec/online_rec_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace qv::peers {
namespace {


int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes form encoding: "a%2Bb+c" becomes "a+b c". A percent sign without two hex digits after it
// stays as it is.
std::string FormDecode(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      plain += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// Splits at the separators before decoding, so an encoded "&" or "=" stays part of its name or
// value. "a=1&&b" gives a as "1" and b as empty; of a repeated name the last value stays.
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (!pair.empty()) {
      fields[FormDecode(pair.substr(0, equals))] = equals == std::string::npos ? "" : FormDecode(pair.substr(equals + 1));
    }
    // When no separator is left, end is the body's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return fields;
}

// The element text in the escapes the program's own XML reader takes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '<' || c == '>' || c == '&') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "&#x%02X", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Element(const std::string& name, const std::string& value) {
  return "<" + name + ">" + Escaped(value) + "</" + name + ">\r\n";
}

// "2008-3-05 9:05" as the gateway's requests write it.
bool ReadRequestDate(const std::string& text, std::tm& time) {
  // Year and month stay as written, 2008 and 3, not in the counting std::tm normally uses.
  // MinutesOf and ArchiveDate rely on that.
  time = {};
  return std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                     &time.tm_min) == 5;
}

// Minutes since 1970, for differences between two dates. The copy is shifted to years from 1900
// and months from 0, as timegm expects; timegm reads it as UTC, so no change to summer time alters
// a duration.
long MinutesOf(const std::tm& time) {
  std::tm copy = time;
  copy.tm_year -= 1900;
  copy.tm_mon -= 1;
  return static_cast<long>(timegm(&copy) / 60);
}

// Pads the numbers and adds seconds: "2008-3-05 9:05" comes out as "2008-03-05 09:05:00".
std::string ArchiveDate(const std::tm& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", time.tm_year, time.tm_mon, time.tm_mday,
                time.tm_hour, time.tm_min);
  return text;
}

}  // namespace

TOnlineRecServer::TOnlineRecServer(std::string UserName, std::string Password, int Port)
    : userName_(std::move(UserName)), password_(std::move(Password)), wantedPort_(Port) {}

TOnlineRecServer::~TOnlineRecServer() { Stop(); }

std::string TOnlineRecServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool TOnlineRecServer::Start() {
  server_ = std::make_unique<httplib::Server>();
  // An answer goes out at once, not after the client acknowledges its headers.
  server_->set_tcp_nodelay(true);
  server_->Post(R"(/stv/httpgateway/([A-Za-z]+\.cfm))", [this](const httplib::Request& request,
                                                                httplib::Response& response) {
    const std::string page = request.matches[1];
    TOnlineRecFault fault;
    bool faulty = false;
    {
      // The lock ends with this block, before the delay and the handlers: a slow answer must not
      // block other calls, and the handlers lock again. Requests that a fault answers are logged
      // too.
      const std::lock_guard guard(lock_);
      requests_.push_back({request.path, request.get_header_value("Content-Type"), request.body});
      if (const auto found = faults_.find(page); found != faults_.end()) {
        fault = found->second;
        faulty = true;
      }
    }
    // The delay combines with the other kinds of fault; a fault with nothing but a delay goes on
    // to the normal answer.
    if (faulty && fault.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.DelayMs));
    // An HTTP status goes before a raw body, and a raw body before a service code.
    if (faulty && fault.HttpStatus != 0) {
      response.status = fault.HttpStatus;
      if (!fault.Location.empty()) response.set_header("Location", fault.Location);
      response.set_content("<html><body>" + std::to_string(fault.HttpStatus) + "</body></html>", "text/html");
      return;
    }
    if (faulty && fault.RawBody) {
      response.set_content(*fault.RawBody, "text/xml");
      return;
    }
    const std::map<std::string, std::string> fields = FormFields(request.body);
    TAnswer answer;
    if (faulty && fault.ServiceCode) {
      // A refusal changes nothing on the service.
      answer = {*fault.ServiceCode, fault.ServiceMessage, "", ""};
    } else if (page == "doLogin.cfm") {
      answer = Login(fields);
    } else if (!SessionValid(fields)) {
      // The session is checked before the page name, so an unknown page gets 404 only with a valid
      // session.
      answer = {OnlineRecNoSession, "Session abgelaufen", "", ""};
    } else if (page == "createRecordOrder.cfm") {
      answer = CreateOrder(fields);
    } else if (page == "deleteRecordOrder.cfm") {
      answer = DeleteOrder(fields);
    } else if (page == "getVideoArchive.cfm") {
      answer = Archive();
    } else {
      response.status = 404;
      return;
    }
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>\r\n";
    // The login page has this element even when refused, then with an empty value.
    if (page == "doLogin.cfm") body += Element("SessionID", answer.Session);
    body += Element("ErrorCodeID", std::to_string(answer.Code));
    body += Element("ErrorMessage", answer.Message);
    // Data is already built from elements, so escaping it here would destroy its markup.
    body += "<data>\r\n" + answer.Data + "</data>\r\n</response>\r\n";
    response.set_content(body, "text/xml");
  });
  // Both outcomes are normal pages that differ only in their text. This page opens no session and
  // is not logged.
  server_->Get("/stv/m/index.cfm", [this](const httplib::Request& request, httplib::Response& response) {
    const bool known = request.get_param_value("username") == userName_ &&
                       request.get_param_value("password") == password_;
    response.set_content(known ? "<html><body>Videoarchiv</body></html>" : "<html><body>Login</body></html>",
                         "text/html");
  });
  // Binding happens before the thread starts, so the port, also one picked for a wanted port of 0,
  // is known when Start returns.
  port_ = wantedPort_ == 0 ? server_->bind_to_any_port("127.0.0.1")
                           : (server_->bind_to_port("127.0.0.1", wantedPort_) ? wantedPort_ : -1);
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the listening loop runs would not reach it: the loop would wait for ever.
  for (int wait = 0; wait < 2000 && !server_->is_running(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // False when the loop is not running after about two seconds of waiting.
  return server_->is_running();
}

// Stopping the server ends the listening loop, which the join waits for. A second call finds no
// thread to join, so the destructor may follow an explicit stop.
void TOnlineRecServer::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// Page is the name as in the path, such as "doLogin.cfm". The fault replaces an earlier one for
// that page and holds for every request until ClearFaults.
void TOnlineRecServer::SetFault(const std::string& Page, TOnlineRecFault Fault) {
  const std::lock_guard guard(lock_);
  faults_[Page] = std::move(Fault);
}

void TOnlineRecServer::ClearFaults() {
  const std::lock_guard guard(lock_);
  faults_.clear();
}

void TOnlineRecServer::AddArchiveRow(TOnlineRecRow Row) {
  const std::lock_guard guard(lock_);
  archive_.push_back(std::move(Row));
}

// Later requests with an old id are refused until a new login; orders and the login count stay.
void TOnlineRecServer::DropSessions() {
  const std::lock_guard guard(lock_);
  sessions_.clear();
}

std::vector<TOnlineRecRequest> TOnlineRecServer::Requests() const {
  const std::lock_guard guard(lock_);
  return requests_;
}

// Refused logins count too, but not those a fault answered before Login ran.
int TOnlineRecServer::Logins() const {
  const std::lock_guard guard(lock_);
  return logins_;
}

std::map<int, TOnlineRecRow> TOnlineRecServer::Orders() const {
  const std::lock_guard guard(lock_);
  return orders_;
}

bool TOnlineRecServer::SessionValid(const std::map<std::string, std::string>& Fields) const {
  const auto session = Fields.find("SessionID");
  if (session == Fields.end()) return false;
  const std::lock_guard guard(lock_);
  for (const std::string& known : sessions_)
    if (known == session->second) return true;
  return false;
}

TOnlineRecServer::TAnswer TOnlineRecServer::Login(const std::map<std::string, std::string>& Fields) {
  const std::lock_guard guard(lock_);
  ++logins_;
  const auto name = Fields.find("username");
  const auto password = Fields.find("password");
  if (name == Fields.end() || password == Fields.end() || name->second != userName_ || password->second != password_)
    return {OnlineRecLoginFailed, "Benutzername oder Passwort falsch", "", ""};
  // The id joins the login count and the number of sessions held before this one: the third login
  // with one session held gets "S1003-1". As the count only grows, an id does not return after
  // DropSessions.
  sessions_.push_back("S" + std::to_string(1000 + logins_) + "-" + std::to_string(sessions_.size()));
  return {0, "", "", sessions_.back()};
}

TOnlineRecServer::TAnswer TOnlineRecServer::CreateOrder(const std::map<std::string, std::string>& Fields) {
  std::tm start{}, end{};
  const auto kanum = Fields.find("KANUM");
  // The presence checks must come before the calls to at, which throws for a missing field. An end
  // not later than the start is refused in the same way, before an order number is used up.
  if (kanum == Fields.end() || !Fields.contains("Startdate") || !Fields.contains("Enddate") ||
      !ReadRequestDate(Fields.at("Startdate"), start) || !ReadRequestDate(Fields.at("Enddate"), end) ||
      MinutesOf(end) <= MinutesOf(start))
    return {OnlineRecMissingField, "Angaben fehlen", "", ""};
  const std::lock_guard guard(lock_);
  const int id = nextOrder_++;
  // The length is the difference in minutes: from 9:05 to 10:35 on one day gives "90".
  orders_[id] = {"PLANNED", kanum->second, "", ArchiveDate(start), std::to_string(MinutesOf(end) - MinutesOf(start)),
                 "", std::to_string(id)};
  return {0, "", Element("RecordOrderID", std::to_string(id)), ""};
}

TOnlineRecServer::TAnswer TOnlineRecServer::DeleteOrder(const std::map<std::string, std::string>& Fields) {
  const auto order = Fields.find("RecordOrderID");
  const std::lock_guard guard(lock_);
  // Erase returns 0 for an unknown number, so deleting an order twice is refused the second time.
  // Rows from AddArchiveRow cannot be deleted here.
  if (order == Fields.end() || orders_.erase(std::atoi(order->second.c_str())) == 0)
    return {OnlineRecUnknownOrder, "Aufnahme nicht gefunden", "", ""};
  return {0, "", "", ""};
}

TOnlineRecServer::TAnswer TOnlineRecServer::Archive() {
  const std::lock_guard guard(lock_);
  // Rows added by a test come first, in the order added, then the orders by rising number; the
  // copy keeps archive_ itself free of orders.
  std::vector<TOnlineRecRow> rows = archive_;
  for (const auto& [id, order] : orders_) rows.push_back(order);
  std::string data;
  for (const TOnlineRecRow& row : rows) {
    data += "<row>\r\n" + Element("Typ", row.Typ) + Element("KANUM", row.Kanum) + Element("Title", row.Title) +
            Element("StartDate", row.StartDate) + Element("DurationMin", row.DurationMin) +
            Element("TVCategory", row.TVCategory) + Element("RecordOrderID", row.RecordOrderID) + "</row>\r\n";
  }
  return {0, "", data, ""};
}

}  // namespace qv::peers
