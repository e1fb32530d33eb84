#include "dome/Field.h"

#include <string>

#include "dome/Ladder.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "results/EASY.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<Field>("Field");
}

void Field::describe(TypeBuilder<Field>& t)
{
    // blinkWait is no scene value: the constructor makes it once and every blink shares it.
    t.field("scale", &Field::scale)
        .field("fail", &Field::runOver)
        .field("x", &Field::failLatch)
        .field("z", &Field::completionLatch)
        .field("y", &Field::victoryLatch)
        .field("x1", &Field::multiplier)
        .field("money", &Field::money)
        .field("pobeda", &Field::victoryMode)
        .field("hero", &Field::hero)
        .field("moneyText", &Field::moneyText, Access::Private)
        .field("salut", &Field::fireworks)
        .field("bar", &Field::bar)
        .field("fill", &Field::fill)
        .field("levelNum", &Field::levelNum, Access::Runtime)
        .field("colCupol", &Field::restColour, Access::Private)
        .field("migColor", &Field::growthColour, Access::Private)
        .field("migColor2", &Field::hitColour, Access::Private)
        .field("meshCupol", &Field::skin, Access::Private)
        .field("levelText", &Field::levelText, Access::Private)
        .field("lerpTime", &Field::lerpTime, Access::Private)
        .field("probitie", &Field::hitBlink)
        .field("otbitie", &Field::growthBlink)
        .field("pickupSound", &Field::pickupSound)
        .field("coinSound", &Field::coinSound)
        .field("bulletSound", &Field::bulletSound)
        .routine<&Field::endHitBlink>("Miganie")
        .routine<&Field::endGrowthBlink>("Miganie2");
}

void Field::onFirstFrame()
{
    levelNum = engine().store().read(kLevelKey);
    levelText->text = std::to_string(levelNum);
    multiplier = 1;
    fill = 0.0f;
    victoryMode = false;
    runOver = false;
    scale = 4.0f;
    object().setLocalScale(Vec3(4.0f));
    // The rest colour comes from the renderer the scene named; the blends from here on work on
    // the dome's own material.
    restColour = skin->color;
    skin = object().component<MeshRenderer>();
}

void Field::onPhysicsTick()
{
    // Each flag is read afresh when its step comes: a blend step never changes them, but the
    // order of the blends is what gives the dome its colour, so it is kept step by step.
    if (hitBlink) {
        blendTowards(hitColour);
        blendTowards(hitColour);
        blendTowards(hitColour);
        startRoutine("Miganie");
    }
    if (!hitBlink && !growthBlink) blendTowards(restColour);
    if (growthBlink) {
        blendTowards(growthColour);
        startRoutine("Miganie2");
    }
    if (!growthBlink) blendTowards(restColour);

    // Any rung above 1 means the ladder has been reached. Two panels passed between two ticks
    // take the multiplier from 1 to 3 at once; waiting for exactly 2 would then never enter
    // victory mode and the level could never complete.
    if (multiplier >= 2 && victoryLatch == 0) {
        victoryLatch = 1;
        victoryMode = true;
    }

    if (scale <= kSmall && failLatch == 0 && !victoryMode) {
        runOver = true;
        EASY::Fail(0.1f);
        engine().destroy(object());
        failLatch += 1;
        hero->component<Animator>().setTrigger("dead");
    }

    if (victoryMode) {
        // A dome that shrinks on the ladder wins before the top is checked: with both in one
        // tick only this one fires, the latch keeps the other out.
        if (scale <= kSmall && completionLatch == 0) {
            runOver = true;
            engine().destroy(object());
            EASY::Complete(1.0f, money, static_cast<float>(multiplier));
            completionLatch += 1;
            hero->component<Animator>().setTrigger("dead");
            fireworks->setActive(true);
        }
        if (multiplier == kTopRung && completionLatch == 0) {
            runOver = true;
            EASY::Complete(1.0f, money, static_cast<float>(multiplier));
            completionLatch += 1;
            hero->component<Animator>().setTrigger("egle");
        }
    }

    if (scale > kSmall && !runOver && !victoryMode) {
        bar->fill = fill;
        fill += 0.0008f;
    }
}

void Field::onTriggerContact(Collider& other)
{
    const std::string& name = other.object().name();
    if (name == "CoinPatron(Clone)") {
        money += 1;
        moneyText->text = std::to_string(money);
        engine().audio().play(coinSound);
    }
    if (name == "FieldPatron(Clone)") {
        growthBlink = true;
        scale += 0.7f;
        applyScale();
        engine().audio().play(pickupSound);
    }
    if (name == "Bullet(Clone)") {
        hitBlink = true;
        engine().audio().play(bulletSound);
    }
    if (name == "Stickman_heads_sphere(Clone)") {
        other.object().component<Animator>().enabled = false;
        other.object().component<BoxCollider>().setEnabled(false);
    }
}

Routine Field::endHitBlink()
{
    co_await blinkWait;
    hitBlink = false;
}

Routine Field::endGrowthBlink()
{
    co_await blinkWait;
    growthBlink = false;
}

void Field::blendTowards(const Color& target)
{
    skin->color = lerp(skin->color, target, lerpTime);
}

void Field::applyScale()
{
    object().setLocalScale(Vec3(scale));
}

}  // namespace escort
