#pragma once
// Where the game's shipped data and the player's save folder are. The app sets both from the
// command line; tests get the data folder from AISLES_DATA_DIR or the source tree.
#include <string>

namespace Engine::Paths {

// The data folder (maps, templates, catalogues, settings).
const std::string& DataDir();
void SetDataDir(std::string dir);
// The data folder before any SetDataDir: AISLES_DATA_DIR, else the source tree's data/.
std::string DefaultDataDir();
// A file under the data folder: DataFile("catalogue/hats.json").
std::string DataFile(const std::string& relative);

// The save folder (store, logs, analytics); empty until the app sets it.
const std::string& SaveDir();
void SetSaveDir(std::string dir);

}  // namespace Engine::Paths
