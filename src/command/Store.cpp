// `escort store`: the saved state of a data folder, looked at without changing anything.
#include <iostream>
#include <memory>

#include "command/FolderCommand.h"
#include "engine/store/SqliteStore.h"
#include "levels/LevelType.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

class Store final : public FolderCommand {
public:
    explicit Store(CLI::App& app) : FolderCommand(app, "store", "Print the saved state") { }

    int run() override
    {
        const fs::path file = saveFilePath(folder());
        std::cout << "saved state in " << file.string() << "\n";
        if (!fs::exists(file)) {
            std::cout << "  (no save yet)\n";
            return 0;
        }
        // Looking changes nothing, in a folder that cannot be written too: the main file alone
        // when no write-ahead log is beside it, else the file with its log.
        const SqliteStore store = [&] {
            fs::path log = file;
            log += "-wal";
            if (!fs::exists(log)) return SqliteStore(file, SqliteDatabase::Opening::Immutable);
            try {
                return SqliteStore(file, SqliteDatabase::Opening::ReadOnly);
            } catch (const std::exception&) {
                return SqliteStore(file, SqliteDatabase::Opening::Immutable);
            }
        }();
        for (const std::string_view key : savedKeys()) {
            std::cout << "  " << key << ": ";
            if (store.has(key))
                std::cout << store.read(key) << "\n";
            else
                std::cout << "absent\n";
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> addStore(CLI::App& app)
{
    return std::make_unique<Store>(app);
}

}  // namespace escort::command
