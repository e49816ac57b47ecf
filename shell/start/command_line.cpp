/*
 * Turns the argument list into a TCommandLine by bringing each argument to one spelling and
 * comparing it with the known switches.
 */
#include "shell/start/command_line.h"

namespace qv {

namespace {

std::string NormalisedSwitch(std::string argument) {
  for (char& c : argument) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Just the first character is replaced, so "//d" becomes "-/d" and matches nothing.
  if (!argument.empty() && (argument[0] == '+' || argument[0] == '/')) argument[0] = '-';
  return argument;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  for (const std::string& argument : arguments) {
    const std::string name = NormalisedSwitch(argument);
    if (name == "-tlmr") {
      line.TellmarEdition = true;
    } else if (name == "-remove") {
      // "-remove" and "-stop" write the same field, so their order counts; the other switches just
      // set a flag.
      line.InstanceCommand = icRemove;
    } else if (name == "-stop") {
      line.InstanceCommand = icStop;
    } else if (name == "-log") {
      line.LogMode = true;
    } else if (name == "-debug") {
      line.DebugMode = true;
    } else if (name == "-d") {
      line.StartInTray = true;
    } else if (name == "-silent" || name == "-s") {
      line.SilentRemoval = true;
    } else if (name == "-keepuserfiles") {
      line.KeepUserFiles = true;
    }
  }
  return line;
}

}  // namespace qv
