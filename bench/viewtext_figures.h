// The viewtext figures: 200 MB of CR LF text against tr -d '\r' and cat, and
// write calls to a terminal.
#pragma once

#include "tests/support/temp_dir.h"

void PrintViewtextFigures(int runs, const TempDir& scratch);
