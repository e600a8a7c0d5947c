// The GL view: the 768 × 1024 design fitted exactly onto any frame, and view
// (frame pixels, origin top-left) to GL (design points, origin bottom-left).
#include "engine/EngineFixture.h"

#include "engine/input/Touch.h"

namespace {

using namespace engine;

class ViewTest : public enginetest::EngineFixture {};

TEST_F(ViewTest, ViewToGlUndoesTheFitAndFlipsY) {
    struct Case {
        const char* name;
        Size frame;
        Point view;
        Point gl;
    };
    // For the desktop window both axes scale by 4/3: x is 288 * 4/3 = 384, y is 192 * 4/3 = 256
    // from the top, so 1024 - 256 = 768 from the bottom. The phone row scales x by 768/1080 and y
    // by 1024/1920.
    const Case cases[] = {
        {"same size, top-left", {768, 1024}, {0, 0}, {0, 1024}},
        {"same size, bottom-right", {768, 1024}, {768, 1024}, {768, 0}},
        {"desktop window", {576, 768}, {288, 192}, {384, 768}},
        {"tall phone, stretched per axis", {1080, 1920}, {540, 1920}, {384, 0}},
        {"wide frame", {1536, 1024}, {1536, 512}, {768, 512}},
    };
    View& view = View::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.setFrameSize(c.frame);
        EXPECT_EQ(Director::shared().winSize(), Size(768, 1024));
        const Point gl = view.convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
        // Starts from the expected point, not the computed one, so two opposite errors can't
        // cancel out.
        const Point back = view.convertToView(c.gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3);
        EXPECT_NEAR(back.y, c.view.y, 1e-3);
        // A touch gives both.
        RefPtr<Touch> touch = makeRef<Touch>(1, c.view);
        EXPECT_EQ(touch->locationInView(), c.view);
        EXPECT_EQ(touch->location(), gl);
    }
}

TEST_F(ViewTest, ATouchRemembersWhereItWas) {
    // Set before any location is read, because the conversion to GL depends on the shared view's
    // frame size.
    View::shared().setFrameSize({576, 768});
    RefPtr<Touch> touch = makeRef<Touch>(3, Point(0, 768));
    // Goes from the bottom-left to the top-right corner, so both coordinates change.
    touch->moveTo({576, 0});
    EXPECT_EQ(touch->id(), 3);
    EXPECT_EQ(touch->previousLocationInView(), Point(0, 768));
    EXPECT_EQ(touch->previousLocation(), Point(0, 0));
    EXPECT_EQ(touch->location(), Point(768, 1024));
}

} // namespace
