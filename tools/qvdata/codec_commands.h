#pragma once
// The subcommands on compression, the container and the letter cipher.
#include "tools/qvdata/command.h"

namespace qv::qvdata {

int HzlCompress(const TArguments& arguments);
int HzlDecompress(const TArguments& arguments);
int Pack(const TArguments& arguments);
int Unpack(const TArguments& arguments);
int Pc1Encrypt(const TArguments& arguments);
int Pc1Decrypt(const TArguments& arguments);

}  // namespace qv::qvdata
