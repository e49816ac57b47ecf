// The edition module: its pictures are the resource table embedded beside this code (see
// CMakeLists.txt); the only code is the export that names the module.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t ModifierID() { return 0; }
