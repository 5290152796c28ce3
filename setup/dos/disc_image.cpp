#include "setup/dos/disc_image.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "setup/dos/cue_sheet.h"
#include "setup/dos/dos_path.h"

namespace {

constexpr uint32_t kDataBytes = 2048;
constexpr uint64_t kFirstDescriptor = 16;
constexpr uint64_t kLastDescriptor = kFirstDescriptor + 32;
constexpr uint64_t kShortestRecord = 34;  // a directory record with a name of 1 byte
// Directories are read in small blocks, a file's data in large ones.
constexpr size_t kTreeBlock = 64 * 1024;
constexpr size_t kDataBlock = 1024 * 1024;

// Reads the data bytes of the track's sectors at a place of the volume, as
// if they lay one after the other; short at the end of the track.
ssize_t ReadData(const DiscTrack& track, uint64_t at, char* buffer, size_t count) {
  const uint64_t size = track.sectors * kDataBytes;
  if (at >= size) return 0;
  count = static_cast<size_t>(std::min<uint64_t>(count, size - at));
  size_t done = 0;
  while (done < count) {
    const uint64_t pos = at + done;
    size_t part = count - done;
    uint64_t hostAt = track.start + pos;
    if (track.sectorSize != kDataBytes) {
      const uint64_t sector = pos / kDataBytes;
      const uint64_t within = pos % kDataBytes;
      part = static_cast<size_t>(std::min<uint64_t>(part, kDataBytes - within));
      hostAt = track.start + sector * track.sectorSize + track.dataOffset + within;
    }
    const ssize_t got = pread(track.fd.Get(), buffer + done, part, static_cast<off_t>(hostAt));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;  // the file has shrunk since it was opened
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// kDataBlock bytes of zeros, mapped from no file: pages that are never
// written cost no memory, where a block taken from the heap is cleared page
// by page (calloc) on every file's first open.
struct ZeroBlock {
  void* at = MAP_FAILED;
  bool Map() {
    if (at == MAP_FAILED) {
      at = mmap(nullptr, kDataBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    return at != MAP_FAILED;
  }
  ZeroBlock() = default;
  ZeroBlock(const ZeroBlock&) = delete;
  ZeroBlock& operator=(const ZeroBlock&) = delete;
  ~ZeroBlock() {
    if (at != MAP_FAILED) munmap(at, kDataBlock);
  }
};

// libarchive's view of the volume: a stream that seeks.
struct VolumeStream {
  const DiscTrack* track = nullptr;
  uint64_t pos = 0;
  uint64_t blockAt = 0;  // where the last block read starts
  uint64_t size = 0;
  size_t blockSize = kTreeBlock;  // of the next read
  std::unique_ptr<char[]> block;  // not cleared: every read fills what it returns
  size_t blockHeld = 0;
  // Where a file's data lies is all that is wanted: blocks of zeros stand
  // for the sectors (libarchive passes a file's bytes through untouched).
  bool placesOnly = false;
  ZeroBlock zeros;
  const char* last = nullptr;  // the block handed over last, and its size
  size_t lastSize = 0;
};

la_ssize_t StreamRead(archive* a, void* data, const void** block) {
  auto* s = static_cast<VolumeStream*>(data);
  s->blockAt = s->pos;
  if (s->placesOnly) {
    if (!s->zeros.Map()) {
      archive_set_error(a, ENOMEM, "no memory");
      return ARCHIVE_FATAL;
    }
    const size_t got =
        static_cast<size_t>(std::min<uint64_t>(kDataBlock, s->size - std::min(s->pos, s->size)));
    s->pos += got;
    s->last = static_cast<const char*>(s->zeros.at);
    s->lastSize = got;
    *block = s->last;
    return static_cast<la_ssize_t>(got);
  }
  // libarchive is done with the last block when it asks for the next one.
  if (s->blockHeld != s->blockSize) {
    s->block.reset(new char[s->blockSize]);
    s->blockHeld = s->blockSize;
  }
  const ssize_t got = ReadData(*s->track, s->pos, s->block.get(), s->blockHeld);
  if (got < 0) {
    archive_set_error(a, errno, "the image cannot be read: %s", std::strerror(errno));
    return ARCHIVE_FATAL;
  }
  s->pos += static_cast<uint64_t>(got);
  s->last = s->block.get();
  s->lastSize = static_cast<size_t>(got);
  *block = s->last;
  return got;
}

la_int64_t StreamSeek(archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<VolumeStream*>(data);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(s->pos)
                                            : static_cast<int64_t>(s->size);
  if (offset < -base) return ARCHIVE_FATAL;
  const int64_t to = base + offset;
  s->pos = std::min<uint64_t>(static_cast<uint64_t>(to), s->size);
  return static_cast<la_int64_t>(s->pos);
}

la_int64_t StreamSkip(archive*, void* data, la_int64_t request) {
  auto* s = static_cast<VolumeStream*>(data);
  if (request <= 0) return 0;
  const uint64_t skip = std::min<uint64_t>(static_cast<uint64_t>(request), s->size - s->pos);
  s->pos += skip;
  return static_cast<la_int64_t>(skip);
}

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;

// The volume opened by libarchive, primary names only. Null with *error.
Archive OpenVolume(VolumeStream* stream, std::string* error) {
  Archive a(archive_read_new());
  if (!a || archive_read_support_format_iso9660(a.get()) != ARCHIVE_OK ||
      archive_read_set_options(a.get(), "iso9660:!joliet,iso9660:!rockridge") != ARCHIVE_OK) {
    *error = "the ISO 9660 reader cannot be set up";
    return nullptr;
  }
  archive_read_set_read_callback(a.get(), StreamRead);
  archive_read_set_seek_callback(a.get(), StreamSeek);
  archive_read_set_skip_callback(a.get(), StreamSkip);
  archive_read_set_callback_data(a.get(), stream);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) {
    const char* why = archive_error_string(a.get());
    *error = std::string("not a readable ISO 9660 image: ") + (why ? why : "unknown format");
    return nullptr;
  }
  return a;
}

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The primary volume descriptor's size of the volume in sectors; false with
// *error when there is none or the image holds fewer sectors.
bool CheckVolume(const DiscTrack& track, uint64_t* sectors, std::string* error) {
  unsigned char sector[kDataBytes];
  for (uint64_t at = kFirstDescriptor; at < kLastDescriptor; ++at) {
    const ssize_t got =
        ReadData(track, at * kDataBytes, reinterpret_cast<char*>(sector), kDataBytes);
    if (got < 0) {
      *error = std::string("the image cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (got < static_cast<ssize_t>(kDataBytes) || std::memcmp(sector + 1, "CD001", 5) != 0) break;
    if (sector[0] == 255) break;  // the set's terminator
    if (sector[0] != 1) continue;
    const uint32_t blockSize = static_cast<uint32_t>(sector[128]) | sector[129] << 8;
    if (blockSize != kDataBytes) {
      *error = "logical blocks of " + std::to_string(blockSize) + " bytes, not 2048";
      return false;
    }
    *sectors = Le32(sector + 80);
    if (*sectors > track.sectors) {
      *error = "cut short: it holds " + std::to_string(track.sectors) + " of the " +
               std::to_string(*sectors) + " sectors its volume counts";
      return false;
    }
    return true;
  }
  *error = "not an ISO 9660 image (no primary volume descriptor at sector 16)";
  return false;
}

// A disc name as DOS shows it: no ";n" version, no trailing ".".
bool DosComponent(std::string name, std::string* dosName) {
  const size_t version = name.rfind(';');
  if (version != std::string::npos) name.resize(version);
  if (!name.empty() && name.back() == '.') name.pop_back();
  return DosNameFromHost(name, dosName);
}

// The DOS path of a disc path ("DATA/FILE.DAT;1"); false when a component
// has no DOS name.
bool DosPathOf(const std::string& discPath, std::string* dosPath, std::string* dosName) {
  dosPath->clear();
  size_t start = 0;
  while (start < discPath.size()) {
    size_t end = discPath.find('/', start);
    if (end == std::string::npos) end = discPath.size();
    if (end > start) {
      const std::string part = discPath.substr(start, end - start);
      if (part != ".") {
        if (!DosComponent(part, dosName)) return false;
        if (!dosPath->empty()) *dosPath += '\\';
        *dosPath += *dosName;
      }
    }
    start = end + 1;
  }
  return !dosPath->empty() && dosPath->size() <= static_cast<size_t>(kDosPathMax);
}

size_t Depth(const std::string& dosPath) {
  return static_cast<size_t>(std::count(dosPath.begin(), dosPath.end(), '\\'));
}

std::string ParentOf(const std::string& dosPath) {
  const size_t cut = dosPath.rfind('\\');
  return cut == std::string::npos ? "" : dosPath.substr(0, cut);
}

// Every entry libarchive reads, parents before children once sorted by depth;
// an entry whose folder DOS cannot reach is left out.
bool ReadTree(DiscImage* image, std::string* error) {
  VolumeStream stream;
  stream.track = &image->track;
  stream.size = image->track.sectors * kDataBytes;
  Archive a = OpenVolume(&stream, error);
  if (!a) return false;
  std::vector<DiscEntry> read;
  // A plain file's first header by its path: its number and size. Two
  // entries may carry one name; the data is found by the header's number.
  std::map<std::string, std::pair<size_t, uint64_t>> files;
  // Every entry has a directory record of its own, of 34 bytes at least: a
  // tree with more entries reuses folders (each met again, and what is in
  // it), which could go on for ever.
  const uint64_t most = image->bytes / kShortestRecord + 1;
  archive_entry* entry = nullptr;
  for (size_t header = 0;; ++header) {
    if (header > most) {
      *error = "a damaged directory: more entries than an image of its size holds";
      return false;
    }
    const int result = archive_read_next_header(a.get(), &entry);
    if (result == ARCHIVE_EOF) break;
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
      const char* why = archive_error_string(a.get());
      *error = std::string("a damaged directory: ") + (why ? why : "unreadable");
      return false;
    }
    const char* path = archive_entry_pathname(entry);
    if (!path) continue;
    const char* link = archive_entry_hardlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (!link && type != AE_IFREG && type != AE_IFDIR) continue;
    DiscEntry made;
    made.header = header;
    made.isDirectory = !link && type == AE_IFDIR;
    if (!link && type == AE_IFREG) {
      made.size = static_cast<uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
      files.emplace(path, std::make_pair(header, made.size));
    }
    if (!DosPathOf(path, &made.dosPath, &made.dosName)) continue;
    made.discPath = link ? link : path;
    made.isLink = link != nullptr;
    read.push_back(made);
  }
  std::stable_sort(read.begin(), read.end(), [](const DiscEntry& x, const DiscEntry& y) {
    const size_t dx = Depth(x.dosPath), dy = Depth(y.dosPath);
    return dx != dy ? dx < dy : x.dosPath < y.dosPath;
  });
  image->children[""];
  for (auto& made : read) {
    const std::string parent = ParentOf(made.dosPath);
    if (image->byPath.count(made.dosPath) || !image->children.count(parent)) continue;
    if (made.isLink) {
      // The data is the target's.
      const auto target = files.find(made.discPath);
      if (target == files.end()) continue;  // a link to nothing DOS can read
      made.header = target->second.first;
      made.size = target->second.second;
    }
    image->byPath[made.dosPath] = image->entries.size();
    image->children[parent].push_back(image->entries.size());
    if (made.isDirectory) image->children[made.dosPath];
    image->entries.push_back(made);
  }
  return true;
}

}  // namespace

bool IsCueSheetName(const std::string& file) {
  if (file.size() < 4) return false;
  std::string end = file.substr(file.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c); });
  return end == ".cue";
}

bool OpenDiscImage(const std::string& file, DiscImage* image, std::string* error) {
  *image = DiscImage{};
  image->file = file;
  if (IsCueSheetName(file)) {
    if (!ReadCueSheet(file, &image->track, error)) return false;
  } else {
    image->track.fd = HostFd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (!image->track.fd.Valid() || fstat(image->track.fd.Get(), &st) != 0) {
      *error = std::strerror(errno);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      *error = "not a plain file";
      return false;
    }
    image->track.sectorSize = kDataBytes;
    image->track.sectors = static_cast<uint64_t>(st.st_size) / kDataBytes;
    if (st.st_size == 0) {
      *error = "the image is empty";
      return false;
    }
  }
  uint64_t sectors = 0;
  if (!CheckVolume(image->track, &sectors, error)) return false;
  image->bytes = sectors * kDataBytes;
  return ReadTree(image, error);
}

namespace {
// The volume opened by libarchive with the entry's data next; null with
// errno EIO.
Archive OpenAtData(const DiscImage& image, const DiscEntry& entry, VolumeStream* stream) {
  stream->track = &image.track;
  stream->size = image.track.sectors * kDataBytes;
  std::string error;
  Archive a = OpenVolume(stream, &error);
  archive_entry* header = nullptr;
  for (size_t number = 0; a && number <= entry.header; ++number) {
    const int result = archive_read_next_header(a.get(), &header);
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) a.reset();
  }
  const char* path = a ? archive_entry_pathname(header) : nullptr;
  // Anything else: the image is no longer what it was when it was opened.
  if (!path || entry.discPath != path || archive_entry_hardlink(header)) {
    errno = EIO;
    return nullptr;
  }
  // A small file needs no more than its own sectors and the next one.
  stream->blockSize = static_cast<size_t>(
      std::min<uint64_t>(kDataBlock, (entry.size / kDataBytes + 2) * kDataBytes));
  return a;
}
}  // namespace

ssize_t ReadDiscData(const DiscImage& image, uint64_t at, char* buffer, size_t count) {
  if (at >= image.bytes) return 0;
  return ReadData(image.track, at, buffer,
                  static_cast<size_t>(std::min<uint64_t>(count, image.bytes - at)));
}

bool FindDiscFileRun(const DiscImage& image, const DiscEntry& entry, uint64_t* start) {
  VolumeStream stream;
  Archive a = OpenAtData(image, entry, &stream);
  if (!a) return false;
  stream.placesOnly = true;
  uint64_t total = 0;
  for (;;) {
    const void* block = nullptr;
    size_t got = 0;
    la_int64_t offset = 0;
    const int result = archive_read_data_block(a.get(), &block, &got, &offset);
    if (result == ARCHIVE_EOF) break;
    const char* bytes = static_cast<const char*>(block);
    const char* held = stream.last;
    // Each block lies in the one the stream handed over last, right after
    // the last.
    if (result != ARCHIVE_OK || offset != static_cast<la_int64_t>(total) || !held || bytes < held ||
        bytes + got > held + stream.lastSize) {
      return false;
    }
    const uint64_t at = stream.blockAt + static_cast<uint64_t>(bytes - held);
    if (total == 0) *start = at;
    if (at != *start + total) return false;
    total += got;
  }
  if (total == 0) *start = 0;
  return total == entry.size && *start + total <= image.bytes;
}

int OpenDiscFile(const DiscImage& image, const DiscEntry& entry) {
  VolumeStream stream;
  Archive a = OpenAtData(image, entry, &stream);
  if (!a) return -1;
  HostFd out(memfd_create(entry.dosName.c_str(), MFD_CLOEXEC));
  if (!out.Valid()) return -1;
  uint64_t total = 0;
  // The blocks are libarchive's own, in place: no copy between them.
  for (;;) {
    const void* block = nullptr;
    size_t got = 0;
    la_int64_t offset = 0;
    const int result = archive_read_data_block(a.get(), &block, &got, &offset);
    if (result == ARCHIVE_EOF) break;
    if (result != ARCHIVE_OK || offset != static_cast<la_int64_t>(total)) {
      errno = EIO;
      return -1;
    }
    const char* bytes = static_cast<const char*>(block);
    size_t done = 0;
    while (done < got) {
      const ssize_t put = write(out.Get(), bytes + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return -1;
      done += static_cast<size_t>(put);
    }
    total += got;
  }
  if (total != entry.size || lseek(out.Get(), 0, SEEK_SET) != 0) {
    errno = EIO;
    return -1;
  }
  return out.Release();
}
