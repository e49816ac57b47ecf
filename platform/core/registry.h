#pragma once
// The registry as the program uses it: the hives HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each
// kept as a REGEDIT4 text file "<hive name>.reg" below the registry root, and `TRegistry`, the
// class-library style object that opens one key at a time and reads and writes its values.
//
// Key paths use "\" between keys; a path that begins with "\" starts at the hive, any other at
// the open key (or at the hive when none is open). Key and value names match without regard to
// case and keep the spelling they were first written with; the empty value name is the key's
// default value. Every call works on the hive file as it is now, so changes made by other
// objects and other processes are seen at once (see registry_hive_file.h).
//
// HKEY_CLASSES_ROOT is no file of its own but a view of the user's "Software\Classes" over the
// machine's: a key is read from the user's classes when it exists there, else from the
// machine's; sub-key names are the union of both. Changes go to the user's classes when the key
// exists there, else to the machine's.
//
// Reading follows the class library: ReadString, ReadBinaryData and ReadMultiString give an
// empty result for a missing value, ReadInteger and ReadBool raise ERegistryException (guard
// them with ValueExists); a value of another type raises ERegistryException for every read,
// and so does a write that cannot be done (read-only key, key deleted meanwhile, file error).
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum HKEY : std::uint32_t {
  HKEY_CLASSES_ROOT = 0x80000000,
  HKEY_CURRENT_USER = 0x80000001,
  HKEY_LOCAL_MACHINE = 0x80000002,
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary, rdMultiString };

class ERegistryException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Tests run as root, where file modes cannot make a write fail: a hook set for a hive
// (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE) is asked before every change of it with the key's
// path below the hive, and true makes the change fail as one without the rights would. An empty
// hook removes it. The hook belongs to the module that sets it: a plug-in or server library
// with its own copy of this code writes past it.
using TRegistryWriteFault = std::function<bool(const std::string& keyPath)>;
void SetRegistryWriteFault(HKEY hive, TRegistryWriteFault fault);

// QUORVANE_REGISTRY_ROOT when set, else "quorvane/registry" in the user's config folder.
std::string RegistryRootFolder();

class TRegistry {
public:
  TRegistry() = default;

  HKEY RootKey() const { return rootKey_; }
  // Closes the open key.
  void SetRootKey(HKEY rootKey);

  // The open key's path below the hive, without a leading "\"; empty when none is open.
  std::string CurrentPath() const;

  // Opens the key, creating it with any missing parents when `canCreate` is set. False when it
  // does not exist (or could not be created); the previous key then stays open.
  bool OpenKey(std::string_view key, bool canCreate);
  // Opens an existing key for reading only.
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();

  bool KeyExists(std::string_view key) const;
  // Deletes the key with all its sub-keys; false when there is no such key or it cannot be done.
  bool DeleteKey(std::string_view key);
  // Names of the open key's sub-keys and values, sorted without regard to case.
  std::vector<std::string> GetKeyNames() const;
  std::vector<std::string> GetValueNames() const;

  bool ValueExists(std::string_view name) const;
  // rdUnknown for a missing value and for types other than those named.
  TRegDataType GetDataType(std::string_view name) const;
  // False when there is no such value or it cannot be deleted.
  bool DeleteValue(std::string_view name);

  // Texts are UTF-8; a string value's text ends at its first zero byte.
  std::string ReadString(std::string_view name) const;
  void WriteString(std::string_view name, std::string_view value);
  // DWORD values.
  std::int32_t ReadInteger(std::string_view name) const;
  void WriteInteger(std::string_view name, std::int32_t value);
  // Stored as the DWORD 1 or 0; any non-zero DWORD reads as true.
  bool ReadBool(std::string_view name) const;
  void WriteBool(std::string_view name, bool value);
  // Binary values; values of unknown type are read as their raw bytes too.
  std::vector<std::uint8_t> ReadBinaryData(std::string_view name) const;
  void WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data);
  // Multi-string values; the texts must not be empty or hold a zero byte.
  std::vector<std::string> ReadMultiString(std::string_view name) const;
  void WriteMultiString(std::string_view name, const std::vector<std::string>& values);

private:
  struct Value;
  std::vector<std::string> Resolve(std::string_view key) const;
  Value ReadValue(std::string_view name) const;
  void WriteValue(std::string_view name, std::uint32_t type, std::string data);

  HKEY rootKey_ = HKEY_CURRENT_USER;
  bool readOnly_ = false;
  std::vector<std::string> currentPath_;  // empty: the hive itself
};

}  // namespace qv
