#include "bot/Balance.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "bot/AutoPlayer.h"
#include "dome/Field.h"
#include "dome/Ladder.h"
#include "engine/anim/Animator.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/view/Renderers.h"
#include "results/TAKE_MONEY.h"
#include "run/SavedKeys.h"
#include "squad/BotScript.h"

namespace escort::bot {

namespace {

constexpr double kRunnerLimit = 45.0;  // seconds; a level still going then counts as lost
constexpr double kDomeLimit = 90.0;

template <class T> T* findComponent(const Engine& engine)
{
    const SceneObject* holder = findInRoots(
        engine.roots(), Walk::Everything, [](const SceneObject& o) { return o.findComponent<T>() != nullptr; });
    return holder != nullptr ? holder->findComponent<T>() : nullptr;
}

std::optional<LevelResult> firstResult(const HeadlessRun& run)
{
    const auto& results = run.outcome().results;
    if (results.empty()) return std::nullopt;
    return results.front();
}

RunOptions optionsFor(const std::string& scene, std::uint64_t seed)
{
    RunOptions options;
    options.scene = scene;
    options.seed = seed;
    return options;
}

// Steps the run with the player until the first result, or the limit; true on a result.
bool playUntilResult(HeadlessRun& run, AutoPlayer& player, double limit, const std::function<void()>& everyFrame)
{
    run.setBeforeFrame([&player](HeadlessRun& r) { player.beforeFrame(r); });
    while (run.time() < limit) {
        run.step();
        everyFrame();
        if (!run.outcome().results.empty()) return true;
    }
    return false;
}

}  // namespace

RunnerRun playRunnerLevel(int level, std::uint64_t seed, Skill skill)
{
    RunOptions options = optionsFor("runner", seed);
    options.saved = {{std::string(kRunnerLevelKey), level}, {std::string(kRunnerCycleKey), level}};
    HeadlessRun run(options);
    AutoPlayer player(skill);
    std::set<const SceneObject*> taken;
    const BotScript* squad = findComponent<BotScript>(run.engine());
    double startedAt = -1.0;
    const bool ended = playUntilResult(run, player, kRunnerLimit, [&] {
        if (squad == nullptr) return;
        for (const auto* column : {&squad->ohrana_1, &squad->ohrana_2})
            for (const ObjectRef& guard : *column)
                if (guard) taken.insert(guard.get());
        if (startedAt < 0 && run.engine().clock().scale() > 0.0f) startedAt = run.time();
    });
    RunnerRun r;
    r.recruited = int(taken.size());
    for (const SceneObject* guard : taken)
        if (!guard->component<Animator>().enabled) ++r.lost;
    r.spent = squad != nullptr ? squad->scoreFinal : 0;
    r.seconds = startedAt >= 0 ? run.time() - startedAt : 0.0;
    if (ended) {
        const LevelResult result = *firstResult(run);
        r.won = result.completed;
        if (r.won) r.reward = TAKE_MONEY::reward(result.money, static_cast<float>(result.multiplier));
    }
    return r;
}

DomeRun playDomeLevel(std::uint64_t seed, Skill skill)
{
    HeadlessRun run(optionsFor("dome", seed));
    AutoPlayer player(skill);
    DomeRun r;
    double startedAt = -1.0;
    const bool ended = playUntilResult(run, player, kDomeLimit, [&] {
        if (startedAt < 0 && run.engine().clock().scale() > 0.0f) startedAt = run.time();
        const SceneObject* dome = run.engine().findNamed("Field");
        if (dome == nullptr || dome->isDestroyed()) return;
        const Field& field = dome->component<Field>();
        if (field.x1 == 1)
            r.sizeAtLadder = 0.0f;
        else if (r.sizeAtLadder == 0.0f)
            r.sizeAtLadder = field.scale;
    });
    visitRoots(run.engine().roots(), Walk::Everything, [&](const SceneObject& o) {
        if (o.name() == "FieldPatron(Clone)" && !o.component<MeshRenderer>().enabled) ++r.pickups;
    });
    r.seconds = startedAt >= 0 ? run.time() - startedAt : 0.0;
    if (ended) {
        const LevelResult result = *firstResult(run);
        r.won = result.completed;
        r.coins = result.money;
        if (r.won) {
            r.multiplier = int(result.multiplier);
            r.rung = rungOf(r.multiplier);
            r.reward = TAKE_MONEY::reward(result.money, static_cast<float>(result.multiplier));
        }
    }
    return r;
}

BalanceReport runBalance(const BalanceOptions& options, const std::function<void(const std::string&)>& progress)
{
    BalanceReport report;
    report.options = options;
    const auto say = [&](const std::string& text) {
        if (progress) progress(text);
    };
    for (const int level : options.levels) {
        RunnerLevelStats s;
        s.level = level;
        s.runs = options.runs;
        int careless = 0, unsteered = 0;
        for (int i = 0; i < options.runs; ++i) {
            const std::uint64_t seed = options.seed + std::uint64_t(i);
            const RunnerRun r = playRunnerLevel(level, seed, Skill::Good);
            s.winRate += r.won;
            s.recruited += r.recruited;
            s.lost += r.lost;
            s.spent += r.spent;
            s.reward += double(r.reward);
            if (options.careless) careless += playRunnerLevel(level, seed, Skill::Careless).won;
            if (options.noSteering) unsteered += playRunnerLevel(level, seed, Skill::NoSteering).won;
        }
        if (options.runs > 0) {
            const double n = options.runs;
            s.winRate /= n, s.recruited /= n, s.lost /= n, s.spent /= n, s.reward /= n;
            s.carelessWinRate = careless / n;
            s.noSteeringWinRate = unsteered / n;
        }
        report.levels.push_back(s);
        std::ostringstream line;
        line << "level " << level << ": won " << s.winRate * 100 << "% of " << s.runs;
        say(line.str());
    }
    if (options.dome) {
        DomeStats d;
        d.runs = options.runs;
        int careless = 0, unsteered = 0;
        for (int i = 0; i < options.runs; ++i) {
            const std::uint64_t seed = options.seed + std::uint64_t(i);
            const DomeRun r = playDomeLevel(seed, Skill::Good);
            d.winRate += r.won;
            d.rung += r.rung;
            d.coins += r.coins;
            d.multiplier += r.multiplier;
            d.reward += double(r.reward);
            d.pickups += r.pickups;
            if (r.won)
                ++d.rungs[std::size_t(r.rung)];
            else
                ++d.lostRuns;
            if (options.careless) careless += playDomeLevel(seed, Skill::Careless).won;
            if (options.noSteering) {
                const DomeRun still = playDomeLevel(seed, Skill::NoSteering);
                unsteered += still.won;
                d.noSteeringLasted[0] = i == 0 ? still.seconds : std::min(d.noSteeringLasted[0], still.seconds);
                d.noSteeringLasted[1] = std::max(d.noSteeringLasted[1], still.seconds);
            }
        }
        if (options.runs > 0) {
            const double n = options.runs;
            d.winRate /= n, d.rung /= n, d.coins /= n, d.multiplier /= n, d.reward /= n, d.pickups /= n;
            d.carelessWinRate = careless / n;
            d.noSteeringWinRate = unsteered / n;
        }
        report.dome = d;
        std::ostringstream line;
        line << "dome: won " << d.winRate * 100 << "% of " << d.runs;
        say(line.str());
    }
    return report;
}

std::vector<int> parseLevels(const std::string& text)
{
    std::vector<int> levels;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int first = 0, last = 0;
        char dash = 0, rest = 0;
        const int read = std::sscanf(part.c_str(), "%d%c%d%c", &first, &dash, &last, &rest);
        if (read == 1)
            last = first;
        else if (read != 3 || dash != '-')
            throw std::invalid_argument("\"" + part + "\" is not a level or a range like 1-10");
        if (first < 1 || last > 10 || first > last)
            throw std::invalid_argument("levels go from 1 to 10: \"" + part + "\"");
        for (int l = first; l <= last; ++l) levels.push_back(l);
    }
    if (levels.empty()) throw std::invalid_argument("no levels in \"" + text + "\"");
    return levels;
}

}  // namespace escort::bot
