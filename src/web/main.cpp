// The game in a browser page (`make web`): the page's address read as its options, the save in
// the browser's storage, the trace and the messages handed to the page (web/index.html), and
// the frames to the browser. main() returns once the game is handed over; the page keeps it.
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "engine/app/PageOptions.h"
#include "engine/app/Recording.h"
#include "engine/app/WindowedPlay.h"
#include "engine/platform/Page.h"
#include "engine/platform/SaveFlush.h"
#include "engine/platform/Window.h"

namespace {

// Where before-main.js puts a recording the page's address names.
constexpr const char* kFetchedRecording = "/replay.rec";

// Everything the game reads from here on lives as long as the page.
struct PagePlay {
    std::unique_ptr<std::ostream> messages = escort::platform::pageLines("onMessage", true);
    std::unique_ptr<std::ostream> trace;
    std::unique_ptr<escort::Recording> replay;
};

}  // namespace

int main()
{
    using namespace escort;
    static PagePlay page;
    // What the desktop says on standard error, the page hears line by line.
    std::cerr.rdbuf(page.messages->rdbuf());

    const PageOptions asked = readPageOptions(platform::pageQuery());
    for (const std::string& problem : asked.problems) std::cerr << problem << "\n";

    WindowedPlayOptions options;
    options.title = "Escort";
    options.scene = asked.scene.empty() ? "runner" : asked.scene;
    options.data = platform::pageSave().folder;
    options.seed = asked.seed ? *asked.seed : std::random_device{}();
    options.fixedFps = asked.fixedFps;
    options.mute = asked.mute;
    options.watch = asked.watch;
    // A phone has nowhere to play a recording again.
    options.record = false;
    if (asked.trace) {
        page.trace = platform::pageLines("onTrace", false);
        options.trace = page.trace.get();
        options.traceName = "the page";
    }
    try {
        if (!asked.replay.empty()) {
            page.replay = std::make_unique<Recording>(readRecording(kFetchedRecording));
            options.replay = page.replay.get();
            options.scene = page.replay->start.scene;
        }
        // Keep each commit of the save in the browser's storage, soon after it is made.
        platform::keepSavesInIndexedDb();
        return playInWindow(options);
    } catch (const platform::GraphicsUnavailable& e) {
        std::cerr << "escort: this browser cannot draw the game: it needs WebGL 2 (" << e.what() << ")\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    }
}
