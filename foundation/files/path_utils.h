#pragma once
// Path and file-name helpers on the native rules: the separator is "/", a path is absolute when
// it begins with "/", and the root "/" is never cut from a path. The names keep their
// historical "Backslash" where callers know them so.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Path plus "/" when it is not empty and does not end with "/": the way to form a folder prefix.
std::string AddTrailingBackslash(std::string_view Path);
// Path without one final "/", except for the root "/".
std::string RemoveTrailingBackslash(std::string_view Path);
// Url plus "/" when it is not empty and does not end with "/".
std::string AddTrailingSlash(std::string_view Url);
// True when the path contains two backslashes in a row or "//" anywhere.
bool IsNetworkPath(std::string_view Path);

// The file name without folder and without its last extension (all from the last ".").
std::string ExtractFileNameNoExt(std::string_view FileName);
// What follows the last "/", of that what follows the last "\", of that what follows the last ":".
std::string ExtractUrlFileName(std::string_view Path);
// The path up to its last "/" that is not the root "/"; the path itself when there is none.
std::string ExtractParentFolder(std::string_view Path);
// At most 255 characters behind the last "/"; the path itself when it has no "/".
std::string ExtractLastFolderName(std::string_view Path);
// Lower-cased (ASCII and the letters of the Windows-1252 repertoire), the first character and
// every one after "/" or "\" upper-cased (ASCII letters only), then RemoveTrailingBackslash.
std::string CapitalizePath(std::string_view Path);

// True when anything (a file, a folder) is at Path; false for an empty path and when it cannot
// be looked at.
bool PathExists(const std::string& Path);
// True when Path names a file (not a folder); false when it cannot be looked at.
bool FileExists(const std::string& Path);
// True when Dir is a folder the process may enter. The current directory is left alone.
bool CanEnterDirectory(const std::string& Dir);
// Size of the first file (not folder) that FileName names; "*" and "?" in its name part match
// like a directory search. 0 when there is none.
std::int64_t GetFileSizeByName(const std::string& FileName);

}  // namespace qv
