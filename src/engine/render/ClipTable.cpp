#include "engine/render/ClipTable.h"

namespace escort::render {

ClipTable& ClipTable::instance()
{
    static ClipTable table;
    return table;
}

void ClipTable::add(Clip clip)
{
    for (Clip& known : clips_) {
        if (known.name != clip.name) continue;
        known = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

const Clip* ClipTable::find(std::string_view name) const
{
    for (const Clip& known : clips_)
        if (known.name == name) return &known;
    return nullptr;
}

bool registerClip(Clip clip)
{
    ClipTable::instance().add(std::move(clip));
    return true;
}

}  // namespace escort::render
