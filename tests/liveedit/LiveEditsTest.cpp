// A designer's edits while a run watches its assets: a good file loads the level again from it,
// a bad one leaves the level as it was and its message stands until the file is good again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/HeadlessRun.h"
#include "engine/physics/Collider.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::string yard(const char* postPosition, const char* postCollider = R"({"type": "BoxCollider"})")
{
    return std::string(R"({"name": "yard", "objects": [
  {"name": "Post", "position": )") +
        postPosition + R"(, "components": [)" + postCollider + R"(]},
  {"template": "templates/yard/guard.json", "position": [0, 0, 5]}
]})";
}

std::string guard(const char* size)
{
    return std::string(R"({"name": "Guard", "components": [{"type": "BoxCollider", "isTrigger": true, "size": )") +
        size + "}]}";
}

class LiveEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets_ = folderOfThisTest("live-edits");
        fs::create_directories(assets_ / "scenes");
        fs::create_directories(assets_ / "templates" / "yard");
        std::ofstream(assets_ / "scenes" / "yard.json") << yard("[1, 0, 0]");
        std::ofstream(assets_ / "templates" / "yard" / "guard.json") << guard("[1, 2, 1]");
        RunOptions options;
        options.scene = "yard";
        options.assets = assets_;
        options.watchAssets = true;
        options.editNews = &news_;
        options.saved = {{"money", 7}};
        run_ = std::make_unique<HeadlessRun>(options);
        run_->runFor(0.1);
    }
    void TearDown() override
    {
        run_.reset();
        fs::remove_all(assets_);
    }

    // As an editor saves: the new text into a file beside it, renamed over the old one.
    void save(const fs::path& relative, const std::string& text)
    {
        const fs::path file = assets_ / relative;
        std::ofstream(file.string() + ".swp") << text;
        fs::rename(file.string() + ".swp", file);
    }
    // As a tool saves: the file written where it is.
    void write(const fs::path& relative, const std::string& text) { std::ofstream(assets_ / relative) << text; }

    float postX() const { return run_->engine().findNamed("Post")->position().x; }
    glm::vec3 guardSize() const
    {
        const SceneObject* guard = run_->engine().findNamed("Guard");
        for (const auto& component : guard->components())
            if (const auto* box = dynamic_cast<const BoxCollider*>(component.get())) return box->size();
        return glm::vec3(0.0f);
    }
    std::string problems() const
    {
        std::string all;
        for (const std::string& line : run_->liveEdits()->problems()) all += line + "\n";
        return all;
    }

    fs::path assets_;
    std::ostringstream news_;
    std::unique_ptr<HeadlessRun> run_;
};

TEST_F(LiveEdits, ASavedSceneLoadsTheLevelAgainWithTheNewValueKeepingTheSavedState)
{
    ASSERT_TRUE(run_->liveEdits()->watching());
    EXPECT_FLOAT_EQ(postX(), 1.0f);
    run_->store().write("money", 9);  // the play saved something
    save("scenes/yard.json", yard("[4, 0, 0]"));
    run_->step();
    EXPECT_FLOAT_EQ(postX(), 4.0f);
    EXPECT_EQ(run_->liveEdits()->reloads(), 1u);
    EXPECT_EQ(run_->store().read("money"), 9) << "the saved state is the play's, not the start's";
    EXPECT_NE(news_.str().find("the level loads again from the edited files"), std::string::npos) << news_.str();
    // Nothing saved since: nothing loads again.
    run_->runFor(0.1);
    EXPECT_EQ(run_->liveEdits()->reloads(), 1u);
    // A template the level uses, written in place.
    write("templates/yard/guard.json", guard("[2, 3, 2]"));
    run_->step();
    EXPECT_EQ(guardSize(), glm::vec3(2, 3, 2));
    EXPECT_EQ(run_->liveEdits()->reloads(), 2u);
}

TEST_F(LiveEdits, ABrokenEditKeepsTheLastGoodLevelAndItsMessageStandsUntilTheFileIsGoodAgain)
{
    save("scenes/yard.json", yard("[4, 0, 0]", R"({"type": "BoxCollider", "sise": [1, 1, 1]})"));
    run_->runFor(0.1);
    EXPECT_FLOAT_EQ(postX(), 1.0f) << "the level plays on from the last good files";
    EXPECT_EQ(run_->liveEdits()->reloads(), 0u);
    EXPECT_NE(problems().find("scenes/yard.json: Post: BoxCollider.sise: unknown field"), std::string::npos)
        << problems();
    EXPECT_NE(news_.str().find("BoxCollider.sise: unknown field"), std::string::npos) << news_.str();

    // A broken template too; the scene mended, the level still cannot load from them.
    write("templates/yard/guard.json", guard("\"big\""));
    save("scenes/yard.json", yard("[5, 0, 0]"));
    run_->step();
    EXPECT_FLOAT_EQ(postX(), 1.0f);
    EXPECT_EQ(problems().find("sise"), std::string::npos) << "the scene's own mistake is mended: " << problems();
    EXPECT_NE(
        problems().find("templates/yard/guard.json: Guard: BoxCollider.size: expected 3 numbers"), std::string::npos)
        << problems();

    // The template mended: the level loads from both, and nothing is wrong any more.
    save("templates/yard/guard.json", guard("[3, 3, 3]"));
    run_->step();
    EXPECT_FLOAT_EQ(postX(), 5.0f);
    EXPECT_EQ(guardSize(), glm::vec3(3, 3, 3));
    EXPECT_EQ(problems(), "");
    EXPECT_EQ(run_->liveEdits()->reloads(), 1u);
}

// The level's end loads its scene again from its file; a file broken since loads as it last did.
TEST_F(LiveEdits, ALevelsEndAfterABrokenEditLoadsTheLastGoodLevelAndTellsOfTheFault)
{
    save("scenes/yard.json", "{\"objects\": [");
    run_->step();
    run_->engine().reloadScene();
    run_->step();
    ASSERT_NE(run_->engine().findNamed("Post"), nullptr);
    EXPECT_FLOAT_EQ(postX(), 1.0f);
    EXPECT_EQ(run_->outcome().faults, 1u);
}

TEST_F(LiveEdits, FilesThatAreNotScenesOrTemplatesLeaveTheLevelAlone)
{
    fs::create_directories(assets_ / "sounds");
    write("sounds/knock.json", "{ not a sound");
    write("scenes/notes.txt", "the post goes further left");
    run_->runFor(0.1);
    EXPECT_EQ(run_->liveEdits()->reloads(), 0u);
    EXPECT_EQ(problems(), "");
    // Another scene, bad, is named but the level plays on untouched.
    write("scenes/other.json", "{");
    run_->step();
    EXPECT_EQ(run_->liveEdits()->reloads(), 0u);
    EXPECT_NE(problems().find("scenes/other.json"), std::string::npos) << problems();
}

}  // namespace
}  // namespace escort::test
