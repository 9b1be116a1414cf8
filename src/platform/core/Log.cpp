#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine::Log {
namespace {
bool gEnabled = true;

// Log lines go to stderr: stdout carries the run's JSON summary line.
struct StderrLogger {
    StderrLogger() {
        auto logger = spdlog::stderr_color_mt("aisles");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        spdlog::set_default_logger(logger);
        spdlog::set_level(spdlog::level::info);
    }
};
void EnsureLogger() {
    static StderrLogger logger;
}
}  // namespace

void SetEnabled(bool enabled) {
    gEnabled = enabled;
}
bool IsEnabled() {
    EnsureLogger();
    return gEnabled;
}
bool SetLevel(std::string_view level) {
    EnsureLogger();
    auto lvl = spdlog::level::from_str(std::string(level));
    if (lvl == spdlog::level::off && level != "off") return false;
    spdlog::set_level(lvl);
    return true;
}

}  // namespace Engine::Log
