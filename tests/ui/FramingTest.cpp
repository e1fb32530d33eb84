// The runner's framing, read off the frame handed to the renderer, on the phone shapes people
// hold: the first hazard of every layout is on screen and clear of every HUD block 3 s before
// the hero reaches it (from the START tap, where a layout opens closer than that), and the
// running hero stands in the lower third with 4 s of road ahead of him in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ScreenLayout.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/render/CameraMath.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiAtlas.h"
#include "engine/view/Renderers.h"
#include "run/MyHero.h"
#include "support/ScriptedTaps.h"

namespace escort::test {
namespace {

struct Shape {
    const char* name;
    glm::ivec2 pixels;
};
const Shape kShapes[] = {{"9:16", {450, 800}}, {"9:19.5", {400, 866}}, {"9:21", {360, 840}}};

constexpr double kStartTap = 0.5;
constexpr float kHeroHalfDepth = 0.4f;  // the hero's trigger reaches this far ahead of him
constexpr float kSecondsOfWarning = 3.0f;

struct Box {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
    void add(Vec3 p)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// What a renderer's shape fills in its object's own units.
Box unitBounds(const SceneObject& object)
{
    Box b;
    if (const auto* figure = object.findComponent<SkinnedMeshRenderer>(); figure != nullptr && figure->enabled) {
        b.add({-0.45f, 0.0f, -0.3f});
        b.add({0.45f, 1.9f, 0.3f});
    } else if (const auto* mesh = object.findComponent<MeshRenderer>(); mesh != nullptr && mesh->enabled) {
        const float halfHeight = mesh->mesh == "capsule" || mesh->mesh == "cylinder" ? 1.0f : 0.5f;
        b.add({-0.5f, -halfHeight, -0.5f});
        b.add({0.5f, halfHeight, 0.5f});
    }
    return b;
}

// Everything drawn of a piece of the road, in world units.
Box worldBounds(SceneObject& piece)
{
    Box out;
    visitTree(piece, Walk::Active, [&](SceneObject& o) {
        const Box local = unitBounds(o);
        if (local.empty()) return;
        const Mat4 m = o.localToWorld();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                (i & 4) ? local.max.z : local.min.z);
            out.add(Vec3(m * glm::vec4(corner, 1.0f)));
        }
    });
    return out;
}

// The first piece of the layout that can cost a guard: neither a recruit nor the finish.
SceneObject* firstHazard(SceneObject& layout, Box& bounds)
{
    SceneObject* first = nullptr;
    for (std::size_t i = 0; i < layout.childCount(); ++i) {
        SceneObject& piece = layout.child(i);
        if (piece.name() == "ohranik" || piece.tag() == "ymn") continue;
        const Box b = worldBounds(piece);
        if (b.empty()) continue;  // a marker: where a mob runs to
        if (first == nullptr || b.min.z < bounds.min.z) {
            first = &piece;
            bounds = b;
        }
    }
    return first;
}

class Framing {
public:
    Framing(int cycle, glm::ivec2 pixels) : pixels_(pixels)
    {
        RunOptions options;
        options.scene = "runner";
        options.screen = Vec2(pixels);
        options.saved = {{"levelScore", cycle}, {"levelNumScore", cycle}};
        options.input = {tapOn(kStartTap, "Start")};
        run_ = std::make_unique<HeadlessRun>(options);
        run_->step();
    }

    HeadlessRun& run() { return *run_; }
    SceneObject& hero() { return *run_->engine().find("Hero"); }

    // The frame as drawn now: its HUD, and where the camera puts world boxes on the canvas.
    DrawnScreen read()
    {
        static const render::UiAtlas atlas;
        render::ViewSettings settings;
        settings.framebufferSize = pixels_;
        view_.build(run_->engine(), settings, frame_);
        return readScreen(frame_, pixels_, atlas.glyphs());
    }

    // The box on the canvas, in canvas units; none when part of it is behind the eye.
    std::optional<Rect> onCanvas(const Box& box) const
    {
        const float aspect = float(pixels_.x) / float(pixels_.y);
        const glm::mat4 viewProjection =
            render::projectionMatrix(frame_.camera, aspect) * render::viewMatrix(frame_.camera);
        const glm::vec2 half = render::canvasSize(pixels_) * 0.5f;
        Rect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(
                (i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
            const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
            if (clip.w <= 0.0f) return std::nullopt;
            const glm::vec2 p = glm::vec2(clip) / clip.w * half;
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }

private:
    glm::ivec2 pixels_;
    std::unique_ptr<HeadlessRun> run_;
    render::SceneView view_;
    render::DrawList frame_;
};

std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "x %.1f to %.1f, y %.1f to %.1f", r.min.x, r.max.x, r.min.y, r.max.y);
    return text;
}

// Every picture and label of the HUD drawn on this screen; full-screen layers cover nothing.
std::vector<std::pair<std::string, Rect>> hudBlocks(const DrawnScreen& screen)
{
    std::vector<std::pair<std::string, Rect>> blocks;
    for (const DrawnPicture& p : screen.pictures)
        if (p.opacity >= 0.05f && p.rect.area() > 0.0f && p.rect.inside(screen.screen, 0.0f))
            blocks.emplace_back(p.picture, p.rect);
    for (const DrawnLabel& l : screen.labels)
        if (l.opacity >= 0.05f) blocks.emplace_back("\"" + l.text + "\"", l.ink);
    return blocks;
}

class FirstHazardInSight : public ::testing::TestWithParam<std::tuple<int, Shape>> { };

TEST_P(FirstHazardInSight, ClearOfTheHudThreeSecondsAhead)
{
    const auto& [cycle, shape] = GetParam();
    Framing framing(cycle, shape.pixels);
    SceneObject* layout = framing.run().engine().find("Layouts/Layout" + std::to_string(cycle));
    ASSERT_NE(layout, nullptr);
    Box hazard;
    const SceneObject* first = firstHazard(*layout, hazard);
    ASSERT_NE(first, nullptr) << "cycle " << cycle << " has nothing on its road that can cost a guard";

    // Run straight on until the hero is 3 s from it, or at least until the tap has been taken.
    const float speed = framing.hero().component<MyHero>().speedHero;
    ASSERT_GT(speed, 0.0f);
    const float warnAt = hazard.min.z - kHeroHalfDepth - kSecondsOfWarning * speed;
    while (framing.run().time() < kStartTap + 0.05 || framing.hero().position().z < warnAt) framing.run().step();
    ASSERT_LT(framing.hero().position().z + kHeroHalfDepth, hazard.min.z) << "the hero met it before the check";

    const DrawnScreen screen = framing.read();
    const std::optional<Rect> seen = framing.onCanvas(hazard);
    const std::string what = "cycle " + std::to_string(cycle) + " at " + shape.name + ": " + first->name() + " at z " +
        std::to_string(int(hazard.min.z));
    ASSERT_TRUE(seen.has_value()) << what << " is behind the eye";
    EXPECT_TRUE(seen->inside(screen.screen, 0.0f))
        << what << " is off the screen: " << describe(*seen) << ", the screen " << describe(screen.screen);
    for (const auto& [name, block] : hudBlocks(screen))
        EXPECT_FALSE(seen->overlaps(block, 0.0f))
            << what << " at " << describe(*seen) << " is under the HUD's " << name << " at " << describe(block);
}

// Cycle 1 is the steering lesson: nothing on its road can cost a guard.
INSTANTIATE_TEST_SUITE_P(EveryLayoutAndPhone, FirstHazardInSight,
    ::testing::Combine(::testing::Range(2, 11), ::testing::ValuesIn(kShapes)), [](const auto& info) {
        std::string name = "cycle" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
        for (char& c : name)
            if (c == ':' || c == '.') c = '_';
        return name;
    });

TEST(RunnerFraming, TheRunningHeroStandsInTheLowerThirdWithTheRoadAheadInSight)
{
    for (const Shape& shape : kShapes) {
        Framing framing(1, shape.pixels);
        for (const double t : {2.0, 4.0, 6.0, 8.0}) {
            framing.run().runFor(kStartTap + t - framing.run().time());
            const DrawnScreen screen = framing.read();
            const Vec3 at = framing.hero().position();
            Box hero;
            hero.add(at + Vec3(-0.45f, 0.0f, -0.3f));
            hero.add(at + Vec3(0.45f, 1.9f, 0.3f));
            const std::optional<Rect> drawn = framing.onCanvas(hero);
            ASSERT_TRUE(drawn.has_value());
            const float height = screen.screen.max.y - screen.screen.min.y;
            const std::string when = std::string(shape.name) + ", " + std::to_string(int(t)) + " s in: the hero at ";
            EXPECT_LT(drawn->max.y, screen.screen.min.y + height / 3.0f) << when << describe(*drawn);
            EXPECT_TRUE(drawn->inside(screen.screen, 0.0f)) << when << describe(*drawn);

            // The middle of the road 4 s ahead of him.
            const float ahead = 4.0f * framing.hero().component<MyHero>().speedHero;
            Box road;
            road.add(Vec3(-0.5f, 0.0f, at.z + ahead));
            road.add(Vec3(0.5f, 0.0f, at.z + ahead));
            const std::optional<Rect> far = framing.onCanvas(road);
            ASSERT_TRUE(far.has_value());
            EXPECT_TRUE(far->inside(screen.screen, 0.0f)) << when << "the road 4 s ahead at " << describe(*far);
        }
    }
}

}  // namespace
}  // namespace escort::test
