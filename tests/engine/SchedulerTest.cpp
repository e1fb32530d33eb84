// Stepped routines and delayed calls: first step at once, waits in scaled time, due order,
// nothing scheduled in a routine phase runs in that same phase, and both end with the object.
#include <gtest/gtest.h>

#include "Probes.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

class Steps final : public Behaviour {
public:
    struct Wake {
        int step;
        double at;
    };
    std::vector<Wake> wakes;
    std::vector<int> startedAtOnce;
    int chained = 0;
    ObjectRef missing;

    static void describe(TypeBuilder<Steps>& t) { t.method<&Steps::Tock>("Tock"); }

    // One routine per step, each waiting its index times 0.02 s, as the result screen does.
    Routine Step(int i)
    {
        startedAtOnce.push_back(i);
        co_await Wait{float(i) * 0.02f};
        wakes.push_back({i, engine().clock().now()});
    }
    Routine Zero()
    {
        co_await Wait{0.0f};
        ++chained;
        startRoutine(Zero());  // would spin forever if a zero wait ran in the same phase
    }
    Routine Faulty()
    {
        wakes.push_back({-1, engine().clock().now()});
        co_await Wait{0.05f};
        (void)missing->name();
        wakes.push_back({-2, 0});
    }
    void Tock() { wakes.push_back({100, engine().clock().now()}); }
};
const bool registered = registerComponent<Steps>("Steps");

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"({"objects": [{"name": "S", "components": [{"type": "Steps"}]}]})");
        world.frames(1, 0.01);
        steps = &world.component<Steps>("S");
    }
    TestWorld world;
    Steps* steps = nullptr;
};

TEST_F(Scheduling, TenRoutinesWaitingTheirIndexTimesAStepWakeInOrderOnTime)
{
    const double start = world.engine.clock().now();
    for (int i = 0; i < 10; ++i) steps->startRoutine(steps->Step(i));
    EXPECT_EQ(steps->startedAtOnce.size(), 10u);  // each ran up to its wait at once
    EXPECT_TRUE(steps->wakes.empty());
    world.runFor(0.25, 100);
    ASSERT_EQ(steps->wakes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(steps->wakes[i].step, i);
        // Resumed in the first routine phase at or after its due time.
        EXPECT_GE(steps->wakes[i].at - start, i * 0.02 - 1e-6);
        EXPECT_LE(steps->wakes[i].at - start, i * 0.02 + 0.01 + 1e-6);
    }
}

TEST_F(Scheduling, AZeroWaitResumesInTheNextFrameNotTheSameOne)
{
    steps->startRoutine(steps->Zero());
    world.frames(5, 0.01);
    EXPECT_EQ(steps->chained, 5);
}

TEST_F(Scheduling, ADelayedCallRunsItsMethodByNameAfterTheDelay)
{
    const double start = world.engine.clock().now();
    steps->invoke("Tock", 0.3f);
    world.runFor(0.29, 100);
    EXPECT_TRUE(steps->wakes.empty());
    world.runFor(0.02, 100);
    ASSERT_EQ(steps->wakes.size(), 1u);
    EXPECT_NEAR(steps->wakes[0].at - start, 0.3, 0.01);
    EXPECT_THROW(steps->invoke("NoSuchMethod", 0.1f), Fault);
}

TEST_F(Scheduling, AnUnscaledCallComesDueInRealTimeWhateverTheTimeScale)
{
    const Clock& clock = world.engine.clock();
    const MethodThunk tock = steps->type().method("Tock");
    for (const float scale : {0.0f, 0.5f, 1.0f, 3.0f}) {
        steps->wakes.clear();
        world.engine.clock().setScale(scale);
        const double realStart = clock.runTime();
        world.engine.scheduler().callAfterUnscaled(*steps, tock, "Tock", 0.2f);
        double ranAfter = -1.0;
        for (int frame = 0; frame < 40 && ranAfter < 0; ++frame) {
            world.frames(1, 0.01);
            if (!steps->wakes.empty()) ranAfter = clock.runTime() - realStart;
        }
        EXPECT_NEAR(ranAfter, 0.2, 0.011) << "at scale " << scale;
    }
    // A scaled call made at scale 0 waits for the game to go on.
    steps->wakes.clear();
    world.engine.clock().setScale(0.0f);
    steps->invoke("Tock", 0.2f);
    world.runFor(1.0, 100);
    EXPECT_TRUE(steps->wakes.empty());
    world.engine.clock().setScale(1.0f);
    world.runFor(0.25, 100);
    EXPECT_EQ(steps->wakes.size(), 1u);
    EXPECT_EQ(world.engine.scheduler().pending(), 0u);
}

TEST_F(Scheduling, AFaultEndsOnlyThatRoutineAndIsCounted)
{
    steps->startRoutine(steps->Faulty());
    steps->startRoutine(steps->Step(5));
    world.runFor(0.2, 100);
    ASSERT_EQ(steps->wakes.size(), 2u);
    EXPECT_EQ(steps->wakes[0].step, -1);  // the step before the fault kept its effect
    EXPECT_EQ(steps->wakes[1].step, 5);  // the other routine went on
    EXPECT_EQ(world.engine.faultCount(), 1u);
    EXPECT_EQ(faultsIn(world.traced()), (std::vector<TracedFault>{{"missing reference", "Steps routine"}}));
}

TEST_F(Scheduling, RoutinesAndDelayedCallsEndWithTheirObject)
{
    for (int i = 1; i <= 3; ++i) steps->startRoutine(steps->Step(i));
    steps->invoke("Tock", 0.05f);
    world.engine.scheduler().callAfterUnscaled(*steps, steps->type().method("Tock"), "Tock", 0.05f);
    world.engine.destroy(world.object("S"));
    world.frames(1, 0.01);
    EXPECT_EQ(world.engine.find("S"), nullptr);
    world.runFor(0.2, 100);  // nothing left to wake; a resumed routine would touch freed memory
    EXPECT_EQ(world.engine.scheduler().pending(), 0u);
}

TEST_F(Scheduling, ManyPendingRoutinesWakeInDueOrderThenStartOrder)
{
    std::vector<int> order;
    struct Many {
        static Routine wake(Steps& s, std::vector<int>& out, int id, float wait)
        {
            co_await Wait{wait};
            out.push_back(id);
            (void)s;
        }
    };
    for (int id = 0; id < 5000; ++id) steps->startRoutine(Many::wake(*steps, order, id, float(4 - id % 5) * 0.01f));
    world.runFor(0.1, 100);
    ASSERT_EQ(order.size(), 5000u);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const int a = order[k - 1], b = order[k];
        const int dueA = 4 - a % 5, dueB = 4 - b % 5;
        EXPECT_TRUE(dueA < dueB || (dueA == dueB && a < b)) << a << " before " << b;
    }
}

}  // namespace
}  // namespace escort::test
