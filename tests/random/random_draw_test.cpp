// The fixed sequence of the random source. Each test starts in a fresh process, so "first
// call" below means the first call of the process.
#include "random/random_draw.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Scales a draw by 2^32 and truncates, so a value made as a 32-bit word divided by 2^32 gives that
// word back.
uint32_t word_of(double value) {
    return static_cast<uint32_t>(value * 0x1p32);
}

TEST(RandomDraw, FirstEightValuesOfTheSequence) {
    const struct {
        uint32_t word;
        double value;
    } expected[] = {
        {1417766733u, 0.3300995409954339},  {1413209507u, 0.3290384791325778},
        {2286996103u, 0.5324827746953815},  {3263938748u, 0.7599449595436454},
        {2759431898u, 0.6424803049303591},  {2803371517u, 0.6527107947040349},
        {1269642197u, 0.29561160993762314}, {4166610437u, 0.970114589901641},
    };
    // Each call with 1.0 takes the next value, so the loop checks the first eight draws in order,
    // both as words and as exact doubles.
    for (const auto& e : expected) {
        const double value = random_draw(1.0f);
        EXPECT_EQ(word_of(value), e.word);
        EXPECT_EQ(value, e.value);
    }
}

TEST(RandomDraw, DrawsOnEitherSideOfTheSecondRegeneration) {
    double value = 0.0;
    // Draws 623 values first so that the next two checks fall on the 624th and 625th draws of the
    // process.
    for (int i = 1; i <= 623; ++i)
        value = random_draw(1.0f);
    value = random_draw(1.0f); // 624th
    EXPECT_EQ(word_of(value), 750487635u);
    EXPECT_EQ(value, 0.17473651911132038);
    value = random_draw(1.0f); // 625th
    EXPECT_EQ(word_of(value), 1968666426u);
    EXPECT_EQ(value, 0.4583658711053431);
}

// Zero of either sign as the first call returns 0.0 and takes nothing, so the first nonzero call
// still gets the sequence's first value.
TEST(RandomDraw, ZeroAsFirstCallSeedsAndDrawsNothing) {
    EXPECT_EQ(random_draw(0.0f), 0.0);
    EXPECT_EQ(random_draw(-0.0f), 0.0);
    EXPECT_EQ(random_draw(1.0f), 0.3300995409954339);
}

TEST(RandomDraw, ZeroAfterADrawRepeatsItWithoutAdvancing) {
    // After a draw, zero returns that draw again without moving on, so the next nonzero call gets
    // the second value.
    const double first = random_draw(1.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(random_draw(0.0f), first);
    EXPECT_EQ(random_draw(1.0f), 0.3290384791325778);
}

TEST(RandomDraw, EveryNonZeroArgumentDraws) {
    // Only zero is treated apart: negative, NaN and tiny arguments each take the next value, just
    // as 1.0 does.
    EXPECT_EQ(random_draw(-1.0f), 0.3300995409954339);
    EXPECT_EQ(random_draw(std::nanf("")), 0.3290384791325778);
    EXPECT_EQ(random_draw(1e-30f), 0.5324827746953815);
}

} // namespace
