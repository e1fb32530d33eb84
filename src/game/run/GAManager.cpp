/*
 * Turns level numbers into analytics progression events under names such as "Level 3". The newest
 * reporter created replaces the shared instance and is kept across scene loads; the client is
 * initialised on its first frame.
 */
#include "run/GAManager.h"

#include <string>

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<GAManager>("GAManager");

std::string levelText(int level)
{
    return "Level " + std::to_string(level);
}
}  // namespace

Ref<GAManager> GAManager::instance;

void GAManager::onCreate()
{
    // MyHero reports a level start through instance in its own first frame, so it has to be set by
    // then.
    instance = *this;
    engine().keepAcrossLoads(object());
}

void GAManager::onFirstFrame()
{
    engine().analytics().initialise();
}

void GAManager::OnLevelStart(int _level)
{
    engine().analytics().progression(ProgressionStatus::Start, levelText(_level));
}

void GAManager::OnLevelComplete(int _level)
{
    engine().analytics().progression(ProgressionStatus::Complete, levelText(_level));
}

void GAManager::OnLevelFail(int _level)
{
    engine().analytics().progression(ProgressionStatus::Fail, levelText(_level));
}

}  // namespace escort
