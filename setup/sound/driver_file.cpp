#include "setup/sound/driver_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "setup/dos/dos_files.h"
#include "setup/sound/device_state.h"

namespace {

constexpr int kDescriptionMax = 63;
constexpr int kCtrlZ = 0x1A;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

uint16_t WordAt(const uint8_t* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

PortRange RangeAt(const uint8_t* bytes, int offset) {
  return PortRange{static_cast<int16_t>(WordAt(bytes, offset)),
                   static_cast<int16_t>(WordAt(bytes, offset + 2)), bytes[offset + 4]};
}

}  // namespace

DriverHeader DecodeDriverHeader(const uint8_t* bytes, int size) {
  uint8_t block[kDriverHeaderSize] = {};
  if (size > kDriverHeaderSize) size = kDriverHeaderSize;
  if (size > 0) std::memcpy(block, bytes, static_cast<size_t>(size));

  DriverHeader header{};
  for (int i = 0; i < 3; ++i) header.ranges[i] = RangeAt(block, 156 + 6 * i);
  header.irqMask = WordAt(block, 174);
  header.dmaMask = WordAt(block, 176);
  header.defaultPort = static_cast<int16_t>(WordAt(block, 178));
  header.defaultIrq = static_cast<int16_t>(WordAt(block, 180));
  header.defaultDma = static_cast<int16_t>(WordAt(block, 182));
  header.musicType = static_cast<int16_t>(WordAt(block, 192));
  return header;
}

int ReadDriverDescription(char* out, const char* file) {
  std::FILE* stream = DosFOpen(file, "r+b");
  // DOS refuses update access to a read-only file (a medium that cannot be
  // written opens for update just fine); the line is only read, so such a
  // driver is read as it is rather than taken for a missing one.
  if (stream == nullptr && errno == EACCES) stream = DosFOpen(file, "rb");
  if (stream == nullptr) return kDosCannotOpen;
  // A line as a DOS text-mode read gives it: up to and with the line end,
  // at most 63 characters, and Ctrl-Z ends the file. The line end's CR and
  // LF are cut below with the other trailing characters.
  char line[kDescriptionMax + 1];
  int n = 0;
  while (n < kDescriptionMax) {
    int c = std::fgetc(stream);
    if (c == EOF || c == kCtrlZ) break;
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  std::fclose(stream);
  // The line is a C text: a NUL read from the file ends it.
  if (const void* nul = std::memchr(line, '\0', static_cast<size_t>(n)))
    n = static_cast<int>(static_cast<const char*>(nul) - line);
  while (n > 0 && !IsLetterOrDigit(line[n - 1])) --n;
  std::memcpy(out, line, static_cast<size_t>(n));
  out[n] = '\0';
  return 0;
}

int ReadDriverHeader(PortRange* ranges, uint16_t* irqMask, uint16_t* dmaMask, int16_t* musicType,
                     int16_t* defaultPort, int16_t* defaultIrq, int16_t* defaultDma,
                     const char* file) {
  std::FILE* stream = DosFOpen(file, "rb");
  if (stream == nullptr) return kDosCannotOpen;
  uint8_t block[kDriverHeaderSize];
  size_t got = std::fread(block, 1, sizeof block, stream);
  std::fclose(stream);

  DriverHeader header = DecodeDriverHeader(block, static_cast<int>(got));
  if (ranges != nullptr) {
    for (int i = 0; i < 3; ++i) ranges[i] = header.ranges[i];
  }
  if (irqMask != nullptr) *irqMask = header.irqMask;
  if (dmaMask != nullptr) *dmaMask = header.dmaMask;
  if (musicType != nullptr && ActiveDeviceKind == kDeviceKindMusic) *musicType = header.musicType;
  if (defaultPort != nullptr) *defaultPort = header.defaultPort;
  if (defaultIrq != nullptr) *defaultIrq = header.defaultIrq;
  if (defaultDma != nullptr) *defaultDma = header.defaultDma;
  return 0;
}
