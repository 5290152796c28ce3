// What every check of a medium works on: the open SETUP.CFG, its lines, the
// medium's DOS folder and the problems found so far.
#pragma once

#include <string>

#include "setup/check/cfg_lines.h"
#include "setup/check/check_report.h"

struct CfgFile;

struct CheckContext {
  CfgFile* cfg;
  const CfgLines* lines;
  std::string medium;  // the medium's DOS folder with its backslash: "D:\"
  Problems* problems;

  // A problem of SETUP.CFG at line index (from 0), or with no line for -1.
  void AtLine(long index, const std::string& message) const {
    problems->push_back({"SETUP.CFG", index < 0 ? 0 : static_cast<int>(index + 1), message});
  }
  void InFile(const std::string& file, const std::string& message) const {
    problems->push_back({file, 0, message});
  }
  // The DOS path of a file on the medium.
  std::string OnMedium(const std::string& name) const { return medium + name; }
};

// "text" in double quotes, as the messages quote what the file says.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
