#include "setup/check/check_printer_list.h"

#include <cstring>
#include <vector>

#include "setup/base/string_list.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/files/dos_file.h"
#include "setup/hardware/printers.h"

namespace {

constexpr const char* kInvalid = "\"Printer setup disabled - invalid PRINTER.LST file.\"";
constexpr const char* kMissing = "\"Printer setup disabled - missing PRINTER.LST file.\"";

bool ReadWhole(const std::string& path, std::vector<unsigned char>* bytes) {
  uint16_t handle = 0;
  if (!FileOpenRead(path.c_str(), &handle)) return false;
  uint32_t size = 0;
  FileLength(handle, &size);
  bytes->assign(size, 0);
  uint32_t done = 0;
  // A read asks for at most 0x8000 bytes because the request size is 16 bits wide: 70,000 bytes
  // come as 32,768, 32,768 and 4,464. A failed or empty read ends the loop, and bytes is then cut
  // to what arrived.
  while (done < size) {
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(size - done, 0x8000));
    uint16_t got = 0;
    if (!FileRead(handle, bytes->data() + done, want, &got) || got == 0) break;
    done += got;
  }
  bytes->resize(done);
  FileClose(handle);
  return true;
}

// The list must have passed FindPrinterListFault first, as nothing here is checked against the
// file's size.
void CheckCompanions(const CheckContext& context, const std::string& file,
                     const unsigned char* data, uint32_t companions) {
  const char* names = reinterpret_cast<const char*>(data);
  const int count = StringListCount(names);
  for (int r = 1; r <= count; ++r) {
    int16_t word;
    // Word 0 of the table is passed over: printer r has its word at companions + 2 * r, so printer
    // 3's lies 6 bytes in. It is copied out because the names before it can leave the table at an
    // odd address.
    std::memcpy(&word, data + companions + 2 * r, 2);
    if (word == -2 || (word >= 0 && word <= count)) continue;
    context.InFile(file, "the companion word of printer " + std::to_string(r) + " (" +
                             Quoted(StringListItem(names, r)) + ") is " + std::to_string(word) +
                             ": it is -2, 0 or a printer number from 1 to " +
                             std::to_string(count));
  }
}

// The DOS current directory, where setup reads PRINTER.LST, and its host
// folder; made is false while that folder is not there yet (drive C: of a
// product, which setup makes on first use).
struct CurrentDirectory {
  std::string text;  // "C:\GAMES (/home/me/games)"
  bool made = false;
};

CurrentDirectory FindCurrentDirectory() {
  const int drive = DosGetCurrentDrive();
  char dir[80] = "";
  DosGetCurrentDir(drive + 1, dir);
  const std::string dos = std::string(1, static_cast<char>('A' + drive)) + ":\\" + dir;
  DosName name;
  HostName host;
  if (DosMakeName(dos.c_str(), &name) != 0 || MapToHost(name, &host) != HostResult::Ok)
    return {dos, false};
  return {dos + " (" + host.hostPath + ")", true};
}

// Whether AddFiles names PRINTER.LST itself (in any case), as the install
// splits its items.
bool AddFilesNamesPrinterList(const CheckContext& context) {
  std::string value;
  if (!SetupValue(context, "AddFiles", &value)) return false;
  char buffer[kCfgMaxLine + 3];
  std::memcpy(buffer + 2, value.c_str(), value.size() + 1);
  const char* items = StringListSplit(buffer);
  const int count = StringListCount(items);
  for (int i = 1; i <= count; ++i) {
    const char* item = StringListItem(items, i);
    if (std::strlen(item) == 11 && BeginsWithFolded(item, "PRINTER.LST")) return true;
  }
  return false;
}

// The installed product's directory gets a PRINTER.LST only through AddFiles:
// without it, setup started there again shows the notice for good.
void CheckPrinterListInstalled(const CheckContext& context, const KeyLines& keys) {
  if (AddFilesNamesPrinterList(context)) return;
  const std::string message =
      std::string(keys.count("AddFiles") ? "AddFiles does not name" : "no AddFiles names") +
      " PRINTER.LST, and MainMenuItemList has a 6: an install leaves the "
      "destination without one, so setup started there again shows " +
      kMissing;
  if (keys.count("AddFiles"))
    context.AtLine(keys.at("AddFiles"), message);
  else
    context.AtLine(-1, message);
}

}  // namespace

void CheckPrinterList(const CheckContext& context, const KeyLines& keys) {
  std::string menu;
  if (!keys.count("MainMenuItemList") || !SetupValue(context, "MainMenuItemList", &menu) ||
      menu.find('6') == std::string::npos)
    return;
  CheckPrinterListInstalled(context, keys);
  // Read where setup reads it, from the current directory the same options
  // make: an install brings the medium's copy into the user's directory only
  // through AddFiles, so a directory without one shows the notice. Only a
  // first run in a product's drive C:, which setup is still to make, has
  // nothing to read but what an install will bring: the medium's copy.
  std::vector<unsigned char> bytes;
  const std::string file = "PRINTER.LST";
  const CurrentDirectory current = FindCurrentDirectory();
  if (current.made && !ReadWhole(file, &bytes)) {
    context.InFile(file, "not in " + current.text +
                             ", the current directory, where setup reads it, and "
                             "MainMenuItemList has a 6: setup shows " +
                             kMissing);
    return;
  }
  if (!current.made && !ReadWhole(context.OnMedium(file), &bytes)) {
    context.InFile(file,
                   "not on the medium, and MainMenuItemList has a 6: setup's first run starts in " +
                       current.text +
                       ", which it makes then, and no install can bring one into the "
                       "destination (AddFiles), so setup shows " +
                       kMissing);
    return;
  }
  const auto size = static_cast<uint32_t>(bytes.size());
  uint32_t companions = 0;
  const unsigned char* data = bytes.data();
  uint16_t count = 0;
  if (size >= 2) std::memcpy(&count, data, 2);
  const std::string refused = ": setup shows " + std::string(kInvalid);
  switch (FindPrinterListFault(data, size, &companions)) {
    case PrinterListFault::None:
      CheckCompanions(context, file, data, companions);
      break;
    case PrinterListFault::TooLarge:
      context.InFile(file, std::to_string(size) +
                               " bytes, more than the 65,535 a printer list may hold" + refused);
      break;
    case PrinterListFault::NoCount:
      context.InFile(file, std::to_string(size) + " bytes, too short for its count" + refused);
      break;
    case PrinterListFault::NamesCut:
      context.InFile(file, "its count says " + std::to_string(count) +
                               " printers, but the file ends before the last name's NUL" + refused);
      break;
    case PrinterListFault::TableShort:
      context.InFile(file, "the companion table after the names is shorter than the " +
                               std::to_string(count + 1) + " words its count asks for" + refused);
      break;
  }
}
