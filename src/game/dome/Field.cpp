#include "dome/Field.h"

#include <string>

#include "dome/Ladder.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "results/EASY.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<Field>("Field");
}

void Field::describe(TypeBuilder<Field>& t)
{
    // waitMig is no scene value: the constructor makes it once and every blink shares it.
    t.field("scale", &Field::scale)
        .field("fail", &Field::fail)
        .field("x", &Field::x)
        .field("z", &Field::z)
        .field("y", &Field::y)
        .field("x1", &Field::x1)
        .field("money", &Field::money)
        .field("pobeda", &Field::pobeda)
        .field("hero", &Field::hero)
        .field("moneyText", &Field::moneyText, Access::Private)
        .field("salut", &Field::salut)
        .field("bar", &Field::bar)
        .field("fill", &Field::fill)
        .field("levelNum", &Field::levelNum, Access::Runtime)
        .field("colCupol", &Field::colCupol, Access::Private)
        .field("migColor", &Field::migColor, Access::Private)
        .field("migColor2", &Field::migColor2, Access::Private)
        .field("meshCupol", &Field::meshCupol, Access::Private)
        .field("levelText", &Field::levelText, Access::Private)
        .field("lerpTime", &Field::lerpTime, Access::Private)
        .field("probitie", &Field::probitie)
        .field("otbitie", &Field::otbitie)
        .field("pickupSound", &Field::pickupSound)
        .field("coinSound", &Field::coinSound)
        .field("bulletSound", &Field::bulletSound)
        .routine<&Field::Miganie>("Miganie")
        .routine<&Field::Miganie2>("Miganie2");
}

void Field::onFirstFrame()
{
    levelNum = engine().store().read(kLevelKey);
    levelText->text = std::to_string(levelNum);
    x1 = 1;
    fill = 0.0f;
    pobeda = false;
    fail = false;
    scale = 4.0f;
    object().setLocalScale(Vec3(4.0f));
    // The rest colour comes from the renderer the scene named; the blends from here on work on
    // the dome's own material.
    colCupol = meshCupol->color;
    meshCupol = object().component<MeshRenderer>();
}

void Field::onPhysicsTick()
{
    // Each flag is read afresh when its step comes: a blend step never changes them, but the
    // order of the blends is what gives the dome its colour, so it is kept step by step.
    if (probitie) {
        blendTowards(migColor2);
        blendTowards(migColor2);
        blendTowards(migColor2);
        startRoutine("Miganie");
    }
    if (!probitie && !otbitie) blendTowards(colCupol);
    if (otbitie) {
        blendTowards(migColor);
        startRoutine("Miganie2");
    }
    if (!otbitie) blendTowards(colCupol);

    // Any rung above 1 means the ladder has been reached. Two panels passed between two ticks
    // take the multiplier from 1 to 3 at once; waiting for exactly 2 would then never enter
    // victory mode and the level could never complete.
    if (x1 >= 2 && y == 0) {
        y = 1;
        pobeda = true;
    }

    if (scale <= kSmall && x == 0 && !pobeda) {
        fail = true;
        EASY::Fail(0.1f);
        engine().destroy(object());
        x += 1;
        hero->component<Animator>().setTrigger("dead");
    }

    if (pobeda) {
        // A dome that shrinks on the ladder wins before the top is checked: with both in one
        // tick only this one fires, the latch keeps the other out.
        if (scale <= kSmall && z == 0) {
            fail = true;
            engine().destroy(object());
            EASY::Complete(1.0f, money, static_cast<float>(x1));
            z += 1;
            hero->component<Animator>().setTrigger("dead");
            salut->setActive(true);
        }
        if (x1 == kTopRung && z == 0) {
            fail = true;
            EASY::Complete(1.0f, money, static_cast<float>(x1));
            z += 1;
            hero->component<Animator>().setTrigger("egle");
        }
    }

    if (scale > kSmall && !fail && !pobeda) {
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
        otbitie = true;
        scale += 0.7f;
        applyScale();
        engine().audio().play(pickupSound);
    }
    if (name == "Bullet(Clone)") {
        probitie = true;
        engine().audio().play(bulletSound);
    }
    if (name == "Stickman_heads_sphere(Clone)") {
        other.object().component<Animator>().enabled = false;
        other.object().component<BoxCollider>().setEnabled(false);
    }
}

Routine Field::Miganie()
{
    co_await waitMig;
    probitie = false;
}

Routine Field::Miganie2()
{
    co_await waitMig;
    otbitie = false;
}

void Field::blendTowards(const Color& target)
{
    meshCupol->color = lerp(meshCupol->color, target, lerpTime);
}

void Field::applyScale()
{
    object().setLocalScale(Vec3(scale));
}

}  // namespace escort
