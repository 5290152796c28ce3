#include "setup/dos/copy_file.h"

#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/printable_text.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"

namespace {
// The host streams' own buffers, beyond the copy buffer: large enough that
// the host reads and writes in few calls, as cp does. Host memory, not the
// program's heap; without it the streams keep the C library's buffers.
constexpr std::size_t kStreamBufferSize = 1 << 20;

// Taken only when the copy goes through them.
struct StreamBuffers {
  char* in = nullptr;
  char* out = nullptr;
  void Take() {
    in = static_cast<char*>(std::malloc(kStreamBufferSize));
    out = static_cast<char*>(std::malloc(kStreamBufferSize));
  }
  StreamBuffers() = default;
  StreamBuffers(const StreamBuffers&) = delete;
  StreamBuffers& operator=(const StreamBuffers&) = delete;
  ~StreamBuffers() {  // after both streams are closed
    std::free(in);
    std::free(out);
  }
};

void UseBuffer(std::FILE* stream, char* buffer) {
  if (buffer) std::setvbuf(stream, buffer, _IOFBF, kStreamBufferSize);
}

// The file the failure concerns first, as the caller named it; the reason is
// the system's description of the error, or the drive layer's own where its
// DOS code says less (a link in the name's place).
int16_t Report(int16_t code, const char* file, const char* text, const char* reason = nullptr) {
  std::fprintf(stderr, "%s: %s: %s\n", PrintableText(file).c_str(), text,
               reason ? reason : std::strerror(errno));
  return code;
}

void* TakeBuffer(uint16_t* size) {
  for (uint16_t tried : kCopyBufferSizes) {
    if (void* buffer = NearTryAlloc(tried)) {
      *size = tried;
      return buffer;
    }
  }
  return nullptr;
}

// The most one kernel call is asked to move (sendfile moves at most this).
constexpr std::size_t kKernelStep = 0x7FFFF000;

// Copies what is left of the source into the destination inside the kernel,
// by copy_file_range, else sendfile, from both files' offsets on. True when
// the whole source is copied; false when the kernel refuses or fails, with
// both offsets after the bytes it did copy, so that the read/write loop goes
// on from there and reports what fails. Streams without a host file behind
// them, or a source that is no plain file, are left to the loop.
bool CopyInKernel(std::FILE* in, std::FILE* out) {
  const int from = fileno(in);
  const int to = fileno(out);
  struct stat st;
  if (from < 0 || to < 0 || fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const off_t start = lseek(from, 0, SEEK_CUR);
  if (start < 0) return false;
  off_t copied = start;
  bool rangeCopies = true;
  for (;;) {
    const ssize_t moved = rangeCopies ? copy_file_range(from, nullptr, to, nullptr, kKernelStep, 0)
                                      : sendfile(to, from, nullptr, kKernelStep);
    if (moved > 0) {
      copied += moved;
      continue;
    }
    if (moved < 0 && errno == EINTR) continue;
    // The end of the file; one that ends short of the size it had at the
    // start is left to the loop, which reads to its end.
    if (moved == 0) return copied >= st.st_size;
    if (!rangeCopies) return false;
    rangeCopies = false;  // another file system, or one without it: sendfile
  }
}

// The same for a source whose bytes lie in another host file (a file of a CD
// image read in place): exactly its size bytes from its offset there, as the
// next file of the image follows. *done says how many went across, where the
// read/write loop goes on when this returns false.
bool CopyPlacedInKernel(const DosFileBytes& bytes, std::FILE* out, uint64_t* done) {
  *done = 0;
  const int to = fileno(out);
  if (to < 0) return false;
  off_t at = static_cast<off_t>(bytes.start);
  bool rangeCopies = true;
  while (*done < bytes.size) {
    const std::size_t step =
        static_cast<std::size_t>(std::min<uint64_t>(bytes.size - *done, kKernelStep));
    const ssize_t moved = rangeCopies ? copy_file_range(bytes.fd, &at, to, nullptr, step, 0)
                                      : sendfile(to, bytes.fd, &at, step);
    if (moved > 0) {
      *done += static_cast<uint64_t>(moved);
      continue;
    }
    if (moved < 0 && errno == EINTR) continue;
    // The image has shrunk since it was opened (an end before the file's),
    // or the kernel refuses: sendfile, then the loop.
    if (moved == 0 || !rangeCopies) return false;
    rangeCopies = false;
  }
  return true;
}

// Streams the whole source into the destination; kCopyOk or the failure.
int16_t CopyStream(std::FILE* in, std::FILE* out, char* buffer, uint16_t size, const char* source,
                   const char* destination) {
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, size, in);
    if (got == 0) break;
    if (std::fwrite(buffer, 1, got, out) != got) {
      return Report(kCopyWriteOutput, destination, "write failed on output file");
    }
  }
  if (std::ferror(in)) return Report(kCopyReadInput, source, "read failed on input file");
  return kCopyOk;
}
}  // namespace

int16_t CopyFile(const char* source, const char* destination) {
  StreamBuffers streamBuffers;
  uint16_t size = 0;
  char* buffer = static_cast<char*>(TakeBuffer(&size));
  if (!buffer) {
    errno = ENOMEM;
    return Report(kCopyNoMemory, source, "Not enough memory to copy file");
  }
  // Reading is all the copy does, so the source is opened for reading only:
  // that works on a CD-ROM and on a read-only file alike.
  DosFileBytes bytes;
  std::FILE* in = DosFOpenRead(source, &bytes);
  if (!in) {
    NearFree(buffer);
    return Report(kCopyOpenInput, source, "open failed on input file");
  }
  // The copy goes under a working name beside the destination and is renamed
  // over it once whole (see dos_safe_write.h): a fault leaves the old file,
  // and a hard link in its place is replaced, never written through.
  std::FILE* out = DosFOpenReplacement(destination);
  if (!out) {
    const int saved = errno;
    std::fclose(in);
    NearFree(buffer);
    errno = saved;
    return Report(kCopyCreateOutput, destination, "create failed on output file",
                  DosRefusalReason());
  }
  int16_t result = kCopyOk;
  uint64_t done = 0;
  const bool whole = bytes.fd >= 0 ? CopyPlacedInKernel(bytes, out, &done) : CopyInKernel(in, out);
  if (!whole) {
    // Before either stream reads, writes or seeks, as setvbuf wants.
    streamBuffers.Take();
    UseBuffer(in, streamBuffers.in);
    UseBuffer(out, streamBuffers.out);
    // The loop reads on after what the kernel copied.
    if (done > 0 && std::fseek(in, static_cast<long>(done), SEEK_SET) != 0) {
      result = Report(kCopyReadInput, source, "read failed on input file");
    } else {
      result = CopyStream(in, out, buffer, size, source, destination);
    }
  }
  NearFree(buffer);
  if (result != kCopyOk) {
    DosDropReplacement(out);
    std::fclose(in);
    return result;
  }
  // A full disk often shows only when the last buffered bytes are flushed.
  const int placed = DosPlaceReplacement(out);
  if (placed == kDosAccessDenied) {
    errno = EACCES;
    result = Report(kCopyCreateOutput, destination, "create failed on output file");
  } else if (placed != kDosOk) {
    result = Report(kCopyCloseOutput, destination, "close failed on output file");
  }
  if (result != kCopyOk) {
    std::fclose(in);
    return result;
  }
  if (std::fclose(in) != 0) return Report(kCopyCloseInput, source, "close failed on input file");
  return kCopyOk;
}
