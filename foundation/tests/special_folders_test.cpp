/*
 * Checks that repeated slashes shrink to one, both in the helper itself and in the shared data
 * folder taken from the environment.
 */
#include "foundation/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qv {
namespace {

// Sets an environment variable for one test and puts the old value back.
class TScopedEnvironment {
public:
  TScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~TScopedEnvironment() {
    // An unset variable is removed again, not left behind as an empty one.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
  // Not copied, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SpecialFolders, SharedDataFolderHasNoDoubledSeparators) {
  TScopedEnvironment publicData("QUORVANE_PUBLIC_DATA", "/tmp//quorvane///public/");
  EXPECT_EQ(GetSharedDataFolder(), "/tmp/quorvane/public");
}

TEST(SpecialFolders, ReduceDoubledSeparators) {
  EXPECT_EQ(ReduceDoubledSeparators("//a//b/c///"), "/a/b/c/");
  EXPECT_EQ(ReduceDoubledSeparators(""), "");
}

}  // namespace
}  // namespace qv
