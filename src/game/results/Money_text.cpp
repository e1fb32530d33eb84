/*
 * Rewrites the label on its own object from the stored money, on its first frame and at each tick,
 * keeping no copy.
 */
#include "results/Money_text.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<Money_text>("Money_text");
}

void Money_text::onFirstFrame()
{
    show();
}

void Money_text::onFrameTick()
{
    show();
}

void Money_text::show()
{
    object().component<TextLabel>().text = std::to_string(engine().store().read(kMoneyKey));
}

}  // namespace escort
