#pragma once
// `escort play` on a machine without a display (a server, CI): a level of each level type
// played headless by the pilot, a handful of PNG frames of each, and what happened. It
// runs on simulated time with a limit per level, so it never hangs and never waits for a key.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace escort::command {

struct HeadlessPlayOptions {
    std::vector<std::string> scenes;  // none: one level of each level type, in their order
    std::optional<std::filesystem::path> data;  // save folder; none: saved state in memory
    // Where the PNG frames go; none: a new folder of this run's own under the temporary folder,
    // made when the first frame is drawn.
    std::optional<std::filesystem::path> frames;
    std::string why;  // the line saying why play runs headless, said once a level has loaded
    glm::ivec2 frameSize{540, 960};
    double levelSeconds = 120.0;  // a level still going after this long is left there
    int fps = 60;
    std::uint64_t seed = 1;
};

// Plays each scene once, from its start to the reload after its result. Returns the exit code:
// 0 when every level could be loaded and played; 2 when one could not be loaded (said in one
// line, as the window says it), 1 when a frame could not be written.
int playHeadless(const HeadlessPlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace escort::command
