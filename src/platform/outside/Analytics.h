#pragma once
// The analytics service (events and user properties) and the attribution service (ad revenue
// and tokened events), as the game calls them.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// A named event parameter of one of the service's three kinds.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    // "string", "long" or "double".
    const char* KindName() const;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Idle time after which the service counts a new visit.
    virtual void SetSessionTimeoutDuration(double seconds) = 0;
    virtual void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) = 0;
    void LogEvent(const std::string& name) { LogEvent(name, std::span<const AnalyticsParameter>{}); }
    void LogEvent(const std::string& name, const AnalyticsParameter& parameter) {
        LogEvent(name, std::span<const AnalyticsParameter>(&parameter, 1));
    }

    // The service's standard names.
    static constexpr const char* EventLogin = "login";
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";
};

struct AdRevenueRecord {
    std::string source;  // the attribution service's name for the mediation service
    double revenue = 0;
    std::string currency = "USD";
    std::string network;
    std::string adUnit;
    std::string placement;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
    virtual void TrackEvent(const std::string& token,
                            const std::vector<std::pair<std::string, std::string>>& callbackParameters) = 0;
};

}  // namespace Engine
