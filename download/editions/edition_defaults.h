#pragma once
// The default values of the edition object's built-in addresses, keys and names, which the
// data servers, brand packs and index files are made with (also by the tools).
namespace qv {

inline constexpr const char* DefaultWebAddress = "http://www.quorvane.de/";
inline constexpr const char* DefaultBrandPackPassword = "zorbaketlinwhexu";
// The key of the client information string, in the stored code page ("\xB6" is the pilcrow).
inline constexpr const char* DefaultClientInfoKey = "\xB6~&8+5?4";
inline constexpr const char* IndexFileName = "dir_410.dat";

}  // namespace qv
