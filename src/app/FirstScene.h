#pragma once
// The first scene: the run-long managers and the splash starter, plus the engine services the
// frame loop needs (the store and its per-frame commit). Maps load from here.
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/audio/AudioDevice.h"
#include "state/ItemData.h"

struct ProductCatalogue;

namespace Aisles {

struct RunSummary;

// Every kind a map entry can be, and every map-wide check, over the given product kinds and every
// map's upgrades (the previous registrations are dropped).
void RegisterMapKinds(const std::shared_ptr<const ProductCatalogue>& products,
                      const std::vector<MapUpgradeDatas>& upgrades);

class FirstScene {
public:
    FirstScene();
    ~FirstScene();
    // Opens the store in the save folder and builds the first scene.
    bool Open(const Options& options, std::unique_ptr<Engine::AudioDevice> audioDevice, std::string& error);
    // After the quit notifications: the final commit, then the store closes.
    void Close();
    void FillSummary(RunSummary& summary) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Aisles
