// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes away, and whole-file reads and writes
// of host files. Names inside the directory are relative paths such as
// "GAME/SETUP.DAT".
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below dir, by its path relative to dir, with its bytes;
// skip names one such path to leave out.
inline std::map<std::string, std::string> HostFileTree(const std::string& dir,
                                                       const std::string& skip = "") {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(e.path(), dir).string();
    if (name != skip) files[name] = ReadHostFile(e.path().string());
  }
  return files;
}

// Replaces the file's bytes, making the folders on the way.
inline void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Something is there: a file, a folder, or a link even when it leads nowhere.
inline bool HostFileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

class TempDir {
 public:
  explicit TempDir(const char* stem = "test-") {
    std::string templ = (std::filesystem::temp_directory_path() / stem).string() + "XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + templ);
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken the owner's rights away to stand for read-only media.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(const std::string& relative) const {
    return relative.empty() ? path_ : path_ + "/" + relative;
  }

  // Makes the folder (and those on the way) and returns its path.
  std::string Dir(const std::string& relative) const {
    std::filesystem::create_directories(Path(relative));
    return Path(relative);
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    WriteHostFile(Path(relative), bytes);
  }
  std::string Read(const std::string& relative) const { return ReadHostFile(Path(relative)); }
  bool Exists(const std::string& relative) const { return HostFileExists(Path(relative)); }

  // Removes everything inside, keeping the directory.
  void Clear() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }

 private:
  std::string path_;
};
