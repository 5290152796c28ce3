/*
 * Answers the reading side of DOS drives that stand on a disc image. Mounting parses the image and
 * stores it under the drive's number; later calls fetch it through ImageOf, which gives null
 * unless the drive table marks the drive. Opening a file ends in one of two ways: a run, read
 * straight from the image by ReadImageRun, SeekImageRun or a C stream over both, or a descriptor
 * on a copy read out of the image. The arrays of images, run starts and last copies share the
 * drive number as index and must change together, since the latter two refer to entries of the
 * image.
 */
#include "setup/dos/image_drive.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "setup/base/module_state.h"
#include "setup/dos/disc_image.h"
#include "setup/dos/dos_drives.h"

namespace {
// Shared, because each open ImageRun holds the image too: remounting or resetting the drive does
// not close it under a reader.
std::array<std::shared_ptr<DiscImage>, kDosDriveCount> images;
// Where each file of an image lies when it can be read in place (found on
// its first open): entry index -> start, or UINT64_MAX when it cannot.
std::array<std::map<size_t, uint64_t>, kDosDriveCount> runs;
// The file last read out of each drive's image, kept for the next open of
// it (a copy opens its source twice: to see that it opens, then to copy).
struct ReadOut {
  // Points into the entries of the mounted image, so it must be cleared whenever that image is
  // replaced.
  const DiscEntry* entry = nullptr;
  HostFd fd;
};
std::array<ReadOut, kDosDriveCount> readOut;
bool readsInPlace = true;
const ModuleReset kReset(ResetImageDrives);

// A file of its own on the read-out copy: its own position, read only.
int OpenAgain(int fd) {
  return open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
}

const DiscImage* ImageOf(int drive) {
  // The mark is asked first because an image stays in the array even when the table no longer
  // marks its drive.
  if (!DriveEntry(drive).image) return nullptr;
  return images[static_cast<size_t>(drive)].get();
}

const DiscEntry* EntryOf(const DiscImage& image, const std::string& dosPath) {
  const auto at = image.byPath.find(dosPath);
  return at == image.byPath.end() ? nullptr : &image.entries[at->second];
}
}  // namespace

bool MountImageDrive(int drive, const std::string& file, std::string* error) {
  if (drive < 0 || drive >= kDosDriveCount) {
    *error = "no such drive";
    return false;
  }
  auto image = std::make_shared<DiscImage>();
  // Opening comes before any change, so a bad image leaves the previous mount untouched.
  if (!OpenDiscImage(file, image.get(), error)) return false;
  MountDrive(drive, DriveKind::CdRom, file);
  MarkImageDrive(drive);
  // What was remembered belongs to the old image: entry 5 of the new one would otherwise be read
  // at the start found for the old entry 5.
  readOut[static_cast<size_t>(drive)] = ReadOut{};
  runs[static_cast<size_t>(drive)].clear();
  images[static_cast<size_t>(drive)] = std::move(image);
  return true;
}

bool IsImageDrive(int drive) { return ImageOf(drive) != nullptr; }

int ImageDriveOf(const std::string& file) {
  struct stat wanted;
  if (stat(file.c_str(), &wanted) != 0) return -1;
  for (int drive = 0; drive < kDosDriveCount; ++drive) {
    const DiscImage* image = ImageOf(drive);
    struct stat st;
    // Device and inode together identify the file, so a link or another spelling of the path still
    // matches.
    if (image && stat(DriveEntry(drive).hostRoot.c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
        st.st_ino == wanted.st_ino) {
      return drive;
    }
  }
  return -1;
}

bool ImageRootHoldsFile(int drive, const std::string& dosName) {
  const DiscImage* image = ImageOf(drive);
  const DiscEntry* entry = image ? EntryOf(*image, dosName) : nullptr;
  return entry && !entry->isDirectory;
}

HostResult MapOnImage(const DosName& name, HostName* host) {
  const DiscImage* image = ImageOf(name.drive);
  if (!image) return HostResult::NotReady;
  const std::string& path = name.path;
  *host = HostName{"", DriveEntry(name.drive).hostRoot, true, true};
  if (path.empty()) return HostResult::Ok;
  // "DIR\FILE.TXT" gives the parent "DIR", and "FILE.TXT" gives "", the root. A missing parent is
  // PathNotFound, while a missing last part is still Ok with the name marked as not existing.
  const size_t cut = path.rfind('\\');
  const std::string parent = cut == std::string::npos ? "" : path.substr(0, cut);
  if (!image->children.count(parent)) return HostResult::PathNotFound;
  const std::string where = DriveEntry(name.drive).hostRoot + "/" + path;
  const DiscEntry* entry = EntryOf(*image, path);
  *host = HostName{path, where, entry != nullptr, entry && entry->isDirectory};
  return HostResult::Ok;
}

int OpenOnImage(int drive, const std::string& relPath, ImageRun* run) {
  *run = ImageRun{};
  const DiscImage* image = ImageOf(drive);
  const DiscEntry* entry = image ? EntryOf(*image, relPath) : nullptr;
  if (!entry || entry->isDirectory) {
    errno = entry ? EISDIR : ENOENT;
    return -1;
  }
  // The entry lies inside the entries array, so the pointer difference is its index, the key used
  // in runs.
  const size_t index = static_cast<size_t>(entry - image->entries.data());
  auto& known = runs[static_cast<size_t>(drive)];
  auto at = known.find(index);
  if (at == known.end()) {
    uint64_t start = 0;
    // A failed search is stored as well, so each entry is searched at most once per mount.
    at = known.emplace(index, FindDiscFileRun(*image, *entry, &start) ? start : UINT64_MAX).first;
  }
  if (at->second != UINT64_MAX && readsInPlace) {
    // A duplicate, so that closing the handle leaves the image's own descriptor open. The offset
    // they share does not matter to the run, which keeps its own position.
    const int fd = fcntl(image->track.fd.Get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return -1;
    *run = ImageRun{images[static_cast<size_t>(drive)], at->second, entry->size, 0};
    return fd;
  }
  ReadOut& last = readOut[static_cast<size_t>(drive)];
  if (last.entry != entry) {
    // The slot is emptied before the new file is read out, so a failure cannot leave the old entry
    // paired with a wrong descriptor.
    last = ReadOut{};
    HostFd fd(OpenDiscFile(*image, *entry));
    if (!fd.Valid()) return -1;
    last = ReadOut{entry, std::move(fd)};
  }
  const int again = OpenAgain(last.fd.Get());
  if (again >= 0) return again;
  // Without /proc the read-out copy itself is handed over.
  last.entry = nullptr;
  // With the slot's entry cleared, the next open reads the file out afresh instead of trusting a
  // descriptor given away here.
  return last.fd.Release();
}

int FindOnImage(const DosName& dirName, const std::string& pattern, uint8_t attributes,
                DosFindData* found) {
  const DiscImage* image = ImageOf(dirName.drive);
  if (!image) return kDosPathNotFound;
  const auto listing = image->children.find(dirName.path);
  if (listing == image->children.end()) return kDosPathNotFound;
  // The first match in listing order is the answer.
  for (const size_t index : listing->second) {
    const DiscEntry& entry = image->entries[index];
    if (!DosNameMatches(pattern, entry.dosName)) continue;
    // 0x10 is the DOS directory attribute: folders are reported only when the search asks for
    // them, files whatever it asks.
    if (entry.isDirectory && !(attributes & 0x10)) continue;
    // Every file of a CD-ROM is read-only.
    found->attributes = entry.isDirectory ? 0x10 : 0x01;
    // DOS has 32 bits for the size, so a larger file shows 4294967295.
    found->size =
        entry.isDirectory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(entry.size, 0xFFFFFFFF));
    std::snprintf(found->name, sizeof found->name, "%s", entry.dosName.c_str());
    return kDosOk;
  }
  return kDosNoMoreFiles;
}

ssize_t ReadImageRun(ImageRun* run, void* buffer, size_t count) {
  // A seek may have gone past the end; without this test the subtraction below would wrap. With
  // size 1000 and position 900, a request for 512 bytes becomes 100.
  if (run->pos >= run->size) return 0;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, run->size - run->pos));
  const ssize_t got =
      ReadDiscData(*run->image, run->start + run->pos, static_cast<char*>(buffer), wanted);
  // Moves by what was read, not what was wanted, so a short read is continued without a gap.
  if (got > 0) run->pos += static_cast<uint64_t>(got);
  return got;
}

off_t SeekImageRun(ImageRun* run, off_t offset, int whence) {
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(run->pos)
                                            : static_cast<int64_t>(run->size);
  // Refuses a target before the start and leaves the position alone: in a run of 1000 bytes, -1001
  // from the end fails, while +10 gives 1010, where reads return 0.
  if (offset < -base) {
    errno = EINVAL;
    return -1;
  }
  run->pos = static_cast<uint64_t>(base + offset);
  return static_cast<off_t>(run->pos);
}

namespace {
ssize_t StreamRead(void* cookie, char* buffer, size_t count) {
  return ReadImageRun(static_cast<ImageRun*>(cookie), buffer, count);
}
// The stream library expects the resulting position back through offset, not as the return value.
int StreamSeek(void* cookie, off64_t* offset, int whence) {
  const off_t at = SeekImageRun(static_cast<ImageRun*>(cookie), *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}
int StreamClose(void* cookie) {
  delete static_cast<ImageRun*>(cookie);
  return 0;
}
}  // namespace

std::FILE* ImageRunStream(const ImageRun& run) {
  // The stream gets its own copy, starting at the run's current position; reading it does not move
  // the caller's run. StreamClose frees the copy.
  auto* cookie = new ImageRun(run);
  std::FILE* stream = fopencookie(
      cookie, "rb", cookie_io_functions_t{StreamRead, nullptr, StreamSeek, StreamClose});
  // No stream exists to call StreamClose, so the copy is freed here.
  if (!stream) delete cookie;
  return stream;
}

bool ImageRunInHostFile(const ImageRun& run, int* fd, uint64_t* at, uint64_t* size) {
  if (!run.image || run.image->track.sectorSize != 2048) return false;
  // Clamped so that a position past the end yields a size of 0 rather than a wrapped one.
  const uint64_t pos = std::min(run.pos, run.size);
  *fd = run.image->track.fd.Get();
  *at = run.image->track.start + run.start + pos;
  *size = run.size - pos;
  return true;
}

uint64_t ImageBytes(int drive) {
  const DiscImage* image = ImageOf(drive);
  return image ? image->bytes : 0;
}

// Takes effect at the next open; runs already handed out go on reading in place.
void SetImageReadsInPlace(bool inPlace) { readsInPlace = inPlace; }

void ResetImageDrives() {
  readsInPlace = true;
  for (auto& file : readOut) file = ReadOut{};
  for (auto& known : runs) known.clear();
  for (auto& image : images) image.reset();
}
