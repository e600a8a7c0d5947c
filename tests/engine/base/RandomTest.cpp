/*
 * Checks that seeded sources repeat their sequence and that scripted values reach the range
 * helpers in a known way.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

TEST(Random, SeededSourceIsReproducible) {
    engine::SeededRandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 16; ++i) {
        uint32_t va = a.next();
        EXPECT_EQ(va, b.next());
        differs |= va != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, ScriptedSourceDrivesTheRangeDraws) {
    auto scripted = std::make_shared<engine::ScriptedRandomSource>();
    scripted->push(7);
    scripted->push(0x80000000u);
    scripted->setFallback(5);
    engine::setRandomSource(scripted);
    // 7 leaves remainder 1 when divided by 3. The next draw, 0x80000000, is half of 2^32 and gives
    // 0.5. The script is then used up, so the fallback 5 gives 5 mod 4 = 1.
    EXPECT_EQ(engine::randomBelow(3), 1u);
    EXPECT_DOUBLE_EQ(engine::random01(), 0.5);
    EXPECT_EQ(engine::randomBelow(4), 1u);
    EXPECT_EQ(scripted->drawCount(), 3u);
    engine::setRandomSource(nullptr);
}
