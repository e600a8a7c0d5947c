/*
 * Checks a text label's measured size, its wrapping and the single quad it draws. A recording
 * renderer stands in for a real one, so a test can visit a label and then examine the quad's
 * place, size, colour and texture. Text sizes are compared with each other or with the requested
 * box, not with fixed font measurements.
 */
#include "engine/text/Label.h"

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Color4B;
using engine::Label;
using engine::RefPtr;
using engine::Size;
using engine::TextAlignment;

namespace {

// Keeps the quads of one visit.
class QuadRecorder final : public engine::Renderer {
public:
    Size viewSize() const override { return {768, 1024}; }
    void beginFrame(Color4B) override {}
    void drawQuad(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    // Triangles are dropped and not counted, so a label drawn that way would fail the one-quad
    // check in drawOnce.
    void drawTriangles(const engine::Texture2D*, const engine::DrawVertex*, std::size_t, engine::BlendMode) override {}
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    void resetState() override {}
    std::size_t drawCallCount() const override { return quads.size(); }
    std::vector<engine::DrawQuad> quads;
};

// Labels are autoreleased: without frames, the pool is drained after each test.
class LabelTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

// The expectation does not stop the test, so an empty recording returns a default quad rather than
// calling front() on an empty vector.
engine::DrawQuad drawOnce(Label* label) {
    QuadRecorder recorder;
    label->visit(recorder, engine::AffineTransform::identity());
    EXPECT_EQ(recorder.quads.size(), 1u);
    return recorder.quads.empty() ? engine::DrawQuad{} : recorder.quads.front();
}

TEST_F(LabelTest, SizeIsTheTextsSizeAndFollowsTextAndFontSize) {
    RefPtr<Label> label(Label::create("Hi", "NoSuchFont", 20));
    ASSERT_TRUE(label);
    const Size small = label->contentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    EXPECT_EQ(label->typeName(), "Label");
    EXPECT_EQ(label->describeContent(), "Hi");

    label->setString("Hi there, longer");
    EXPECT_EQ(label->string(), "Hi there, longer");
    EXPECT_GT(label->contentSize().width, small.width);
    // Both texts are a single line at font size 20, so only the width may change.
    EXPECT_FLOAT_EQ(label->contentSize().height, small.height);

    label->setFontSize(40);
    EXPECT_GT(label->contentSize().height, small.height);
}

TEST_F(LabelTest, DimensionsWrapToTheirWidth) {
    const std::string text = "one two three four five six seven eight nine ten";
    RefPtr<Label> line(Label::create(text, "NoSuchFont", 20));
    // Height 0 leaves the height to the wrapped text; only the width of 120 is fixed.
    RefPtr<Label> block(Label::create(text, "NoSuchFont", 20, Size(120, 0), TextAlignment::Center));
    ASSERT_TRUE(line && block);
    EXPECT_FLOAT_EQ(block->contentSize().width, 120);
    EXPECT_LE(block->textSize().width, 120);
    // More than twice the height of one line means the text really wrapped, not just that the box
    // took its width.
    EXPECT_GT(block->contentSize().height, 2 * line->contentSize().height);

    // A fixed height is kept; the text hangs from the top, centred across.
    RefPtr<Label> boxed(Label::create("Hi", "NoSuchFont", 20, Size(200, 100), TextAlignment::Center));
    EXPECT_EQ(boxed->contentSize(), Size(200, 100));
    const engine::DrawQuad quad = drawOnce(boxed.get());
    // The anchor (the box's centre) sits at the origin.
    const float left = quad.transform.tx + 100;
    // Adding half the box, 100 and 50, turns the offset from the anchor into box coordinates with
    // y upwards. A quad of 30 x 24 at tx -15, ty 26 has its left edge at 85, which is (200 - 30) /
    // 2, and its top at 26 + 50 + 24 = 100.
    const float top = quad.transform.ty + 50 + quad.size.height;
    EXPECT_NEAR(left, std::round((200 - quad.size.width) / 2), 0.5f);
    EXPECT_NEAR(top, 100, 0.5f);
    EXPECT_GE(quad.size.width, boxed->textSize().width);
}

TEST_F(LabelTest, ColourTintsTheQuadWithoutRenderingAgain) {
    RefPtr<Label> label(Label::create("Score", "NoSuchFont", 24));
    ASSERT_TRUE(label);
    drawOnce(label.get());
    engine::Texture2D* texture = label->texture();
    ASSERT_NE(texture, nullptr);
    // The same pointer alone would not rule out new pixels in the same texture, so the version is
    // compared too.
    const uint64_t version = texture->version();

    label->setColor({255, 0, 0});
    label->setOpacity(128);
    const engine::DrawQuad tinted = drawOnce(label.get());
    // The opacity arrives as the quad's alpha.
    EXPECT_EQ(tinted.color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(tinted.texture, texture);
    EXPECT_EQ(texture->version(), version);
    EXPECT_EQ(tinted.size, label->contentSize());

    label->setString("Score 10");
    drawOnce(label.get());
    // The texture is fetched again because the saved pointer need not outlive a change of text.
    EXPECT_NE(label->texture()->version(), version);
    EXPECT_EQ(label->texture()->size(), label->contentSize());
}

} // namespace
