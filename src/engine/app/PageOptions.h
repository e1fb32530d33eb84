#pragma once
// What a browser page's address asks of the game it plays: its query string, read as the
// desktop's command line is. A value that makes no sense is named in one line and left at its
// default: a page always plays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace escort {

struct PageOptions {
    std::string scene;  // scene=NAME: a scene under assets/scenes/; empty, the game's first
    std::optional<std::uint64_t> seed;  // seed=N; none: a new one each time
    std::optional<int> fixedFps;  // fixedFps=N: frames of 1/N s whatever the clock says
    bool trace = false;  // trace=1: every trace line to the page
    std::string data;  // data=NAME: the save's name in the browser's storage; empty, the game's own
    bool mute = false;  // mute=1: no sound at all
    std::string replay;  // replay=ADDRESS: a recorded play, fetched by the page, played again
    std::vector<std::string> watch;  // watch=A,B: these objects' positions in the trace each frame
    std::vector<std::string> problems;  // one line each, for the player
};

// `query` is the part after "?": key=value pairs joined by "&", percent-encoded.
PageOptions readPageOptions(std::string_view query);

}  // namespace escort
