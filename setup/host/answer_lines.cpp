#include "setup/host/answer_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// More bytes into the empty buffer. False at the end or on a failure (then
// in->ended), or when none came within waitMs (-1: no limit).
bool Fill(AnswerLines* in, int waitMs) {
  if (in->ended) return false;
  for (;;) {
    pollfd p{in->fd, POLLIN, 0};
    if (waitMs >= 0 && poll(&p, 1, waitMs) == 0) return false;
    const ssize_t n = read(in->fd, in->buffer, sizeof in->buffer);
    if (n > 0) {
      in->begin = 0;
      in->end = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (poll(&p, 1, waitMs) == 0) return false;
      continue;
    }
    in->ended = true;
    in->failure = n < 0 ? errno : 0;
    return false;
  }
}
}  // namespace

bool OpenAnswerLines(const std::string& path, AnswerLines* in, std::string* error) {
  CloseAnswerLines(in);
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  int failure = fd < 0 ? errno : 0;
  if (failure == 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) failure = EISDIR;
  if (failure != 0) {
    if (fd >= 0 && !standardInput) close(fd);
    *error = "--answers: cannot read " + path + ": " + std::strerror(failure);
    return false;
  }
  in->fd = fd;
  in->owned = !standardInput;
  return true;
}

LineRead ReadAnswerLine(AnswerLines* in, std::string* line, int waitMs) {
  line->clear();
  for (;;) {
    if (in->begin == in->end && !Fill(in, waitMs)) {
      if (!in->ended) return LineRead::NotYet;
      if (in->failure != 0) return LineRead::Failed;
      if (line->empty() || in->skipping) return LineRead::End;
      break;  // a last line without its line end
    }
    const char* from = in->buffer + in->begin;
    const char* stop = in->buffer + in->end;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', stop - from));
    const char* upTo = lf ? lf : stop;
    in->begin = static_cast<std::size_t>((lf ? lf + 1 : stop) - in->buffer);
    if (in->skipping) {
      in->skipping = lf == nullptr;
      continue;
    }
    // Up to one byte beyond the limit: a CR that ends the line.
    const std::size_t room = kAnswerLineMax + 1 - line->size();
    const std::size_t take = static_cast<std::size_t>(upTo - from);
    line->append(from, take < room ? take : room);
    if (take > room) {
      in->skipping = lf == nullptr;
      ++in->number;
      return LineRead::TooLong;
    }
    if (lf) break;
  }
  ++in->number;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > kAnswerLineMax) {
    line->resize(kAnswerLineMax);
    return LineRead::TooLong;
  }
  // A byte-order mark that an editor may put first is no part of the text.
  if (in->number == 1 && line->rfind("\xEF\xBB\xBF", 0) == 0) line->erase(0, 3);
  return LineRead::Line;
}

void CloseAnswerLines(AnswerLines* in) {
  if (in->owned && in->fd >= 0) close(in->fd);
  *in = AnswerLines{};
}
