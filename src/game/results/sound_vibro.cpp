#include "results/sound_vibro.h"

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"
#include "results/FeedbackSwitches.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<sound_vibro>("sound_vibro");
}

void sound_vibro::describe(TypeBuilder<sound_vibro>& t)
{
    t.field("i_am_sound", &sound_vibro::i_am_sound)
        .field("on", &sound_vibro::on)
        .field("off", &sound_vibro::off)
        .method<&sound_vibro::Back>("Back");
}

void sound_vibro::onFirstFrame()
{
    const std::string_view key = i_am_sound ? kSoundKey : kVibroKey;
    object().component<Sprite>().picture = engine().store().read(key) != 0 ? on : off;
}

// The switch springs back a tenth of a second after the press in unscaled time: on the start
// screen the game stands still until START, and a press held until then would be no press.
void sound_vibro::onTap()
{
    object().setLocalScale(Vec3(0.9f, 0.9f, 1.0f));
    engine().scheduler().callAfterUnscaled(*this, type().method("Back"), "Back", 0.1f);
}

// Every press has its own spring-back, and each flips once: two quick presses end as they began.
void sound_vibro::Back()
{
    object().setLocalScale(Vec3(1.0f));
    std::string_view key;
    if (object().tag() == "free_tag_1")
        key = kSoundKey;
    else if (object().tag() == "free_tag_2")
        key = kVibroKey;
    else
        return;
    Sprite& sprite = object().component<Sprite>();
    if (sprite.picture == off) {
        sprite.picture = on;
        engine().store().write(key, 1);
    } else {
        sprite.picture = off;
        engine().store().write(key, 0);
    }
    followFeedbackSwitches(engine());
}

}  // namespace escort
