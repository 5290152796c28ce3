#include "setup/dos/image_drive.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "setup/base/module_state.h"
#include "setup/dos/disc_image.h"
#include "setup/dos/dos_drives.h"

namespace {
std::array<std::unique_ptr<DiscImage>, kDosDriveCount> images;
// The file last read out of each drive's image, kept for the next open of
// it (a copy opens its source twice: to see that it opens, then to copy).
struct ReadOut {
  const DiscEntry* entry = nullptr;
  HostFd fd;
};
std::array<ReadOut, kDosDriveCount> readOut;
const ModuleReset kReset(ResetImageDrives);

// A file of its own on the read-out copy: its own position, read only.
int OpenAgain(int fd) {
  return open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
}

const DiscImage* ImageOf(int drive) {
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
  auto image = std::make_unique<DiscImage>();
  if (!OpenDiscImage(file, image.get(), error)) return false;
  MountDrive(drive, DriveKind::CdRom, file);
  MarkImageDrive(drive);
  readOut[static_cast<size_t>(drive)] = ReadOut{};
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
    if (image && stat(image->file.c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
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
  const size_t cut = path.rfind('\\');
  const std::string parent = cut == std::string::npos ? "" : path.substr(0, cut);
  if (!image->children.count(parent)) return HostResult::PathNotFound;
  const std::string where = DriveEntry(name.drive).hostRoot + "/" + path;
  const DiscEntry* entry = EntryOf(*image, path);
  *host = HostName{path, where, entry != nullptr, entry && entry->isDirectory};
  return HostResult::Ok;
}

int OpenOnImage(int drive, const std::string& relPath) {
  const DiscImage* image = ImageOf(drive);
  const DiscEntry* entry = image ? EntryOf(*image, relPath) : nullptr;
  if (!entry || entry->isDirectory) {
    errno = entry ? EISDIR : ENOENT;
    return -1;
  }
  ReadOut& last = readOut[static_cast<size_t>(drive)];
  if (last.entry != entry) {
    last = ReadOut{};
    HostFd fd(OpenDiscFile(*image, *entry));
    if (!fd.Valid()) return -1;
    last = ReadOut{entry, std::move(fd)};
  }
  const int again = OpenAgain(last.fd.Get());
  if (again >= 0) return again;
  // Without /proc the read-out copy itself is handed over.
  last.entry = nullptr;
  return last.fd.Release();
}

int FindOnImage(const DosName& dirName, const std::string& pattern, uint8_t attributes,
                DosFindData* found) {
  const DiscImage* image = ImageOf(dirName.drive);
  if (!image) return kDosPathNotFound;
  const auto listing = image->children.find(dirName.path);
  if (listing == image->children.end()) return kDosPathNotFound;
  for (const size_t index : listing->second) {
    const DiscEntry& entry = image->entries[index];
    if (!DosNameMatches(pattern, entry.dosName)) continue;
    if (entry.isDirectory && !(attributes & 0x10)) continue;
    // Every file of a CD-ROM is read-only.
    found->attributes = entry.isDirectory ? 0x10 : 0x01;
    found->size =
        entry.isDirectory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(entry.size, 0xFFFFFFFF));
    std::snprintf(found->name, sizeof found->name, "%s", entry.dosName.c_str());
    return kDosOk;
  }
  return kDosNoMoreFiles;
}

uint64_t ImageBytes(int drive) {
  const DiscImage* image = ImageOf(drive);
  return image ? image->bytes : 0;
}

void ResetImageDrives() {
  for (auto& file : readOut) file = ReadOut{};
  for (auto& image : images) image.reset();
}
