#pragma once
// What a balance chart is drawn with: a canvas of the game's own renderer, its colours, and the
// panels a level type's part draws its bars in (bot/BalanceChart.cpp lays them out).

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace escort::bot {

inline const glm::vec4 kChartPaper{0.97f, 0.96f, 0.93f, 1.0f};
inline const glm::vec4 kChartInk{0.16f, 0.15f, 0.28f, 1.0f};
inline const glm::vec4 kChartRule{0.80f, 0.79f, 0.76f, 1.0f};
inline const glm::vec4 kChartWin{0.25f, 0.68f, 0.35f, 1.0f};
inline const glm::vec4 kChartCareless{0.62f, 0.62f, 0.66f, 1.0f};
inline const glm::vec4 kChartLost{0.85f, 0.26f, 0.17f, 1.0f};

// A number as the chart writes it: "0.75".
std::string fixed(double value, int decimals);

class ChartSheet {
public:
    explicit ChartSheet(render::Canvas& canvas) : canvas_(canvas) { }

    // A box from its bottom middle, so that bars stand on their base line.
    void bar(glm::vec2 base, float width, float height, glm::vec4 colour);
    void box(glm::vec2 centre, glm::vec2 size, glm::vec4 colour, int order = 0);
    void text(std::string words, glm::vec2 at, float height, glm::vec4 colour = kChartInk,
        render::TextAlign align = render::TextAlign::Centre);
    void key(glm::vec2 at, glm::vec4 colour, const std::string& words);

private:
    render::Canvas& canvas_;
};

// One panel: a title, a base line, and slots for groups of bars across it.
struct ChartPanel {
    float left, right, base, height;
    int groups;
    float groupWidth() const { return (right - left) / float(std::max(groups, 1)); }
    float middleOf(int group) const { return left + groupWidth() * (float(group) + 0.5f); }
    // The panel's title above it, and its base line.
    void frame(ChartSheet& sheet, const std::string& title) const;
};

}  // namespace escort::bot
