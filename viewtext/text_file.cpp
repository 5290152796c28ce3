#include "viewtext/text_file.h"

#include <sys/stat.h>

namespace {

constexpr int CtrlZ = 0x1A;

// One character as the DOS text-mode stream delivers it: CR LF becomes "\n", a Ctrl-Z ends the
// text for good. A CR not followed by LF stays a CR (also at the end of the file, and before a
// Ctrl-Z), and a bare LF is a newline already; both are passed on unchanged.
int TextGetc(TextFile& file)
{
    if (file.ended) {
        return EOF;
    }
    int c = std::getc(file.stream);
    if (c == '\r') {
        int next = std::getc(file.stream);
        if (next == '\n') {
            return '\n';
        }
        if (next != EOF) {
            std::ungetc(next, file.stream);
        }
        return '\r';
    }
    if (c == EOF || c == CtrlZ) {
        // A read error ends the text like the end of the file does.
        file.ended = true;
        return EOF;
    }
    return c;
}

}  // namespace

bool TextOpen(TextFile& file, const char* name)
{
    file = TextFile{};
    std::FILE* stream = std::fopen(name, "rb");
    if (stream == nullptr) {
        return false;
    }
    // DOS refuses to open a directory as a file; the host would open it and fail on the read.
    struct stat info {};
    if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return false;
    }
    file.stream = stream;
    return true;
}

std::size_t TextReadLine(TextFile& file, char* buffer, std::size_t size)
{
    std::size_t count = 0;
    while (count + 1 < size) {
        int c = TextGetc(file);
        if (c == EOF) {
            break;
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (size > 0) {
        buffer[count] = '\0';
    }
    return count;
}

void TextClose(TextFile& file)
{
    if (file.stream != nullptr) {
        std::fclose(file.stream);
    }
    file = TextFile{};
}
