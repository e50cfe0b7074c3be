#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The candidate a misspelt name most likely meant: the closest by edits (a letter added, dropped,
// changed, or two swapped; letter case counts as half), when it is close enough to be a slip of the
// hand (about one edit in three letters). Nothing when no candidate is that close.
std::optional<std::string_view> similarName(std::string_view word,
                                            const std::vector<std::string_view>& candidates);

// " (did you mean \"Text\"?)" for a close candidate, "" otherwise: to append to a fault's found text.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& candidates);

}  // namespace fw
