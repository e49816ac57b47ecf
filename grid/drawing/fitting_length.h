#pragma once
// How much of a text fits a line, found with few measures.
#include <QStringView>

#include <functional>

namespace qv {

// The longest start of `rest` that fits, searched from a guess: in steps that double away from
// it until the other side is found, then halving. A text grows as it gets longer, so this finds
// the count that a walk one character at a time finds; a guess that is right takes two measures.
qsizetype FittingLength(QStringView rest, qsizetype guess, const std::function<bool(QStringView)>& fits);

}  // namespace qv
