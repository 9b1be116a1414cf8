/*
 * Records analytics and attribution calls as JSON, one object per line, in a local file. Each
 * recording call builds an object, stamps it with game and wall time and gives it to Append, which
 * adds the line to a pending buffer and to a bounded list of recent lines. Flush writes the buffer
 * out at frame end and once more on destruction. The collection switch gates events and user
 * properties; attribution records ignore it.
 */
#include "platform/outside/JsonlAnalytics.h"

#include <cerrno>
#include <cstring>

#include "platform/core/DateTime.h"
#include "platform/core/DateTimeText.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/json/JsonUtility.h"
#include "platform/outside/OutsideDispatcher.h"

namespace Engine {

// Follows the order of the variant's alternatives, so reordering them would mislabel values. An
// int parameter is stored as int64_t and reports "long".
const char* AnalyticsParameter::KindName() const {
    switch (value.index()) {
        case 0:
            return "string";
        case 1:
            return "long";
        default:
            return "double";
    }
}

namespace {
Json Stamped(const char* record) {
    Json j = Json::object();
    j["record"] = record;
    return j;
}
void Stamp(Json& j) {
    j["gameTime"] = Time::timeAsDouble();
    j["wallTime"] = DateTimeText::FormatRoundTrip(DateTime::UtcNow());
}
}  // namespace

JsonlAnalytics::JsonlAnalytics(std::string p) : path(std::move(p)) {
    OutsideDispatcher::AddFrameEndListener(this, [this] { Flush(); });
}

JsonlAnalytics::~JsonlAnalytics() {
    // The listener captures `this`, so it goes first; the flush after it saves lines added since
    // the last frame end.
    OutsideDispatcher::RemoveFrameEndListener(this);
    Flush();
    if (file) std::fclose(file);
}

void JsonlAnalytics::Append(std::string line) {
    pending += line;
    pending += '\n';
    // Moved from only after `pending` has its copy.
    recent.push_back(std::move(line));
    if (recent.size() > kKeptLines) recent.pop_front();
    // The frame-end flush needs the dispatcher's object.
    OutsideDispatcher::Ensure();
}

void JsonlAnalytics::Flush() {
    if (pending.empty()) return;
    // With no path, or after one failed open, lines live only in `recent`. Remembering the failure
    // avoids a new attempt and warning on each flush.
    if (path.empty() || openFailed) {
        pending.clear();
        return;
    }
    if (!file) {
        // Opened at the first flush that has lines, so a run that records nothing creates no file;
        // append mode keeps what earlier runs wrote.
        file = std::fopen(path.c_str(), "ab");
        if (!file) {
            openFailed = true;
            Log::Warn("Analytics file '{}' cannot be opened ({}); analytics lines are kept in memory only",
                      path, std::strerror(errno));
            pending.clear();
            return;
        }
    }
    if (std::fwrite(pending.data(), 1, pending.size(), file) != pending.size() || std::fflush(file) != 0)
        Log::Warn("Analytics file '{}': a write failed ({})", path, std::strerror(errno));
    // Cleared even after a failed write: part of the buffer may already be in the file, and a
    // retry would repeat it.
    pending.clear();
}

void JsonlAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled = enabled;
}

void JsonlAnalytics::SetSessionTimeoutDuration(double seconds) {
    sessionTimeout = seconds;
}

void JsonlAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collectionEnabled) return;
    Json j = Stamped("user_property");
    j["name"] = name;
    j["value"] = value;
    Stamp(j);
    Append(JsonUtility::Dump(j));
}

void JsonlAnalytics::LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) {
    if (!collectionEnabled) return;
    Json j = Stamped("event");
    j["name"] = name;
    Json list = Json::array();
    for (const AnalyticsParameter& p : parameters) {
        Json entry = Json::object();
        entry["name"] = p.name;
        entry["kind"] = p.KindName();
        // Visiting assigns the held type itself, so an int64_t 3 is written as the number 3, not
        // as text.
        std::visit([&entry](const auto& v) { entry["value"] = v; }, p.value);
        list.push_back(std::move(entry));
    }
    j["parameters"] = std::move(list);
    Stamp(j);
    Append(JsonUtility::Dump(j));
}

void JsonlAnalytics::TrackAdRevenue(const AdRevenueRecord& record) {
    Json j = Stamped("ad_revenue");
    j["source"] = record.source;
    j["revenue"] = record.revenue;
    j["currency"] = record.currency;
    j["network"] = record.network;
    j["adUnit"] = record.adUnit;
    j["placement"] = record.placement;
    Stamp(j);
    Append(JsonUtility::Dump(j));
}

void JsonlAnalytics::TrackEvent(const std::string& token,
                                const std::vector<std::pair<std::string, std::string>>& callbackParameters) {
    Json j = Stamped("attribution_event");
    j["token"] = token;
    Json list = Json::array();
    for (const auto& [name, value] : callbackParameters) {
        Json entry = Json::object();
        entry["name"] = name;
        entry["value"] = value;
        list.push_back(std::move(entry));
    }
    j["callbackParameters"] = std::move(list);
    Stamp(j);
    Append(JsonUtility::Dump(j));
}

}  // namespace Engine
