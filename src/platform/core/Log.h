#pragma once
// Game log lines. Every line goes through spdlog; one switch (SetEnabled) turns all of them off,
// which the analytics manager drives from its authored debug flag.
#include <spdlog/spdlog.h>

#include <string_view>

namespace Engine::Log {

void SetEnabled(bool enabled);
bool IsEnabled();
// "trace", "debug", "info", "warn", "error", "off"; returns false for an unknown name.
bool SetLevel(std::string_view level);

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    if (IsEnabled()) spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    if (IsEnabled()) spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    if (IsEnabled()) spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    if (IsEnabled()) spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace Engine::Log
