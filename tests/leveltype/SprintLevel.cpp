// The sprint level type: its scene, its key of the saved state, how the bot knows it on screen
// and plays it, its part of a balance run, and the look of its sprinter.
#include "leveltype/SprintLevel.h"

#include <filesystem>
#include <sstream>

#include "bot/AutoPlayer.h"
#include "bot/Balance.h"
#include "bot/BalanceTable.h"
#include "bot/LevelSight.h"
#include "engine/Engine.h"
#include "engine/render/FigureLook.h"
#include "engine/render/FigureModel.h"
#include "engine/view/Renderers.h"
#include "levels/LevelType.h"
#include "leveltype/SprintKeys.h"
#include "results/TAKE_MONEY.h"

namespace escort::sprint {

std::string sprintScene()
{
    return (std::filesystem::path(__FILE__).parent_path() / "data" / "scenes" / "sprint.json").string();
}

namespace {

// A sprint is on screen while its sprinter is drawn.
bool sprintOnScreen(const Engine& engine)
{
    const SceneObject* sprinter = engine.findNamed("Sprinter");
    return sprinter != nullptr && sprinter->isActive() && sprinter->findComponent<SkinnedMeshRenderer>() != nullptr;
}

// The bot watches the sprinter run, judging over a tenth of a second as an eye does, and steers
// him into the lane.
class SprintSight final : public bot::LevelSight {
public:
    bot::LevelLook look(const Engine& engine, double now) override
    {
        const SceneObject* sprinter = engine.findNamed("Sprinter");
        if (sprinter == nullptr) return {};
        const Vec3 at = sprinter->position();
        if (!marked_ || now - markedAt_ >= 0.1) {
            running_ = marked_ && at.z - markZ_ > 0.05f;
            markZ_ = at.z;
            markedAt_ = now;
            marked_ = true;
        }
        return {running_, at.x};
    }
    float plan(float, const bot::Steering&) override { return kLane; }
    void forget() override { marked_ = running_ = false; }

private:
    bool marked_ = false;
    bool running_ = false;
    float markZ_ = 0.0f;
    double markedAt_ = 0.0;
};

// A balance run of the sprint: the bot's runs, how often they are won, what they pay.
class SprintBalance final : public bot::BalancePart {
public:
    void play(const bot::BalanceOptions& options, const std::function<void(const std::string&)>& say) override
    {
        runs_ = options.runs;
        for (int i = 0; i < options.runs; ++i) {
            HeadlessRun run(bot::balanceRun(sprintScene(), options.seed + std::uint64_t(i)));
            bot::AutoPlayer player(bot::Skill::Good);
            if (!bot::playUntilResult(run, player, 30.0, [] {}) || !bot::firstResult(run)->completed) continue;
            ++won_;
            reward_ += TAKE_MONEY::reward(bot::firstResult(run)->money, float(bot::firstResult(run)->multiplier));
        }
        std::ostringstream line;
        line << "sprint: won " << won_ << " of " << runs_;
        say(line.str());
    }
    void printTable(std::ostream& out, const bot::BalanceOptions&) const override
    {
        out << "Sprint, " << runs_ << " bot runs: won " << won_ << ", reward " << bot::Fixed{reward(), 0, 1} << "\n";
    }
    std::vector<std::string> columns() const override { return {"reward"}; }
    std::vector<bot::BalanceRow> rows() const override
    {
        return {{"sprint", runs_, runs_ > 0 ? double(won_) / runs_ : 0.0, 0.0, 0.0, {{"reward", reward()}}}};
    }
    int chartPanels() const override { return 0; }
    void drawPanel(int, bot::ChartSheet&, const bot::ChartPanel&, const bot::BalanceOptions&) const override { }

private:
    double reward() const { return runs_ > 0 ? double(reward_) / runs_ : 0.0; }

    int runs_ = 0;
    int won_ = 0;
    long reward_ = 0;
};

// The sprinter: a body, a head and two legs, in the renderer's colour.
void dressSprinter(render::FigureBuilder& figure, int, glm::vec4 colour)
{
    figure.at(render::FigurePart::Body);
    figure.piece(render::MeshKind::Capsule, {0.0f, 0.25f, 0.0f}, {0.4f, 0.5f, 0.3f}, colour);
    figure.at(render::FigurePart::Head);
    figure.piece(render::MeshKind::Sphere, {}, glm::vec3(0.3f), colour);
    for (const render::FigurePart leg : {render::FigurePart::LegLeft, render::FigurePart::LegRight}) {
        figure.at(leg);
        figure.piece(render::MeshKind::Capsule, {}, {0.15f, 0.42f, 0.15f}, colour);
    }
}

const bool registered = registerLevelType({
                            .scene = "sprint",
                            .order = 3,
                            .savedKeys = {kSprintsKey},
                            .onScreen = &sprintOnScreen,
                            .sight = [] { return std::make_unique<SprintSight>(); },
                            .balance = [] { return std::make_unique<SprintBalance>(); },
                        }) &&
    render::registerFigure({.name = "sprinter", .kind = 0, .dress = &dressSprinter});

}  // namespace

}  // namespace escort::sprint
