// qvdata COMMAND [OPTIONS] FILES: works on the program's data files from the command line.
#include <exception>
#include <iostream>

#include "tools/qvdata/command.h"

namespace qv::qvdata {
namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Returns the usage exit code so that callers can return it directly; --help ignores it and ends
// with 0.
int Usage(std::ostream& out) {
  out << "usage: qvdata COMMAND [OPTIONS] FILES\n";
  for (const auto& command : Commands()) out << "  qvdata " << command.name << " " << command.usage << "\n";
  return ExitUsage;
}

int UsageError(const TCommand& command, const std::string& text) {
  std::cerr << "qvdata: " << command.name << ": " << text << "\nusage: qvdata " << command.name << " "
            << command.usage << "\n";
  return ExitUsage;
}

int Run(int argc, char** argv) {
  if (argc < 2) return Usage(std::cerr);
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    Usage(std::cout);
    return 0;
  }
  // Stays null when no name matches. The pointer refers into what Commands() returns and is used
  // until the command has run.
  const TCommand* command = nullptr;
  for (const auto& candidate : Commands())
    if (name == candidate.name) command = &candidate;
  if (!command) {
    std::cerr << "qvdata: unknown command \"" << name << "\"\n";
    return Usage(std::cerr);
  }
  TArguments arguments;
  for (int k = 2; k < argc; ++k) {
    const std::string word = argv[k];
    // A bare "--" or a word with a single dash counts as a file.
    if (word.size() > 2 && word.starts_with("--")) {
      bool known = false;
      for (const auto& option : command->options) known = known || option == word;
      if (!known) return UsageError(*command, "unknown option " + word);
      if (k + 1 == argc) return UsageError(*command, "option " + word + " needs a value");
      // The next word is taken as the value even if it starts with dashes. An option given twice
      // keeps its last value.
      arguments.options[word] = argv[++k];
    } else {
      arguments.files.push_back(word);
    }
  }
  // Commands index arguments.files without checking its size, so this test must come before they
  // run.
  if (arguments.files.size() != command->fileCount)
    return UsageError(*command, std::string("expects ") + command->filesText);
  try {
    // The command's result becomes the exit code; an exception becomes a message and exit code 1.
    return command->run(arguments);
  } catch (const std::exception& e) {
    std::cerr << "qvdata: " << command->name << ": " << e.what() << "\n";
    return ExitFailure;
  }
}

}  // namespace
}  // namespace qv::qvdata

int main(int argc, char** argv) { return qv::qvdata::Run(argc, argv); }
