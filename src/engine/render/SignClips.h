#pragma once
// The clips of the mob's signs, played by an AnimationPlayer on the sign: "zlo", the angry
// sign, pops up and shakes with rage, puffing steam; "plach", the crying sign, pops up and
// sways, dropping tears. A clip moves the object that carries the player and everything under
// it; it loops for as long as the clip is set.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace escort::render {

// The clip's own transform at `time`, applied on top of the object's; the identity for a clip
// we do not know, so its object simply stands.
glm::mat4 clipPose(std::string_view clip, float time);

// What the clip adds around its object (steam, tears), placed by `where`, the object's matrix
// with the clip's pose.
void buildClipExtras(std::string_view clip, float time, const glm::mat4& where, std::vector<MeshInstance>& out);

}  // namespace escort::render
