#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace engine {

// Source of 32-bit random draws. Every random draw of the game goes through
// the installed source so a seeded or scripted run is reproducible.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next() = 0;
};

// The C library's arc4random.
class SystemRandomSource final : public RandomSource {
public:
    uint32_t next() override;
};

// Deterministic 32-bit generator (xorshift-multiply) for `--seed N` runs.
class SeededRandomSource final : public RandomSource {
public:
    // Constant, so a source at namespace scope is made before any code runs.
    constexpr explicit SeededRandomSource(uint64_t seed) : m_state(seed ^ 0x9E3779B97F4A7C15ull) {
        if (m_state == 0) m_state = 0x2545F4914F6CDD1Dull;
    }
    // Inline, so that a caller holding this very type (the particles' own
    // stream, drawn from many times a frame) needs no call.
    uint32_t next() override {
        // xorshift64*: small, fast and good enough for game draws.
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
    }

private:
    uint64_t m_state;
};

// Hands out queued values in order; when the queue is empty it repeats
// `fallback` (0 unless set). Tests use it to script each draw.
class ScriptedRandomSource final : public RandomSource {
public:
    ScriptedRandomSource() = default;
    void push(uint32_t value) { m_values.push_back(value); }
    void setFallback(uint32_t value) { m_fallback = value; }
    std::size_t pending() const { return m_values.size(); }
    std::size_t drawCount() const { return m_draws; }
    uint32_t next() override;

private:
    std::deque<uint32_t> m_values;
    uint32_t m_fallback = 0;
    std::size_t m_draws = 0;
};

// Installs the process-wide source (null restores the system source).
void setRandomSource(std::shared_ptr<RandomSource> source);
RandomSource& randomSource();

// One raw 32-bit draw, as arc4random() gives.
uint32_t randomDraw();
// randomDraw() % n; n must be > 0 (0 gives 0).
uint32_t randomBelow(uint32_t n);
// randomDraw() / 2^32, in [0, 1).
double random01();

} // namespace engine
