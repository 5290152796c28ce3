#include "setup/check/check_report.h"

#include "setup/base/printable_text.h"

namespace {

std::string FormatProblem(const Problem& problem) {
  std::string text = problem.file + ":";
  if (problem.line > 0) text += std::to_string(problem.line) + ":";
  return text + " " + problem.message;
}

}  // namespace

void PrintProblems(const Problems& problems, const std::string& mediumHost, std::FILE* out) {
  // A medium's names and texts are written as printable text: a control byte
  // in an AddFiles entry must not reach the terminal as a command.
  for (const Problem& p : problems)
    std::fprintf(out, "%s\n", PrintableText(FormatProblem(p)).c_str());
  const std::size_t n = problems.size();
  if (n == 0) {
    std::fprintf(out, "No problems found on the medium in %s.\n",
                 PrintableText(mediumHost).c_str());
  } else {
    std::fprintf(out, "%zu problem%s found on the medium in %s.\n", n, n == 1 ? "" : "s",
                 PrintableText(mediumHost).c_str());
  }
}
