#include "bot/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace escort::bot {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kPaper{0.97f, 0.96f, 0.93f, 1.0f};
const vec4 kInk{0.16f, 0.15f, 0.28f, 1.0f};
const vec4 kRule{0.80f, 0.79f, 0.76f, 1.0f};
const vec4 kWin{0.25f, 0.68f, 0.35f, 1.0f};
const vec4 kCareless{0.62f, 0.62f, 0.66f, 1.0f};
const vec4 kRecruited{0.23f, 0.48f, 0.86f, 1.0f};
const vec4 kLost{0.85f, 0.26f, 0.17f, 1.0f};
const vec4 kSpent{0.95f, 0.72f, 0.15f, 1.0f};

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

class Sheet {
public:
    explicit Sheet(render::Canvas& canvas) : canvas_(canvas) { }

    // A box from its bottom middle, so that bars stand on their base line.
    void bar(vec2 base, float width, float height, vec4 colour)
    {
        box({base.x, base.y + height * 0.5f}, {width, std::max(height, 0.15f)}, colour, 1);
    }
    void box(vec2 centre, vec2 size, vec4 colour, int order = 0)
    {
        canvas_.sprites.push_back({glm::scale(glm::translate(glm::mat4(1.0f), vec3(centre, 0.0f)), vec3(size, 1.0f)),
            "white", colour, order});
    }
    void text(std::string words, vec2 at, float height, vec4 colour = kInk,
        render::TextAlign align = render::TextAlign::Centre)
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
    void key(vec2 at, vec4 colour, const std::string& words)
    {
        box(at, {2.0f, 2.0f}, colour, 1);
        text(words, {at.x + 1.8f, at.y}, 2.6f, kInk, render::TextAlign::Left);
    }

private:
    render::Canvas& canvas_;
};

// One panel: a title, a base line, and slots for groups of bars across it.
struct Panel {
    float left, right, base, height;
    int groups;
    float groupWidth() const { return (right - left) / float(std::max(groups, 1)); }
    float middleOf(int group) const { return left + groupWidth() * (float(group) + 0.5f); }
};

void winRates(Sheet& sheet, const BalanceReport& report, const Panel& p)
{
    sheet.text(
        "Runner layouts: share of runs won", {p.left, p.base + p.height + 4.0f}, 3.4f, kInk, render::TextAlign::Left);
    sheet.box({(p.left + p.right) * 0.5f, p.base}, {p.right - p.left, 0.25f}, kInk);
    sheet.box({(p.left + p.right) * 0.5f, p.base + p.height}, {p.right - p.left, 0.15f}, kRule);
    sheet.text("1", {p.left - 1.0f, p.base + p.height}, 2.4f, kInk, render::TextAlign::Right);
    sheet.text("0", {p.left - 1.0f, p.base}, 2.4f, kInk, render::TextAlign::Right);
    const float w = p.groupWidth() * 0.32f;
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const RunnerLevelStats& s = report.levels[i];
        const float x = p.middleOf(int(i));
        sheet.bar({x - w * 0.55f, p.base}, w, float(s.winRate) * p.height, kWin);
        sheet.text(fixed(s.winRate, 2), {x - w * 0.55f, p.base + float(s.winRate) * p.height + 1.6f}, 2.2f);
        if (report.options.careless) {
            sheet.bar({x + w * 0.55f, p.base}, w, float(s.carelessWinRate) * p.height, kCareless);
            sheet.text(fixed(s.carelessWinRate, 2),
                {x + w * 0.55f, p.base + float(s.carelessWinRate) * p.height + 1.6f}, 2.2f);
        }
        sheet.text(std::to_string(s.level), {x, p.base - 2.4f}, 2.8f);
    }
}

void guards(Sheet& sheet, const BalanceReport& report, const Panel& p)
{
    sheet.text("Runner layouts: guards per run (recruited, lost, spent at the finish)",
        {p.left, p.base + p.height + 4.0f}, 3.4f, kInk, render::TextAlign::Left);
    sheet.box({(p.left + p.right) * 0.5f, p.base}, {p.right - p.left, 0.25f}, kInk);
    double most = 1.0;
    for (const RunnerLevelStats& s : report.levels) most = std::max({most, s.recruited, s.lost, s.spent});
    const float scale = p.height / float(most);
    const float w = p.groupWidth() * 0.24f;
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const RunnerLevelStats& s = report.levels[i];
        const float x = p.middleOf(int(i));
        const double values[3] = {s.recruited, s.lost, s.spent};
        const vec4 colours[3] = {kRecruited, kLost, kSpent};
        for (int k = 0; k < 3; ++k) {
            const float at = x + (float(k) - 1.0f) * w * 1.1f;
            sheet.bar({at, p.base}, w, float(values[k]) * scale, colours[k]);
            sheet.text(fixed(values[k], 1), {at, p.base + float(values[k]) * scale + 1.6f}, 2.0f);
        }
        sheet.text(std::to_string(s.level), {x, p.base - 2.4f}, 2.8f);
    }
}

void dome(Sheet& sheet, const DomeStats& d, bool careless, const Panel& p)
{
    // Kept short enough for the sheet's width with the careless runs' share in it too.
    sheet.text("Dome level: where runs ended (" + fixed(d.winRate * 100.0, 0) + "% won, multiplier " +
            fixed(d.multiplier, 1) + ", " + fixed(d.coins, 1) + " coins" +
            (careless ? "; careless " + fixed(d.carelessWinRate * 100.0, 0) + "%" : std::string()) + ")",
        {p.left, p.base + p.height + 4.0f}, 3.4f, kInk, render::TextAlign::Left);
    sheet.box({(p.left + p.right) * 0.5f, p.base}, {p.right - p.left, 0.25f}, kInk);
    int most = std::max(1, d.lostRuns);
    for (const int n : d.rungs) most = std::max(most, n);
    const float scale = p.height / float(most);
    const float w = p.groupWidth() * 0.6f;
    // Lost runs, then each rung a run can end on: a won run has passed at least one panel.
    for (int i = 0; i < int(kLadder.size()); ++i) {
        const int n = i == 0 ? d.lostRuns : d.rungs[std::size_t(i)];
        const float x = p.middleOf(i);
        sheet.bar({x, p.base}, w, float(n) * scale, i == 0 ? kLost : kWin);
        sheet.text(std::to_string(n), {x, p.base + float(n) * scale + 1.6f}, 2.2f);
        sheet.text(i == 0 ? "lost" : "x" + std::to_string(kLadder[std::size_t(i)]), {x, p.base - 2.4f}, 2.6f);
    }
}

}  // namespace

render::DrawList balanceChart(const BalanceReport& report, glm::ivec2 size)
{
    render::DrawList frame;
    frame.camera.clearColour = kPaper;
    frame.canvases.resize(1);
    Sheet sheet(frame.canvases[0]);
    const float halfWidth = 50.0f * float(size.x) / float(std::max(size.y, 1));
    const float left = -halfWidth + 8.0f, right = halfWidth - 4.0f;
    const int runs = report.options.runs;
    sheet.text("escort balance: " + std::to_string(runs) + " runs of each level by the autoplay bot, seeds " +
            std::to_string(report.options.seed) + " to " +
            std::to_string(report.options.seed + std::uint64_t(std::max(runs, 1) - 1)),
        {left, 46.5f}, 3.6f, kInk, render::TextAlign::Left);
    // The key, on the right of the first panel's title.
    sheet.key({right - 8.0f, 41.0f}, kSpent, "spent");
    sheet.key({right - 19.0f, 41.0f}, kLost, "lost");
    sheet.key({right - 35.0f, 41.0f}, kRecruited, "recruited");
    if (report.options.careless) sheet.key({right - 51.0f, 41.0f}, kCareless, "careless");
    sheet.key({right - 60.0f, 41.0f}, kWin, "bot");

    const int levels = int(report.levels.size());
    const bool withDome = report.dome.has_value();
    const float panelHeight = withDome ? 17.0f : 28.0f;
    winRates(sheet, report, {left, right, withDome ? 20.0f : 8.0f, panelHeight, levels});
    guards(sheet, report, {left, right, withDome ? -11.0f : -38.0f, panelHeight, levels});
    if (withDome)
        dome(sheet, *report.dome, report.options.careless, {left, right, -42.0f, panelHeight, int(kLadder.size())});
    return frame;
}

bool saveBalanceChart(const BalanceReport& report, const std::string& path, glm::ivec2 size)
{
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = size;
    platform::Window window(settings);
    render::Renderer renderer;
    const render::DrawList frame = balanceChart(report, window.drawableSize());
    renderer.drawFrame(frame, window.drawableSize());
    return window.readPixels().savePng(path);
}

}  // namespace escort::bot
