// A printer list for the scrolling-list figure: a series of printers whose
// names differ only in their last digits, as PRINTER.LST and as the menu
// entries the peers are given.
#pragma once

#include <string>
#include <vector>

// "Printer Series 5000 Model 001" ... for count printers.
std::vector<std::string> PrinterSeries(int count);
// Writes them as a PRINTER.LST (no companion printers) to path.
void WritePrinterList(const std::vector<std::string>& names, const std::string& path);
