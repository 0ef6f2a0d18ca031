/*
 * Tests the static fits of VideoLikeScene and TopRightScene by mapping the corners of the 800 ×
 * 600 design area into window pixels. Tests PopupScene's slide timeline through a subclass that
 * draws nothing, setting elapsed and slideOffset directly and calling update.
 */
#include "scene/popup_scene.hpp"
#include "scene/top_right_scene.hpp"
#include "scene/video_like_scene.hpp"

#include <gtest/gtest.h>

namespace {

// Where a design point lands in window pixels: the fixed 800 x 600 view stretches over the window.
sf::Vector2f toPixel(const sf::Transform& fit, sf::Vector2f design, float w, float h)
{
    const sf::Vector2f view = fit.transformPoint(design);
    // In a 1600 × 600 window, a view x of 200 maps to 200 × 1600 / 800 = 400 pixels.
    return {view.x * w / 800.f, view.y * h / 600.f};
}

struct FitCase {
    float w, h;
    sf::Vector2f centredTopLeft, centredBottomRight;
    sf::Vector2f cornerTopLeft, cornerBottomRight;
};

TEST(SceneFit, DesignAreaPlacement)
{
    // At 1600 × 600 the height limits the scale to 1. The centred fit leaves 400 pixels on each
    // side, while the corner fit pushes the area to the right edge. At 800 × 1200 the centred fit
    // starts 300 pixels down, and the corner fit stays at the top. 1024 × 768 has the design's
    // aspect, so both fits fill it.
    const FitCase cases[] = {
        {800, 600, {0, 0}, {800, 600}, {0, 0}, {800, 600}},
        {1600, 600, {400, 0}, {1200, 600}, {800, 0}, {1600, 600}},
        {800, 1200, {0, 300}, {800, 900}, {0, 0}, {800, 600}},
        {1024, 768, {0, 0}, {1024, 768}, {0, 0}, {1024, 768}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const sf::Transform centred = VideoLikeScene::centredFit(c.w, c.h);
        const sf::Transform corner = TopRightScene::topRightFit(c.w, c.h);
        const sf::Vector2f p1 = toPixel(centred, {0, 0}, c.w, c.h), p2 = toPixel(centred, {800, 600}, c.w, c.h);
        const sf::Vector2f q1 = toPixel(corner, {0, 0}, c.w, c.h), q2 = toPixel(corner, {800, 600}, c.w, c.h);
        EXPECT_NEAR(p1.x, c.centredTopLeft.x, 0.01);
        EXPECT_NEAR(p1.y, c.centredTopLeft.y, 0.01);
        EXPECT_NEAR(p2.x, c.centredBottomRight.x, 0.01);
        EXPECT_NEAR(p2.y, c.centredBottomRight.y, 0.01);
        EXPECT_NEAR(q1.x, c.cornerTopLeft.x, 0.01);
        EXPECT_NEAR(q1.y, c.cornerTopLeft.y, 0.01);
        EXPECT_NEAR(q2.x, c.cornerBottomRight.x, 0.01);
        EXPECT_NEAR(q2.y, c.cornerBottomRight.y, 0.01);
    }
}

TEST(SceneFit, ExactDesignSizeIsTheIdentity)
{
    const sf::Transform fit = VideoLikeScene::centredFit(800, 600);
    const float* m = fit.getMatrix();
    const float* identity = sf::Transform::Identity.getMatrix();
    // All 16 matrix entries are compared, so stray translation or scale terms show up as well.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], identity[i], 1e-6);
}

class TestPopup : public PopupScene {
public:
    void drawContent(sf::RenderTarget&, sf::RenderStates) const override {}
};

TEST(PopupSlide, OffsetFollowsTheEasedTimeline)
{
    struct Case {
        float elapsed;
        float offset;
    } const cases[] = {{0.f, 0.f}, {0.15f, 150.f}, {0.2f, 300.f * PopupScene::ease(2.f / 3.f)}, {1.0f, 300.f},
                       {1.4f, 150.f}};
    for (const Case& c : cases) {
        TestPopup popup;
        popup.elapsed = c.elapsed;
        popup.update(0.01f);
        EXPECT_NEAR(popup.slideOffset, c.offset, 0.01) << "elapsed " << c.elapsed;
        EXPECT_FALSE(popup.finished);
        EXPECT_FLOAT_EQ(popup.elapsed, c.elapsed + 0.01f);
    }
    // Pins the eased value so the 0.2 case depends on a concrete number (about 233.33) and not
    // only on ease itself.
    EXPECT_NEAR(300.f * PopupScene::ease(2.f / 3.f), 233.33f, 0.01);
}

TEST(PopupSlide, FinishesAfterSlidingOutAndKeepsItsOffset)
{
    TestPopup popup;
    popup.elapsed = 1.6f;
    popup.slideOffset = 42.f;
    // Past the slide-out, a single update sets finished and leaves the offset as it was.
    popup.update(0.01f);
    EXPECT_TRUE(popup.finished);
    EXPECT_FLOAT_EQ(popup.slideOffset, 42.f);
    EXPECT_TRUE(popup.isOverlay);
    EXPECT_FALSE(popup.inThumbnail);
}

TEST(PopupSlide, ZeroFrameTimeDoesNotAdvance)
{
    TestPopup popup;
    popup.elapsed = 0.15f;
    // A zero frame time, even twice, leaves elapsed unchanged and recomputes the same offset of
    // 150.
    popup.update(0.f);
    popup.update(0.f);
    EXPECT_FLOAT_EQ(popup.elapsed, 0.15f);
    EXPECT_NEAR(popup.slideOffset, 150.f, 0.01);
}

}  // namespace
