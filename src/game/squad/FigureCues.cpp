#include "squad/FigureCues.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/view/Renderers.h"
#include "run/CameraKick.h"

namespace escort {

namespace {
const bool registered = registerComponent<FigureCues>("FigureCues");
constexpr float kSignHeight = 2.3f;  // over a figure's head
constexpr float kFallSeconds = 0.3f;
constexpr float kFlashSeconds = 0.25f;
}  // namespace

void FigureCues::describe(TypeBuilder<FigureCues>& t)
{
    t.field("joinSign", &FigureCues::joinSign)
        .field("lossSign", &FigureCues::lossSign)
        .field("flashColor", &FigureCues::flashColor)
        .field("tip", &FigureCues::tip)
        .field("kick", &FigureCues::kick);
}

void FigureCues::onFrameTick()
{
    const Animator& animator = object().component<Animator>();
    if (!joined_ && animator.enabled && animator.state == "egle") {
        joined_ = true;
        show(joinSign);
    }
    if (!stopped_ && !animator.enabled) {
        stopped_ = true;
        standing_ = object().rotation();
        // The flash fades back to what he wears now: a look put on in the shop after he was
        // first seen, too.
        color_ = object().component<SkinnedMeshRenderer>().color;
        show(lossSign);
        if (CameraKick* eye = kick > 0.0f ? CameraKick::find(engine()) : nullptr) eye->kick(kick);
    }
    if (!stopped_ || down_ >= std::max(kFallSeconds, kFlashSeconds)) return;

    // Knocked over where he stands: quicker as he goes, as a fall does; and a flash fading off.
    down_ += engine().clock().frameTime();
    const float fall = std::min(down_ / kFallSeconds, 1.0f);
    const Quat back = glm::angleAxis(glm::radians(-tip * fall * fall), Vec3(1.0f, 0.0f, 0.0f));
    object().setRotation(standing_ * back);
    const float flash = 1.0f - std::min(down_ / kFlashSeconds, 1.0f);
    object().component<SkinnedMeshRenderer>().color = lerp(color_, flashColor, flash);
}

void FigureCues::show(const ObjectRef& sign)
{
    if (!sign) return;
    engine().clone(*sign, object().position() + Vec3(0.0f, kSignHeight, 0.0f), kNoRotation);
}

}  // namespace escort
