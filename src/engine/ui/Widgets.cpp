/*
 * Registers the four widget types by name while the program's static objects are initialised.
 */
#include "engine/ui/Widgets.h"

namespace escort {
namespace {
const bool sprite = registerComponent<Sprite>("Sprite");
const bool textLabel = registerComponent<TextLabel>("TextLabel");
const bool fillImage = registerComponent<FillImage>("FillImage");
const bool button = registerComponent<Button>("Button");
}  // namespace
}  // namespace escort
