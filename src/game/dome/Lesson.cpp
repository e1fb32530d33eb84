/*
 * Drives the label's alpha from one running time, shown_, measured against seconds and fade.
 */
#include "dome/Lesson.h"

#include <algorithm>

#include "engine/Engine.h"
#include "results/LevelLost.h"

namespace escort {

namespace {
const bool registered = registerComponent<Lesson>("Lesson");
}

void Lesson::describe(TypeBuilder<Lesson>& t)
{
    t.field("seconds", &Lesson::seconds).field("fade", &Lesson::fade);
}

void Lesson::onFirstFrame()
{
    opacity_ = object().component<TextLabel>().color.a;
}

void Lesson::onFrameTick()
{
    shown_ += engine().clock().frameTime();
    // Jumps to the start of the fade, not its end; max keeps a fade already under way from
    // starting again.
    if (levelEnded()) shown_ = std::max(shown_, seconds);
    const float over = shown_ - seconds;
    // With the defaults, 4.3 s shown leaves half the opacity; a fade of 0 cuts straight to 0
    // without dividing.
    const float left = over <= 0.0f ? 1.0f : fade > 0.0f ? 1.0f - std::clamp(over / fade, 0.0f, 1.0f) : 0.0f;
    object().component<TextLabel>().color.a = opacity_ * left;
    if (shown_ >= seconds + fade) object().setActive(false);
}

}  // namespace escort
