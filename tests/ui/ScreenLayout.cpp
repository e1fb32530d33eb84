/*
 * Turns a frame's draw list into flat lists of labels and pictures, and then into sentences saying
 * what is wrong with the layout. readScreen comes first: it walks the canvases in drawing order
 * and gives what it finds a box in canvas units, an opacity and a rank that rises with that order.
 * layoutProblems works from that result alone, comparing boxes to find text that leaves the screen
 * or its panel, is shrunk, or meets something else, and comparing ranks to tell what lies on top.
 * An empty list means no problem was found.
 */
#include "ScreenLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <numeric>

#include "engine/render/CameraMath.h"
#include "engine/render/CanvasBatch.h"
#include "engine/render/TextLayout.h"

namespace escort::test {

namespace {

// Pictures a label may sit on, and pictures that only glow behind things.
constexpr std::array<const char*, 7> kPanels{"panel", "button", "banner", "bar_back", "bar_fill", "star", "circle"};
// These are left out of the checks altogether, so a label may cross their edges or lie beneath
// them.
constexpr std::array<const char*, 2> kGlows{"rays", "glow"};
// Below this a picture or a label is not seen.
constexpr float kSeen = 0.05f;
// Canvas units a label may reach past an edge: its outline's soft end.
constexpr float kSlack = 0.1f;

// The name is a std::string, so == compares the characters and not the pointers.
template <std::size_t N> bool among(const std::string& name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// The upright box around a rectangle after the model has moved, scaled or turned it. It takes four
// corners because a turned shape can have its extremes at any of them: a unit square turned by 45
// degrees gets a box 1.41 wide, larger than the square itself.
Rect around(const glm::mat4& model, glm::vec2 min, glm::vec2 max)
{
    // Starts inside out, so that the first corner sets both ends. lowest() is needed for the
    // maximum because min() of a float is a tiny positive number, which would be wrong for boxes
    // at negative coordinates.
    Rect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner : {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)}) {
        const glm::vec2 p(model * glm::vec4(corner, 0.0f, 1.0f));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "x %.1f to %.1f, y %.1f to %.1f", r.min.x, r.max.x, r.min.y, r.max.y);
    return text;
}

std::string quoted(const DrawnLabel& l)
{
    return "\"" + l.text + "\"";
}

}  // namespace

// The slack widens the outer box on its four sides, so an edge may reach past by that much and
// still count as inside.
bool Rect::inside(const Rect& outer, float slack) const
{
    return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
        max.y <= outer.max.y + slack;
}

// The slack is how deep two boxes must reach into each other before they count as overlapping.
// With 0.1, a box ending at x 10.05 does not overlap one starting at 10, since 10 < 10.05 - 0.1 is
// false. With 0, boxes that merely share an edge do not overlap either.
bool Rect::overlaps(const Rect& other, float slack) const
{
    return min.x < other.max.x - slack && other.min.x < max.x - slack && min.y < other.max.y - slack &&
        other.min.y < max.y - slack;
}

// The framebuffer has to be the size the frame was built for, as the screen's box is worked out
// from it and the items' places come from the frame.
DrawnScreen readScreen(const render::DrawList& frame, glm::ivec2 framebuffer, const render::GlyphSet& glyphs)
{
    DrawnScreen out;
    const glm::vec2 half = render::canvasSize(framebuffer) * 0.5f;
    out.screen = {-half, half};

    // Canvases in the order the renderer draws them: by sorting order, in list order at a tie.
    std::vector<std::size_t> canvases(frame.canvases.size());
    std::iota(canvases.begin(), canvases.end(), std::size_t(0));
    std::stable_sort(canvases.begin(), canvases.end(),
        [&](std::size_t a, std::size_t b) { return frame.canvases[a].sortingOrder < frame.canvases[b].sortingOrder; });
    std::vector<render::CanvasItem> items;
    // Runs on from one canvas to the next, so ranks can be compared across canvases. Labels
    // without ink use up a number too, which leaves gaps but keeps the order.
    std::size_t rank = 0;
    std::vector<render::GlyphQuad> quads;
    for (const std::size_t c : canvases) {
        const render::Canvas& canvas = frame.canvases[c];
        if (canvas.sortingOrder == std::numeric_limits<int>::min()) continue;  // signs standing in the world
        render::itemsInDrawingOrder(canvas, items);
        for (const render::CanvasItem& item : items) {
            ++rank;
            if (item.kind == render::CanvasItem::Kind::Sprite) {
                const render::Sprite& s = canvas.sprites[item.index];
                // A picture is a unit square about its origin that the model stretches to size,
                // hence the corners at half a unit.
                out.pictures.push_back(
                    {s.picture, around(s.model, glm::vec2(-0.5f), glm::vec2(0.5f)), s.colour.w, rank});
            } else if (item.kind == render::CanvasItem::Kind::FillImage) {
                const render::FillImage& f = canvas.fills[item.index];
                out.pictures.push_back(
                    {f.picture, around(f.model, glm::vec2(-0.5f), glm::vec2(0.5f)), f.colour.w, rank});
            } else {
                const render::TextLabel& t = canvas.texts[item.index];
                quads.clear();
                render::layoutText(t.text, t.align, glyphs, quads);
                const render::InkBounds ink = render::inkBounds(quads, glyphs, t.outlineWidth);
                if (ink.empty()) continue;
                DrawnLabel label;
                label.text = t.text;
                label.fontHeight = t.height;
                // The height the text is really drawn at, which is below the font height when the
                // text had to shrink to fit its box. Both are kept so that layoutProblems can
                // report the difference.
                label.height = render::fittedHeight(t.text, t.height, t.box, glyphs);
                // The glyphs are laid out for a height of 1, so they are scaled up before the
                // model places them. Using the fitted height makes the ink box match the letters
                // on the screen.
                const glm::mat4 letters = glm::scale(t.model, glm::vec3(label.height, label.height, 1.0f));
                label.ink = around(letters, ink.min, ink.max);
                label.anchor = glm::vec2(t.model[3]);
                // Text with a clear fill can still show by its outline, so the stronger of the two
                // decides.
                label.opacity = std::max(t.colour.w, t.outlineColour.w);
                label.rank = rank;
                out.labels.push_back(std::move(label));
            }
        }
    }
    return out;
}

std::vector<std::string> layoutProblems(const DrawnScreen& screen)
{
    std::vector<std::string> problems;
    // Whether a picture counts as something a label can run off, run onto or be hidden by. One
    // that holds the entire screen, such as a backdrop, is left out along with the faint, the
    // empty and the glows.
    const auto covers = [&](const DrawnPicture& p) {
        return p.opacity >= kSeen && p.rect.area() > 0.0f && !among(p.picture, kGlows) &&
            !screen.screen.inside(p.rect, 0.0f);
    };
    std::vector<const DrawnLabel*> seen;
    for (const DrawnLabel& l : screen.labels)
        if (l.opacity >= kSeen && l.ink.area() > 0.01f) seen.push_back(&l);

    for (const DrawnLabel* l : seen) {
        if (!l->ink.inside(screen.screen, kSlack))
            problems.push_back(quoted(*l) + " runs off the screen: its text at " + describe(l->ink) + ", the screen " +
                describe(screen.screen));
        // The small margin keeps rounding from being reported. At font height 6, a label drawn at
        // 5.5 is below 5.994 and is named.
        if (l->height < l->fontHeight * 0.999f) {
            char size[64];
            std::snprintf(size, sizeof size, "%.2f instead of %.2f", l->height, l->fontHeight);
            problems.push_back(quoted(*l) + " does not fit its box: drawn " + size + " units tall");
        }
        // Its panel: the smallest one drawn under the place it stands.
        const DrawnPicture* panel = nullptr;
        for (const DrawnPicture& p : screen.pictures) {
            if (p.rank > l->rank || !covers(p) || !among(p.picture, kPanels) || !p.rect.contains(l->anchor)) continue;
            // Panels lie on one another, and the label belongs to the innermost: a label on a
            // button that stands on a larger panel is held to the button's edges. If no panel lies
            // beneath it, that check is skipped.
            if (panel == nullptr || p.rect.area() < panel->rect.area()) panel = &p;
        }
        if (panel != nullptr && !l->ink.inside(panel->rect, kSlack))
            problems.push_back(quoted(*l) + " runs off its " + panel->picture + ": its text at " + describe(l->ink) +
                ", the " + panel->picture + " at " + describe(panel->rect));
        for (const DrawnPicture& p : screen.pictures) {
            if (!covers(p) || !p.rect.overlaps(l->ink, kSlack)) continue;
            // A picture with a higher rank was painted later and hides the text it meets. One
            // painted earlier is a problem just when the label stands outside it and its text
            // spills in; those that hold the anchor are its background.
            if (p.rank > l->rank)
                problems.push_back("a " + p.picture + " at " + describe(p.rect) + " is drawn over " + quoted(*l) +
                    " at " + describe(l->ink));
            else if (&p != panel && !p.rect.contains(l->anchor))
                problems.push_back(
                    quoted(*l) + " at " + describe(l->ink) + " runs onto a " + p.picture + " at " + describe(p.rect));
        }
    }
    // Starting j after i takes a pair once and keeps a label from being compared with itself. No
    // slack is given here, so ink that overlaps by the slightest amount is reported.
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            if (seen[i]->ink.overlaps(seen[j]->ink, 0.0f))
                problems.push_back(quoted(*seen[i]) + " at " + describe(seen[i]->ink) + " and " + quoted(*seen[j]) +
                    " at " + describe(seen[j]->ink) + " cover each other");
    return problems;
}

}  // namespace escort::test
