// The fake setup-window library of the calendar recorder, Calpane.so. Instead of a dialog it
// answers from "Calpane.answers" beside itself (lines "name=value" for remind, playsound,
// showdialog, minutes, busy, soundfile and result; what is not named stays as passed in, the
// result is 1 unless named) and appends each call's values, as passed in, to "Calpane.calls"
// there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>

namespace {

std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return ".";
  const std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::map<std::string, std::string> ReadAnswers(const std::string& file) {
  std::map<std::string, std::string> answers;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) answers[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return answers;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void ShowSetupWindow(std::uint8_t* remind, std::uint8_t* playSound,
                                                                       std::uint8_t* showDialog, std::int32_t* minutes,
                                                                       std::int32_t* busy, char** soundFile,
                                                                       std::int32_t* dialogResult) {
  // The text handed back must outlive the call only until the caller copies it.
  static std::string returnedSound;
  const std::string folder = OwnFolder();
  std::ofstream(folder + "/Calpane.calls", std::ios::app)
      << "remind=" << int{*remind} << " playsound=" << int{*playSound} << " showdialog=" << int{*showDialog}
      << " minutes=" << *minutes << " busy=" << *busy << " soundfile=" << (*soundFile ? *soundFile : "") << "\n";
  const auto answers = ReadAnswers(folder + "/Calpane.answers");
  const auto number = [&](const char* name, auto& target) {
    if (const auto found = answers.find(name); found != answers.end())
      target = static_cast<std::remove_reference_t<decltype(target)>>(std::atoi(found->second.c_str()));
  };
  number("remind", *remind);
  number("playsound", *playSound);
  number("showdialog", *showDialog);
  number("minutes", *minutes);
  number("busy", *busy);
  if (const auto found = answers.find("soundfile"); found != answers.end()) {
    returnedSound = found->second;
    *soundFile = returnedSound.data();
  }
  *dialogResult = 1;
  number("result", *dialogResult);
}
