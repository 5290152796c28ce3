// DOS paths through the drive layer, resolved by openat2 or by the walk, on a
// small tree of folders, files and links (some lead out of the drive, two into
// it, one round in a circle). No path may name anything outside the mapped
// folder: every name the layer hands to the host, and every file it opens or
// makes, lies inside it, and the folder beside it stays as it was.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"
#include "setup/dos/host_beneath.h"

namespace {

TempDir& Outside() {
  static TempDir dir("fuzz-outside-");
  return dir;
}

std::string Real(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? buffer : "";
}

bool Inside(const std::string& root, const std::string& path) {
  return path == root || path.rfind(root + "/", 0) == 0;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The host file behind a stream must lie inside the drive.
void CheckStream(std::FILE* stream, const std::string& root) {
  if (!stream) return;
  Check(Inside(root, Real("/proc/self/fd/" + std::to_string(fileno(stream)))));
  std::fclose(stream);
}

void MakeTree(const TempDir& work) {
  namespace fs = std::filesystem;
  work.Write("GAME/SUB/DEEP.TXT", "deep");
  work.Write("GAME/SETUP.DAT", "saved");
  work.Write("README.TXT", "read me");
  work.Write("lower.txt", "lower");
  std::error_code ignored;
  fs::create_directory_symlink(Outside().Path(), work.Path("OUT"), ignored);
  fs::create_symlink(Outside().Path("SECRET.TXT"), work.Path("SECRET.TXT"), ignored);
  fs::create_directory_symlink("..", work.Path("GAME/UP"), ignored);
  fs::create_directory_symlink("../..", work.Path("GAME/SUB/UPUP"), ignored);
  fs::create_directory_symlink(".", work.Path("LOOP"), ignored);
  fs::create_directory_symlink("GAME", work.Path("INSIDE"), ignored);
  fs::create_directory_symlink(work.Path("GAME/SUB"), work.Path("GAME/ABSIN"), ignored);
  fs::create_symlink("MISSING.TXT", work.Path("DANGLING.TXT"), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 200) return 0;
  fuzzsupport::Session session;
  static const bool outsideMade = [] {
    Outside().Write("SECRET.TXT", "secret");
    return true;
  }();
  (void)outsideMade;
  const TempDir& work = fuzzsupport::Work();
  MakeTree(work);
  const std::string root = Real(work.Path());
  // The first byte picks the current directory, the find attributes, and
  // whether paths are resolved by the walk instead of openat2.
  SetDriveCurrentDir(2, (data[0] & 1) ? "GAME" : "");
  SetBeneathWalkOnly((data[0] & 0x20) != 0);
  const auto attributes = static_cast<uint8_t>(data[0] & 0x12);
  const std::string path = fuzzsupport::Bytes(data + 1, size - 1);
  const char* dosPath = path.c_str();

  session.Run([&] {
    for (int flags : {0, static_cast<int>(kDosNameWildcards)}) {
      DosName name;
      if (DosMakeName(dosPath, &name, flags) != kDosOk) continue;
      Check(name.drive >= 0 && name.drive < kDosDriveCount);
      Check(name.path.size() <= static_cast<std::size_t>(kDosPathMax));
      if (name.drive != 2) continue;
      HostName host;
      if (MapToHost(name, &host) != HostResult::Ok) continue;
      Check(Inside(work.Path(), host.hostPath) || Inside(root, host.hostPath));
      if (host.found) Check(Inside(root, Real(host.hostPath)));
    }
    uint16_t handle = 0;
    if (DosOpen(dosPath, kDosRead, &handle) == kDosOk) DosClose(handle);
    DosFindData found{};
    DosFindFirst(dosPath, attributes, &found);
    CheckStream(DosFOpen(dosPath, "rb"), root);
    CheckStream(DosFOpen(dosPath, "ab"), root);
    if (DosCreate(dosPath, &handle) == kDosOk) DosClose(handle);
    DosMakeDir(dosPath);
    if (DosChangeDir(dosPath) == kDosOk) {
      char current[64];
      Check(DosGetCurrentDir(3, current) == kDosOk);
      DosName name;
      Check(DosMakeName(".", &name) == kDosOk);
      HostName host;
      if (MapToHost(name, &host) == HostResult::Ok) Check(Inside(root, Real(host.hostPath)));
    }
    DosDelete(dosPath);
    DosRemoveDir(dosPath);
  });

  // Nothing was made, changed or removed beside the drive.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Outside().Path())) {
    Check(entry.path().filename() == "SECRET.TXT");
    ++entries;
  }
  Check(entries == 1 && Outside().Read("SECRET.TXT") == "secret");
  return 0;
}
