#pragma once
// What the options window, the channel configuration and the print window need of the user
// settings beyond their public fields, so those windows can be tested against small fakes.
//
// The options window writes its pages back into the fields, then commits (SaveToFile, then
// NotifyChanged); the multi-monitor byte (MultiMonitorMode) is copied into the window layer's
// own mode. The channel configuration sets the user's channel numbers, keeps its list style in
// ConfigChannelBoxStyle and commits. The print window reads and writes its seven option flags
// (PrintOption1..PrintOption7) and keeps its page borders in winsettings.xml, not here.
#include <cstdint>
#include <string>

namespace qv {

class ISettingsCommit {
public:
  // Writes the settings file; false when it could not be written (the reason is logged).
  virtual bool SaveToFile() = 0;
  // Tells every listener window, which has handled it when the call returns.
  virtual void NotifyChanged() = 0;

protected:
  ~ISettingsCommit() = default;
};

class IChannelNumberEditor : public ISettingsCommit {
public:
  // The number text of the channel; empty when it has none.
  virtual void GetChannelNumber(std::int32_t ChannelId, std::string& Number) const = 0;
  // Replaces the channel's number by Number without surrounding blanks; blanks only remove it.
  virtual void SetChannelNumber(std::int32_t ChannelId, const std::string& Number) = 0;
  virtual void ClearChannelNumbers() = 0;

protected:
  ~IChannelNumberEditor() = default;
};

}  // namespace qv
