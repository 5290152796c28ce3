// The medium's files as the host holds them, where DOS sees less than is
// there: a SETUP.CFG that is no regular file, its real size, and two host
// names that are one name to DOS.
#pragma once

#include <cstdint>
#include <string>

#include "setup/check/check_context.h"

// What the host entry called SETUP.CFG (in any case) in hostFolder is, when
// it is there but no regular file DOS could open ("a FIFO", "a character
// device", ...); "" otherwise.
std::string SetupCfgKind(const std::string& hostFolder);

// The size of the host file behind a DOS path, beyond the 32 bits DOS
// counts; -1 when it cannot be found.
int64_t HostFileSize(const std::string& dosPath);

// Every folder of the medium (hostFolder, at most 8 folders deep): names that
// differ only in case, of which DOS sees one.
void CheckCaseTwins(const CheckContext& context, const std::string& hostFolder);
