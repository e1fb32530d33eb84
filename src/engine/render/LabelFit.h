#pragma once
// Labels whose own text does not fit the box they give: what `escort check` refuses. A label's
// box is the room it has on its panel or button at the 9:16 design size; at run time text that
// outgrows it (a count grown long) is set smaller, but a label that cannot fit its own words is
// a mistake in the file.

#include <string>
#include <vector>

#include "engine/render/GlyphSet.h"

namespace escort {
class SceneObject;
}

namespace escort::render {

struct LabelTooBig {
    std::string objectPath;  // from the root of its file
    std::string what;  // "\"START\" is 134.2 x 40 at its font size 40; its box is 27 x 7"
};

// Every label in the tree under `root`, itself included.
std::vector<LabelTooBig> labelsTooBigForTheirBox(const SceneObject& root, const GlyphSet& glyphs);

}  // namespace escort::render
