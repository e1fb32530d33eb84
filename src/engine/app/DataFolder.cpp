#include "engine/app/DataFolder.h"

#include "engine/store/SaveFile.h"

namespace escort {

OpenedDataFolder openDataFolder(const std::filesystem::path& folder)
{
    OpenedDataFolder opened;
    OpenedSave save = openSave(folder);
    opened.store = std::move(save.store);
    if (!save.notice.empty()) opened.notices.push_back(save.notice);
    OpenedOutbox outbox = openOutbox(folder);
    opened.outbox = std::move(outbox.outbox);
    const bool sameCause = !save.keepsProgress && !outbox.keepsEvents;
    if (!outbox.notice.empty() && !sameCause) opened.notices.push_back(outbox.notice);
    return opened;
}

}  // namespace escort
