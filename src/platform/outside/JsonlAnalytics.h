#pragma once
// The analytics and attribution stand-in: every event, user property, ad-revenue record and
// attribution event becomes one JSON object on a line of its own in a file (normally
// <save-dir>/analytics.jsonl), with the game time and the wall time of the call:
//
//   {"record":"event","name":"show_rewarded_ads","parameters":[{"name":"has_ads","kind":"string",
//    "value":"True"}],"gameTime":12.5,"wallTime":"2025-03-01T10:00:00.0000000Z"}
//
// Lines are buffered and written at the end of each frame, at quit and when the writer goes.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/outside/Analytics.h"

namespace Engine {

class JsonlAnalytics : public AnalyticsService, public AttributionService {
public:
    // An empty path keeps the lines in memory only.
    explicit JsonlAnalytics(std::string path);
    ~JsonlAnalytics() override;

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetSessionTimeoutDuration(double seconds) override;
    using AnalyticsService::LogEvent;
    void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) override;

    void TrackAdRevenue(const AdRevenueRecord& record) override;
    void TrackEvent(const std::string& token,
                    const std::vector<std::pair<std::string, std::string>>& callbackParameters) override;

    // Writes the buffered lines to the file.
    void Flush();
    // The most recent lines (up to kKeptLines, oldest first), for tests and diagnostics.
    const std::deque<std::string>& Lines() const { return recent; }
    static constexpr size_t kKeptLines = 1024;
    const std::string& Path() const { return path; }
    bool CollectionEnabled() const { return collectionEnabled; }
    double SessionTimeout() const { return sessionTimeout; }

private:
    void Append(std::string line);

    std::string path;
    std::FILE* file = nullptr;
    bool openFailed = false;
    bool collectionEnabled = true;
    double sessionTimeout = 1800;
    std::string pending;  // lines not yet in the file
    std::deque<std::string> recent;
};

}  // namespace Engine
