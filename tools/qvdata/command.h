#pragma once
// What a qvdata subcommand receives and how it reports trouble.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::qvdata {

// A failure the user caused or can mend: printed as "qvdata: <command>: <text>", exit code 1.
class ECommandError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TArguments {
  std::map<std::string, std::string> options;  // "--mode" -> "2"
  std::vector<std::string> files;              // IN, OUT or what the command's usage names

  // The option's text, empty when absent.
  std::string Option(const std::string& name) const;
  // A whole number within minimum..maximum, or fallback when absent; raises ECommandError.
  long long NumberOption(const std::string& name, long long minimum, long long maximum,
                         long long fallback) const;
};

struct TCommand {
  const char* name;
  const char* usage;                   // the arguments after the name
  std::vector<std::string> options;    // the options it accepts, each with one value
  int (*run)(const TArguments& arguments);
  std::size_t fileCount = 2;         // the file arguments it expects
  const char* filesText = "IN and OUT";
};

// Every subcommand, in the order the help lists them.
const std::vector<TCommand>& Commands();

}  // namespace qv::qvdata
