/*
 * Runs the start-up of remote configuration as a chain of callbacks, each step starting the next:
 * Awake, OnDependencyChecked, SetDefaults, Fetch, CopyData. CopyData overwrites the text in
 * RemoteDatas with the service's values, raises the event and then sets the flag that the
 * analytics manager polls. Defaults have to be registered before SetDefaults hands them over. The
 * text helpers fix how integers and floats are written into RemoteDatas.
 */
#include "services/RemoteConfigManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/MyAPIExtention.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdManager.h"
#include "services/StaticClass.h"

namespace API::RemoteConfig {

using Engine::Log::Info;

void RemoteConfigManager::Awake() {
    if (RemoteConfigManager* existing = Ins(); existing && existing != this) {
        Engine::Object::Destroy(transform()->root()->gameObject());
        return;
    }
    Singleton<RemoteConfigManager>::Awake();
    service = &Engine::OutsideServices::RemoteConfig();
    // The callbacks may run after this manager is destroyed, so each one holds a Ref and checks it
    // instead of capturing `this`.
    Engine::Ref<RemoteConfigManager> self(this);
    service->CheckAndFixDependenciesAsync([self](Engine::RemoteDependencyStatus status) {
        if (RemoteConfigManager* m = self.Get()) m->OnDependencyChecked(status);
    });
}

// Any status but Available ends the chain: no defaults, no fetch, no OnFetchComplete, and
// IsFetchedDatas stays false.
void RemoteConfigManager::OnDependencyChecked(Engine::RemoteDependencyStatus status) {
    if (status != Engine::RemoteDependencyStatus::Available) {
        Engine::Log::Error("NimbusInitFalse");
        return;
    }
    IsInitComplete = true;
    Info("NimbusInitComplete");
    SetDefaults();
}

void RemoteConfigManager::SetDefault(const std::string& key, const std::string& defaultValue) {
    if (defaultsHanded) return;
    for (const auto& [k, v] : defaults)
        if (k == key) return;
    defaults.emplace_back(key, defaultValue);
}

// Since the first value for a key wins, a default registered earlier beats RemoteDatas, and an
// entry in RemoteDatas beats the stored ad settings under the same key. "O" stands in when no ad
// settings are stored.
void RemoteConfigManager::SetDefaults() {
    for (const RemoteConfigData& data : RemoteDatas) SetDefault(data.Key, data.Data);
    if (Ads::AdManager* ads = Ads::AdManager::Ins())
        SetDefault(ads->GetKey(), Engine::PlayerPrefs::GetString(StaticClass::ADS_SETTING, "O"));
    defaultsHanded = true;
    Engine::Ref<RemoteConfigManager> self(this);
    service->SetDefaultsAsync(defaults, [self] {
        if (RemoteConfigManager* m = self.Get()) m->Fetch();
    });
}

void RemoteConfigManager::Fetch() {
    Engine::Ref<RemoteConfigManager> self(this);
    // No cache: the server is always asked.
    service->FetchAsync(0, [self] {
        RemoteConfigManager* m = self.Get();
        if (!m) return;
        Info("Nimbus Fetch Complete");
        if (m->service->LastFetchStatus() == Engine::RemoteFetchStatus::Success) {
            // The activation result is ignored, so the values are copied whether or not it
            // succeeded. The manager is looked up again because it may have gone in the meantime.
            m->service->ActivateAsync([self](bool) {
                if (RemoteConfigManager* again = self.Get()) again->CopyData();
            });
        } else {
            // Defaults and values activated before stay in use.
            m->CopyData();
        }
    });
}

void RemoteConfigManager::CopyData() {
    for (RemoteConfigData& data : RemoteDatas) {
        Engine::RemoteConfigValue value = service->GetValue(data.Key);
        switch (data.DataType) {
            case RemoteConfigDataType::Bool:
                data.Data = BoolText(value.BooleanValue());
                break;
            case RemoteConfigDataType::Int:
                data.Data = std::to_string(CutToInt32(value.LongValue()));
                break;
            case RemoteConfigDataType::Float:
                // Narrowing to float comes first, so the text has the shortest digits for a float:
                // 0.1 is written "0.1".
                data.Data = FloatText(static_cast<float>(value.DoubleValue()));
                break;
            case RemoteConfigDataType::String:
            default:
                data.Data = MyAPIExtention::CheckCorrect(value.StringValue());
                break;
        }
    }
    // The handlers run with RemoteDatas already updated. The flag follows them, so code polling
    // IsFetchedDatas goes on only after every handler has returned.
    OnFetchComplete.Invoke();
    isFetchedDatas = true;
}

// The pointer leads into the RemoteDatas vector and is valid only until that vector is reassigned
// or grows.
RemoteConfigData* RemoteConfigManager::GetValue(const std::string& key) {
    for (RemoteConfigData& data : RemoteDatas)
        if (data.Key == key) return &data;
    return nullptr;
}

// Keeps the low 32 bits: 4294967297 becomes 1, and 2147483648 becomes -2147483648.
int32_t RemoteConfigManager::CutToInt32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

std::string RemoteConfigManager::FloatText(float value) {
    // NaN and the infinities must leave here: to_chars writes them without an exponent, so the
    // split at 'e' below would fail.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);  // d[.ddd]e±XX, shortest digits
    size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // stoi accepts the sign, so "+03" gives 3 and "-05" gives -5.
    int exponent = std::stoi(sci.substr(e + 1));
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    std::string out;
    // 12345678 has exponent 7 and becomes "1.2345678E+07"; 0.000015 has exponent -5 and becomes
    // "1.5E-05".
    if (exponent >= 7 || exponent < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += exp;
    } else if (exponent < 0) {
        // For 0.0025 the digits are "25" and the exponent is -3, so two zeros go in between:
        // "0.0025".
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        size_t intDigits = static_cast<size_t>(exponent) + 1;
        // With exponent 2, 500 has the single digit "5" and is padded to three places. 1234.5 has
        // digits "12345" and exponent 3, so the point goes after the fourth.
        if (digits.size() <= intDigits) {
            out = digits + std::string(intDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return negative ? "-" + out : out;
}

}  // namespace API::RemoteConfig
