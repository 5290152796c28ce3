// CD images for tests, made from folders the tests write: ISO 9660 images by
// Debian's genisoimage or xorriso (2048-byte sectors), and raw tracks built
// here around an image's sectors (sync bytes, header, the data, zeroed
// error-correction bytes) with a CUE sheet that names them.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace testsupport {

// Runs a program with its output thrown away; true when it ends with 0.
inline bool RunQuietly(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

enum class IsoMaker {
  Genisoimage,  // with Rock Ridge and Joliet names beside the primary ones
  Xorriso,      // xorriso's own commands, Rock Ridge names beside them
  XorrisoPlain  // xorriso as mkisofs, primary names only
};

inline const char* IsoMakerName(IsoMaker maker) {
  switch (maker) {
    case IsoMaker::Genisoimage:
      return "genisoimage";
    case IsoMaker::Xorriso:
      return "xorriso";
    case IsoMaker::XorrisoPlain:
      return "xorriso -as mkisofs";
  }
  return "";
}

inline bool MakeIso(IsoMaker maker, const std::string& folder, const std::string& iso) {
  switch (maker) {
    case IsoMaker::Genisoimage:
      return RunQuietly({"genisoimage", "-quiet", "-R", "-J", "-o", iso, folder});
    case IsoMaker::Xorriso:
      return RunQuietly({"xorriso", "-outdev", iso, "-map", folder, "/", "-commit"});
    case IsoMaker::XorrisoPlain:
      return RunQuietly({"xorriso", "-as", "mkisofs", "-quiet", "-o", iso, folder});
  }
  return false;
}

// How a raw track holds each 2048-byte sector.
struct RawMode {
  const char* name;  // as a CUE sheet names it
  uint32_t sectorSize;
  uint32_t dataOffset;
};
constexpr RawMode kMode1Raw{"MODE1/2352", 2352, 16};
constexpr RawMode kMode2Raw{"MODE2/2352", 2352, 24};
constexpr RawMode kMode2Cooked{"MODE2/2336", 2336, 8};
constexpr RawMode kMode1Cooked{"MODE1/2048", 2048, 0};

inline uint8_t Bcd(uint32_t n) { return static_cast<uint8_t>((n / 10) << 4 | (n % 10)); }

// The image's sectors as a raw track: a 2352-byte sector starts with 00, ten
// FF and 00, then its address (minutes, seconds, frames in BCD, counted from
// the 150 frames of the lead-in) and mode byte; MODE2 form 1 has a subheader
// of 8 bytes next. The bytes after the data (EDC, ECC) are zero.
inline std::string RawTrack(const std::string& iso, const RawMode& mode) {
  std::string out;
  const size_t sectors = iso.size() / 2048;
  out.reserve(sectors * mode.sectorSize);
  for (size_t lba = 0; lba < sectors; ++lba) {
    std::string sector(mode.sectorSize, '\0');
    if (mode.sectorSize == 2352) {
      for (int i = 1; i <= 10; ++i) sector[static_cast<size_t>(i)] = '\xFF';
      const uint32_t frame = static_cast<uint32_t>(lba) + 150;
      sector[12] = static_cast<char>(Bcd(frame / 75 / 60));
      sector[13] = static_cast<char>(Bcd(frame / 75 % 60));
      sector[14] = static_cast<char>(Bcd(frame % 75));
      sector[15] = mode.dataOffset == 16 ? 1 : 2;
    }
    if (mode.dataOffset == 24 || mode.sectorSize == 2336) {
      const size_t sub = mode.dataOffset - 8;  // form 1 subheader, twice
      sector[sub + 2] = sector[sub + 6] = 0x08;
    }
    sector.replace(mode.dataOffset, 2048, iso, lba * 2048, 2048);
    out += sector;
  }
  return out;
}

// A sheet of one data track in bin, starting after pregapFrames frames of
// the file.
inline std::string CueSheet(const std::string& bin, const RawMode& mode,
                            uint32_t pregapFrames = 0) {
  char index[16];
  std::snprintf(index, sizeof index, "%02u:%02u:%02u", pregapFrames / 75 / 60,
                pregapFrames / 75 % 60, pregapFrames % 75);
  return "FILE \"" + bin + "\" BINARY\r\n  TRACK 01 " + mode.name + "\r\n    INDEX 01 " + index +
         "\r\n";
}

}  // namespace testsupport
