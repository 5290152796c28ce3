// DOS file and directory services over the drive table (see dos_drives.h).
// Paths are DOS paths: an optional drive letter and colon, backslashes,
// relative to the drive's current directory unless they start with a
// backslash. Results are 0 for success or a DOS error code:
//   2 file not found, 3 path not found, 4 too many open files,
//   5 access denied, 6 invalid handle, 15 invalid drive, 18 no more files.
// Where DOS would raise a critical error (drive not ready, write protected,
// a failing disk) the registered critical-error routine is called and the
// operation is repeated on retry.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kDosOk = 0;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosInvalidFunction = 1;
constexpr int kDosInvalidAccess = 12;
constexpr int kDosCurrentDirectory = 16;  // removing a current directory
constexpr int kDosNotSameDevice = 17;
// What a call returns when the critical-error routine does not retry: the
// critical error code plus 19, as DOS's extended errors number them.
constexpr int kDosWriteProtected = 19;
constexpr int kDosNotReady = 21;
constexpr int kDosGeneralFailure = 31;

enum DosOpenMode { kDosRead = 0, kDosWrite = 1, kDosReadWrite = 2 };

int DosOpen(const char* path, int mode, uint16_t* handle);  // function 3Dh
int DosCreate(const char* path, uint16_t* handle);          // 3Ch: create or truncate
int DosClose(uint16_t handle);                              // 3Eh
int DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* read);            // 3Fh
int DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* written);  // 40h
int DosFileLength(uint16_t handle, uint32_t* length);
int DosDelete(const char* path);                  // 41h
int DosRename(const char* from, const char* to);  // 56h

struct DosFindData {
  uint8_t attributes;  // 0x10 directory, 0x02 hidden, 0x01 read-only
  uint32_t size;
  char name[13];  // 8.3, upper case
};
// Find first (4Eh) with an exact name or a pattern with ? and *; attributes
// as DOS takes them (0x10 includes directories, 0x02 hidden files).
int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found);

int DosMakeDir(const char* path);    // 39h
int DosRemoveDir(const char* path);  // 3Ah
int DosChangeDir(const char* path);  // 3Bh: current directory of the drive the path names
// 47h: current directory of drive (0 default, 1 A, ...), without drive and
// leading backslash, at most 64 bytes with the NUL.
int DosGetCurrentDir(int drive, char* buffer);
int DosGetCurrentDrive();  // 19h: 0 for A
// 0Eh: selects the drive (0 for A) when it exists; returns the number of
// drive letters, as DOS does.
int DosSelectDrive(int drive);
// 36h: drive 0 default, 1 A, ... On an invalid drive sectorsPerCluster is 0xFFFF.
void DosDiskFree(int drive, uint16_t* sectorsPerCluster, uint16_t* bytesPerSector,
                 uint16_t* availableClusters, uint16_t* totalClusters);

// A C stream on a DOS path, for the code that reads and writes with the
// standard library (text files, driver headers, file copies). The mode is
// fopen's; "t" reads DOS text (CR LF as newline, Ctrl-Z ends it) is not done
// here: streams are binary and callers that want DOS text mode translate.
std::FILE* DosFOpen(const char* path, const char* mode);

// Where the bytes of a file opened for reading lie on the host, when they lie
// in another host file than the stream's own: a file of a CD image read in
// place lies in the image file, at an offset.
struct DosFileBytes {
  int fd = -1;  // the file holding them, open while the stream is; -1: none
  uint64_t start = 0;
  uint64_t size = 0;
};
// DosFOpen(path, "rb"), saying in *bytes where its bytes lie (fd -1 for a
// stream that reads its own descriptor, or that has none to copy from).
std::FILE* DosFOpenRead(const char* path, DosFileBytes* bytes);

// Why the last open or create refused a name when DOS's code (access denied)
// does not say it: a link in its place that leads off the drive or to
// nothing. Null when there is no such reason; every open and create sets it.
const char* DosRefusalReason();

// At most 20 handles, as a DOS process has; 0 to 4 are the standard devices,
// so files get 5 to 19. DosFOpen streams do not take a handle.
constexpr int kDosHandleCount = 20;
constexpr int kDosFirstFileHandle = 5;
// Closes every open handle.
void ResetDosFiles();

// Where DosDiskFree learns the free and total bytes of a drive, given its
// root's open handle; null puts back the default (fstatvfs). Tests use it to
// fake very large disks.
using FreeSpaceProbe = bool (*)(int rootFd, uint64_t* freeBytes, uint64_t* totalBytes);
void SetFreeSpaceProbe(FreeSpaceProbe probe);
