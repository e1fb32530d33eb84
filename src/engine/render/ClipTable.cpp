/*
 * Holds the one clip table, built on first use so that static initialisers can register clips.
 */
#include "engine/render/ClipTable.h"

namespace escort::render {

ClipTable& ClipTable::instance()
{
    static ClipTable table;
    return table;
}

bool registerClip(Clip clip)
{
    ClipTable::instance().add(std::move(clip));
    return true;
}

}  // namespace escort::render
