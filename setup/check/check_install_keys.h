// The install keys that name things: DiskSpace, AddFiles and AddBatchs;
// ExeName, which names the location file; and the SETUP program on the medium
// that the SETUP.BAT of every install starts.
#pragma once

#include "setup/check/check_context.h"
#include "setup/check/check_setup_keys.h"

void CheckInstallKeys(const CheckContext& context, const KeyLines& keys);
