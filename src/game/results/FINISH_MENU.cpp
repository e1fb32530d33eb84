/*
 * Turns one level result into a running result screen. The first frame prepares the text canvas
 * and publishes the menu through the static `me`, which is how EASY reaches it. Finish2 then waits
 * out the caller's delay, stores the result, switches the sound over and starts one routine per
 * background step and per item. Those routines share no order beyond their own waits, and they
 * read the stored multiplier and the text canvas, so both must be set before they start.
 */
#include "results/FINISH_MENU.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "results/FINISH_MENU_OBJECT.h"
#include "results/RESTART.h"

namespace escort {

namespace {
const bool registered = registerComponent<FINISH_MENU>("FINISH_MENU");

// An item's clone takes its place under its parent from the template's values.
void place(SceneObject& clone, const FINISH_MENU_OBJECT& values)
{
    clone.setLocalPosition(values.position);
    clone.setLocalRotation(rotationFromEuler(values.rotation));
    clone.setLocalScale(values.size);
}
}  // namespace

ObjectRef FINISH_MENU::me;

void FINISH_MENU::describe(TypeBuilder<FINISH_MENU>& t)
{
    t.field("wait", &FINISH_MENU::wait)
        .field("text_canvas_template", &FINISH_MENU::text_canvas_template)
        .field("background", &FINISH_MENU::background)
        .field("opacity", &FINISH_MENU::opacity)
        .field("sprites", &FINISH_MENU::sprites)
        .field("texts", &FINISH_MENU::texts)
        .field("models", &FINISH_MENU::models)
        .field("sprites_lose", &FINISH_MENU::sprites_lose)
        .field("texts_lose", &FINISH_MENU::texts_lose)
        .field("models_lose", &FINISH_MENU::models_lose)
        .field("text_canvas", &FINISH_MENU::text_canvas, Access::Runtime)
        .field("real_money", &FINISH_MENU::real_money, Access::Runtime)
        .field("real_multiplier", &FINISH_MENU::real_multiplier, Access::Runtime)
        .field("music", &FINISH_MENU::music)
        .field("victorySound", &FINISH_MENU::victorySound)
        .field("victoryPulse", &FINISH_MENU::victoryPulse)
        .field("defeatSound", &FINISH_MENU::defeatSound);
}

void FINISH_MENU::onFirstFrame()
{
    text_canvas = engine().clone(*text_canvas_template, Vec3(0.0f), kNoRotation);
    Camera& camera = Camera::main(engine());
    object().component<Canvas>().camera = camera;
    text_canvas->component<Canvas>().camera = camera;
    // Published last, so a result that arrives through `me` finds the text canvas already cloned
    // and given its camera.
    me = object();
}

Routine FINISH_MENU::Finish2(bool is_completed, float delay, std::int32_t money, float multiplier)
{
    co_await Wait{delay};
    // Stored before any item starts, because InstSprite reads the multiplier to time the continue
    // button.
    real_money = money;
    real_multiplier = multiplier;
    // The level plays on under the menu (a shooter may go on firing, the ladder's panels on
    // sliding), unheard: from here the menu is heard alone, until the level loads again.
    engine().audio().hushWorld();
    engine().audio().playMusic(music);
    if (is_completed) {
        engine().audio().play(victorySound);
        engine().pulses().pulse(victoryPulse);
    } else {
        engine().audio().play(defeatSound);
    }

    if (background) {
        SceneObject& back = engine().clone(*background, object());
        back.setLocalPosition(Vec3(0.0f));
        back.setLocalRotation(kNoRotation);
        back.setLocalScale(Vec3(120.0f, 100.0f, 1.0f));
        Sprite& sprite = back.component<Sprite>();
        sprite.sortingOrder = 0;
        // Starts fully transparent, so nothing shows until the first Opacity step has waited out
        // `wait`.
        sprite.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        for (int i = 0; i < 10; ++i) startRoutine(Opacity(float(i), sprite));
    }

    // Each item runs by itself from here; only their waits order what the player sees.
    const auto start = [&](const std::vector<ObjectRef>& items, auto inst) {
        for (const ObjectRef& item : items) startRoutine((this->*inst)(item));
    };
    if (is_completed) {
        start(sprites, &FINISH_MENU::InstSprite);
        start(texts, &FINISH_MENU::InstText);
        start(models, &FINISH_MENU::InstModel);
    } else {
        start(sprites_lose, &FINISH_MENU::InstSprite);
        start(texts_lose, &FINISH_MENU::InstText);
        start(models_lose, &FINISH_MENU::InstModel);
    }
}

// One of ten fade steps, 0.02 s apart. Each sets an absolute alpha rather than adding to the last
// one: with `opacity` at 50, step 0 gives 0.05 and step 9, 0.18 s later, gives 0.5, where the
// background stays.
Routine FINISH_MENU::Opacity(float i, Ref<Sprite> back)
{
    co_await Wait{i / 50.0f + wait};
    back->color = Color{1.0f, 1.0f, 1.0f, (i + 1.0f) / 1000.0f * opacity};
}

Routine FINISH_MENU::InstSprite(ObjectRef item)
{
    // A continue button waits for the second count-up of the reward beside it.
    float e = 0.0f;
    // The extra second applies only to a button that gives money and only when the multiplier is
    // above 1.01, so a plain 1 adds nothing. With a multiplier of 2, a delay of 0.5 and a `wait`
    // of 0.3, the button appears after 1.8 s. A failure passes 0 and never waits longer.
    if (const RESTART* button = item->findComponent<RESTART>(); button != nullptr && button->give_money)
        e = real_multiplier > 1.01f ? 1.0f : 0.0f;
    const Ref<FINISH_MENU_OBJECT> values = item->component<FINISH_MENU_OBJECT>();
    co_await Wait{e + (values->delay + wait)};
    SceneObject& clone = engine().clone(*item, object());
    place(clone, *values);
    clone.component<Sprite>().sortingOrder = values->sorting_order;
    engine().audio().play(values->sound);
}

Routine FINISH_MENU::InstText(ObjectRef item)
{
    const Ref<FINISH_MENU_OBJECT> values = item->component<FINISH_MENU_OBJECT>();
    co_await Wait{values->delay + wait};
    // Texts go under the separate text canvas, while sprites and models are cloned under the
    // menu's own object.
    SceneObject& clone = engine().clone(*item, *text_canvas);
    place(clone, *values);
    clone.component<TextLabel>().text = values->message;
    engine().audio().play(values->sound);
}

// Models take only placement, delay and sound from their values; sorting order and message are not
// used here.
Routine FINISH_MENU::InstModel(ObjectRef item)
{
    const Ref<FINISH_MENU_OBJECT> values = item->component<FINISH_MENU_OBJECT>();
    co_await Wait{values->delay + wait};
    SceneObject& clone = engine().clone(*item, object());
    place(clone, *values);
    engine().audio().play(values->sound);
}

}  // namespace escort
