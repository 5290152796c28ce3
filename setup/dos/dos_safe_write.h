// What replacing a file safely needs beyond the DOS services: a new file is
// written under a temporary name, flushed to the disk and renamed over the
// old one, so that a full disk, a kill or a power cut leaves the old file or
// the new one, never a torn one. And the host path of a DOS name, for a
// signal handler that can only call rename on paths prepared before.
#pragma once

#include <cstddef>

// Renames from onto to, replacing to when it exists (which DosRename, as DOS,
// refuses): in one step, so to is always the old file or the new one. Both on
// one drive. 0 or a DOS error code: 2 when from is missing, 5 when to is a
// read-only file or a directory, 17 for two drives.
int DosReplace(const char* from, const char* to);

// Writes the file's data through to the disk (fsync). 0 or a DOS error code.
int DosFlushFile(const char* path);

// The host path a DOS path stands for, existing or to be created, into out
// (size bytes with the NUL). False when the path maps to no host path or it
// does not fit.
bool DosHostPath(const char* path, char* out, std::size_t size);
