#pragma once
// The upgrade screen's templates: "GUI/UpgradesGUI" and its row "GUI/UpgradeItem", and the
// pictures of the upgrades (their Avatar names, painted into the sprite atlas).
namespace UpgradeGuiTemplate {

// Idempotent: registering again replaces the same templates.
void Register();

}  // namespace UpgradeGuiTemplate
