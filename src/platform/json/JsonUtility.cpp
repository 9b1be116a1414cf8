#include "platform/json/JsonUtility.h"

#include <charconv>

#include "platform/core/Log.h"

namespace Engine {

JsonReadError::JsonReadError(std::string path_, std::string detail_)
    : std::runtime_error(path_.empty() ? detail_ : path_ + ": " + detail_),
      path(std::move(path_)),
      detail(std::move(detail_)) {}

JsonReadError JsonReadError::Within(std::string_view name) const {
    std::string outer(name);
    if (!path.empty()) {
        if (path.front() != '[') outer += '.';
        outer += path;
    }
    return JsonReadError(std::move(outer), detail);
}

namespace JsonDetail {

double FloatForJson(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    // Reading the decimal through a double rounds twice; for the rare float where that lands on
    // the neighbour, write the float's exact value instead.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

void LogReadError(std::string_view context, const char* what) {
    Log::Warn("Could not read the JSON of '{}': {}", context, what);
}

void ThrowWrongType(const Json& json, const char* wanted) {
    std::string found = json.is_number_float()     ? std::string("a floating-point number")
                        : json.is_number_integer() ? json.dump()
                                                   : std::string(json.type_name());
    throw JsonReadError("", std::string("expected ") + wanted + ", found " + found);
}

}  // namespace JsonDetail

bool JsonUtility::TryParse(std::string_view text, Json& out, std::string_view context) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        JsonDetail::LogReadError(context, e.what());
    }
    out = Json();
    return false;
}

std::string JsonUtility::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
