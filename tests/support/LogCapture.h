#pragma once
// Collects the log lines written while it lives (debug level and up), for tests that check what
// the game reports.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace TestSupport {

class LogCapture {
public:
    LogCapture() {
        Engine::Log::IsEnabled();  // makes sure the game's logger is the default one
        logger = spdlog::default_logger();
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
        sink->set_pattern("%v");
        logger->sinks().push_back(sink);
        oldLevel = logger->level();
        logger->set_level(spdlog::level::debug);
    }
    ~LogCapture() {
        auto& sinks = logger->sinks();
        for (auto it = sinks.begin(); it != sinks.end(); ++it)
            if (*it == sink) {
                sinks.erase(it);
                break;
            }
        logger->set_level(oldLevel);
    }
    std::string Text() const { return lines.str(); }
    bool Contains(const std::string& s) const { return Text().find(s) != std::string::npos; }
    // Whether some line is exactly `line`.
    bool HasLine(const std::string& line) const {
        std::istringstream in(Text());
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }

private:
    std::ostringstream lines;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    spdlog::level::level_enum oldLevel = spdlog::level::info;
};

}  // namespace TestSupport
