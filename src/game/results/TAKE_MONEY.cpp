#include "results/TAKE_MONEY.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/WholeNumbers.h"
#include "engine/ui/Canvas.h"
#include "results/FINISH_MENU.h"
#include "results/FINISH_SIZE.h"
#include "results/LightScript.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<TAKE_MONEY>("TAKE_MONEY");

constexpr float kCoinStep = 0.01f;  // seconds between two spread or flight steps of a coin
constexpr float kCoinDepth = -25.0f;
constexpr float kCoinScale = 100.0f;
constexpr std::int32_t kShares = 50;  // the reward is paid out in fiftieths
}  // namespace

ObjectRef TAKE_MONEY::me;

void TAKE_MONEY::describe(TypeBuilder<TAKE_MONEY>& t)
{
    t.field("spray", &TAKE_MONEY::spray)
        .field("delay", &TAKE_MONEY::delay)
        .field("money_object", &TAKE_MONEY::money_object)
        .field("money_number", &TAKE_MONEY::money_number)
        .field("money_per_one_splash", &TAKE_MONEY::money_per_one_splash)
        .field("pause_between_splashes", &TAKE_MONEY::pause_between_splashes)
        .field("start_speed", &TAKE_MONEY::start_speed)
        .field("stop_time_ms", &TAKE_MONEY::stop_time_ms)
        .field("target", &TAKE_MONEY::target)
        .field("fly_time_ms", &TAKE_MONEY::fly_time_ms)
        .field("restart_level_in", &TAKE_MONEY::restart_level_in)
        .field("coinSound", &TAKE_MONEY::coinSound)
        .field("spraying", &TAKE_MONEY::spraying, Access::Private)
        .field("save_number", &TAKE_MONEY::save_number, Access::Private)
        .field("is_3d", &TAKE_MONEY::is_3d, Access::Private)
        .field("ostatok_dobavlen", &TAKE_MONEY::remainderSaved, Access::Private)
        .field("coins_home", &TAKE_MONEY::coins_home, Access::Runtime)
        .method<&TAKE_MONEY::Delay>("Delay")
        .method<&TAKE_MONEY::Restart>("Restart");
}

// The target is found before `me` is published: without a finish menu the continue button
// never sees this pile.
void TAKE_MONEY::onFirstFrame()
{
    target = FINISH_MENU::me->component<FINISH_MENU>().text_canvas->child(0);
    me = object();
}

void TAKE_MONEY::onFrameTick()
{
    if (!spray || spraying) return;
    object().component<FINISH_SIZE>().disappear = true;
    LightScript::me->component<LightScript>().invoke("DES", 1.0f);
    spraying = true;
    save_number = money_number;
    invoke("Delay", delay);
}

void TAKE_MONEY::Delay()
{
    // A splash holds at least one coin, so the count always runs down.
    const std::int32_t perSplash = std::max(money_per_one_splash, 1);
    // No coin to fly is no reason to keep the player on the result screen.
    if (save_number <= 0) {
        invoke("Restart", restart_level_in);
        return;
    }
    float i = 0.0f;
    while (money_number > 0) {
        if (money_number <= perSplash) {
            startRoutine(CREATE(i, money_number));
            money_number = 0;
            return;
        }
        startRoutine(CREATE(i, perSplash));
        money_number -= perSplash;
        i += 1.0f;
    }
}

void TAKE_MONEY::Restart()
{
    engine().reloadScene();
}

Routine TAKE_MONEY::CREATE(float i, std::int32_t how_much)
{
    co_await Wait{i * pause_between_splashes};
    for (std::int32_t n = 0; n < how_much; ++n) {
        SceneObject& coin = object().parent() != nullptr ? engine().clone(*money_object, *object().parent())
                                                         : engine().clone(*money_object);
        const Vec3 pile = object().localPosition();
        coin.setLocalPosition(Vec3(pile.x, pile.y, kCoinDepth));
        coin.setLocalRotation(kNoRotation);
        coin.setLocalScale(Vec3(kCoinScale));
        const std::int32_t move_angle = engine().random().range(0, 360);
        // Without spread steps a coin flies home from where it was made.
        if (stop_time_ms < 1) startFlight(coin);
        for (std::int32_t step = 0; step < stop_time_ms; ++step) startRoutine(SPLASH(float(step), coin, move_angle));
    }
}

Routine TAKE_MONEY::SPLASH(float i, ObjectRef lil_coin, std::int32_t move_angle)
{
    co_await Wait{i * kCoinStep};
    SceneObject& coin = *lil_coin;
    const Vec3 kept = coin.localEulerAngles();
    coin.setLocalEulerAngles(Vec3(0.0f, 0.0f, float(move_angle)));
    const float stop = float(stop_time_ms);
    coin.translate(Vec3(start_speed * 0.01f * (stop - i) / stop, 0.0f, 0.0f));
    coin.setLocalEulerAngles(kept);
    if (i + 1.0f == stop) startFlight(lil_coin);
}

void TAKE_MONEY::startFlight(const ObjectRef& lil_coin)
{
    const Vec3 start = lil_coin->localPosition();
    // At least one step, the last of them the arrival, whatever the scene gave.
    const float steps = std::max(std::ceil(fly_time_ms), 1.0f);
    for (float i = 0.0f; i < steps; i += 1.0f) startRoutine(FLY_HOME(i, lil_coin, start.x, start.y));
}

Routine TAKE_MONEY::FLY_HOME(float i, ObjectRef lil_coin, float sta_x, float sta_y)
{
    co_await Wait{i * kCoinStep};
    const float f = std::max(fly_time_ms, 1.0f);
    // Where the counter is drawn: by a corner of a tall phone it stands off its 9:16 place.
    const Vec3 to = target->localPosition() + Vec3(anchorShift(*target), 0.0f);
    lil_coin->setLocalPosition(Vec3((to.x * i + sta_x * (f - i)) / f, (to.y * i + sta_y * (f - i)) / f, kCoinDepth));
    if (i + 1.0f >= std::max(std::ceil(fly_time_ms), 1.0f)) arrive(lil_coin);
}

std::int32_t TAKE_MONEY::reward(std::int32_t money, float multiplier)
{
    return truncatedWhole(float(money) * multiplier);
}

void TAKE_MONEY::arrive(const ObjectRef& lil_coin)
{
    const FINISH_MENU& menu = FINISH_MENU::me->component<FINISH_MENU>();
    const std::int32_t reward = TAKE_MONEY::reward(menu.real_money, menu.real_multiplier);
    KeyValueStore& store = engine().store();
    {
        // The first coin's two shares are one arrival: saved together.
        std::optional<StoreBatch> together;
        if (!remainderSaved) together.emplace(store);
        store.write(kMoneyKey, addSaturated(store.read(kMoneyKey), reward / kShares));
        if (!remainderSaved) {
            remainderSaved = true;
            store.write(kMoneyKey, addSaturated(store.read(kMoneyKey), reward % kShares));
        }
    }
    engine().destroy(*lil_coin);
    engine().audio().play(coinSound, coins_home++);
    --save_number;
    if (save_number == 0) invoke("Restart", restart_level_in);
}

}  // namespace escort
