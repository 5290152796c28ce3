// What every way of running setup (full screen, line interface, replay) does
// alike as it starts.
#pragma once

#include <string>

// Says on standard error why setup cannot start ("setup: " and error) and
// returns status, for main to end with.
int StartFailed(const std::string& error, int status);

// Starts writing the answers to file: the record is put in place when the
// program ends normally and before an ending signal ends it. False with
// *error when the record cannot be started.
bool StartRecording(const std::string& file, std::string* error);
