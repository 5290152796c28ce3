// Copies one file to another DOS path, byte for byte: inside the kernel where
// it can (copy_file_range, else sendfile; a file of a CD image read in place
// from the image file, at its offset), else through buffered streams with
// a copy buffer of the sizes below. Failures are reported on standard error (the file's name as
// given,
// ": ", the text, ": ", the system's description of the error) and returned
// as a code; nothing is shown on the screen.
#pragma once

#include <cstdint>

enum CopyResult : int16_t {
  kCopyOk = 0,
  kCopyNoMemory = 1,      // "Not enough memory to copy file"
  kCopyCloseOutput = 2,   // "close failed on output file"
  kCopyCloseInput = 3,    // "close failed on input file"
  kCopyOpenInput = 4,     // "open failed on input file"
  kCopyCreateOutput = 5,  // "create failed on output file"
  kCopyWriteOutput = 6,   // "write failed on output file"
  kCopyReadInput = 7,     // "read failed on input file"
};

// The source is opened first, so a missing source leaves the destination as
// it was. The copy is written under a working name and renamed over the
// destination once whole and flushed (DosFOpenReplacement): a copy that cannot
// be finished (a full disk, a failing read, a signal) leaves the old file as it
// was and no working file; a hard link in the destination's place is
// replaced, never written through; a read-only destination stays.
int16_t CopyFile(const char* source, const char* destination);

// The copy buffer sizes tried in turn, largest first.
constexpr uint16_t kCopyBufferSizes[] = {4096, 2048, 1024, 512, 256};
