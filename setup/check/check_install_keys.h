// The install keys that name things: DiskSpace, AddFiles and AddBatchs.
#pragma once

#include "setup/check/check_context.h"
#include "setup/check/check_setup_keys.h"

void CheckInstallKeys(const CheckContext& context, const KeyLines& keys);
