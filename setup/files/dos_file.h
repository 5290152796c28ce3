// Thin wrappers over the DOS file services for the setup files and their
// writers. Each returns 1 when DOS reported success and 0 otherwise; handles
// are DOS handles (see setup/dos/dos_files.h).
#pragma once

#include <cstdint>

// Opens an existing file for reading.
int FileOpenRead(const char* path, uint16_t* handle);
// Creates a file with the normal attribute, or truncates an existing one.
int FileCreate(const char* path, uint16_t* handle);
int FileClose(uint16_t handle);

// Reads up to count bytes; got receives the number read (0 at the end).
int FileRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* got);
// Writes count bytes; written receives the number DOS wrote (fewer when the
// disk is full, which DOS does not report as an error).
int FileWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* written);
// The file's length in bytes; the file position is left where it was.
int FileLength(uint16_t handle, uint32_t* length);
