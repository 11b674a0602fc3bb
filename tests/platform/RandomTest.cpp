/*
 * Pins down the contract of Random: which bounds a draw can return, how evenly draws spread, and
 * that a seed fixes the whole sequence. Each generator starts from a constant seed, so the
 * statistical checks give the same result on each run. Draws advance shared state inside a
 * generator, so adding, removing or reordering them changes what later checks see.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace wr {

namespace {

TEST(Random, IntegerDrawsIncludeTheLowerAndExcludeTheUpperBound) {
    struct Case {
        int min;
        int maxExclusive;
    };
    // The ranges start at zero, cross zero, hold a single value and lie wholly below zero. {10,
    // 11} can give only 10.
    for (const Case c : {Case{0, 3}, Case{-2, 1}, Case{10, 11}, Case{-7, -4}}) {
        Random random(99);
        // One counter for each possible value, indexed by its distance from min: in {-7, -4}, a
        // draw of -5 goes to slot 2.
        std::vector<int> seen(static_cast<std::size_t>(c.maxExclusive - c.min), 0);
        for (int i = 0; i < 3000; ++i) {
            const int value = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.maxExclusive);
            ++seen[static_cast<std::size_t>(value - c.min)];
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GT(seen[i], 0) << c.min + static_cast<int>(i) << " never drawn";
        }
    }
}

TEST(Random, EmptyOrExtremeIntegerRanges) {
    Random random(5);
    // An empty or reversed range returns its lower argument position, min, so Range(7, 3) gives 7
    // and not 3.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(random.Range(INT_MIN, INT_MIN + 1), INT_MIN);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // This range is 2^32 - 1 values wide, which does not fit in an int. Draws of both signs
        // show that the width was worked out in a larger or unsigned type.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive) << "the span overflowed";
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random random(2024);
    std::array<int, 10> counts{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        ++counts[static_cast<std::size_t>(random.Range(0, 10))];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, draws / 10, 500);  // about five standard deviations
    }
    // A range that does not divide 2^64 evenly must not favour its low values.
    const int third = INT_MAX / 3 * 2;
    int low = 0;
    for (int i = 0; i < draws; ++i) {
        low += random.Range(0, third) < third / 2 ? 1 : 0;
    }
    EXPECT_NEAR(low, draws / 2, 800);
}

TEST(Random, FloatDrawsReachBothBoundsAndStayInside) {
    Random random(7);
    bool sawMin = false;
    bool sawMax = false;
    double sum = 0;
    long draws = 0;
    // Each bound has a chance of one in 2^24 + 1 per draw; the seed is fixed, so this is
    // deterministic, and the cap only stops a broken generator from looping for ever.
    while (!(sawMin && sawMax) && draws < 400'000'000L) {
        const float value = random.Range(2.0f, 3.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 3.0f);
        sawMin = sawMin || value == 2.0f;
        sawMax = sawMax || value == 3.0f;
        // Only the first 100000 draws enter the mean, so this limit and the divisor below have to
        // stay equal.
        if (draws < 100000) {
            sum += value;
        }
        ++draws;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
    EXPECT_NEAR(sum / 100000.0, 2.5, 0.01);
}

TEST(Random, FloatBoundsInEitherOrderOrEqual) {
    Random random(3);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 1000; ++i) {
        const float reversed = random.Range(5.0f, -5.0f);
        ASSERT_GE(reversed, -5.0f);
        ASSERT_LE(reversed, 5.0f);
        // The width of 6.0e38 exceeds the largest float, about 3.4e38. Computed in float it would
        // become infinity and push results out of the range.
        const float wide = random.Range(-3.0e38f, 3.0e38f);
        ASSERT_GE(wide, -3.0e38f);
        ASSERT_LE(wide, 3.0e38f);
    }
}

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(123456789);
    Random b(123456789);
    Random other(123456790);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = a.Range(0, 1000000);
        first.push_back(value);
        ASSERT_EQ(value, b.Range(0, 1000000));
        ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
        other.Range(-1.0f, 1.0f);
        differs = differs || other.Range(0, 1000000) != value;
    }
    EXPECT_TRUE(differs);
    a.Reseed(123456789);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Range(0, 1000000), first[static_cast<std::size_t>(i)]);
        // The value is dropped, but the draw is needed: the first loop took a float after each
        // integer, and the replay must advance the generator the same way.
        a.Range(-1.0f, 1.0f);
    }
}

// Recorded sessions and seeded autoplay runs replay these draws; a change of generator would
// silently break them on every platform.
TEST(Random, DrawsForASeedArePinned) {
    Random random(42);
    std::vector<std::uint64_t> raw;
    // Raw, integer and float draws come from one generator in this order, so moving one group
    // changes the expected values of those after it.
    for (int i = 0; i < 3; ++i) {
        raw.push_back(random.Next());
    }
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) {
        ints.push_back(random.Range(0, 100));
    }
    const float f = random.Range(0.0f, 1.0f);
    EXPECT_EQ(raw, (std::vector<std::uint64_t>{1546998764402558742ull, 6990951692964543102ull,
                                               12544586762248559009ull}));
    EXPECT_EQ(ints, (std::vector<int>{93, 76, 84, 54, 7}));
    // The fraction, about 0.163, has a power of two below it and a numerator under 2^24, so a
    // float holds it exactly and no tolerance is needed.
    EXPECT_EQ(f, 2733305.0f / 16777216.0f);
}

}  // namespace

}  // namespace wr
