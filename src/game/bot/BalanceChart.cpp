/*
 * Turns a finished balance report into one canvas of boxes and labels, and from there into a PNG.
 * balanceChart writes the title and key, shares the height out among the panels of all parts and
 * hands each its rectangle; the parts draw back through ChartSheet, which appends to the canvas it
 * refers to. Positions are in sheet units with y upward and zero in the middle: the layout takes
 * the picture as 100 units high and lets the width follow its shape.
 */
#include "bot/BalanceChart.h"

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "bot/ChartSheet.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace escort::bot {

using glm::vec2;
using glm::vec3;
using glm::vec4;

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void ChartSheet::bar(vec2 base, float width, float height, vec4 colour)
{
    // A bar of height zero still shows, as a sliver 0.15 high centred on the base line.
    box({base.x, base.y + height * 0.5f}, {width, std::max(height, 0.15f)}, colour, 1);
}

void ChartSheet::box(vec2 centre, vec2 size, vec4 colour, int order)
{
    canvas_.sprites.push_back(
        {glm::scale(glm::translate(glm::mat4(1.0f), vec3(centre, 0.0f)), vec3(size, 1.0f)), "white", colour, order});
}

void ChartSheet::text(std::string words, vec2 at, float height, vec4 colour, render::TextAlign align)
{
    render::TextLabel l;
    l.text = std::move(words);
    l.model = glm::translate(glm::mat4(1.0f), vec3(at, 0.0f));
    l.height = height;
    l.colour = colour;
    l.align = align;
    l.sortingOrder = 2;
    canvas_.texts.push_back(std::move(l));
}

void ChartSheet::key(vec2 at, vec4 colour, const std::string& words)
{
    box(at, {2.0f, 2.0f}, colour, 1);
    text(words, {at.x + 1.8f, at.y}, 2.6f, kChartInk, render::TextAlign::Left);
}

void ChartPanel::frame(ChartSheet& sheet, const std::string& title) const
{
    sheet.text(title, {left, base + height + 4.0f}, 3.4f, kChartInk, render::TextAlign::Left);
    sheet.box({(left + right) * 0.5f, base}, {right - left, 0.25f}, kChartInk);
}

namespace {

// The sheet runs from its title down to y -42 with the panels of every part stacked in it,
// this far apart.
constexpr float kPanelsTop = 37.0f;
constexpr float kPanelsBottom = -42.0f;
constexpr float kPanelGap = 14.0f;

// The key, on the right of the first panel's title: the shares of runs won, then what each
// part's colours stand for, right-aligned.
void drawKey(ChartSheet& sheet, const BalanceReport& report, float right)
{
    std::vector<ChartKeyEntry> entries{{kChartWin, "bot"}};
    if (report.options.careless) entries.push_back({kChartCareless, "careless"});
    for (const BalanceReport::Played& p : report.parts)
        for (ChartKeyEntry& e : p.part->chartKey()) entries.push_back(std::move(e));
    float x = right - 8.0f;
    for (std::size_t i = entries.size(); i-- > 0;) {
        sheet.key({x, 41.0f}, entries[i].colour, entries[i].words);
        // Works leftward from the last entry: each step leaves room for the words of the entry
        // before, so "bot" takes 5 + 3 * 1.25 = 8.75 units.
        if (i > 0) x -= 5.0f + 1.25f * float(entries[i - 1].words.size());
    }
}

}  // namespace

render::DrawList balanceChart(const BalanceReport& report, glm::ivec2 size)
{
    render::DrawList frame;
    frame.camera.clearColour = kChartPaper;
    // Sized before the sheet takes its reference, since growing the list afterwards could leave
    // that reference dangling.
    frame.canvases.resize(1);
    ChartSheet sheet(frame.canvases[0]);
    const float halfWidth = 50.0f * float(size.x) / float(std::max(size.y, 1));
    const float left = -halfWidth + 8.0f, right = halfWidth - 4.0f;
    const int runs = report.options.runs;
    sheet.text("escort balance: " + std::to_string(runs) + " runs of each level by the autoplay bot, seeds " +
            std::to_string(report.options.seed) + " to " +
            std::to_string(report.options.seed + std::uint64_t(std::max(runs, 1) - 1)),
        {left, 46.5f}, 3.6f, kChartInk, render::TextAlign::Left);
    drawKey(sheet, report, right);

    int panels = 0;
    for (const BalanceReport::Played& p : report.parts) panels += p.part->chartPanels();
    // Without panels the height below would divide by zero.
    if (panels == 0) return frame;
    // Two panels get (79 - 14) / 2 = 32.5 each: the first stands on 4.5, the second on -42, the
    // bottom of the sheet.
    const float height = (kPanelsTop - kPanelsBottom - kPanelGap * float(panels - 1)) / float(panels);
    float top = kPanelsTop;
    for (const BalanceReport::Played& p : report.parts)
        for (int i = 0; i < p.part->chartPanels(); ++i) {
            // The panel comes with one group and is const, so a part that wants more slots needs
            // its own copy.
            p.part->drawPanel(i, sheet, {left, right, top - height, height, 1}, report.options);
            top -= height + kPanelGap;
        }
    return frame;
}

bool saveBalanceChart(const BalanceReport& report, const std::string& path, glm::ivec2 size)
{
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = size;
    platform::Window window(settings);
    render::Renderer renderer;
    // Laid out for the size the window reports, not the one asked for, so that chart and pixels
    // agree if they differ.
    const render::DrawList frame = balanceChart(report, window.drawableSize());
    renderer.drawFrame(frame, window.drawableSize());
    return window.readPixels().savePng(path);
}

}  // namespace escort::bot
