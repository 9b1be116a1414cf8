#pragma once
// Game log lines. Every line goes through spdlog, which only Log.cpp includes; the callers format
// with fmt, and only lines whose level is logged are formatted. One switch (SetEnabled) turns all
// of them off, which the analytics manager drives from its authored debug flag.
#include <fmt/core.h>

#include <string_view>

namespace Engine::Log {

enum class Level { Debug, Info, Warn, Error };

void SetEnabled(bool enabled);
bool IsEnabled();
// "trace", "debug", "info", "warn", "error", "off"; returns false for an unknown name.
bool SetLevel(std::string_view level);
// The switch is on and the logger's level lets `level` through.
bool ShouldLog(Level level);
// Formats into a stack buffer and writes the line.
void Write(Level level, fmt::string_view format, fmt::format_args args);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    if (ShouldLog(Level::Debug)) Write(Level::Debug, format, fmt::make_format_args(args...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (ShouldLog(Level::Info)) Write(Level::Info, format, fmt::make_format_args(args...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    if (ShouldLog(Level::Warn)) Write(Level::Warn, format, fmt::make_format_args(args...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    if (ShouldLog(Level::Error)) Write(Level::Error, format, fmt::make_format_args(args...));
}

}  // namespace Engine::Log
