/*
 * Takes the money and multiplier from the finish menu on its first frame and starts the whole
 * count at once, each routine sleeping until its own moment. Ten steps reach the plain money
 * within 0.45 seconds. If the multiplier adds more than 0.01, Wait shows the badge at 0.5 seconds
 * and ten more steps run from 1.0 to 1.45 seconds, up to the multiplied sum.
 */
#include "results/MultiShow.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/WholeNumbers.h"
#include "engine/ui/Widgets.h"
#include "results/FINISH_MENU.h"
#include "results/FINISH_SIZE.h"

namespace escort {

namespace {
const bool registered = registerComponent<MultiShow>("MultiShow");

constexpr float kCountStep = 0.05f;  // seconds between two count-up steps
}  // namespace

void MultiShow::describe(TypeBuilder<MultiShow>& t)
{
    t.field("tickSound", &MultiShow::tickSound)
        .field("badgeSound", &MultiShow::badgeSound)
        .field("coins", &MultiShow::coins, Access::Private)
        .field("multi", &MultiShow::multi, Access::Private)
        .method<&MultiShow::Wait>("Wait");
}

void MultiShow::onFirstFrame()
{
    const FINISH_MENU& menu = FINISH_MENU::me->component<FINISH_MENU>();
    coins = menu.real_money;
    multi = menu.real_multiplier - 1.0f;
    for (int i = 0; i < 10; ++i) startRoutine(ShowStart(float(i)));
    if (multi > 0.01f) {
        for (int i = 0; i < 10; ++i) startRoutine(ShowFinal(float(i)));
        object().child(0).child(0).component<TextLabel>().text = badgeText(multi + 1.0f);
        invoke("Wait", 0.5f);
    }
}

std::string MultiShow::badgeText(float multiplier)
{
    std::int64_t whole = truncatedWhole(multiplier);
    // nearbyint rounds an exact half to the even neighbour; past the 32-bit range no tenth is left.
    const float tenth = std::clamp((multiplier - float(whole)) * 10.0f, 0.0f, 10.0f);
    std::int64_t tenths = static_cast<std::int64_t>(std::nearbyint(tenth));
    if (tenths == 10) {
        whole += 1;
        tenths = 0;
    }
    return "x" + std::to_string(whole) + "." + std::to_string(tenths);
}

Routine MultiShow::ShowStart(float i)
{
    co_await escort::Wait{i * kCountStep};
    // The division drops the remainder, so the tenth step shows coins itself: 57 coins count 5, 10
    // and on to 45, then 57. Below ten coins the label stays at 0 until that last step.
    const std::int32_t shown = i < 8.5f ? static_cast<std::int32_t>(i + 1.0f) * (coins / 10) : coins;
    object().component<TextLabel>().text = std::to_string(shown);
    engine().audio().play(tickSound, static_cast<std::int32_t>(i));
}

Routine MultiShow::ShowFinal(float i)
{
    co_await escort::Wait{1.0f + i * kCountStep};
    // multi holds only the part above one: 50 coins at x3 gain 10 a step, from 60 to 150.
    const float counted = float(coins) + multi / 10.0f * (i + 1.0f) * float(coins);
    object().component<TextLabel>().text = std::to_string(truncatedWhole(counted));
    engine().audio().play(tickSound, 10 + static_cast<std::int32_t>(i));
    if (i < 0.5f) object().child(0).component<FINISH_SIZE>().disappear = true;
}

void MultiShow::Wait()
{
    object().child(0).setActive(true);
    engine().audio().play(badgeSound);
}

}  // namespace escort
