#pragma once
// The hat shop's templates: "GUI/ShopGUI", its tile "GUI/HatItem", the preview character, and the
// HUD's shop button picture ("hats/shop_button").
namespace ShopGuiTemplate {

inline constexpr const char* kButtonSprite = "hats/shop_button";

// Idempotent: registering again replaces the same templates.
void Register();

}  // namespace ShopGuiTemplate
