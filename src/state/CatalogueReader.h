#pragma once
// What every authored-data loader shares: the error it throws, the path that names where in a file
// a problem is (so every message reads "<file>: <entry path>: <problem>"), and the field readers
// that check a value and fail with that path.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where in a file an entry is, for messages: `hats[2] ("hat_crown").Price`.
struct CataloguePath {
    const std::string& file;
    std::string path;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw CatalogueError(file + ": " + (path.empty() ? std::string() : path + ": ") + problem);
    }
    CataloguePath At(const std::string& key) const { return {file, path.empty() ? key : path + "." + key}; }
    CataloguePath At(size_t index, const std::string& id = {}) const {
        std::string p = path + "[" + std::to_string(index) + "]";
        if (!id.empty()) p += " (\"" + id + "\")";
        return {file, p};
    }

    // The field `key` of `obj`; a missing one fails.
    const nlohmann::json& Required(const nlohmann::json& obj, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(std::string("missing field \"") + key + "\"");
        return *it;
    }

    // A text field; absent reads empty unless required.
    std::string Text(const nlohmann::json& obj, const char* key, bool required, bool nonEmpty) const {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(std::string("missing field \"") + key + "\"");
            return {};
        }
        if (!it->is_string()) At(key).Fail("must be a text");
        std::string s = it->get<std::string>();
        if (nonEmpty && s.empty()) At(key).Fail("must not be empty");
        return s;
    }

    // A required whole number that fits the store's 32-bit integers and is not below zero (IDs,
    // prices and purses below zero mean nothing). `kind` names it in the message.
    int NonNegativeInt(const nlohmann::json& obj, const char* key,
                       const char* kind = "a whole number") const {
        return IntInRange(obj, key, 0, std::numeric_limits<int32_t>::max(), kind);
    }

    // A required whole number from `min` to `max`.
    int IntInRange(const nlohmann::json& obj, const char* key, int min, int max,
                   const char* kind = "a whole number") const {
        const nlohmann::json& v = Required(obj, key);
        if (!v.is_number_integer()) At(key).Fail(std::string("must be ") + kind);
        bool inRange = false;
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            inRange =
                max >= 0 && u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min));
        } else {
            const int64_t s = v.get<int64_t>();
            inRange = s >= min && s <= max;
        }
        if (!inRange) At(key).Fail("must be from " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<int>(v.get<int64_t>());
    }
};
