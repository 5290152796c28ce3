/*
 * Makes numbered printer names and writes them as a binary list: a count, the names, then a table
 * of words.
 */
#include "bench/printer_series.h"

#include <cstdio>
#include <fstream>

std::vector<std::string> PrinterSeries(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "Printer Series 5000 Model %03d", i);
    names.push_back(name);
  }
  return names;
}

void WritePrinterList(const std::vector<std::string>& names, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  // Low byte first: -2 is written as FE FF.
  auto word = [&](int v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>((v >> 8) & 0xFF));
  };
  word(static_cast<int>(names.size()));
  // The extra byte is the terminating zero of c_str().
  for (const std::string& name : names) out.write(name.c_str(), name.size() + 1);
  // Word 0 unused, then "Not Selected" (-2) as every printer's companion.
  word(0);
  for (std::size_t i = 0; i < names.size(); ++i) word(-2);
}
