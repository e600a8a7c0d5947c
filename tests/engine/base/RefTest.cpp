/*
 * Follows reference counts through the autorelease pool, a failed init and the smart pointer, with
 * a live-object counter showing when destruction really happens.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

// The counter is shared by the tests, so a leak in one would also fail the next. The argument
// given to createObject arrives in init, which lets a test choose failure.
struct Counted : engine::Ref {
    static inline int alive = 0;
    bool initResult = true;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};

TEST(Ref, AutoreleasedObjectLivesUntilDrain) {
    auto& pool = engine::AutoreleasePool::current();
    Counted* c = engine::createObject<Counted>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Counted::alive, 1);
    c->retain();
    // Draining gives up the pool's reference. The extra retain keeps the object alive until the
    // release below.
    pool.drain();
    EXPECT_EQ(Counted::alive, 1);
    c->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, FailedInitDestroysAndReturnsNull) {
    EXPECT_EQ(engine::createObject<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(engine::AutoreleasePool::current().size(), 0u);
}

TEST(Ref, RefPtrRetainsAndReleases) {
    {
        auto p = engine::makeRef<Counted>();
        EXPECT_EQ(p->referenceCount(), 1u);
        engine::RefPtr<Counted> q = p;
        EXPECT_EQ(p->referenceCount(), 2u);
        // Moving hands the reference over, so the count stays at 2 and q ends up empty.
        engine::RefPtr<Counted> r = std::move(q);
        EXPECT_EQ(p->referenceCount(), 2u);
        EXPECT_FALSE(q);
    }
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
