// A hostile CD image through the drive layer, mounted as drive E:. The first
// byte says what the rest is: the image's sectors from sector 16 on (the
// volume descriptors; the 16 sectors before them are zeros), the same sectors
// as a MODE1/2352 track behind a CUE sheet, or a CUE sheet itself over a small
// image made once by genisoimage. An image that mounts must keep what the
// mount promised: every entry it lists is found, opened and read whole, with
// the size its listing gives, and no write reaches it.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "setup/dos/disc_image.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/image_drive.h"
#include "tests/support/disc_images.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

TempDir& Images() {
  static TempDir dir("fuzz-images-");
  return dir;
}

// The small image a fuzzed sheet points at.
const std::string& SmallImage() {
  static const std::string bytes = [] {
    TempDir folder("fuzz-image-folder-");
    folder.Write("SETUP.CFG", "[SETUP]\r\n");
    folder.Write("DATA/FILE.DAT", std::string(5000, 'x'));
    const std::string iso = Images().Path("small.iso");
    testsupport::MakeIso(testsupport::IsoMaker::Genisoimage, folder.Path(), iso);
    return ReadHostFile(iso);
  }();
  return bytes;
}

// Opens and reads every entry of the mounted image as DOS does.
void ReadEverything(const DiscImage& image) {
  for (const DiscEntry& entry : image.entries) {
    const std::string path = "E:\\" + entry.dosPath;
    DosFindData found{};
    Check(DosFindFirst(path.c_str(), 0x10, &found) == kDosOk);
    Check(entry.dosName == found.name);
    if (entry.isDirectory) {
      // A current directory holds at most 63 characters.
      Check((DosChangeDir(path.c_str()) == kDosOk) == (entry.dosPath.size() <= 63));
      continue;
    }
    uint16_t handle = 0;
    Check(DosOpen(path.c_str(), kDosReadWrite, &handle) == kDosOk);
    uint32_t total = 0;
    char buffer[32768];
    uint16_t got = 0;
    while (DosRead(handle, buffer, sizeof buffer, &got) == kDosOk && got > 0) total += got;
    Check(total == found.size);
    uint16_t written = 0;
    Check(DosWrite(handle, "x", 1, &written) == kDosAccessDenied);
    DosClose(handle);
    Check(DosDelete(path.c_str()) == kDosAccessDenied);
    Check(DosCreate(path.c_str(), &handle) == kDosAccessDenied);
  }
}

}  // namespace

// libarchive sets aside a read-ahead buffer of a directory's recorded size
// (up to 4 GB) before it reads the directory; the pages are never touched,
// since the read stops at the end of the image and the directory is refused.
// Only a larger single allocation than that counts as running out of memory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> words;
  static char limit[] = "-malloc_limit_mb=5000";
  words.assign(*argv, *argv + *argc);
  words.insert(words.begin() + 1, limit);  // options given after it win
  words.push_back(nullptr);
  *argc = static_cast<int>(words.size()) - 1;
  *argv = words.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4 * 1024 * 1024) return 0;
  fuzzsupport::Session session;
  const std::string rest = fuzzsupport::Bytes(data + 1, size - 1);
  const TempDir& dir = Images();
  std::string file;
  switch (data[0] % 3) {
    case 0:
      dir.Write("disc.iso", std::string(16 * 2048, '\0') + rest);
      file = dir.Path("disc.iso");
      break;
    case 1:
      dir.Write("DISC.BIN",
                testsupport::RawTrack(std::string(16 * 2048, '\0') + rest + std::string(2047, '\0'),
                                      testsupport::kMode1Raw));
      dir.Write("disc.cue", testsupport::CueSheet("DISC.BIN", testsupport::kMode1Raw));
      file = dir.Path("disc.cue");
      break;
    default:
      dir.Write("SMALL.BIN", SmallImage());
      dir.Write("disc.cue", rest);
      file = dir.Path("disc.cue");
      break;
  }
  session.Run([&] {
    std::string error;
    if (!MountImageDrive(4, file, &error)) {
      Check(!error.empty() && !DriveExists(4));
      return;
    }
    DiscImage image;
    Check(OpenDiscImage(file, &image, &error));
    ReadEverything(image);
    uint16_t spc = 0, bps = 0, avail = 1, total = 0;
    DosDiskFree(5, &spc, &bps, &avail, &total);
    Check(avail == 0);
  });
  return 0;
}
