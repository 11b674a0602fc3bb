/*
 * Reads a list of pattern names with optional weights, picks a pattern from a roll in proportion
 * to those weights, and writes the list back as text. A set holds one weight per pattern, zero
 * meaning not in use, and total_ is kept equal to their sum. Parse drops each unusable word with a
 * warning and falls back to the default set when nothing is left.
 */
#include "data/SpawnPatternSet.h"

#include <charconv>

#include "platform/core/Log.h"

// The default set is the first pattern alone, with weight 1.
SpawnPatternSet::SpawnPatternSet() : total_(1) {
    weights_[0] = 1;
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

SpawnPatternSet SpawnPatternSet::Parse(std::string_view text, std::string_view where) {
    SpawnPatternSet set;
    // Clears the default's weight; otherwise the first pattern would be in every parsed set, and
    // naming it would count as a repeat.
    set.weights_[0] = 0;
    set.total_ = 0;
    bool anyWord = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSpace(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsSpace(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(at, end - at);
        at = end;
        anyWord = true;
        const std::size_t colon = word.find(':');
        const std::string_view name = word.substr(0, colon);
        // kCount is one past the last valid index and stands for "no name matched".
        std::size_t index = kCount;
        for (std::size_t i = 0; i < kCount; ++i) {
            if (kNames[i] == name) {
                index = i;
            }
        }
        if (index == kCount) {
            wr::Log::Warning(std::string(where) + "spawnPattern \"" + std::string(word) +
                             "\" names no pattern (single, burst, double, wall, late); left out");
            continue;
        }
        // A name without a colon weighs 1.
        std::int32_t weight = 1;
        if (colon != std::string_view::npos) {
            const std::string_view digits = word.substr(colon + 1);
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), weight);
            // from_chars stops at the first character it can't use, so the end pointer is compared
            // too: "2x" would otherwise pass as 2.
            if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size() ||
                weight < 1 || weight > kMaxWeight) {
                wr::Log::Warning(std::string(where) + "spawnPattern \"" + std::string(word) +
                                 "\" has no whole weight from 1 to " + std::to_string(kMaxWeight) +
                                 "; left out");
                continue;
            }
        }
        // Accepted weights are at least 1, so a nonzero entry means the name was already taken.
        if (set.weights_[index] != 0) {
            wr::Log::Warning(std::string(where) + "spawnPattern names " + std::string(name) +
                             " twice; the first weight is kept");
            continue;
        }
        set.weights_[index] = weight;
        set.total_ += weight;
    }
    // Empty or blank text gets the default silently; the warning is for text whose words were all
    // left out.
    if (set.total_ == 0) {
        if (anyWord) {
            wr::Log::Warning(std::string(where) +
                             "spawnPattern names no usable pattern, played with single");
        }
        return SpawnPatternSet();
    }
    return set;
}

// Expects a roll from 0 to total_ - 1. Each weight covers that many rolls: with weights 3, 1, 2 in
// the first three places, a roll of 4 becomes 1, then 0, and lands on the third. A weight of 0 is
// never chosen by such a roll.
SpawnPatternSet::Pattern SpawnPatternSet::Pick(std::int32_t roll) const {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (roll < weights_[i]) {
            return static_cast<Pattern>(i);
        }
        roll -= weights_[i];
    }
    // A roll beyond the total is a caller's slip; the plain step is the safe answer.
    return Pattern::Single;
}

std::string SpawnPatternSet::Text() const {
    std::string text;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (weights_[i] > 0) {
            // The weight is written even when it is 1, and patterns come in the order of kNames,
            // not of the parsed text. Parse reads the result back to the same weights.
            text += (text.empty() ? "" : " ") + std::string(kNames[i]) + ":" +
                    std::to_string(weights_[i]);
        }
    }
    return text;
}
