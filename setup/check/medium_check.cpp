/*
 * Checks a setup medium and reports what is wrong with it. The folder comes from the program's own
 * path, SETUP.CFG in it is opened once, and the checks share that open file and its lines through
 * one context. What they find goes into one list, printed at the end, and whether that list is
 * empty decides the result. A medium that cannot be read ends the run with 2 before a check
 * starts.
 */
#include "setup/check/medium_check.h"

#include <cstring>
#include <set>
#include <string>

#include "setup/base/printable_text.h"
#include "setup/check/check_context.h"
#include "setup/check/check_emulator.h"
#include "setup/check/check_install_keys.h"
#include "setup/check/check_item_lists.h"
#include "setup/check/check_printer_list.h"
#include "setup/check/check_setup_keys.h"
#include "setup/check/check_tables.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"
#include "setup/files/cfg_file.h"
#include "setup/host/command_line.h"

namespace {

// The medium's DOS folder: argument 0 up to and with its last backslash.
std::string MediumFolder() {
  // A std::string cannot be built from a null pointer, so a missing argument 0 becomes an empty
  // name.
  const std::string program = DosArg(0) ? DosArg(0) : "";
  const auto slash = program.rfind('\\');
  // The backslash stays so that a file name can be appended directly: D:\DISK\SETUP.EXE gives
  // D:\DISK\.
  return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

// Serves the messages only; files are opened by their DOS path. A folder that makes no DOS name is
// shown as it stands, one that cannot be mapped as its drive's host root.
std::string HostFolder(const std::string& dosFolder) {
  DosName name;
  HostName host;
  if (DosMakeName(dosFolder.c_str(), &name) != 0) return dosFolder;
  if (MapToHost(name, &host) != HostResult::Ok) return DriveEntry(name.drive).hostRoot;
  return host.hostPath;
}

// The file's size, or -1 when it is not there.
long FileSize(const std::string& path) {
  uint16_t handle = 0;
  if (DosOpen(path.c_str(), kDosRead, &handle) != kDosOk) return -1;
  uint32_t size = 0;
  DosFileLength(handle, &size);
  DosClose(handle);
  return static_cast<long>(size);
}

void CheckLineCapacity(const CheckContext& context) {
  const CfgLines& lines = *context.lines;
  for (std::size_t i = 0; i < lines.text.size(); ++i) {
    const long index = static_cast<long>(i);
    if (lines.rawLength[i] > static_cast<uint32_t>(kCfgMaxLine)) {
      context.AtLine(index, std::to_string(lines.rawLength[i]) +
                                " characters, more than the 511 a line holds: the rest is "
                                "skipped");
    }
    // Tested apart from the length, so one line can be reported for both.
    if (lines.holdsNul[i]) context.AtLine(index, "a NUL byte ends this line for every reader");
  }
}

}  // namespace

int CheckMedium(std::FILE* out) {
  const std::string medium = MediumFolder();
  const std::string host = HostFolder(medium);
  CfgFile cfg{};
  const std::string cfgPath = medium + "SETUP.CFG";
  std::snprintf(cfg.path, sizeof cfg.path, "%s", cfgPath.c_str());
  const long size = FileSize(cfgPath);
  if (size < 0) {
    std::fprintf(stderr, "setup: cannot read the medium: no SETUP.CFG in %s\n",
                 PrintableText(host).c_str());
    return 2;
  }
  Problems problems;
  // Tested before CfgOpen, so that a file too large counts as a problem found (1), not as an
  // unreadable medium (2).
  if (size > static_cast<long>(kCfgMaxLength)) {
    problems.push_back({"SETUP.CFG", 0,
                        std::to_string(size) +
                            " bytes, more than the 65,534 a SETUP.CFG may hold: setup ends with "
                            "\"ERROR:  Couldn't find SETUP.CFG.\""});
    PrintProblems(problems, host, out);
    return 1;
  }
  if (!CfgOpen(&cfg)) {
    std::fprintf(stderr, "setup: cannot read the medium: %s cannot be read\n",
                 PrintableText(cfgPath).c_str());
    return 2;
  }
  const CfgLines lines = ReadCfgLines(&cfg);
  // Holds pointers to cfg, lines and problems, which must outlive each check.
  const CheckContext context{&cfg, &lines, medium, &problems};
  CheckLineCapacity(context);
  // Runs before the item list, install key and printer list checks, which take the keys it
  // returns.
  const KeyLines keys = CheckSetupKeys(context);
  CheckItemLists(context, keys);
  CheckInstallKeys(context, keys);
  std::set<std::string> drivers;
  // Gets the driver set to fill, and the emulator check then takes it, so these two keep their
  // order.
  CheckDriverTables(context, &drivers);
  CheckEmulatorSection(context, drivers);
  CheckPrinterList(context, keys);
  CfgClose(&cfg);
  PrintProblems(problems, host, out);
  return problems.empty() ? 0 : 1;
}
