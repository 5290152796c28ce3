/*
 * Holds the text that main writes to standard output for --help, joined from adjacent literals
 * into one array.
 */
#include "viewtext/help_text.h"

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header makes this one visible to main.
const char kHelpText[] =
    "Usage: viewtext FILENAME\n"
    "Shows the text file FILENAME (CR LF is read as a newline, a Ctrl-Z ends the text), then\n"
    "waits for one key and tells by the exit status whether it was Enter.\n"
    "\n"
    "Exit status:\n"
    "  0  the key was Enter\n"
    "  1  any other key, or the input ended before a key came; also when FILENAME cannot be\n"
    "     opened or not exactly one argument is given (no key is waited for then)\n"
    "  2  the text could not be written (no key is waited for then)\n"
    "\n"
    "  viewtext --help     shows this text\n"
    "  viewtext --version  shows the version\n"
    "Any other argument is a file name: a file named --help is shown by viewtext ./--help.\n";
