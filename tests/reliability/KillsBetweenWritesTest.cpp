// The game killed between two writes of one hook, exactly there: after the first boot's
// defaults, inside the runner's first counters, inside a level end's counters, between the two
// shares the first coin of a shower saves, and inside a purchase in the shop. The save holds
// what it held before the hook (or after a whole hook), never half of one, and the next launch
// plays a level to its end on it. Then the saves such kills used to leave: each still starts a
// level that plays to its end, in the runner and in the dome level.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "Budget.h"
#include "PlayOn.h"
#include "engine/Engine.h"
#include "engine/app/AssetsFolder.h"
#include "engine/app/DataFolder.h"
#include "engine/app/HeadlessRun.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fault.h"
#include "results/EASY.h"
#include "results/TAKE_MONEY.h"
#include "run/MyHero.h"
#include "shop/Shop.h"
#include "shop/ShopLook.h"
#include "squad/Contacts.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// The store of a game that is killed outright (as a phone kills an app) between its write
// number `after`, counted from when it is armed, and the next: as the next one begins.
class DyingStore final : public KeyValueStore {
public:
    DyingStore(KeyValueStore& inner, int after) : inner_(inner), after_(after) { }
    void arm() { armed_ = true; }
    bool has(std::string_view key) const override { return inner_.has(key); }
    std::int32_t read(std::string_view key) const override { return inner_.read(key); }
    Values allValues() const override { return inner_.allValues(); }
    void write(std::string_view key, std::int32_t value) override
    {
        if (armed_ && written_++ == after_) std::raise(SIGKILL);
        inner_.write(key, value);
    }
    void beginBatch() override { inner_.beginBatch(); }
    void endBatch() noexcept override { inner_.endBatch(); }
    void keepCopy() noexcept override { inner_.keepCopy(); }

private:
    KeyValueStore& inner_;
    int after_;
    int written_ = 0;
    bool armed_ = false;
};

// The outbox of a game killed the moment a level's completion is in it.
class DyingOutbox final : public AnalyticsOutbox {
public:
    explicit DyingOutbox(std::unique_ptr<AnalyticsOutbox> inner) : inner_(std::move(inner)) { }
    void append(ProgressionStatus status, std::string_view text, std::int64_t timeMs) override
    {
        inner_->append(status, text, timeMs);
        if (status == ProgressionStatus::Complete) std::raise(SIGKILL);
    }
    std::vector<ProgressionEvent> events() const override { return inner_->events(); }

private:
    std::unique_ptr<AnalyticsOutbox> inner_;
};

void frames(Engine& engine, double seconds)
{
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) engine.runFrame(1.0 / 60.0);
}

// How the game is brought to the hook: the store is armed where the hook's writes begin.
using Reach = std::function<void(Engine&, DyingStore&)>;

Reach bootOf(const std::string& scene)
{
    return [scene](Engine& engine, DyingStore& store) {
        store.arm();
        engine.loadScene(sceneFileFor(scene, engine.assets()));
        frames(engine, 0.2);
    };
}

void reachTheFinish(Engine& engine, DyingStore& store)
{
    engine.loadScene(sceneFileFor("runner", engine.assets()));
    frames(engine, 0.1);
    engine.find("Hero")->component<MyHero>().onClick();
    frames(engine, 0.1);
    store.arm();
    meet(*engine.find("Hero/Body"), thing(engine, "Finish", "ymn"));
    frames(engine, 0.1);
}

void takeAReward(Engine& engine, DyingStore& store)
{
    engine.loadScene(sceneFileFor("results", engine.assets()));
    frames(engine, 0.1);
    EASY::Complete(1.0f, 37, 3.0f);
    frames(engine, 4.0);
    TAKE_MONEY::me->component<TAKE_MONEY>().spray = true;
    store.arm();
    frames(engine, 3.0);
}

void buyALook(Engine& engine, DyingStore& store)
{
    engine.loadScene(sceneFileFor("runner", engine.assets()));
    frames(engine, 0.1);
    engine.find("UI/Play/Shop")->component<Shop>().openShop();
    frames(engine, 0.1);
    store.arm();
    engine.find("UI/Play/Shop/ShopPanel/HeroCap")->component<ShopLook>().onTap();
    frames(engine, 0.1);
}

// Plays up to the hook on the save in `data` and dies where it was told to; returning at all
// means the kill was never reached.
void playAndDie(const fs::path& data, const Reach& reach, int after)
{
    OpenedDataFolder opened = openDataFolder(data);
    DyingStore store(*opened.store, after);
    Analytics analytics(std::move(opened.outbox));
    Engine engine(EngineServices{store, analytics, gameAssetsFolder()});
    reach(engine, store);
}

// Plays up to the runner's finish on the save in `data` and dies as the completion is reported.
void finishAndDieAtTheReport(const fs::path& data)
{
    OpenedDataFolder opened = openDataFolder(data);
    DyingStore store(*opened.store, -1);
    Analytics analytics(std::make_unique<DyingOutbox>(std::move(opened.outbox)));
    Engine engine(EngineServices{store, analytics, gameAssetsFolder()});
    reachTheFinish(engine, store);
}

const SavedValues kDefaults = {{"money", 0}, {"level", 1}, {"vibro", 1}, {"sound", 1}};

SavedValues with(SavedValues values, const SavedValues& more)
{
    for (const auto& [key, value] : more) values[key] = value;
    return values;
}

struct Hook {
    const char* what;
    std::string scene;
    SavedValues before;  // the save when the first of its writes begins
    Reach reach;
    // The hook's writes in groups that the game commits whole, each with the save after it.
    std::vector<std::pair<int, SavedValues>> groups;
};

class KillsBetweenWrites : public ::testing::Test {
protected:
    void SetUp() override { root = folderOfThisTest("between"); }
    void TearDown() override
    {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(KillsBetweenWrites, EveryHookThatWritesTwiceKeepsAllOfItsWritesOrNoneAndTheGamePlaysOn)
{
    const SavedValues started = with(kDefaults, {{"money", 40}, {"level", 3}});
    std::vector<Hook> hooks = {
        {"the first boot of the runner", "runner", {}, bootOf("runner"),
            {{4, kDefaults}, {2, with(kDefaults, {{"levelScore", 1}, {"levelNumScore", 1}})}}},
        {"the first boot of the dome level", "dome", {}, bootOf("dome"),
            {{4, kDefaults}, {2, with(kDefaults, {{"levelScore", 1}, {"levelNumScore", 1}})}}},
        {"the end of runner cycle 10", "runner", with(started, {{"levelScore", 10}, {"levelNumScore", 10}}),
            reachTheFinish, {{3, with(started, {{"levelScore", 11}, {"levelNumScore", 1}})}}},
        {"the end of runner cycle 4", "runner", with(started, {{"levelScore", 4}, {"levelNumScore", 4}}),
            reachTheFinish, {{2, with(started, {{"levelScore", 5}, {"levelNumScore", 5}})}}},
        {"the first coin of a shower", "results", with(started, {{"levelScore", 2}, {"levelNumScore", 2}}), takeAReward,
            {{2, with(started, {{"money", 40 + 111 % 50 + 111 / 50}, {"levelScore", 2}, {"levelNumScore", 2}})}}},
        // The old money and no look, or the new money and the look.
        {"a purchase in the shop", "runner", with(started, {{"money", 400}, {"levelScore", 2}, {"levelNumScore", 2}}),
            buyALook,
            {{3,
                with(started,
                    {{"money", 400 - 250}, {"looksBought", 1 << 2}, {"heroLook", 2}, {"levelScore", 2},
                        {"levelNumScore", 2}})}}},
    };
    // Under the sanitizers a dome level takes a quarter of a minute: its first boot runs the same
    // two hooks as the runner's.
    if (kUnderSanitizers) hooks.erase(hooks.begin() + 1);
    for (const Hook& hook : hooks) {
        int total = 0;
        for (const auto& group : hook.groups) total += group.first;
        for (int after = 1; after < total; ++after) {
            SCOPED_TRACE(std::string(hook.what) + ", killed after write " + std::to_string(after));
            const fs::path trial = root / (std::string(hook.what) + " " + std::to_string(after));
            const fs::path data = trial / "data";
            fs::create_directories(data);
            if (!hook.before.empty()) writeSave(data, hook.before);

            EXPECT_EXIT(playAndDie(data, hook.reach, after), ::testing::KilledBySignal(SIGKILL), "");

            SavedValues expected = hook.before;
            int ended = 0;
            for (const auto& [writes, after_group] : hook.groups)
                if ((ended += writes) <= after) expected = after_group;
            const OpenedValues left = savedIn(data);
            EXPECT_EQ(left.notice, "");
            EXPECT_EQ(left.values, expected) << describe(left.values) << " instead of " << describe(expected);

            // Under the sanitizers a level is played after the last kill of each hook only.
            if (kUnderSanitizers && after + 1 < total) continue;
            const PlayedLevel played = playALevel(hook.scene, data, trial);
            EXPECT_TRUE(played.ended) << played.problem;
        }
    }
}

// The outbox is a file of its own, committed after the save: a game killed the moment a level's
// completion is in it has its counters on disk already, so the level played next is the next
// one, and no level is reported complete twice.
TEST_F(KillsBetweenWrites, AGameKilledOnceALevelIsReportedCompleteHasSavedItsCounters)
{
    const SavedValues started = with(kDefaults, {{"money", 40}, {"level", 3}});
    for (const auto& [cycle, next] : {std::pair{4, 5}, {10, 1}}) {
        SCOPED_TRACE("runner cycle " + std::to_string(cycle));
        const fs::path trial = root / ("reported " + std::to_string(cycle));
        const fs::path data = trial / "data";
        fs::create_directories(data);
        writeSave(data, with(started, {{"levelScore", cycle}, {"levelNumScore", cycle}}));

        EXPECT_EXIT(finishAndDieAtTheReport(data), ::testing::KilledBySignal(SIGKILL), "");
        const OpenedValues left = savedIn(data);
        EXPECT_EQ(left.notice, "");
        EXPECT_EQ(left.values, with(started, {{"levelScore", cycle + 1}, {"levelNumScore", next}}))
            << describe(left.values);

        const PlayedLevel played = playALevel("runner", data, trial);
        EXPECT_TRUE(played.ended) << played.problem;
        const std::string level = "Level " + std::to_string(cycle);
        int completions = 0;
        for (const ProgressionEvent& e : openOutbox(data).outbox->events())
            completions += e.status == ProgressionStatus::Complete && e.text == level;
        EXPECT_EQ(completions, 1) << level << " reported complete " << completions << " times";
    }
}

// What a kill between two writes used to leave, and values no layout has: the runner and the
// dome level each still play a level to its end, and a won runner level brings the cycle back
// into 1 to 10.
TEST_F(KillsBetweenWrites, ASaveWithACycleNoLayoutHasStillPlaysALevelToItsEnd)
{
    const std::vector<std::pair<const char*, SavedValues>> saves = {
        {"cycle 11 after level 10 (a kill between its two cycle writes)", {{"levelScore", 11}, {"levelNumScore", 11}}},
        {"a level with no cycle (a kill inside the first counters)", {{"levelScore", 1}}},
        {"cycle 0", {{"levelScore", 5}, {"levelNumScore", 0}}},
        {"a negative cycle", {{"levelScore", 5}, {"levelNumScore", -2}}},
        {"the largest cycle", {{"levelScore", 5}, {"levelNumScore", 2147483647}}},
    };
    int won = 0;
    for (std::size_t which = 0; which < saves.size(); ++which) {
        const auto& [what, counters] = saves[which];
        for (const char* scene : {"runner", "dome"}) {
            // Under the sanitizers the saves a kill used to leave are played, the dome level on
            // the first only.
            if (kUnderSanitizers && (which > 1 || (std::string(scene) == "dome" && which > 0))) continue;
            SCOPED_TRACE(std::string(what) + ", " + scene);
            const fs::path trial = root / (std::to_string(which) + scene);
            fs::create_directories(trial / "data");
            writeSave(trial / "data", with(kDefaults, counters));
            const PlayedLevel played = playALevel(scene, trial / "data", trial);
            EXPECT_TRUE(played.ended) << played.problem;
            const SavedValues after = savedIn(trial / "data").values;
            const std::int32_t cycle = after.count("levelNumScore") ? after.at("levelNumScore") : 0;
            if (std::string(scene) == "runner" && after.at("levelScore") != counters.at("levelScore")) {
                ++won;
                EXPECT_TRUE(cycle >= 1 && cycle <= 10) << "the cycle after a won level: " << cycle;
            }
        }
    }
    EXPECT_GT(won, 0) << "the bot won no runner level: the cycle's way back was never seen";
}

}  // namespace
}  // namespace escort::test
