#pragma once
// Who plays a level when nobody is at the screen: the headless `escort play` hands each level
// to a pilot. Until the autoplay bot registers itself under the name "bot", a scripted pilot
// plays: it taps the start control, weaves a little from side to side, and on the result
// screen presses the button that leads on.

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

// The bot (src/bot/) calls this once from its own source file, as components register.
bool registerPilot(const std::string& name, PilotMaker make);

// The pilot registered as `name`, else the scripted one.
std::unique_ptr<Pilot> makePilot(std::string_view scene, const std::string& name = "bot");

// The stand-in: a fixed way of playing any level.
std::unique_ptr<Pilot> makeScriptedPilot();

}  // namespace escort
