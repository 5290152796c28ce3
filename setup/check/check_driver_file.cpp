/*
 * Opens a driver file once, reads its header block and reports what would be wrong with the menus
 * made from it. The port, IRQ and DMA lists are built as for a menu, and a default counts as
 * offered when the finished list holds the default mark. A missing file is reported at the
 * SETUP.CFG line that names it, the other faults under the driver file's own name.
 */
#include "setup/check/check_driver_file.h"

#include <cstring>

#include "setup/dos/dos_files.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_install.h"
#include "setup/sound/port_list.h"

namespace {

// Cut to 16 bits first, since a negative value would otherwise print sign-extended: -1 gives
// 0xFFFF, not 0xFFFFFFFF.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(static_cast<uint16_t>(value)));
  return text;
}

// Whether the list built for a menu marks one item as the default.
bool MarksDefault(const char* list) { return std::strstr(list, kDefaultMark) != nullptr; }

void CheckPorts(const CheckContext& context, const std::string& name, const DriverHeader& h) {
  char list[kItemListSize];
  const int listed = BuildPortList(list, h.ranges, h.defaultPort);
  const long total = CountRangePorts(h.ranges);
  if (total == 0) {
    context.InFile(name,
                   "the port ranges (offsets 156 to 173) give no port: setup stores the "
                   "default port " +
                       Hex(h.defaultPort) + " without a menu");
    return;
  }
  // With 60 ports and 50 listed, 10 are reported as left out. The default is looked for only in a
  // complete list, as in a cut one it may be among those dropped.
  if (total > listed) {
    context.InFile(name, "the port ranges give " + std::to_string(total) +
                             " ports, more than the port menu holds (50, and 749 characters): "
                             "the last " +
                             std::to_string(total - listed) + " are left out");
  } else if (!MarksDefault(list)) {
    context.InFile(name, "the default port " + Hex(h.defaultPort) +
                             " (offset 178) is none of the ports the ranges give");
  }
}

// The IRQ or DMA mask: no item while a default is set, or a default that is
// not among the items.
void CheckMask(const CheckContext& context, const std::string& name, const char* what, int offset,
               int count, const char* list, int16_t defaultValue) {
  const std::string field =
      std::string("the ") + what + " mask (offset " + std::to_string(offset) + ")";
  // No items together with a default of 0 is consistent, and nothing is reported.
  if (count == 0 && defaultValue != 0) {
    context.InFile(name, field + " gives no " + what + ", yet the default " + what + " is " +
                             std::to_string(defaultValue));
  } else if (count > 0 && !MarksDefault(list)) {
    // The default's field lies 6 bytes after its mask: 174 + 6 = 180 for the IRQ, 176 + 6 = 182
    // for the DMA channel.
    context.InFile(name, std::string("the default ") + what + " " + std::to_string(defaultValue) +
                             " (offset " + std::to_string(offset + 6) + ") is not among the " +
                             what + "s of " + field);
  }
}

void CheckHeader(const CheckContext& context, const std::string& name, const DriverHeader& h) {
  CheckPorts(context, name, h);
  char list[kItemListSize];
  const int irqs = BuildIrqList(list, h.irqMask, h.defaultIrq);
  CheckMask(context, name, "IRQ", 174, irqs, list, h.defaultIrq);
  if (h.dmaMask & 0xFF00) {
    context.InFile(name,
                   "bits 8 to 15 of the DMA mask (offset 176) are set: DMA channels are 0 "
                   "to 7, and setup leaves those bits out");
  }
  // The buffer is reused here, so the IRQ check must be done with it before this call.
  const int dmas = BuildDmaList(list, h.dmaMask, h.defaultDma);
  CheckMask(context, name, "DMA", 176, dmas, list, h.defaultDma);
}

}  // namespace

void CheckDriverFile(const CheckContext& context, long line, const std::string& name,
                     const std::string& description, std::set<std::string>* checked) {
  const std::string path = context.OnMedium(name);
  // One open answers whether the file is there, its size and its header.
  uint16_t handle = 0;
  const bool opened = DosOpen(path.c_str(), kDosRead, &handle) == kDosOk;
  if (!opened && !FileExists(path.c_str())) {
    context.AtLine(line, "the driver file " + name + " is not on the medium: choosing " +
                             Quoted(description) + " shows the reinstall notice");
    return;
  }
  // A missing file returned above without being entered in checked, so each line that names it is
  // reported. From here on, a name seen before only has its handle closed.
  if (!checked->insert(name).second) {
    if (opened) DosClose(handle);
    return;
  }
  if (!opened) {
    context.InFile(name, "the driver file cannot be read: setup cannot copy it");
    return;
  }
  uint32_t size = 0;
  DosFileLength(handle, &size);
  uint8_t block[kDriverHeaderSize];
  // A file shorter than the header is not read at all and leaves read true, so the size tests
  // below come before the test of read.
  uint16_t got = 0;
  const bool read =
      size < kDriverHeaderSize || DosRead(handle, block, sizeof block, &got) == kDosOk;
  DosClose(handle);
  if (size == 0) {
    context.InFile(name, "the driver file is empty: it has no first line and no header");
    return;
  }
  if (size < kDriverHeaderSize) {
    context.InFile(name, std::to_string(size) +
                             " bytes, too short for the header at offsets 156 to 195: setup "
                             "reads the fields past the end as 0");
    return;
  }
  if (!read) {
    context.InFile(name, "the driver file cannot be read: setup cannot copy it");
    return;
  }
  CheckHeader(context, name, DecodeDriverHeader(block, got));
}
