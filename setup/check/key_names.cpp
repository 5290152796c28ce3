/*
 * Suggests a known key for an unknown one by measuring the edit distance to each entry of
 * kSetupKeys and keeping the smallest.
 */
#include "setup/check/key_names.h"

#include <algorithm>
#include <vector>

namespace {
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Levenshtein distance: insertions, deletions and changes.
std::size_t Distance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  // d[i][j] is the distance between the first i letters of a and the first j of b; "Verr" to "Ver"
  // comes to 1.
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
    }
  }
  return d[n][m];
}
}  // namespace

const char* NearestSetupKey(const std::string& name) {
  const char* best = kSetupKeys[0];
  std::size_t bestDistance = Distance(name, best);
  for (const char* key : kSetupKeys) {
    const std::size_t distance = Distance(name, key);
    // Strictly less, so a tie stays with the earlier key.
    if (distance < bestDistance) {
      best = key;
      bestDistance = distance;
    }
  }
  return best;
}
