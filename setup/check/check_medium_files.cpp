/*
 * Looks at the medium through the host's file system and compares host names after turning them
 * into DOS names. The twin search collects one folder's names, reports those that fall together,
 * then goes down into the subfolders; the two lookups by name stand alone. A folder that cannot be
 * read ends its loop without a report.
 */
#include "setup/check/check_medium_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "setup/dos/dos_path.h"

namespace {

namespace fs = std::filesystem;

// The medium's own folder is depth 0 and a folder at depth 8 is still read, but nothing below it.
constexpr int kTwinDepth = 8;

const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::directory:
      return "a directory";
    default:
      return "not a regular file";
  }
}

// The DOS name folder joined to name: "DATA\README.TXT".
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

void TwinsIn(const CheckContext& context, const fs::path& dir, const std::string& dosFolder,
             int depth) {
  // Made anew for each call, so names are compared only within one host folder. Two twin folders
  // are both entered later, each by itself, under the same DOS name.
  std::map<std::string, std::vector<std::string>> byDosName;
  std::vector<std::pair<fs::path, std::string>> folders;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string host = it->path().filename().string();
    std::string dos;
    if (!DosNameFromHost(host, &dos)) continue;
    byDosName[dos].push_back(host);
    std::error_code kind;
    // A link to a folder is not entered, so links that point back up cannot lead the walk round in
    // circles.
    if (it->is_directory(kind) && !it->is_symlink(kind) && depth < kTwinDepth)
      folders.emplace_back(it->path(), Joined(dosFolder, dos));
  }
  for (auto& [dos, hosts] : byDosName) {
    if (hosts.size() < 2) continue;
    std::sort(hosts.begin(), hosts.end());
    // The drive layer shows the one spelt in upper case, else the first in
    // byte order.
    const auto upper = std::find(hosts.begin(), hosts.end(), dos);
    // With Readme.txt and readme.txt, neither equals README.TXT, so the sorted list's first,
    // Readme.txt, is named as the one seen.
    const std::string& shown = upper != hosts.end() ? *upper : hosts.front();
    std::string names;
    for (std::size_t i = 0; i < hosts.size(); ++i)
      names += (i == 0 ? "" : i + 1 == hosts.size() ? " and " : ", ") + hosts[i];
    context.InFile(Joined(dosFolder, dos), "the medium holds " + names +
                                               ", one name to DOS: setup and the product see "
                                               "only " +
                                               shown);
  }
  // The directory iterator gives no fixed order; sorting keeps the reports in the same order from
  // run to run.
  std::sort(folders.begin(), folders.end());
  for (const auto& [path, dos] : folders) TwinsIn(context, path, dos, depth + 1);
}

}  // namespace

std::string SetupCfgKind(const std::string& hostFolder) {
  std::error_code ec;
  for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string dos;
    if (!DosNameFromHost(it->path().filename().string(), &dos) || dos != "SETUP.CFG") continue;
    std::error_code kind;
    // status follows links, so a link to a regular file counts as regular. An entry whose status
    // fails is passed over, and the loop goes on to other spellings of the name.
    const fs::file_type type = fs::status(it->path(), kind).type();
    if (!kind && type != fs::file_type::regular) return KindOf(type);
  }
  return "";
}

int64_t HostFileSize(const std::string& dosPath) {
  DosName name;
  HostName host;
  if (DosMakeName(dosPath.c_str(), &name) != 0 || MapToHost(name, &host) != HostResult::Ok ||
      !host.found)
    return -1;
  struct stat st;
  // Asked of the host because its count is wider: a file of 4,294,967,301 bytes would come out as
  // 5 in 32 bits.
  if (stat(host.hostPath.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

void CheckCaseTwins(const CheckContext& context, const std::string& hostFolder) {
  std::error_code ec;
  if (!fs::is_directory(hostFolder, ec)) return;
  TwinsIn(context, hostFolder, "", 0);
}
