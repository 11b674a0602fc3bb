#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The spawn patterns a stage's spawn steps are drawn from, each with its weight. Written in the
// stage table as words like "single:6 burst:2 wall:1" (a name alone weighs 1); an empty cell is
// the plain stage, one aimed enemy at every step.
class SpawnPatternSet {
public:
    enum class Pattern : std::uint8_t {
        Single,  // one enemy aimed between the cat's markers
        Burst,   // three aimed enemies in quick succession
        Double,  // two at once, in columns far enough apart for the cat to pass between
        Wall,    // a row across the screen with one gap the cat can reach in time
        Late,    // one aimed enemy half a step late, falling faster than the stage's fastest
    };
    static constexpr std::size_t kCount = 5;
    static constexpr std::array<std::string_view, kCount> kNames = {"single", "burst", "double",
                                                                    "wall", "late"};
    // A weight above this is a typing slip more likely than a designer's intent.
    static constexpr std::int32_t kMaxWeight = 1000;

    // Single only.
    SpawnPatternSet();

    // Reads a cell. A word that names no pattern or carries no whole weight from 1 to
    // kMaxWeight is left out with a warning that starts with `where` (e.g. "Stage 7: "); a
    // pattern named twice keeps its first weight. When nothing is left of a cell that was not
    // empty, the stage plays single only, with a warning.
    static SpawnPatternSet Parse(std::string_view text, std::string_view where);

    // True when every step is a single: the stage draws no pattern, so its random draws are the
    // ones it made before patterns existed.
    bool OnlySingle() const { return weights_[0] == total_; }
    std::int32_t Weight(Pattern pattern) const {
        return weights_[static_cast<std::size_t>(pattern)];
    }
    std::int32_t TotalWeight() const { return total_; }
    // The pattern of a draw from [0, TotalWeight()): the patterns share the range by weight, in
    // the order of kNames.
    Pattern Pick(std::int32_t roll) const;
    // The set as a cell would write it ("single:6 wall:1"), in the order of kNames.
    std::string Text() const;

private:
    std::array<std::int32_t, kCount> weights_{};
    std::int32_t total_ = 0;
};
