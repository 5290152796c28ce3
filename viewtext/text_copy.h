// Copying a text file's text to a file descriptor.
#pragma once

#include "viewtext/text_file.h"

// Reads the whole text of file and writes it to fd, one write per block. Returns 0 when all of
// it went out, else the errno of the write that failed; no more of the file is read after that.
int CopyText(TextFile* file, int fd);
