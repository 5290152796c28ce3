/*
 * Loads the printer list into one memory block, checks it before anything points into it, and runs
 * the printer and port menus over it. LoadPrinterList sets the shared names, companion table and
 * menu items that PickPrinter later reads, so it must succeed before printersEnabled is set. When
 * it refuses a file, the reason is kept for PickPrinter to show again.
 */
#include "setup/hardware/printers.h"

#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/module_state.h"
#include "setup/files/dos_file.h"
#include "setup/files/program_state.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"

namespace {

constexpr const char* kMissingList = "Printer setup disabled - missing PRINTER.LST file.";
constexpr const char* kInvalidList = "Printer setup disabled - invalid PRINTER.LST file.";
constexpr const char* kPressEnter = "Press ENTER to continue...";
constexpr int kWarningAttr = 0x4F;
constexpr int kMenuTop = 9;
constexpr int16_t kFirstPort = 1;  // LPT1

struct PrintersState {
  // What PickPrinter says while printer setup is off: why it went off.
  const char* disabledNotice = kMissingList;
};
PrintersState state;

// The companion table's word r, which may lie on an odd address.
int16_t CompanionOf(int printer) {
  // Menu results start at 1, so word 0 is passed over: printer 3 is read from bytes 6 and 7.
  int16_t value;
  std::memcpy(&value, printerCompanions + 2 * printer, 2);
  return value;
}

void RefuseList(const char* notice) {
  // Only the pointer is kept, so notice must outlive the call, as the literals above do.
  state.disabledNotice = notice;
  ShowNotice(notice, kPressEnter, kWarningAttr);
}

}  // namespace

PrinterListFault FindPrinterListFault(const unsigned char* data, uint32_t size,
                                      uint32_t* companions) {
  if (size > kPrinterListMax) return PrinterListFault::TooLarge;
  if (size < 2) return PrinterListFault::NoCount;
  uint16_t count;
  std::memcpy(&count, data, 2);
  uint32_t offset = 2;
  // With count 2 and the names "AB" and "C", offset runs from 2 to 7, just past the second NUL,
  // where the table starts.
  for (uint16_t passed = 0; passed < count; ++offset) {
    if (offset >= size) return PrinterListFault::NamesCut;
    if (data[offset] == 0) ++passed;
  }
  // The loop stops at most one past the last byte, so offset never exceeds size and the
  // subtraction cannot wrap. A count of 2 needs 6 bytes here.
  if (size - offset < 2u * (count + 1u)) return PrinterListFault::TableShort;
  if (companions) *companions = offset;
  return PrinterListFault::None;
}

const char* PrinterPortNames() {
  static const char* names =
      MakeStringList({"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"});
  return names;
}

ChoiceList* PrinterPortChoices() {
  // The leading 7 is the count, the same layout LoadPrinterList builds for the printers.
  static ChoiceList choices[] = {7, 1, 2, 3, 4, 5, 6, 7};
  return choices;
}

int LoadPrinterList(const char* path) {
  uint16_t handle = 0;
  if (!FileOpenRead(path, &handle)) {
    RefuseList(kMissingList);
    return 0;
  }
  uint32_t length = 0;
  // The list is one near block: a file of 64 KB or more cannot be held.
  if (!FileLength(handle, &length) || length > kPrinterListMax) {
    FileClose(handle);
    RefuseList(kInvalidList);
    return 0;
  }
  const auto size = static_cast<uint16_t>(length);
  auto* buffer = static_cast<unsigned char*>(NearAlloc(size));
  uint16_t got = 0;
  // A failed read counts as no bytes, which the check below refuses; a short one is judged by what
  // arrived.
  if (!FileRead(handle, buffer, size, &got)) got = 0;
  FileClose(handle);

  uint32_t companions = 0;
  if (FindPrinterListFault(buffer, got, &companions) != PrinterListFault::None) {
    NearFree(buffer);
    RefuseList(kInvalidList);
    return 0;
  }
  // From here the block must stay allocated, since both pointers lead into it.
  printerNames = reinterpret_cast<char*>(buffer);
  printerCompanions = buffer + companions;

  const uint16_t count = StringListCount(printerNames);
  // The check limits count: 3 * count + 4 bytes must fit in 65535, so this size fits 16 bits.
  auto* items = static_cast<ChoiceList*>(NearAlloc(static_cast<uint16_t>(2 * (count + 1))));
  items[0] = static_cast<ChoiceList>(count);
  for (uint16_t i = 1; i <= count; ++i) items[i] = static_cast<ChoiceList>(i);
  productInfo.printerItems = items;
  return 1;
}

int16_t PickPrinterPort(int16_t current, int /*entry*/, const char* title, ChoiceList* offered) {
  ListMenu* menu = CreateListMenu(title, kMenuTop, offered, PrinterPortNames(), nullptr);
  const int16_t start = current == 0 ? kFirstPort : current;
  SelectMenuItem(menu, start);
  const int result = RunListMenu(menu, 0);
  FreeListMenu(menu);
  return result != 0 ? static_cast<int16_t>(result) : start;
}

int16_t* PickPrinter(int16_t* field, const char* title, int entry) {
  if (!printersEnabled) {
    ShowNotice(state.disabledNotice, kPressEnter, kWarningAttr);
    return nullptr;
  }
  ListMenu* menu = CreateListMenu(title, kMenuTop, productInfo.printerItems, printerNames, nullptr);
  SelectMenuItem(menu, *field);
  const int result = RunListMenu(menu, 1);
  if (result != 0) {
    *field = static_cast<int16_t>(result);
    if (entry == 6) {
      // Choosing a main printer overwrites any second printer picked earlier with the companion
      // from the list.
      setupState.secondPrinter = CompanionOf(result);
      setupState.printerPort = PickPrinterPort(setupState.printerPort, 6,
                                               " Select Main Printer Port ", PrinterPortChoices());
    } else if (entry == 7) {
      setupState.secondPrinterPort = PickPrinterPort(
          setupState.secondPrinterPort, 7, " Select Second Printer Port ", PrinterPortChoices());
    }
  }
  FreeListMenu(menu);
  return field;
}

void ResetPrinters() { state = {}; }
const ModuleReset kReset(ResetPrinters);
