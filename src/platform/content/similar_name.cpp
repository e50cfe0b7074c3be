/*
 * Picks the candidate nearest to a misspelt word by filling an edit-distance table for each one it
 * compares and keeping the smallest result within a limit that grows with the word's length. Costs
 * are in half steps so that a case-only change can count as half an edit. For "Txet" against
 * "Text" the swap costs 2 and four letters allow 2, so "Text" is offered.
 */
#include "platform/content/similar_name.h"

#include <algorithm>
#include <cctype>

namespace fw {
namespace {

// Edit distance in half steps: a case-only change costs 1, any other edit 2.
int distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // d[i][j] is the lowest cost found for turning the first i letters of a into the first j of b.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(2 * i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(2 * j);
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const unsigned char x = static_cast<unsigned char>(a[i - 1]);
            const unsigned char y = static_cast<unsigned char>(b[j - 1]);
            const int change = x == y ? 0 : (std::tolower(x) == std::tolower(y) ? 1 : 2);
            d[i][j] = std::min({d[i - 1][j] + 2, d[i][j - 1] + 2, d[i - 1][j - 1] + change});
            // A swap of two neighbours costs one edit; as two separate changes it could cost 4.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 2);
        }
    }
    return d[n][m];
}

}  // namespace

std::optional<std::string_view> similarName(std::string_view word,
                                            const std::vector<std::string_view>& candidates) {
    // Names longer than this are not misspellings worth the work.
    constexpr std::size_t kLongest = 64;
    if (word.empty() || word.size() > kLongest) return std::nullopt;
    // Six letters allow 4 half steps, or two edits; one or two letters still allow one edit.
    const int allowed = 2 * std::max<int>(1, static_cast<int>(word.size()) / 3);
    std::optional<std::string_view> best;
    int bestDistance = allowed + 1;
    for (std::string_view candidate : candidates) {
        if (candidate == word || candidate.size() > kLongest) continue;
        const int edits = distance(word, candidate);
        // Strictly less, so the earliest of equally close candidates wins.
        if (edits < bestDistance) {
            bestDistance = edits;
            best = candidate;
        }
    }
    return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string_view>& candidates) {
    const auto similar = similarName(word, candidates);
    return similar ? " (did you mean \"" + std::string(*similar) + "\"?)" : "";
}

}  // namespace fw
