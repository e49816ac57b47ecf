#pragma once
// Where the program's windows and broadcasts live on the session bus. A window that other
// programs may talk to owns a well-known name made of its class and title, so that "find the
// window of class C titled T" is "does the bus know that name".
#include <string>

namespace qv {

inline constexpr char WindowInterface[] = "net.ostrel.Quorvane.Window";
inline constexpr char BroadcastObjectPath[] = "/Broadcast";
inline constexpr char BroadcastInterface[] = "net.ostrel.Quorvane.Broadcast";
inline constexpr char BroadcastSignal[] = "Message";
inline constexpr char AccessDeniedError[] = "net.ostrel.Quorvane.Error.AccessDenied";

struct TWindowBusAddress {
  std::string Service;  // "net.ostrel.Window.c<class>.t<title>"
  std::string Path;     // "/Window/c<class>/t<title>"
};

// Letters and digits of the class and title stay, every other byte becomes "_" and two hex
// digits, so any class and title give a valid and distinct address.
TWindowBusAddress WindowBusAddress(const std::string& windowClass, const std::string& title);

}  // namespace qv
