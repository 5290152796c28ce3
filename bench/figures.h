// A figure of the benchmarks: a measure of ours against a reference measured
// side by side, several runs each. The ratio of each run's pair gives the
// median and the minimum; a goal is a bound on the median ratio. A figure
// that misses its goal is marked, never an error: benchmarks fail nothing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct Figure {
  std::string name;
  std::string unit;  // of ours and reference: "ms", "B", "KB"
  std::vector<double> ours;
  std::vector<double> reference;
  double goal = 0;       // the median ratio may be at most this; 0: none
  std::string goalText;  // how the goal reads in the table
  std::string note;      // one more fact for the reader
};

inline Figure MakeFigure(std::string name, std::string unit, double goal, std::string goalText) {
  Figure f;
  f.name = std::move(name);
  f.unit = std::move(unit);
  f.goal = goal;
  f.goalText = std::move(goalText);
  return f;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Minimum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline std::vector<double> Ratios(const Figure& f) {
  std::vector<double> r;
  for (std::size_t i = 0; i < f.ours.size() && i < f.reference.size(); ++i)
    r.push_back(f.reference[i] > 0 ? f.ours[i] / f.reference[i] : 0);
  return r;
}

inline std::string Number(double v) {
  char text[32];
  if (v >= 100 || v == static_cast<double>(static_cast<long long>(v)))
    std::snprintf(text, sizeof text, "%.0f", v);
  else if (v >= 10)
    std::snprintf(text, sizeof text, "%.1f", v);
  else
    std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

inline void PrintHeader() {
  std::printf(
      "| measure | ours: median (min) | reference: median (min) | ratio: median (min) | goal |\n");
  std::printf("|---|---|---|---|---|\n");
}

inline void PrintFigure(const Figure& f) {
  if (f.ours.empty() || f.reference.empty()) {
    std::printf("| %s | not measured | | | %s |\n", f.name.c_str(), f.goalText.c_str());
    return;
  }
  const auto ratios = Ratios(f);
  const double median = Median(ratios);
  std::string mark;
  if (f.goal > 0) mark = median <= f.goal ? " (met)" : " (MISSED)";
  std::printf("| %s | %s %s (%s) | %s %s (%s) | %sx (%sx) | %s%s |\n", f.name.c_str(),
              Number(Median(f.ours)).c_str(), f.unit.c_str(), Number(Minimum(f.ours)).c_str(),
              Number(Median(f.reference)).c_str(), f.unit.c_str(),
              Number(Minimum(f.reference)).c_str(), Number(median).c_str(),
              Number(Minimum(ratios)).c_str(), f.goalText.c_str(), mark.c_str());
  if (!f.note.empty()) std::printf("|   %s | | | | |\n", f.note.c_str());
  std::fflush(stdout);
}
