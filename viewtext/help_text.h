// What "viewtext --help" prints.
#pragma once

extern const char kHelpText[];
