/*
 * Looks at the first word of the command line before CLI11 does, so that a missing, misplaced or
 * misspelt command gets an answer of its own with the list of commands. A word that passes goes on
 * to the full parse, which fills the commands' options, and then to runChosen. The names come from
 * the app itself, so the commands must have been added to it beforehand.
 */
#include "command/CommandLine.h"

#include <algorithm>
#include <iostream>

#include "command/Version.h"

namespace escort::command {

namespace {

constexpr int kBadCommandLine = 2;

// Letters to add, drop, change or swap with a neighbour to make one word of the other.
std::size_t lettersApart(const std::string& a, const std::string& b)
{
    // d[i][j] is the distance between the first i letters of a and the first j of b. The first row
    // and column are the distances from an empty word, and the last corner is the answer.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two swapped neighbours cost one step instead of two changes: "paly" is 1 from
            // "play".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::vector<std::string> commandNames(const CLI::App& app)
{
    std::vector<std::string> names;
    // The filter that accepts everything matters: without one, get_subcommands returns the
    // commands already parsed, and nothing has been parsed yet.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(command->get_name());
    return names;
}

// "sim, shot, ..., play"
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
    return text;
}

}  // namespace

std::string versionLine()
{
    std::string line = std::string("escort ") + kVersion;
    if (*kCommit != '\0') line += std::string(" (commit ") + kCommit + ")";
    return line;
}

std::optional<std::string> nearestCommand(const std::string& word, const std::vector<std::string>& commands)
{
    // A beginning of two letters or more wins over any count of letters: "ba" gives balance,
    // though five letters more are needed. A single letter says too little and goes to the count
    // below.
    if (word.size() >= 2)
        for (const std::string& name : commands)
            if (name.rfind(word, 0) == 0) return name;
    std::optional<std::string> nearest;
    std::size_t best = 3;  // more letters apart than this is another word
    for (const std::string& name : commands) {
        const std::size_t apart = lettersApart(word, name);
        // The strict comparison keeps the earlier command on a tie and allows two steps at most.
        // The second test refuses a name no longer than the number of steps, which would share
        // next to nothing with the word.
        if (apart < best && apart < name.size()) {
            best = apart;
            nearest = name;
        }
    }
    return nearest;
}

int runCommandLine(CLI::App& app, const std::vector<std::unique_ptr<Command>>& commands, int argc, char** argv)
{
    const std::vector<std::string> names = commandNames(app);
    const std::string commandList = "The commands: " + listed(names) + " (escort --help says what each does).";
    if (argc < 2) {
        std::cerr << "escort: which command? " << commandList << "\n";
        return kBadCommandLine;
    }
    const std::string word = argv[1];
    // rfind from position 0 tests the beginning of the word alone. An option the app itself knows,
    // such as --help, goes on to the parse.
    if (word.rfind('-', 0) == 0) {
        if (app.get_option_no_throw(word) == nullptr) {
            std::cerr << "escort: a command comes first, then its options (\"" << word
                      << "\" is none of escort's own). " << commandList << "\n";
            return kBadCommandLine;
        }
    } else if (std::find(names.begin(), names.end(), word) == names.end()) {
        std::cerr << "escort: no command is called \"" << word << "\"";
        if (const auto nearest = nearestCommand(word, names))
            std::cerr << ": did you mean " << *nearest << "? ";
        else
            std::cerr << ". ";
        std::cerr << commandList << "\n";
        return kBadCommandLine;
    }
    // In CLI11 Success is itself a kind of ParseError, so its handler must come first, or asking
    // for help would end as a bad command line.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& asked) {
        return app.exit(asked);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::cerr << "escort " << word << ": " << e.what() << "\n";
        return kBadCommandLine;
    }
    return runChosen(commands);
}

}  // namespace escort::command
