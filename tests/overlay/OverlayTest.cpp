// The look inside, drawn over a frame: what it counts is what the engine holds and what the
// drawing cost, it draws over the scene only when shown, and its fields are the scene files'.
#include <gtest/gtest.h>

#include "engine/app/FrameCapture.h"
#include "engine/app/HeadlessRun.h"
#include "engine/debug/ColliderOutlines.h"
#include "engine/debug/OverlayOnShots.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"

namespace escort::test {
namespace {

// Runs the runner scene without a window, takes pictures of single frames, and checks the debug
// overlay against them. The fixture steps the run up to one second. The tests then shoot frames
// through a capture set as the engine's drawer, and compare the overlay's numbers, pixels and
// field texts with the engine, an untouched twin run and the scene's values. Width and height here
// also size the pictures and the outline projection, so they must agree throughout.
constexpr glm::ivec2 kScreen{450, 800};

// Counts the object itself plus its whole subtree by recursion, with no look at active switches:
// an object with two childless children gives 3.
std::size_t objectsUnder(const SceneObject& object)
{
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.childCount(); ++i) count += objectsUnder(*object.children()[i]);
    return count;
}

// The runner a second in, drawn into a capture of a phone's shape.
class OverlayOnTheRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunOptions options;
        options.scene = "runner";
        options.screen = Vec2(kScreen);
        run_ = std::make_unique<HeadlessRun>(options);
        try {
            capture_ = std::make_unique<FrameCapture>(kScreen);
        } catch (const platform::GraphicsUnavailable& e) {
            // Skipping returns from SetUp with capture_ still null. The test body is then not run
            // but TearDown is, where resetting an empty pointer does nothing.
            GTEST_SKIP() << "no way to draw here: " << e.what();
        }
        // The engine gets a bare pointer; the fixture stays the owner.
        run_->engine().setDrawer(capture_.get());
        run_->runFor(1.0);
    }
    void TearDown() override
    {
        overlay_.reset();
        capture_.reset();
    }

    render::RgbaImage shoot()
    {
        // The request has to come before the step, since the step is what draws the frame. Each
        // call therefore also moves the run on by one step.
        capture_->shootNextFrame();
        run_->step();
        return capture_->lastShot();
    }

    std::unique_ptr<HeadlessRun> run_;
    std::unique_ptr<FrameCapture> capture_;
    std::unique_ptr<debug::Overlay> overlay_;
};

// Pixels of the box that differ between two pictures by more than a little.
double changedShare(const render::RgbaImage& a, const render::RgbaImage& b, glm::ivec2 from, glm::ivec2 to)
{
    // Both pictures are indexed with a's width, so they must be equally wide. The far edges are
    // left out: {10, 10} to {140, 180} covers 130 by 170 pixels. An empty box would divide zero by
    // zero.
    int changed = 0, all = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 4;
            int difference = 0;
            // The differences of the first three channels are summed and the fourth is ignored. 10
            // in each gives 30 and does not count; 11, 10 and 10 give 31 and do.
            for (int c = 0; c < 3; ++c) difference += std::abs(int(a.pixels[at + c]) - int(b.pixels[at + c]));
            changed += difference > 30;
            ++all;
        }
    return double(changed) / double(all);
}

TEST_F(OverlayOnTheRunner, ItsCountsAreTheEnginesAndTheDrawingsOfTheFrameItIsDrawnOver)
{
    const render::RgbaImage plain = shoot();
    debug::showOverlayOnShots(*capture_, overlay_);
    // The overlay is made during this shot, so the pointer is checked after it. No step follows,
    // which keeps the engine in the state the counts were taken from.
    const render::RgbaImage over = shoot();
    ASSERT_NE(overlay_, nullptr);
    const debug::EngineCounts counts = overlay_->lastCounts();
    Engine& engine = run_->engine();
    std::size_t objects = 0;
    for (const auto& root : engine.roots()) objects += objectsUnder(*root);
    // Objects kept across loads are held apart from the scene's roots, and the overlay's count
    // covers both.
    for (const auto& root : engine.keptAcrossLoads()) objects += objectsUnder(*root);
    EXPECT_EQ(counts.objects, objects);
    EXPECT_EQ(counts.bodiesAwake, engine.physics().bodiesAwake());
    EXPECT_GE(counts.bodiesAwake, 1u) << "the hero's body moves";
    EXPECT_LE(counts.bodiesAwake, engine.physics().bodies());
    EXPECT_EQ(counts.routinesPending, engine.scheduler().pending());
    EXPECT_EQ(counts.drawCalls, capture_->lastStats().drawCalls);
    EXPECT_GT(counts.drawCalls, 0);
    EXPECT_EQ(counts.triangles, capture_->lastStats().triangles);
    EXPECT_EQ(
        overlay_->lastOutlines(), debug::colliderOutlines(engine, capture_->lastDrawList().camera, kScreen).size());
    EXPECT_GT(overlay_->lastOutlines(), 12u) << "the recruits' trigger boxes";
    // The counts panel stands in the top left corner, over the scene.
    EXPECT_GT(changedShare(plain, over, {10, 10}, {140, 180}), 0.3);
}

TEST_F(OverlayOnTheRunner, HiddenItDrawsNothingOverTheFrame)
{
    render::RgbaImage twinShot;
    {
        RunOptions options;
        options.scene = "runner";
        options.screen = Vec2(kScreen);
        HeadlessRun twin(options);  // the same run, never shown the overlay
        FrameCapture twinCapture(kScreen);
        twin.engine().setDrawer(&twinCapture);
        // The two extra sixtieths match two steps of the other run, the first shot and the plain
        // step after hiding. The last step on each side then draws the same moment.
        twin.runFor(1.0 + 2.0 / 60.0);
        twinCapture.shootNextFrame();
        twin.step();
        twinShot = twinCapture.lastShot();
    }
    debug::showOverlayOnShots(*capture_, overlay_);
    shoot();  // made, and shown
    overlay_->setShown(false);
    run_->step();
    const render::RgbaImage hidden = shoot();
    ASSERT_EQ(hidden.width, twinShot.width);
    // Zero means that no pixel's summed difference passes 30, over the whole picture.
    EXPECT_EQ(changedShare(hidden, twinShot, {0, 0}, kScreen), 0.0);
}

TEST_F(OverlayOnTheRunner, APickedObjectsFieldsReadAsTheSceneFilesWriteThem)
{
    const SceneObject* recruit = run_->engine().findNamed("ohranik");
    ASSERT_NE(recruit, nullptr);
    const auto components = debug::fieldsOf(*recruit);
    ASSERT_EQ(components.size(), recruit->components().size());
    const auto box =
        std::find_if(components.begin(), components.end(), [](const auto& c) { return c.type == "BoxCollider"; });
    ASSERT_NE(box, components.end());
    const auto field = [&](const std::string& name) {
        for (const auto& [n, value] : box->fields)
            if (n == name) return value;
        // A missing field gives a text that fails the comparison readably, and that is no valid
        // JSON, so parsing it throws and fails the test too.
        return std::string("(none)");
    };
    EXPECT_EQ(field("isTrigger"), "true");
    EXPECT_EQ(nlohmann::json::parse(field("size")).size(), 3u) << field("size");
    // Index 1 is the height. The margin leaves room for a float's rounding: the float nearest 1.8
    // is off by about 5e-8.
    EXPECT_NEAR(nlohmann::json::parse(field("size"))[1].get<double>(), 1.8, 1e-6);
}

}  // namespace
}  // namespace escort::test
