// The files of recorded answers: a record written line by line into a
// temporary file beside its place and renamed into place at the end, so that
// an older file is never replaced by half a record. (The lines of a file to
// replay: answer_lines.h.)
#pragma once

#include <string>

// Starts a record for path: a temporary file in path's directory. False with
// *error when it cannot be made (the path is left alone).
bool OpenRecordFile(const std::string& path, std::string* error);
// Adds text and a newline to the record at once, so that the temporary file
// holds every line written before an abrupt end. A failed write is kept and
// makes FinishRecordFile leave the older file in place.
void AppendRecordLine(const std::string& text);
// Ends the record: the temporary file is synced and renamed into place when
// every write went through, else removed. Safe to call more than once and
// from a signal handler (open file descriptors, fsync, rename and unlink
// only). Returns false when the record was not put in place.
bool FinishRecordFile();
// Ends the record without putting it in place (the program never ran).
void DiscardRecordFile();
// After FinishRecordFile returned false: why, as a sentence part.
std::string RecordFileFailure();

// A reader that goes away does not end the program: writes to it just fail.
void IgnoreBrokenPipe();
