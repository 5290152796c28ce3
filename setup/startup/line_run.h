// setup in the line interface (setup/ui/line_interface.h): the screens as
// lines of text on standard output, the answers lines of standard input.
#pragma once

#include <string>

#include "setup/host/host_plan.h"

// Runs setup to its end, recording to answers.file when answers.use is
// Record. note, when not empty, is why the full screen is not used; it opens
// the output. Returns only a status of a start that failed.
int RunLineInterface(const AnswerOptions& answers, const std::string& note);
