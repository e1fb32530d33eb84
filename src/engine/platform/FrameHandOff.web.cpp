#include "engine/platform/FrameHandOff.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <iostream>
#include <string>

#include "engine/platform/Page.h"

namespace escort::platform {

namespace {

// The game the page plays; the browser calls its frames, at the pace of the screen.
struct PageGame {
    std::unique_ptr<FramePlayer> game;
    bool shown = false;  // a first frame is drawn
};

void end(PageGame* page)
{
    emscripten_cancel_main_loop();
    delete page;
    tellPage("onEnded", "", false);
}

void frame(void* argument)
{
    auto* page = static_cast<PageGame*>(argument);
    const double start = emscripten_get_now();
    try {
        if (!page->game->playFrame()) {
            page->game->finish();
            end(page);
            return;
        }
    } catch (const std::exception& e) {
        std::cerr << "escort: " << e.what() << "\n";
        end(page);
        return;
    }
    // What the frame cost in milliseconds, for the benchmarks (bench/web-bench.js): the game's
    // own work, its drawing, and the whole frame.
    const FramePlayer::Cost cost = page->game->lastCost();
    tellPage("onFrameTime",
        std::to_string(cost.simulation * 1000.0) + " " + std::to_string(cost.drawing * 1000.0) + " " +
            std::to_string(emscripten_get_now() - start));
    // The frame is on the screen once this returns to the browser.
    if (!page->shown) {
        page->shown = true;
        tellPage("onFirstFrame", "", false);
    }
}

}  // namespace

void handFramesOver(std::unique_ptr<FramePlayer> game)
{
    // No pace of our own (0: the browser's animation frames), and back to the caller at once.
    emscripten_set_main_loop_arg(&frame, new PageGame{std::move(game)}, 0, 0);
}

void restBetweenFrames(double) { }

}  // namespace escort::platform
