// The printers: PRINTER.LST, the primary and secondary printer pickers and
// their port menus.
#pragma once

#include <cstdint>

#include "setup/base/string_list.h"

// Reads the printer list: printerNames, printerCompanions and
// productInfo.printerItems. Returns 1 when loaded; 0 with a notice when the
// file is missing or unusable (too short for its count, a short companion
// table, no printers, too large for one block).
int LoadPrinterList(const char* path);

// Why a PRINTER.LST's bytes cannot be a printer list, None when they can.
enum class PrinterListFault { None, TooLarge, NoCount, NamesCut, TableShort };
constexpr uint32_t kPrinterListMax = 0xFFFF;  // bytes: the list is one near block

// The fault of size bytes of data; for None, *companions (when not null) is
// the offset of the companion table. A list of no printers is one too: its
// table is word 0 alone, and its menu is empty.
PrinterListFault FindPrinterListFault(const unsigned char* data, uint32_t size,
                                      uint32_t* companions);

// Entries 6 and 7 of the main menu: the printer menu for *field (printer or
// secondPrinter), then the port menu once a printer is chosen. Returns field,
// or null with the disabled notice when printer setup is off.
int16_t* PickPrinter(int16_t* field, const char* title, int entry);

// The port menu over the offered ports; returns the chosen port, or on Esc
// the start value (current, LPT1 for 0).
int16_t PickPrinterPort(int16_t current, int entry, const char* title, ChoiceList* offered);

// The built-in port names "LPT1".."COM4" (port numbers 1 to 7) and the
// ChoiceList 1..7 that offers them all. Built on first use.
const char* PrinterPortNames();
ChoiceList* PrinterPortChoices();

// Back to the state before start-up (the notice PickPrinter shows).
void ResetPrinters();
