// `escort analytics`: the analytics events of a data folder waiting to be sent.
#include <iostream>
#include <memory>

#include "command/FolderCommand.h"
#include "engine/analytics/Analytics.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

class Outbox final : public FolderCommand {
public:
    explicit Outbox(CLI::App& app) : FolderCommand(app, "analytics", "Print the analytics outbox") { }

    int run() override
    {
        const fs::path data = folder();
        // Looking makes nothing: a folder without an outbox has none to open.
        if (!fs::exists(data / "analytics.db")) {
            std::cout << "analytics outbox in " << (data / "analytics.db").string() << ": 0 events (no outbox yet)\n";
            return 0;
        }
        OpenedOutbox opened = openOutbox(data);
        if (!opened.notice.empty()) std::cerr << opened.notice << "\n";
        const auto events = opened.outbox->events();
        std::cout << "analytics outbox in " << (data / "analytics.db").string() << ": " << events.size() << " events\n";
        for (const auto& e : events)
            std::cout << "  #" << e.sequence << "  " << statusName(e.status) << "  \"" << e.text << "\"  at "
                      << e.timeMs << " ms\n";
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> addAnalytics(CLI::App& app)
{
    return std::make_unique<Outbox>(app);
}

}  // namespace escort::command
