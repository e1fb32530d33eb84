#include "GameWords.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "SourceScan.h"

namespace escort::test {

namespace fs = std::filesystem;

namespace {

std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Throwing keeps an unreadable file from passing as one without words.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& file)
{
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".c";
}

std::vector<fs::path> sourcesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the reported offences steady.
    std::sort(files.begin(), files.end());
    return files;
}

// A name of something, not a piece of a message the bot or a table prints (", ", " to ", "\n"):
// it holds a letter and no space at either end.
bool isWord(const std::string& text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return std::any_of(text.begin(), text.end(), isLetter) && !isSpace(text.front()) && !isSpace(text.back()) &&
        text.find("\\n") == std::string::npos;
}

// How often a component declares a field of each name: .field("name", ...).
std::map<std::string, int> fieldNames(const std::string& source)
{
    static const std::regex field(R"re(\.field\(\s*"([^"]*)")re");
    std::map<std::string, int> names;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), field); it != std::sregex_iterator(); ++it)
        ++names[(*it)[1]];
    return names;
}

}  // namespace

std::vector<std::vector<std::string>> readList(const fs::path& file)
{
    // Keyed by line number, so the lines come out in file order. Lines without a literal get no
    // entry, which is why callers may take front() of each.
    std::map<int, std::vector<std::string>> byLine;
    for (const Literal& l : namesIn(textOf(file)).literals) byLine[l.line].push_back(l.text);
    std::vector<std::vector<std::string>> lines;
    for (auto& [number, words] : byLine) lines.push_back(std::move(words));
    return lines;
}

std::set<std::string> gameWords(const fs::path& repository)
{
    // A word the code spells out other than as a field's name: a field's name is a key of the
    // scene files, often a common one ("x", "size", "music"), and the engine has keys of its own.
    std::map<std::string, int> spelt;
    for (const fs::path& file : sourcesUnder(repository / "src" / "game")) {
        const std::string source = textOf(file);
        for (const Literal& l : namesIn(source).literals) ++spelt[l.text];
        for (const auto& [name, times] : fieldNames(source)) spelt[name] -= times;
    }
    std::set<std::string> words;
    for (const auto& [word, times] : spelt)
        if (times > 0 && isWord(word)) words.insert(word);
    for (const auto& entry : fs::directory_iterator(repository / "assets" / "scenes"))
        if (entry.path().extension() == ".json") words.insert(entry.path().stem().string());
    const fs::path here = repository / "tests" / "layering";
    for (const auto& line : readList(here / "game-words.txt")) words.insert(line.front());
    for (const auto& line : readList(here / "shared-words.txt")) words.erase(line.front());
    return words;
}

std::vector<Offence> offencesIn(
    const fs::path& engine, const fs::path& sources, const std::set<std::string>& words, const fs::path& repository)
{
    // What the engine may not include: the game's folders (src/game/*, its own include root) and
    // whatever else stands beside the engine (the commands).
    std::set<std::string> gameFolders;
    for (const auto& entry : fs::directory_iterator(sources))
        if (entry.is_directory() && entry.path().filename() != engine.filename())
            gameFolders.insert(entry.path().filename().string());
    if (fs::is_directory(sources / "game"))
        for (const auto& entry : fs::directory_iterator(sources / "game"))
            if (entry.is_directory()) gameFolders.insert(entry.path().filename().string());
    std::vector<Offence> found;
    for (const fs::path& file : sourcesUnder(engine)) {
        const std::string name = fs::relative(file, repository).generic_string();
        const SourceNames names = namesIn(textOf(file));
        for (const Literal& l : names.literals)
            if (words.count(l.text) != 0) found.push_back({name, l.line, l.text, false});
        for (const Literal& l : names.includes) {
            const std::string top = l.text.substr(0, l.text.find('/'));
            const bool game = l.text.find('/') != std::string::npos && gameFolders.count(top) != 0;
            if (game || l.text.find("..") != std::string::npos) found.push_back({name, l.line, l.text, true});
        }
    }
    return found;
}

std::vector<Offence> includesAbove(
    const fs::path& folder, const std::set<std::string>& ground, const fs::path& repository)
{
    std::vector<Offence> found;
    for (const fs::path& file : sourcesUnder(folder)) {
        const std::string name = fs::relative(file, repository).generic_string();
        for (const Literal& l : namesIn(textOf(file)).includes) {
            if (l.text.rfind("engine/", 0) != 0) continue;
            const std::string rest = l.text.substr(std::string("engine/").size());
            const std::size_t slash = rest.find('/');
            if (slash == std::string::npos || ground.count(rest.substr(0, slash)) == 0)
                found.push_back({name, l.line, l.text, true});
        }
    }
    return found;
}

}  // namespace escort::test
