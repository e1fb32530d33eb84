/*
 * Turns the dome's scale into a bar fill and two colours. The first frame stores the colours set
 * in the scene and the starting scale; later frames spot growth against the last scale and blend
 * from the stored colours, so tints don't build up from frame to frame.
 */
#include "dome/ShieldMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<ShieldMeter>("ShieldMeter");
constexpr float kFlashSeconds = 0.35f;
}  // namespace

void ShieldMeter::describe(TypeBuilder<ShieldMeter>& t)
{
    t.field("field", &ShieldMeter::field)
        .field("bar", &ShieldMeter::bar)
        .field("caption", &ShieldMeter::caption)
        .field("full", &ShieldMeter::full)
        .field("low", &ShieldMeter::low)
        .field("growColor", &ShieldMeter::growColor)
        .field("lowColor", &ShieldMeter::lowColor)
        .field("pulsesPerSecond", &ShieldMeter::pulsesPerSecond);
}

void ShieldMeter::onFirstFrame()
{
    barColor_ = bar->color;
    captionColor_ = caption->color;
    lastScale_ = field->scale;
}

void ShieldMeter::onFrameTick()
{
    const float dt = engine().clock().frameTime();
    clock_ += dt;
    const Field* dome = field.get();
    const float scale = dome != nullptr ? dome->scale : Field::kSmall;
    if (dt > 0.0f && scale > lastScale_ + 1e-4f) flash_ = 1.0f;  // a pickup: only a running dome takes one
    lastScale_ = scale;
    // A linear fade over 0.35 s: a 0.035 s frame takes off 0.1, even in the frame that set the
    // flash.
    flash_ = std::max(0.0f, flash_ - dt / kFlashSeconds);

    bar->fill = std::clamp((scale - Field::kSmall) / (full - Field::kSmall), 0.0f, 1.0f);
    // Low and still running: a beat between the bar's own colour and the warning's.
    const bool warn = dome != nullptr && !dome->runOver && scale < low;
    // The cosine makes beat swing smoothly from 0 to 1 and back; clock_ also runs outside a
    // warning, so one can begin mid-beat.
    const float beat = warn ? 0.5f - 0.5f * std::cos(clock_ * pulsesPerSecond * 6.2831853f) : 0.0f;
    // The flash is blended last, so at 1 it covers the warning colour completely.
    bar->color = lerp(lerp(barColor_, lowColor, beat), growColor, flash_);
    caption->color = lerp(captionColor_, lowColor, beat);
}

}  // namespace escort
