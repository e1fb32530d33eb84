#pragma once
// The animation clips an AnimationPlayer plays, as the game registers them by name. A clip
// moves the object that carries the player and everything under it, and may add pieces of its
// own around it; it loops for as long as the player's clip is set. A clip the game did not
// register leaves its object standing.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/NamedTable.h"

namespace escort::render {

struct Clip {
    std::string name;
    // The clip's own transform at `time`, applied on top of the object's.
    glm::mat4 (*pose)(float time) = nullptr;
    // What the clip adds around its object, placed by `where`: the object's matrix with the
    // clip's pose. May be none.
    void (*extras)(float time, const glm::mat4& where, std::vector<MeshInstance>& out) = nullptr;
};

class ClipTable {
public:
    static ClipTable& instance();

    // A second clip of the same name takes the first one's place.
    void add(Clip clip) { clips_.add(std::move(clip)); }
    // nullptr for a name the game did not register.
    const Clip* find(std::string_view name) const { return clips_.find(name); }

private:
    NamedTable<Clip, &Clip::name> clips_;
};

// For a namespace-scope `const bool registered = ...` in the game's look.
bool registerClip(Clip clip);

}  // namespace escort::render
