#pragma once

// The words that are the game's, and where the engine names them.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace escort::test {

// The game's words: every string literal in the code of the game (every folder under src/game/:
// its components, its look and its bot; the saved keys, tags,
// object names, animator states, clips, figures and pictures it compares, fires or registers,
// the component types and methods it registers), the names of the scenes under assets/scenes/,
// and the words listed in game-words.txt (what the bot and the tools look for on screen). A word
// the game's code spells out only as the name of a field is left out (a scene-file key; the
// engine has keys of its own), and so are the words of shared-words.txt, which the engine owns
// as much as the game.
std::set<std::string> gameWords(const std::filesystem::path& repository);

// A word or an include where the engine may not have it.
struct Offence {
    std::string file;  // relative to the repository, with '/'
    int line = 0;
    std::string what;  // the word, or the included file
    bool include = false;
    friend bool operator<(const Offence& a, const Offence& b)
    {
        return std::tie(a.file, a.line, a.what) < std::tie(b.file, b.line, b.what);
    }
};

// Every literal under `engine` that is one of `words`, and every #include of a file in a game
// folder (a folder of `sources` other than engine/, or one under its game/) or outside the
// engine's own include root.
std::vector<Offence> offencesIn(const std::filesystem::path& engine, const std::filesystem::path& sources,
    const std::set<std::string>& words, const std::filesystem::path& repository);

// Every #include of an engine header under `folder` that stands outside `ground`: one of the
// engine's folders ("engine/physics/...") not named there, or the engine's hub ("engine/Engine.h").
std::vector<Offence> includesAbove(
    const std::filesystem::path& folder, const std::set<std::string>& ground, const std::filesystem::path& repository);

// The entries of a list kept beside the check, a line each: words quoted as in C++, then
// perhaps a // comment.
std::vector<std::vector<std::string>> readList(const std::filesystem::path& file);

}  // namespace escort::test
