// A stand-in for an outside recording program. It appends its working folder and each
// argument, one per line, to the file named by FAKEREC_LOG (a line "--" ends the run), then
// sleeps FAKEREC_SLEEP_MS milliseconds and exits with FAKEREC_EXIT (0 by default).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int Number(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* log = std::getenv("FAKEREC_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << "cwd " << std::filesystem::current_path().string() << "\n";
    for (int i = 1; i < argc; ++i) out << "arg " << argv[i] << "\n";
    out << "--\n";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(Number("FAKEREC_SLEEP_MS")));
  return Number("FAKEREC_EXIT");
}
