#include "setup/dos/copy_file.h"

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

struct StreamBuffers {
  char* in = static_cast<char*>(std::malloc(kStreamBufferSize));
  char* out = static_cast<char*>(std::malloc(kStreamBufferSize));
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
  const StreamBuffers streamBuffers;
  uint16_t size = 0;
  char* buffer = static_cast<char*>(TakeBuffer(&size));
  if (!buffer) {
    errno = ENOMEM;
    return Report(kCopyNoMemory, source, "Not enough memory to copy file");
  }
  // Reading is all the copy does, so the source is opened for reading only:
  // that works on a CD-ROM and on a read-only file alike.
  std::FILE* in = DosFOpen(source, "rb");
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
  UseBuffer(in, streamBuffers.in);
  UseBuffer(out, streamBuffers.out);
  int16_t result = CopyStream(in, out, buffer, size, source, destination);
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
