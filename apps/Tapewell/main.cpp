// Tapewell, the console recorder the TV-card recorder starts to plan and delete recordings.
#include <string>
#include <vector>

#include "tvcard/recorder/tapewell.h"

int main(int argc, char** argv) {
  return qv::RunTapewell(std::vector<std::string>(argv, argv + argc));
}
