#include "setup/install/check_destination.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/files/program_state.h"
#include "setup/install/install_screen.h"
#include "setup/install/install_state.h"
#include "setup/install/launch_files.h"
#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

namespace {
constexpr uint16_t kWarningAttr = 0x4F;
constexpr int kMaxComponent = 8;

uint16_t Upper(uint16_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// The component that starts at component and runs to the next backslash or
// the end; its length goes to length. A DOS name of more than 8 characters,
// or of none (two backslashes in a row), cannot be a directory.
bool ComponentOk(const char* component, std::size_t* length) {
  std::size_t n = 0;
  while (component[n] && component[n] != '\\') ++n;
  *length = n;
  return n > 0 && n <= kMaxComponent;
}

// A folder of the path bears a device's name (CON, NUL, LPT1, with any
// extension): DOS has no such folder, and making one would make a host
// folder that DOS programs cannot use. Checked before anything is made.
bool NamesADevice(const char* p) {
  while (*p) {
    char stem[kMaxComponent + 1];
    std::size_t n = 0;
    while (p[n] && p[n] != '\\' && p[n] != '.' && n < kMaxComponent) {
      stem[n] = p[n];
      ++n;
    }
    stem[n] = '\0';
    if (IsDosDeviceName(stem)) return true;
    while (*p && *p != '\\') ++p;
    if (*p == '\\') ++p;
  }
  return false;
}

// The space or already-installed warning. Always refuses.
int Refuse(bool lacksSpace, int64_t need) {
  const uint16_t savedAttr = TextAttr;
  TextAttr = kWarningAttr;
  char text[2 * kInstallValueSize + 256];
  if (lacksSpace) {
    std::snprintf(text, sizeof text,
                  "You do not have enough free disk space on the destination drive to install "
                  "\"%s\".  You will need at least %" PRId64
                  " bytes free.  Press RETURN to return to DOS so you can free up more "
                  "hard disk space to install the product. ",
                  productName, need);
    DiskSpaceOk = 0;
    InstallContinue = 0;
  } else {
    std::snprintf(text, sizeof text,
                  "\"%s\" is already installed. Please Select another "
                  "directory.  Press the RETURN key to continue.",
                  productName);
  }
  TextRect window = kInstallWindow;
  OpenWindow(&window);
  TextRect textRect = {10, 8, 11, 71};
  WrapText(&textRect, text);
  HideCursor();
  if (lacksSpace) {
    AskKey(text, nullptr, {Key::Enter}, GetKey);
  } else {
    AskKey(text, nullptr, {Key::Enter, Key::Esc}, GetKey);
    InstallContinue = 0;
  }
  CloseWindow(&window);
  TextAttr = savedAttr;
  return 0;
}

// "Do you want to make the directory? (Y or N)" until Y or N.
bool AskMakeDirectory(const char* component) {
  char question[kMaxComponent + 32];
  std::snprintf(question, sizeof question, "\"%s\" directory doesn't exist", component);
  for (;;) {
    const uint16_t key =
        Upper(PromptBox(question, "Do you want to make the directory? (Y or N)", 0x3F));
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

enum class Walk { Done, Error, Declined };

// From the root of the current drive into each component of path (from
// index 3), making the missing ones the user agrees to.
Walk WalkPath(const char* path) {
  if (NamesADevice(path + 3)) return Walk::Error;
  ChangeDir("\\");
  const char* p = path + 3;
  while (*p) {
    std::size_t length = 0;
    if (!ComponentOk(p, &length)) return Walk::Error;
    char component[kMaxComponent + 1];
    std::memcpy(component, p, length);
    component[length] = '\0';
    if (ChangeDir(component) != kDosOk) {
      if (!AskMakeDirectory(component)) return Walk::Declined;
      if (DosMakeDir(component) != kDosOk || ChangeDir(component) != kDosOk) return Walk::Error;
    }
    p += length;
    if (*p == '\\') ++p;
  }
  return Walk::Done;
}
}  // namespace

int64_t SpaceNeeded(int32_t diskSpace) { return int64_t{diskSpace} * 1024; }

bool ProductExeExists() {
  char saved[kDosCurrentDirMax + 8];
  const bool known = GetCurrentDir(saved) == kDosOk;
  bool found = false;
  if (ChangeDir(DestinationPath) == kDosOk) {
    char name[kInstallValueSize + 8];
    std::snprintf(name, sizeof name, "%s.EXE", exeName);
    DosFindData entry{};
    found = DosFindFirst(name, 0x23, &entry) == kDosOk;
  }
  if (known) ChangeDir(saved);
  return found;
}

int CheckDestination(char* path) {
  const char* error = nullptr;
  bool noDrive = false;
  if (std::strlen(path) < 2) {
    error = "Error in path";
  } else if (SelectDrive(path[0]) != kDosOk) {
    error = "Invalid drive letter";
    noDrive = true;
  } else if (path[1] != ':') {
    error = "Error in path";
  }
  // A drive that is not there has no free space to speak of: the letter is
  // the error, not a full disk.
  if (noDrive) {
    ShowNotice(error, "Press ENTER to continue...", kWarningAttr);
    return 0;
  }

  // DiskFreeBytes stays below 2 GB, as DOS counts; the need is worked out
  // in 64 bits so that a large DiskSpace cannot wrap below it.
  int64_t freeBytes = DiskFreeBytes(path[0]);
  const int64_t need = SpaceNeeded(installKeys.diskSpace);
  const bool installed = ProductExeExists();
  if (installed) freeBytes += need;
  if (freeBytes < need || installed) return Refuse(freeBytes < need, need);

  if (!error) {
    if (path[2] != '\\') {
      std::memmove(path + 3, path + 2, std::strlen(path + 2) + 1);
      path[2] = '\\';
    }
    switch (WalkPath(path)) {
      case Walk::Done:
        break;
      case Walk::Error:
        error = "Error in path";
        break;
      case Walk::Declined:
        return 0;
    }
  }

  int result = 1;
  const std::size_t length = std::strlen(path);
  if (length > 3 && path[length - 1] == '\\') path[length - 1] = '\0';
  if (length <= 3 && !error) {
    const uint16_t key = PromptBox("Installing to the root directory is not recommended.",
                                   "Do you want to continue? (Y or N)", kWarningAttr);
    result = Upper(key) == 'Y' ? 1 : 0;
  }
  if (error) {
    ShowNotice(error, "Press ENTER to continue...", kWarningAttr);
    return 0;
  }
  return result;
}
