/*
 * Turns problems into text lines and prints them in the order given, followed by their count.
 */
#include "setup/check/check_report.h"

std::string FormatProblem(const Problem& problem) {
  std::string text = problem.file + ":";
  if (problem.line > 0) text += std::to_string(problem.line) + ":";
  return text + " " + problem.message;
}

void PrintProblems(const Problems& problems, const std::string& mediumHost, std::FILE* out) {
  for (const Problem& p : problems) std::fprintf(out, "%s\n", FormatProblem(p).c_str());
  const std::size_t n = problems.size();
  if (n == 0) {
    std::fprintf(out, "No problems found on the medium in %s.\n", mediumHost.c_str());
  } else {
    std::fprintf(out, "%zu problem%s found on the medium in %s.\n", n, n == 1 ? "" : "s",
                 mediumHost.c_str());
  }
}
