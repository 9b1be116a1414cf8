#pragma once
// What the fuzz targets share. Each target hands its input to one of the game's own readers (the
// function the game calls on that file or stored value) and lets only that reader's documented
// error pass. Anything else is a finding: another exception escaping, a crash, a sanitizer report,
// memory or time running away.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Fuzz {

// Once per process: turns the game's log off (readers log every bad input), sets up the engine's
// globals and runs `init`, the target's own set-up. At exit the engine's objects go before the
// globals they need.
void Setup(const std::function<void()>& init = {});

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The shipped data folder, for readers that need shipped files beside the input.
const std::string& DataDir();
// A shipped file's text ("catalogue/hats.json").
std::string ReadDataFile(const std::string& relative);

// Writes `text` to a file of this process's own and returns its path, for readers that take a
// path. `name` tells the files of one process apart.
std::string WriteInputFile(std::string_view text, const char* name);
// An empty folder of this process's own (emptied at every call), for readers that take a folder.
std::string FreshFolder(const char* name);
void WriteFile(const std::string& path, std::string_view text);

}  // namespace Fuzz
