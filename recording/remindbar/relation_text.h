#pragma once
// How the due reminders stand in time, in writing and for speech: the reminder bar's relation
// text and the text it speaks.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace qv {

class TChSetup;
class TRem;

using TTextOf = std::function<std::string(int Number)>;

// The due reminder whose broadcast starts first (the first of equal starts); none for an
// empty list.
const TRem* EarliestReminder(const std::vector<const TRem*>& Due);
// One text for a single reminder, another for several; empty for none.
std::string RelationText(const std::vector<const TRem*>& Due, TDateTime Now, const TTextOf& Text);
// The relation text followed by channel, start time and title of each reminder.
std::string SpeechText(const std::vector<const TRem*>& Due, const std::string& Relation, const TChSetup& Channels,
                       const std::string& TimeFormat);

}  // namespace qv
