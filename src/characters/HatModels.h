#pragma once
// The hats' object templates, built from the catalogue's models (data/catalogue/hats.json): a
// root with one child per shape. A hat holder puts a copy on a head (PlayerSkinController).
#include <vector>

#include "state/ItemData.h"

namespace HatModels {

// Registers (or replaces) one template per model, named after it.
void RegisterAll(const std::vector<HatModel>& models);

}  // namespace HatModels
