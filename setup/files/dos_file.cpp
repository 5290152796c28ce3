/*
 * Reduces the status of each DOS file call to 1 or 0; which error occurred is lost here.
 */
#include "setup/files/dos_file.h"

#include "setup/dos/dos_files.h"

int FileOpenRead(const char* path, uint16_t* handle) {
  return DosOpen(path, kDosRead, handle) == kDosOk ? 1 : 0;
}

int FileCreate(const char* path, uint16_t* handle) {
  return DosCreate(path, handle) == kDosOk ? 1 : 0;
}

int FileClose(uint16_t handle) { return DosClose(handle) == kDosOk ? 1 : 0; }

int FileRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* got) {
  return DosRead(handle, buffer, count, got) == kDosOk ? 1 : 0;
}

// A result of 1 does not prove that everything was written: the caller must also compare written
// with count.
int FileWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* written) {
  return DosWrite(handle, buffer, count, written) == kDosOk ? 1 : 0;
}

int FileLength(uint16_t handle, uint32_t* length) {
  return DosFileLength(handle, length) == kDosOk ? 1 : 0;
}
