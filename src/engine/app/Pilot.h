#pragma once
// Who plays a level when nobody is at the screen: tools hand a headless run to a pilot, which
// feeds it a finger's moves. Pilots register themselves by name, as components do: the game's
// autoplay bot is one (src/game/bot/).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace escort {

class HeadlessRun;

class Pilot {
public:
    virtual ~Pilot() = default;
    // Called at the start of every frame, before input: feeds finger events with
    // HeadlessRun::addInput.
    virtual void beforeFrame(HeadlessRun& run) = 0;
    virtual std::string name() const = 0;
};

using PilotMaker = std::function<std::unique_ptr<Pilot>(std::string_view scene)>;

// Called once from the pilot's own source file.
bool registerPilot(const std::string& name, PilotMaker make);

// A pilot for the scene from the maker registered as `name`; none when there is none.
std::unique_ptr<Pilot> makePilot(std::string_view scene, const std::string& name);

}  // namespace escort
