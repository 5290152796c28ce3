// What replacing a file safely needs beyond the DOS services: a new file is
// written under a temporary name, flushed to the disk and renamed over the
// old one, so that a full disk, a kill or a power cut leaves the old file or
// the new one, never a torn one. And the host path of a DOS name, for a
// signal handler that can only call rename on paths prepared before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Renames from onto to, replacing to when it exists (which DosRename, as DOS,
// refuses): in one step, so to is always the old file or the new one. Both on
// one drive. 0 or a DOS error code: 2 when from is missing, 5 when to is a
// read-only file or a directory, 17 for two drives.
int DosReplace(const char* from, const char* to);

// Writes the file's data through to the disk (fsync). 0 or a DOS error code.
int DosFlushFile(const char* path);

// A DOS directory's host folder, open (O_PATH) beneath its drive's root: for
// the routines that run at the end of the program, which act on names in it
// with renameat and unlinkat alone. -1 when it is not a directory there.
int DosOpenFolder(const char* dosDir);

// The host path a DOS path stands for, existing or to be created, into out
// (size bytes with the NUL). False when the path maps to no host path or it
// does not fit.
bool DosHostPath(const char* path, char* out, std::size_t size);

// A file setup writes over (a driver, an added file, a batch or location
// file, the saves) is never written in place. The new one is made under a
// working name in the same folder, written, then placed: its mode set to the
// old file's, flushed to the disk, closed and renamed over the old one in one
// step, and the folder flushed after the rename. A hard link in the old one's
// place is replaced, never written through. An old file without write
// permission, or a folder, is refused (access denied) when the new file is
// made and again before the rename, and stays as it is.
//
// The working name is the target's with its last letter a "$" (DIGI.DR$), or
// the one given. It is made with O_EXCL and never followed: a plain file
// there with no other link is what a run ended outright left, and goes;
// anything else (a link, a folder, a FIFO, a file linked elsewhere too) is
// left alone and the next name is taken, its last letter a digit (DIGI.D$1
// to DIGI.D$9). One working file at a time: while it exists, any end of the
// program (a signal too) removes it, through the folder's handle.

// The new file on a DOS handle (read and write), or as a stream ("w+b", with
// errno set as DosFOpen sets it, and DosRefusalReason).
int DosCreateReplacement(const char* target, uint16_t* handle, const char* workingName = nullptr);
std::FILE* DosFOpenReplacement(const char* target);

// Places the new file over its target and frees the handle (closes the
// stream). 0; access denied when the target turned read-only or a folder;
// a general failure (errno kept) when the flush or the close failed. The
// working file is gone unless it was placed.
int DosPlaceReplacement(uint16_t handle);
int DosPlaceReplacement(std::FILE* stream);

// A working name left by a run ended outright, removed when what is there is
// a leftover of ours (a plain file with no other link); anything else stays.
void DosRemoveLeftover(const char* workingPath);

// Gives the new file up: closed and removed, the target untouched.
void DosDropReplacement(uint16_t handle);
void DosDropReplacement(std::FILE* stream);
