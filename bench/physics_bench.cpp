// One physics step of a tower of 18 x 32 capsule pieces knocked over onto a floor, with 30
// trigger domes sweeping through the wreck; and the steps of piles of the game's own towers (32
// capsule pieces in eight layers of four) tipped over together, 18 to 144 of them: how the debris
// world's cost grows with the pieces it holds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/physics/bullet/PhysicsWorld.h"
#include "support/FrameTimes.h"

namespace {

using namespace escort::physics;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAround = 18;
constexpr int kStoreys = 32;
constexpr int kDomes = 30;
constexpr float kPieceRadius = 0.1f;
constexpr float kPieceLength = 0.6f;

struct Wreck {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    std::vector<BodyId> domes;
    int steps = 0;

    Wreck()
    {
        Shape floor;
        floor.size = {200.0f, 1.0f, 200.0f};
        world->addCollider(1, floor, glm::vec3(1.0f), {{0.0f, -0.5f, 0.0f}}, false, std::nullopt);

        // Logs laid round a ring, each storey turned half a log against the one below, and the
        // whole tower already tipping over about the foot of one side.
        Shape log;
        log.kind = ShapeKind::Capsule;
        log.radius = kPieceRadius;
        log.height = kPieceLength;
        log.axis = 0;
        constexpr float pi = std::numbers::pi_v<float>;
        const float ringRadius = kAround * (kPieceLength + 0.02f) / (2.0f * pi);
        const glm::vec3 pivot(-ringRadius, 0.0f, 0.0f);
        const glm::vec3 tipping(0.0f, 0.0f, 0.6f);
        UserId user = 2;
        for (int storey = 0; storey < kStoreys; ++storey) {
            for (int i = 0; i < kAround; ++i) {
                const float angle =
                    (static_cast<float>(i) + 0.5f * static_cast<float>(storey % 2)) * 2.0f * pi / kAround;
                const glm::vec3 position(ringRadius * std::cos(angle),
                    kPieceRadius * (1.0f + 2.0f * static_cast<float>(storey)), ringRadius * std::sin(angle));
                const Pose pose{position, glm::angleAxis(pi / 2.0f - angle, glm::vec3(0, 1, 0))};
                BodySettings settings;
                settings.velocity = glm::cross(tipping, position - pivot);
                const BodyId body = world->addBody(pose, settings);
                world->addCollider(user++, log, glm::vec3(1.0f), pose, false, body);
            }
        }

        Shape dome;
        dome.kind = ShapeKind::Sphere;
        dome.radius = 0.6f;
        BodySettings kinematic;
        kinematic.kinematic = true;
        for (int i = 0; i < kDomes; ++i) {
            const Pose pose = domePose(i, 0);
            const BodyId body = world->addBody(pose, kinematic);
            world->addCollider(1000 + static_cast<UserId>(i), dome, glm::vec3(1.0f), pose, true, body);
            domes.push_back(body);
        }
    }

    static Pose domePose(int dome, int step)
    {
        const float phase = 0.01f * static_cast<float>(step) + 0.7f * static_cast<float>(dome);
        return {{6.0f * std::sin(phase), 0.3f + 0.4f * static_cast<float>(dome % 5), 6.0f * std::cos(1.3f * phase)}};
    }

    std::size_t step()
    {
        ++steps;
        for (int i = 0; i < kDomes; ++i) world->teleport(domes[static_cast<std::size_t>(i)], domePose(i, steps));
        world->step(kStep);
        return world->begunContacts().size();
    }
};

// Each iteration is one step; every `range(0)` steps the tower is rebuilt, untimed.
void BM_StepWreckedTower(benchmark::State& state)
{
    const int stepsPerRun = static_cast<int>(state.range(0));
    auto wreck = std::make_unique<Wreck>();
    std::size_t contacts = 0;
    for (auto _ : state) {
        if (wreck->steps == stepsPerRun) {
            state.PauseTiming();
            wreck = std::make_unique<Wreck>();
            state.ResumeTiming();
        }
        contacts += wreck->step();
    }
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}

// 90 steps: the fall and the crash, the dearest part. 600 steps: ten seconds, the wreck settling
// and falling asleep while the domes sweep on. Whole runs only, so each figure is the mean over
// the same stretch of the story.
BENCHMARK(BM_StepWreckedTower)->Arg(90)->Iterations(90 * 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWreckedTower)->Arg(600)->Iterations(600 * 2)->Unit(benchmark::kMillisecond);

// Towers as the dome level builds them: pieces of 0.25 radius and 1 long standing upright in eight
// layers of four, each tower starting to tip about its foot and spread a little as a blast sets it
// off. Eighteen of them stand as the tower yard has them, six rows of three, 2.6 apart across and
// 2.5 along, so that each row falls onto the next; a larger pile is that many yards side by side,
// each falling as the first does, so a step's cost over the pieces is the world's own.
struct Pile {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    std::size_t pieces = 0;

    explicit Pile(int towers)
    {
        Shape floor;
        floor.size = {400.0f, 1.0f, 400.0f};
        world->addCollider(1, floor, glm::vec3(1.0f), {{0.0f, -0.5f, 0.0f}}, false, std::nullopt);
        Shape piece;
        piece.kind = ShapeKind::Capsule;
        piece.radius = 0.25f;
        piece.height = 1.0f;
        UserId user = 2;
        for (int t = 0; t < towers; ++t) {
            const int yard = t / 18;
            const glm::vec3 foot(2.6f * float(t % 3 - 1) + 30.0f * float(yard % 4), 0.0f,
                2.5f * float(t % 18 / 3) + 30.0f * float(yard / 4));
            const glm::vec3 spin(0.8f, 0.0f, 0.0f);  // tipping forward along the rows
            for (int layer = 0; layer < 8; ++layer) {
                for (int corner = 0; corner < 4; ++corner) {
                    const glm::vec3 offset(
                        corner % 2 == 0 ? -0.3f : 0.3f, 0.5f + 1.0f * float(layer), corner < 2 ? -0.3f : 0.3f);
                    BodySettings settings;
                    settings.debris = true;
                    settings.mass = 0.4f;
                    const glm::vec3 across(offset.x, 0.0f, offset.z);
                    settings.velocity = glm::cross(spin, offset) + 0.8f * across / glm::length(across);
                    settings.angularVelocity = spin;
                    const Pose pose{foot + offset};
                    const BodyId body = world->addBody(pose, settings);
                    world->addCollider(user++, piece, glm::vec3(1.0f), pose, false, body);
                    ++pieces;
                }
            }
        }
    }
};

// Every step of six seconds at 50 a second, from the tip until the pile lies still, each timed;
// the counters give the mean and p99 of a step by the thread's CPU time.
void BM_PileSteps(benchmark::State& state)
{
    constexpr int kSteps = 300;
    escort::bench::FrameTimes times;
    double sum = 0.0;
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pile pile(static_cast<int>(state.range(0)));
        pieces = pile.pieces;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            const escort::bench::Stopwatch step;
            pile.world->step(1.0f / 50.0f);
            times.add(step);
            sum += step.cpuMilliseconds();
        }
    }
    times.report(state);
    state.counters["mean_ms"] = sum / double(kSteps * state.iterations());
    state.counters["pieces"] = double(pieces);
}

BENCHMARK(BM_PileSteps)->Arg(18)->Arg(36)->Arg(72)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
