/*
 * Prepares the engine once per process for a fuzz target and supplies files for readers that want
 * a path. Setup silences the log, installs the engine, runs the target's own step and registers
 * Teardown for exit. WriteInputFile and FreshFolder take their paths from OwnPath, which records
 * them in a shared list that Teardown deletes from. A path passed straight to WriteFile isn't
 * recorded, so it stays on disk.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"

namespace Fuzz {
namespace {
std::vector<std::string>& Written() {
    static std::vector<std::string> files;
    return files;
}
const std::string& TempDir() {
    // Memory-backed where there is one: a target writes its file at every input.
    static const std::string dir = std::filesystem::is_directory("/dev/shm")
                                       ? std::string("/dev/shm")
                                       : std::filesystem::temp_directory_path().string();
    return dir;
}
void Teardown() {
    Engine::Runtime::Get().Reset();
    Engine::ResetEngineSystems();
    // With an error code, a path that can't be removed doesn't throw during exit.
    std::error_code ec;
    for (const std::string& f : Written()) std::filesystem::remove_all(f, ec);
}
}  // namespace

void Setup(const std::function<void()>& init) {
    // Only the first call's `init` runs. If it throws, the static stays unset and the next call
    // starts over.
    static const bool done = [&init] {
        Engine::Log::SetLevel("off");
        Engine::Log::SetEnabled(false);
        Engine::Paths::SetDataDir(DataDir());
        Engine::InstallEngineSystems();
        if (init) init();
        // Registered after every global the set-up made, so it runs before they are destroyed.
        Written();
        TempDir();
        std::atexit(Teardown);
        return true;
    }();
    (void)done;
}

const std::string& DataDir() {
    static const std::string dir = std::string(AISLES_SOURCE_DIR) + "/data";
    return dir;
}

std::string ReadDataFile(const std::string& relative) {
    std::ifstream in(DataDir() + "/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error("fuzz setup: cannot read " + DataDir() + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps parallel runs apart. The same name gives the same path each time, listed
// once, so every input overwrites the last.
std::string OwnPath(const char* name) {
    const std::string path = TempDir() + "/aisles-fuzz-" + std::to_string(getpid()) + "-" + name;
    bool known = false;
    for (const std::string& f : Written()) known = known || f == path;
    if (!known) Written().push_back(path);
    return path;
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("fuzz setup: cannot write " + path);
}

std::string WriteInputFile(std::string_view text, const char* name) {
    std::string path = OwnPath(name);
    WriteFile(path, text);
    return path;
}

std::string FreshFolder(const char* name) {
    std::string path = OwnPath(name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace Fuzz
