/*
 * Reads the folders below the root into memory, then sorts and renumbers each chain of siblings
 * and writes the positions back. A root that opens but has no subkey gets the default folder
 * instead. Each helper opens its own registry key, so a failure stays with that folder.
 */
#include "tvcard/hardware/channel_tree.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/registry.h"

namespace qv {
namespace {

constexpr char EnumValue[] = "Enum";
constexpr char FilterValue[] = "FilterOP";

struct TFolder {
  std::string path;  // below the hive
  // A folder without a readable number keeps -1 and so sorts ahead of those numbered from 0.
  std::int32_t order = -1;
  std::vector<TFolder> children;
};

bool FitsLimit(const std::string& parent, const std::string& name) {
  // The 2 counts the backslash joining the names and the one put in front when the key is opened.
  // A parent of 200 characters takes a name of 57, not 58.
  return parent.size() + name.size() + 2 <= ChannelTreePathLimit;
}

std::vector<TFolder> ReadFolders(const std::string& parent) {
  std::vector<TFolder> folders;
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly("\\" + parent)) return folders;
  for (const std::string& name : reg.GetKeyNames()) {
    // A skipped folder takes its whole subtree with it; neither is renumbered.
    if (!FitsLimit(parent, name)) continue;
    TFolder folder;
    folder.path = parent + "\\" + name;
    TRegistry values;
    values.SetRootKey(HKEY_LOCAL_MACHINE);
    if (values.OpenKeyReadOnly("\\" + folder.path)) {
      try {
        if (values.ValueExists(EnumValue)) folder.order = values.ReadInteger(EnumValue);
      } catch (const ERegistryException&) {
        // A value of another type counts as none.
      }
    }
    folder.children = ReadFolders(folder.path);
    folders.push_back(std::move(folder));
  }
  return folders;
}

void WriteOrder(const std::string& path, std::int32_t order) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey("\\" + path, false)) return;
  try {
    reg.WriteInteger(EnumValue, order);
  } catch (const ERegistryException&) {
    // Left as it was; the next folder goes on.
  }
}

void Renumber(std::vector<TFolder>& chain) {
  // Done before the size check, so the children of a lone folder are still put in order.
  for (TFolder& folder : chain) Renumber(folder.children);
  if (chain.size() < 2) return;
  // Stable, so equal values keep the order the registry listed them in: values 5, none, 5 sort as
  // -1, 5, 5 and become 0, 1, 2.
  std::stable_sort(chain.begin(), chain.end(),
                   [](const TFolder& a, const TFolder& b) { return a.order < b.order; });
  for (std::size_t i = 0; i < chain.size(); ++i) {
    chain[i].order = static_cast<std::int32_t>(i);
    WriteOrder(chain[i].path, chain[i].order);
  }
}

void AddDefaultFolder(const std::string& root) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // The root has to exist already, since opening with `true` creates missing keys.
  if (!reg.KeyExists("\\" + root) || !reg.OpenKey("\\" + root + "\\" + DefaultChannelFolder, true))
    return;
  try {
    reg.WriteString(FilterValue, "*");
    reg.WriteInteger(EnumValue, 0);
  } catch (const ERegistryException&) {
    // The folder stays as far as it was written.
  }
}

bool RootHasNoSubKey(const std::string& root) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  return reg.OpenKeyReadOnly("\\" + root) && reg.GetKeyNames().empty();
}

}  // namespace

void KeepChannelTree(const std::string& root, std::size_t channelCount) {
  if (channelCount == 0 || root.empty() || root.size() >= ChannelTreePathLimit + 1) return;
  std::vector<TFolder> folders = ReadFolders(root);
  // An empty list can also mean that the root did not open or that its names were too long, so the
  // root is looked at again before anything is added.
  if (folders.empty() && RootHasNoSubKey(root)) {
    AddDefaultFolder(root);
    return;
  }
  Renumber(folders);
}

}  // namespace qv
