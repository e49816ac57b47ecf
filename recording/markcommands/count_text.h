#pragma once
// A language text that carries counts: each "%d" in turn takes the next of the values.
#include <initializer_list>
#include <string>

namespace qv {

std::string CountText(const std::string& Format, std::initializer_list<int> Values);

}  // namespace qv
