// CD-ROM drives on a disc image (disc_image.h), the second kind of drive
// beside the host folder. The drive table marks them (DosDrive::image); the
// DOS services that read ask here for such a drive instead of the host: a
// name's entry, opening a file, a folder's listing, the disc's size. Every
// write is refused as on any CD-ROM, before it reaches the image.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"

// Opens the image (an ISO 9660 image, or a CUE sheet) and maps the letter to
// it as a CD-ROM drive. False with *error saying what is wrong with the image
// (without its name); the drive is then left as it was.
bool MountImageDrive(int drive, const std::string& file, std::string* error);

bool IsImageDrive(int drive);
// The image drive whose image is that host file (the same file however it is
// named), or -1.
int ImageDriveOf(const std::string& file);
// Whether the drive's root holds a plain file of that DOS name.
bool ImageRootHoldsFile(int drive, const std::string& dosName);

// MapBeneath's answer on an image drive: relPath is the DOS path on the disc,
// hostPath the image file followed by it, for messages.
HostResult MapOnImage(const DosName& name, HostName* host);
struct DiscImage;

// A file of an image read in place: its data lies in one run of the volume.
struct ImageRun {
  std::shared_ptr<const DiscImage> image;  // null: not read in place
  uint64_t start = 0;
  uint64_t size = 0;
  uint64_t pos = 0;
};

// A file found by MapOnImage, open for reading; -1 with errno. Where its
// data can be read in place, *run says where and the descriptor is only a
// placeholder for the handle (the image's); else the descriptor holds a copy
// of the file read out of the image.
int OpenOnImage(int drive, const std::string& relPath, ImageRun* run);
// Reads at the run's position and moves it on; -1 with errno.
ssize_t ReadImageRun(ImageRun* run, void* buffer, size_t count);
// lseek's answer on a run (whence SEEK_SET, SEEK_CUR or SEEK_END).
off_t SeekImageRun(ImageRun* run, off_t offset, int whence);
// The C stream of a run, read only; null with errno.
std::FILE* ImageRunStream(const ImageRun& run);
// Where a run's bytes from its position to its end lie in the host file
// that holds the image: its descriptor (the image's, open while the run
// holds the image) and the offset there. True only on a track of 2048-byte
// sectors; a raw track's data is cut by each sector's header and
// error-correction bytes.
bool ImageRunInHostFile(const ImageRun& run, int* fd, uint64_t* at, uint64_t* size);
// DosFindFirst in the folder dirName of an image drive.
int FindOnImage(const DosName& dirName, const std::string& pattern, uint8_t attributes,
                DosFindData* found);
// The disc's size in bytes.
uint64_t ImageBytes(int drive);

// Every file is read out of the image, none read in place (for tests: both
// ways must read alike).
void SetImageReadsInPlace(bool inPlace);

// Closes every image.
void ResetImageDrives();
