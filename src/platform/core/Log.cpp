/*
 * Sends log lines to a coloured stderr logger that is set up on first use. ShouldLog goes through
 * IsEnabled, which creates the logger, so it has to run before Write, which takes the default
 * logger as it finds it.
 */
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iterator>
#include <string>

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
    // A function-local static is built once, even with several threads; spdlog throws if a logger
    // name is registered twice.
    static StderrLogger logger;
}
spdlog::level::level_enum ToSpdlog(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            break;
    }
    return spdlog::level::err;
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
    // spdlog answers "off" for names it does not know, so that result counts only when it was
    // literally asked for.
    if (lvl == spdlog::level::off && level != "off") return false;
    spdlog::set_level(lvl);
    return true;
}

bool ShouldLog(Level level) {
    return IsEnabled() && spdlog::default_logger_raw()->should_log(ToSpdlog(level));
}
void Write(Level level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), format, args);
    // The buffer has no terminating null, so its length is passed along. The text goes in as a
    // finished message, so braces in it are not formatted again.
    spdlog::default_logger_raw()->log(ToSpdlog(level), spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace Engine::Log
