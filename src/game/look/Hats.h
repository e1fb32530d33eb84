#pragma once
// What a person of the game can wear on the head over their own: the hats of the shop. Each is
// a kind of figure of its own, registered beside the people (Figures.cpp) under the name the
// shop's cards give, such as "hero_tophat".

#include <glm/glm.hpp>

#include "engine/render/FigureModel.h"

namespace escort::look {

enum class Hat { None, Cap, TopHat, Beret, Helmet };

// Puts the hat on the head the builder stands at; `clothes` is the figure's colour.
void wearHat(render::FigureBuilder& b, Hat hat, glm::vec4 clothes);

}  // namespace escort::look
