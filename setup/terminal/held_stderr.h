// Error output held back while the full screen is up: whatever the program
// writes to standard error then would garble the picture, so it goes to a
// temporary file and is printed once the terminal is the shell's again.
#pragma once

// Sends fd 2 to a temporary file when it is a terminal (output redirected to a
// file is left alone). False when nothing is held.
bool HoldStderr();
// Puts fd 2 back and copies what was held to it. Async-signal-safe: only
// dup2, lseek, read, write and close.
void ReleaseStderr();
