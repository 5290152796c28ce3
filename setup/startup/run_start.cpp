/*
 * Reports a failed start, and ties the finishing of an answer recording to the program's end,
 * normal or by signal.
 */
#include "setup/startup/run_start.h"

#include <cstdio>
#include <cstdlib>

#include "setup/base/ending_signal.h"
#include "setup/base/printable_text.h"
#include "setup/host/answer_file.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/answers.h"

namespace {
void FinishRecordOnSignal() { FinishRecordFile(); }
}  // namespace

int StartFailed(const std::string& error, int status) {
  std::fprintf(stderr, "setup: %s\n", PrintableText(error).c_str());
  return status;
}

bool StartRecording(const std::string& file, std::string* error) {
  // The end steps are set only once recording has started, so a failure leaves none registered
  // here.
  if (!StartRecordingAnswers(file, error)) return false;
  SetEndStep(EndStep::kRecord, FinishAnswers);
  SetEndStepOnSignal(EndStep::kRecord, FinishRecordOnSignal);
  return true;
}
