// A fresh host directory mounted as drive C:, the current drive, for tests
// that read and write files through the DOS services. Unmounted and removed
// with everything in it when the object goes away.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "setup/platform/dos_drives.h"

class TempDrive {
 public:
  TempDrive() {
    std::string templ = (std::filesystem::temp_directory_path() / "drive-").string() + "XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) path_ = templ;
    ResetDrives();
    MountDrive(2, DriveKind::HardDisk, path_);
    SetCurrentDrive(2);
  }
  ~TempDrive() {
    ResetDrives();
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& Path() const { return path_; }
  // name is the host name inside the drive's root (upper case, as DOS names it).
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

 private:
  std::string path_;
};
