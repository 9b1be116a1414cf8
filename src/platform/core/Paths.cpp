/*
 * Holds the data and save folders in function-local strings that are set up on first use and
 * replaced by the setters.
 */
#include "platform/core/Paths.h"

#include <cstdlib>

namespace Engine::Paths {
namespace {
std::string& DataSlot() {
    // The environment is read here once, on first use; later changes to it go unnoticed.
    static std::string dir = DefaultDataDir();
    return dir;
}
std::string& SaveSlot() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string DefaultDataDir() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("AISLES_DATA_DIR"); env && *env) return std::string(env);
    return std::string(AISLES_SOURCE_DIR) + "/data";
}
const std::string& DataDir() {
    return DataSlot();
}
void SetDataDir(std::string dir) {
    DataSlot() = std::move(dir);
}
std::string DataFile(const std::string& relative) {
    return DataSlot() + "/" + relative;
}
const std::string& SaveDir() {
    return SaveSlot();
}
void SetSaveDir(std::string dir) {
    SaveSlot() = std::move(dir);
}

}  // namespace Engine::Paths
