/*
 * Walks an object tree and reports each text label whose fitted height comes out below the font
 * size it asks for. The message sets the room the text needs beside the box it has, so both can be
 * compared at a glance.
 */
#include "engine/render/LabelFit.h"

#include <cstdio>

#include "engine/core/SceneTree.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Widgets.h"

namespace escort::render {

namespace {

std::string size(float x, float y)
{
    char text[48];
    // %g drops trailing zeros, so 40 prints as 40 and not 40.000000.
    std::snprintf(text, sizeof text, "%g x %g", x, y);
    return text;
}

}  // namespace

std::vector<LabelTooBig> labelsTooBigForTheirBox(const SceneObject& root, const GlyphSet& glyphs)
{
    std::vector<LabelTooBig> found;
    visitTree(root, Walk::Everything, [&](const SceneObject& object) {
        for (const escort::TextLabel* label : object.findComponents<escort::TextLabel>()) {
            const glm::vec2 box = label->box;
            if (fittedHeight(label->text, label->fontSize, box, glyphs) >= label->fontSize) continue;
            // The block is measured at a font size of 1 and scaled up, giving the unshrunk size.
            const glm::vec2 room = measureBlock(label->text, glyphs) * label->fontSize;
            char font[32];
            std::snprintf(font, sizeof font, "%g", label->fontSize);
            found.push_back({object.path(),
                "\"" + label->text + "\" is " + size(room.x, room.y) + " at its font size " + font + "; its box is " +
                    size(box.x, box.y)});
        }
    });
    return found;
}

}  // namespace escort::render
