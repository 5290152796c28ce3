// An answers file read a line at a time, each line read as a step: every
// line stays within its bound and holds no line end, the lines counted are
// the file's, and a step that reads back (without an arrow in its texts)
// formats to one that reads the same.
#include <algorithm>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "setup/host/answer_lines.h"
#include "setup/ui/answer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzzsupport::Bytes(data, size);
  fuzzsupport::Work().Write("ANSWERS.TXT", bytes);
  auto in = std::make_unique<AnswerLines>();
  std::string error;
  if (!OpenAnswerLines(fuzzsupport::Work().Path("ANSWERS.TXT"), in.get(), &error)) __builtin_trap();
  std::string line;
  std::size_t lines = 0;
  for (LineRead read; (read = ReadAnswerLine(in.get(), &line)) != LineRead::End;) {
    if (read != LineRead::Line && read != LineRead::TooLong) __builtin_trap();
    if (++lines != in->number) __builtin_trap();
    if (line.find('\n') != std::string::npos || line.size() > kAnswerLineMax + 1) __builtin_trap();
    if (read == LineRead::TooLong || IsAnswerComment(line)) continue;
    AnswerStep step;
    std::string why;
    // An arrow inside a text makes its line ambiguous; the program's screens
    // and field texts hold none.
    if (!ParseAnswerStep(line, &step, &why) || step.screen.find("->") != std::string::npos ||
        step.answer.find("->") != std::string::npos)
      continue;
    AnswerStep again;
    if (!ParseAnswerStep(FormatAnswerStep(step), &again, &why) || again.kind != step.kind ||
        FoldedText(again.screen) != FoldedText(step.screen) ||
        FoldedText(again.answer) != FoldedText(step.answer))
      __builtin_trap();
  }
  const std::size_t ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (lines != ends + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0)) __builtin_trap();
  CloseAnswerLines(in.get());
  return 0;
}
