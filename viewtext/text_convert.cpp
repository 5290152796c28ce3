#include "viewtext/text_convert.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NEWLINE_VECTORS 1
#endif

namespace {

// One byte at a time over [at, stop), looking at the byte after a CR while it is before end.
char* ConvertBytes(const char* at, const char* stop, const char* end, char* to) {
  for (; at < stop; ++at) {
    if (*at != '\r' || at + 1 == end || at[1] != '\n') *to++ = *at;
  }
  return to;
}

// The vector steps take a chunk at a time while the byte after it is still in the text. A chunk
// holds at most one CR LF in ordinary text (lines at least as long as a chunk): it is stored
// whole, then its bytes after that CR are stored again one place lower. With no pair, the second
// store lands where the next chunk's first one goes. The step has no branch that depends on where
// the lines end; two pairs in one chunk take the byte-by-byte way.
struct Chunks {
  const char* at;
  char* to;
};

// For a chunk of width bytes with the given pair bits (at most one set): the place of the pair's
// CR, where the bytes after it are stored again (width when there is no pair), and how many
// bytes the chunk drops.
struct Cut {
  std::size_t at;
  std::size_t dropped;
};

Cut CutAt(std::uint64_t pairs, int width) {
  return {static_cast<std::size_t>(std::countr_zero(pairs | (std::uint64_t{1} << width))),
          pairs != 0 ? std::size_t{1} : std::size_t{0}};
}

#if NEWLINE_VECTORS
__attribute__((target("sse2"))) Chunks ConvertSse2(const char* at, const char* end, char* to) {
  constexpr int kWidth = 16;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - at > kWidth; at += kWidth) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const auto pairs = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(next, lf))));
    if ((pairs & (pairs - 1)) != 0) {
      to = ConvertBytes(at, at + kWidth, end, to);
      continue;
    }
    const Cut cut = CutAt(pairs, kWidth);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + cut.at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + cut.at + cut.dropped)));
    to += kWidth - cut.dropped;
  }
  return {at, to};
}

__attribute__((target("avx2"))) Chunks ConvertAvx2(const char* at, const char* end, char* to) {
  constexpr int kWidth = 32;
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  for (; end - at > kWidth; at += kWidth) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const auto pairs = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_cmpeq_epi8(next, lf))));
    if ((pairs & (pairs - 1)) != 0) {
      to = ConvertBytes(at, at + kWidth, end, to);
      continue;
    }
    const Cut cut = CutAt(pairs, kWidth);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(to + cut.at),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + cut.at + cut.dropped)));
    to += kWidth - cut.dropped;
  }
  return {at, to};
}
#endif

NewlineStep WidestStep() {
  static const NewlineStep widest = HasNewlineStep(NewlineStep::Avx2)   ? NewlineStep::Avx2
                                    : HasNewlineStep(NewlineStep::Sse2) ? NewlineStep::Sse2
                                                                        : NewlineStep::Byte;
  return widest;
}

}  // namespace

bool HasNewlineStep(NewlineStep step) {
  switch (step) {
    case NewlineStep::Byte:
      return true;
#if NEWLINE_VECTORS
    case NewlineStep::Sse2:
      return __builtin_cpu_supports("sse2");
    case NewlineStep::Avx2:
      return __builtin_cpu_supports("avx2");
#else
    case NewlineStep::Sse2:
    case NewlineStep::Avx2:
      return false;
#endif
  }
  return false;
}

std::size_t ConvertNewlinesBy(NewlineStep step, const char* from, std::size_t size, char* out) {
  const char* const end = from + size;
  Chunks done{from, out};
#if NEWLINE_VECTORS
  if (step == NewlineStep::Avx2)
    done = ConvertAvx2(from, end, out);
  else if (step == NewlineStep::Sse2)
    done = ConvertSse2(from, end, out);
#else
  (void)step;
#endif
  return static_cast<std::size_t>(ConvertBytes(done.at, end, end, done.to) - out);
}

std::size_t ConvertNewlines(const char* from, std::size_t size, char* out) {
  return ConvertNewlinesBy(WidestStep(), from, size, out);
}
