// Which sound each event of the game plays, and when: whole levels of the real scenes played by
// the autoplay bot, frame by frame. For each event a count over the scene that rises once per
// event (guards recruited, towers down, coins taken, ...): in every frame it rises, the event's
// sound is traced, at the step it climbs to, and its pulse with it; in no other frame is that
// sound traced, but for a repeat within the sound's gap, which is not heard, and for the level's
// own sounds under the result screen, which are not heard either. With a switch off, nothing of
// its kind is traced at all.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "bot/AutoPlayer.h"
#include "dome/Bedun.h"
#include "dome/BonusPanel.h"
#include "dome/Field.h"
#include "dome/Ladder.h"
#include "dome/Tower.h"
#include "engine/anim/Animator.h"
#include "engine/app/AssetsFolder.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/input/TapCollider.h"
#include "engine/physics/Collider.h"
#include "engine/view/Renderers.h"
#include "hazards/KuchaZluk.h"
#include "hazards/Patron.h"
#include "hazards/Rotation.h"
#include "hazards/strelok.h"
#include "results/FINISH_MENU_OBJECT.h"
#include "results/RESTART.h"
#include "run/MyHero.h"
#include "squad/BotScript.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

using Json = nlohmann::json;

void everyObject(const Engine& engine, const std::function<void(const SceneObject&)>& f)
{
    visitWorld(engine, Walk::Everything, f);
}

// How many of the scene's components of type T count, by `counts`.
template <class T> long count(const Engine& engine, const std::function<long(const SceneObject&, const T&)>& counts)
{
    long n = 0;
    everyObject(engine, [&](const SceneObject& o) {
        if (const T* c = o.findComponent<T>()) n += counts(o, *c);
    });
    return n;
}

// The step a rising sound climbs to, from the scene's one component of type T, while it lasts.
template <class T>
std::optional<std::int32_t> stepOf(const Engine& engine, const std::function<std::int32_t(const T&)>& step)
{
    std::optional<std::int32_t> found;
    everyObject(engine, [&](const SceneObject& o) {
        if (const T* c = o.findComponent<T>(); c != nullptr && !found) found = step(*c);
    });
    return found;
}

// A count that only rises: the objects of a kind ever seen. Objects come and go (menu items are
// cloned and shrink away); a handle to one that is gone reads empty, so no new one is taken for it.
class SeenCount {
public:
    long operator()(const Engine& engine, const std::function<bool(const SceneObject&)>& is)
    {
        everyObject(engine, [&](const SceneObject& o) {
            if (!is(o)) return;
            for (const ObjectRef& s : seen_)
                if (s.get() == &o) return;
            seen_.push_back(ObjectRef(const_cast<SceneObject&>(o)));
        });
        return long(seen_.size());
    }

private:
    std::vector<ObjectRef> seen_;
};

// What the count stands at when it cannot be seen: the dome is removed at the end of the frame
// that ends its level, and an event of that very frame goes with it.
constexpr long kOutOfSight = -1;

// A count over the dome: out of sight in the frame the dome goes, and then where it last stood.
std::function<long(const Engine&)> ofTheDome(std::function<long(const Engine&)> f)
{
    struct Last {
        long value = 0;
        bool there = false;
    };
    auto last = std::make_shared<Last>();
    return [f = std::move(f), last](const Engine& e) {
        const bool there = count<Field>(e, [](const SceneObject&, const Field&) { return 1; }) > 0;
        const bool gone = last->there && !there;
        last->there = there;
        if (there) last->value = f(e);
        return gone ? kOutOfSight : last->value;
    };
}

struct Event {
    std::string what;
    std::string sound;
    std::function<long(const Engine&)> happened;  // rises once per event
    // The step it climbs to, as the count stands; none for a sound that does not climb.
    std::function<std::optional<std::int32_t>(const Engine&)> step;
    std::string pulse;  // felt with it; empty for none
};

std::vector<Event> events()
{
    const auto recruitsTaken = [](const Engine& e) {
        return count<BoxCollider>(
            e, [](const SceneObject& o, const BoxCollider& c) { return o.name() == "ohranik" && !c.isEnabled(); });
    };
    auto items = std::make_shared<SeenCount>();
    auto buttons = std::make_shared<SeenCount>();
    return {
        {"the start control tapped", "start",
            [](const Engine& e) {
                return count<MyHero>(
                    e, [](const SceneObject&, const MyHero& h) { return h._play && !h._play->activeSelf(); });
            },
            nullptr, ""},
        {"a recruit joining", "recruit", recruitsTaken,
            [](const Engine& e) { return stepOf<BotScript>(e, [](const BotScript& b) { return b.posBot - 1; }); }, ""},
        {"a guard lost", "guard_lost",
            [](const Engine& e) {
                return count<Animator>(
                    e, [](const SceneObject& o, const Animator& a) { return o.name() == "ohranik" && !a.enabled; });
            },
            nullptr, "medium"},
        {"a guard counted at the finish", "guard_counted",
            [](const Engine& e) {
                return count<BotScript>(e, [](const SceneObject&, const BotScript& b) { return b.scoreFinal; });
            },
            [](const Engine& e) { return stepOf<BotScript>(e, [](const BotScript& b) { return b.scoreFinal - 1; }); },
            ""},
        {"a shot fired", "shot",
            [](const Engine& e) { return count<strelok>(e, [](const SceneObject&, const strelok& s) { return s.v; }); },
            nullptr, ""},
        {"a shot striking", "shot_hit",
            [](const Engine& e) {
                return count<Patron>(e, [](const SceneObject& o, const Patron&) {
                    return o.name() == "Sphere(Clone)" && !o.component<MeshRenderer>().enabled;
                });
            },
            nullptr, ""},
        {"the mob charging", "mob_charge",
            [](const Engine& e) {
                return count<KuchaZluk>(
                    e, [](const SceneObject& o, const KuchaZluk&) { return !o.component<BoxCollider>().isEnabled(); });
            },
            nullptr, ""},
        {"a spinner hit", "spinner_hit",
            [](const Engine& e) {
                return count<Rotation>(e, [](const SceneObject&, const Rotation& r) { return r.stopped; });
            },
            nullptr, ""},
        {"a menu item popping in", "pop",
            [items](const Engine& e) {
                return (*items)(e, [](const SceneObject& o) {
                    return (o.findComponent<FINISH_MENU_OBJECT>() != nullptr && o.name().ends_with("(Clone)")) ||
                        (o.name() == "Badge" && o.activeSelf());
                });
            },
            nullptr, ""},
        {"a result button pressed", "press",
            [buttons](const Engine& e) {
                return (*buttons)(e, [](const SceneObject& o) {
                    return o.findComponent<RESTART>() != nullptr && o.findComponent<TapCollider>() == nullptr;
                });
            },
            nullptr, ""},
        {"a coin of the shower home", "coin_home",
            [](const Engine& e) { return long(const_cast<Engine&>(e).store().read("money")); }, nullptr, ""},
        {"a dome pickup taken", "pickup",
            [](const Engine& e) {
                return count<MeshRenderer>(e, [](const SceneObject& o, const MeshRenderer& m) {
                    return o.name() == "FieldPatron(Clone)" && !m.enabled;
                });
            },
            nullptr, ""},
        {"a coin taken by the dome", "coin", ofTheDome([](const Engine& e) {
             return count<Field>(e, [](const SceneObject&, const Field& f) { return f.money; });
         }),
            nullptr, ""},
        {"a tower blown down", "blast",
            [](const Engine& e) {
                return count<Tower>(e, [](const SceneObject&, const Tower& t) { return t.blastShown; });
            },
            nullptr, "strong"},
        {"a bystander knocked over", "knock",
            [](const Engine& e) {
                return count<Bedun>(e, [](const SceneObject&, const Bedun& b) { return b.struck; });
            },
            nullptr, ""},
        {"a bonus rung climbed", "rung", ofTheDome([](const Engine& e) {
             return count<Field>(e, [](const SceneObject&, const Field& f) { return rungOf(f.multiplier); });
         }),
            [](const Engine& e) { return stepOf<Field>(e, [](const Field& f) { return rungOf(f.multiplier) - 1; }); },
            ""},
    };
}

struct Played {
    std::vector<Json> trace;
    std::vector<std::string> problems;
    std::map<std::string, int> heard;  // lines by sound
    std::map<std::string, std::vector<double>> happened;  // the times each sound's event happened
};

// Plays with the bot (of `skill`), or else the finger of `script`, checking each frame against
// the events.
Played play(const std::string& scene, std::uint64_t seed, double seconds,
    std::map<std::string, std::int32_t> saved = {}, const std::string& script = "", bot::Skill skill = bot::Skill::Good)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = scene;
    options.seed = seed;
    options.trace = &trace;
    options.saved = std::move(saved);
    std::istringstream finger(script);
    if (!script.empty()) options.input = parseInputScript(finger, "script");
    HeadlessRun run(options);
    bot::AutoPlayer bot(skill);
    if (script.empty()) run.setBeforeFrame([&bot](HeadlessRun& r) { bot.beforeFrame(r); });
    const Audio& audio = run.engine().audio();

    std::vector<Event> watched = events();
    std::vector<long> before;
    std::vector<std::optional<std::int32_t>> stepBefore;
    for (const Event& e : watched) {
        before.push_back(e.happened(run.engine()));
        stepBefore.push_back(e.step ? e.step(run.engine()) : std::nullopt);
    }
    std::map<std::string, double> lastHeard;
    Played played;
    std::size_t read = 0;
    while (run.time() < seconds) {
        // In the frame the result screen comes in, the level is heard up to that moment.
        const bool hushedBefore = audio.worldHushed();
        run.step();
        const bool hushedNow = audio.worldHushed() && !hushedBefore;
        const std::string text = trace.str();
        const std::vector<Json> lines = traceLines(text.substr(read));
        read = text.size();
        const double now = run.time() - 1.0 / options.fps;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            const Event& e = watched[i];
            const long after = e.happened(run.engine());
            std::vector<Json> sounds, pulses;
            for (const Json& l : lines) {
                if (l["event"] == "sound" && l["name"] == e.sound) sounds.push_back(l);
                if (l["event"] == "pulse" && l["strength"] == e.pulse) pulses.push_back(l);
            }
            const SoundRecipe& recipe = run.engine().audio().book().get(e.sound);
            const bool withinGap = lastHeard.contains(e.sound) && now - lastHeard[e.sound] < recipe.gap - 1e-6;
            const bool unheard = hushedBefore && recipe.mixing.group == SoundGroup::World;
            const std::size_t wanted = after > before[i] && !withinGap && !unheard ? 1 : 0;
            const std::string at = " at " + std::to_string(now) + " s";
            if (after == kOutOfSight) {
                if (!sounds.empty()) lastHeard[e.sound] = now;
                continue;
            }
            if (after > before[i]) played.happened[e.sound].push_back(now);
            const bool either = hushedNow && recipe.mixing.group == SoundGroup::World && sounds.size() < wanted;
            if (sounds.size() != wanted && !either)
                played.problems.push_back(e.what + ": " + std::to_string(sounds.size()) + " \"" + e.sound +
                    "\" lines where " + std::to_string(wanted) + " were due" + at);
            const std::optional<std::int32_t> stepAfter = e.step ? e.step(run.engine()) : std::nullopt;
            if (!sounds.empty()) {
                lastHeard[e.sound] = now;
                // Two events in one frame are heard once, at the step of the first: one above the
                // count before. A count that fell in the same frame (a guard lost before or after a
                // recruit) may stand lower.
                const int step = sounds[0].value("step", -1);
                if (stepBefore[i] && stepAfter &&
                    !(step >= std::min(*stepBefore[i] + 1, *stepAfter) && step <= *stepBefore[i] + 1))
                    played.problems.push_back(e.what + ": step " + std::to_string(step) +
                        " where the count went from " + std::to_string(*stepBefore[i] + 1) + " to " +
                        std::to_string(*stepAfter + 1) + at);
                if (!e.pulse.empty() && pulses.size() != 1)
                    played.problems.push_back(e.what + ": no " + e.pulse + " pulse" + at);
            }
            before[i] = after;
            stepBefore[i] = stepAfter;
        }
        played.trace.insert(played.trace.end(), lines.begin(), lines.end());
    }
    for (const Json& l : only(played.trace, "sound")) ++played.heard[l["name"].get<std::string>()];
    return played;
}

std::string firstFew(const std::vector<std::string>& problems)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 8; ++i) text += "\n  " + problems[i];
    return text;
}

TEST(EventSounds, EveryEventOfTheRunnerPlaysItsSoundInTheFrameItHappens)
{
    // A whole level with every hazard of the runner on it (cycle 7), its coin shower and the
    // next level's start.
    const Played level = play("runner", 1, 22.0, {{"levelScore", 7}, {"levelNumScore", 7}});
    EXPECT_TRUE(level.problems.empty()) << firstFew(level.problems);
    for (const char* sound : {"start", "recruit", "guard_lost", "shot", "shot_hit", "mob_charge", "spinner_hit",
             "guard_counted", "victory", "pop", "tick", "press", "coin_home"})
        EXPECT_GT(level.heard.count(sound), 0u) << sound << " never heard";
}

TEST(EventSounds, EveryEventOfTheDomePlaysItsSoundInTheFrameItHappens)
{
    const Played level = play("dome", 1, 45.0);
    EXPECT_TRUE(level.problems.empty()) << firstFew(level.problems);
    for (const char* sound :
        {"start", "pickup", "coin", "dome_hit", "blast", "knock", "rung", "victory", "pop", "tick", "press"})
        EXPECT_GT(level.heard.count(sound), 0u) << sound << " never heard";
}

TEST(EventSounds, AShotStrikingTheSquadIsFeltAsAShortPulse)
{
    const Played level = play("runner", 3, 14.0, {{"levelScore", 6}, {"levelNumScore", 6}});
    EXPECT_TRUE(level.problems.empty()) << firstFew(level.problems);
    const auto pulses = only(level.trace, "pulse");
    int shortOnes = 0;
    for (const Json& p : pulses) {
        if (p["strength"] != "short") continue;
        ++shortOnes;
        bool struck = false;
        for (const Json& s : only(level.trace, "sound")) struck |= s["frame"] == p["frame"] && s["name"] == "shot_hit";
        EXPECT_TRUE(struck) << "a short pulse without a shot striking, frame " << p["frame"];
    }
    EXPECT_GT(shortOnes, 0);
}

TEST(EventSounds, AFailedLevelEndsOnTheDefeatStingerAndTheRetryPress)
{
    // Straight into the first gate's wall across the middle of cycle 3, then Retry.
    const Played level = play("runner", 1, 10.0, {{"levelScore", 3}, {"levelNumScore", 3}},
        R"script({"t": 0.5, "tap": "Start"}
{"t": 8.0, "tap": "Retry(Clone)"})script");
    EXPECT_TRUE(level.problems.empty()) << firstFew(level.problems);
    for (const char* sound : {"start", "guard_lost", "defeat", "pop", "press"})
        EXPECT_GT(level.heard.count(sound), 0u) << sound << " never heard";
    EXPECT_EQ(level.heard.count("victory"), 0u);
    EXPECT_EQ(level.heard.count("tick"), 0u) << "nothing counts up after a defeat";
}

// Under the result screen the level plays on unheard. Layout 10 won by the bot: a shooter goes
// on firing at the squad through the count-up and the coin shower, as the rules have it (at a
// seed whose reward is a coin's share or more for each coin, so each coin home saves money, as
// the events above count them); layout 7 lost by the careless bot: its shooters fire on under
// DEFEAT. From the stinger on until the
// next level loads, not one of the level's sounds is heard and the screen's are; the next level
// is heard again.
TEST(EventSounds, UnderTheResultScreenTheLevelPlaysOnUnheard)
{
    const struct {
        std::int32_t layout;
        std::uint64_t seed;
        bot::Skill skill;
        const char* stinger;
        std::vector<std::string> screenSounds;
    } cases[] = {
        {10, 4, bot::Skill::Good, "victory", {"pop", "tick", "press", "coin_home"}},
        {7, 2, bot::Skill::Careless, "defeat", {"pop"}},
    };
    SoundBook book(gameAssetsFolder() / "sounds");
    for (const auto& c : cases) {
        const std::string label = "layout " + std::to_string(c.layout);
        const Played level =
            play("runner", c.seed, 24.0, {{"levelScore", c.layout}, {"levelNumScore", c.layout}}, "", c.skill);
        EXPECT_TRUE(level.problems.empty()) << label << firstFew(level.problems);
        std::size_t from = 0;
        while (from < level.trace.size() && level.trace[from].value("name", "") != c.stinger) ++from;
        ASSERT_LT(from, level.trace.size()) << label << ": no " << c.stinger;
        std::size_t to = from;
        while (to < level.trace.size() && level.trace[to]["event"] != "scene") ++to;
        ASSERT_LT(to, level.trace.size()) << label << ": the level never loads again";
        const double shown = level.trace[from]["t"], reloaded = level.trace[to]["t"];

        int shots = 0;
        for (const double t : level.happened.at("shot")) shots += t > shown && t < reloaded;
        EXPECT_GT(shots, 0) << label << ": the shooter fires on under the menu";
        std::set<std::string> heard;
        for (std::size_t i = from + 1; i < to; ++i) {
            if (level.trace[i]["event"] != "sound") continue;
            const std::string name = level.trace[i]["name"];
            heard.insert(name);
            EXPECT_EQ(book.get(name).mixing.group, SoundGroup::Screen)
                << label << ": " << name << " heard at " << level.trace[i]["t"] << " s";
        }
        for (const std::string& name : c.screenSounds) EXPECT_TRUE(heard.contains(name)) << label << ": " << name;
        bool next = false;
        for (std::size_t i = to; i < level.trace.size(); ++i) next |= level.trace[i].value("name", "") == "recruit";
        EXPECT_TRUE(next) << label << ": the next level's recruits are heard";
    }
}

// The switches as the player left them, before the level loads: off, nothing of theirs at all;
// the other goes on.
TEST(EventSounds, WithASwitchOffNothingOfItsKindIsTraced)
{
    const struct {
        const char* scene;
        std::map<std::string, std::int32_t> saved;
        bool sounds;
        bool pulses;
    } cases[] = {
        {"runner", {{"sound", 0}}, false, true}, {"runner", {{"vibro", 0}}, true, false},
        {"runner", {{"sound", 0}, {"vibro", 0}}, false, false}, {"dome", {{"sound", 0}, {"vibro", 0}}, false, false},
        {"runner", {{"sound", 7}, {"vibro", -1}}, true, true},  // any value but 0 is on
    };
    for (const auto& c : cases) {
        const Played level = play(c.scene, 1, c.scene == std::string("dome") ? 45.0 : 20.0, c.saved);
        const std::string label = std::string(c.scene) + " " + Json(c.saved).dump();
        EXPECT_EQ(!only(level.trace, "sound").empty(), c.sounds) << label;
        EXPECT_EQ(!only(level.trace, "pulse").empty(), c.pulses) << label;
        EXPECT_FALSE(only(level.trace, "result").empty()) << label << ": the level plays to its end all the same";
    }
}

}  // namespace
}  // namespace escort::test
