/*
 * Serves draws from one shared, replaceable generator; the bounded and fractional helpers each use
 * exactly one raw draw.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

uint32_t SystemRandomSource::next() {
    return arc4random();
}

uint32_t ScriptedRandomSource::next() {
    // Fallback draws count too.
    ++m_draws;
    if (m_values.empty()) return m_fallback;
    uint32_t v = m_values.front();
    m_values.pop_front();
    return v;
}

namespace {
std::shared_ptr<RandomSource>& installed() {
    static std::shared_ptr<RandomSource> source = std::make_shared<SystemRandomSource>();
    return source;
}
} // namespace

void setRandomSource(std::shared_ptr<RandomSource> source) {
    // Null is never stored, so randomSource() can dereference unchecked.
    installed() = source ? std::move(source) : std::make_shared<SystemRandomSource>();
}

RandomSource& randomSource() {
    return *installed();
}

uint32_t randomDraw() {
    return randomSource().next();
}

uint32_t randomBelow(uint32_t n) {
    // Drawn before n is tested, so n == 0 still uses up a value.
    uint32_t v = randomDraw();
    return n == 0 ? 0 : v % n;
}

double random01() {
    // A draw of 2147483648 gives 0.5.
    return static_cast<double>(randomDraw()) / 4294967296.0;
}

} // namespace engine
