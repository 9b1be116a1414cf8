#pragma once
// Saved forms of game records as JSON text, byte for byte: fields in declaration order, no white
// space, strings escaped as nlohmann's dump() escapes them (quote, backslash and control characters;
// other UTF-8 is written as is, invalid UTF-8 becomes U+FFFD).
//
// Declare a record's fields once, after the type, in the type's namespace:
//
//     struct CarOrder { int productId = 0; int count = 0; std::string name; };
//     AISLES_JSON_RECORD(CarOrder, productId, count, name)
//
//     JsonUtility::ToJson(CarOrder{3, 2, "milk"})  ->  {"productId":3,"count":2,"name":"milk"}
//
// Reading starts from a default-constructed record: a missing field keeps its default, unknown keys
// are ignored, and a field of the wrong type is an error. Integer fields take only integer numbers in
// their range; float fields take any number within float range; bool fields only true and false;
// enum fields take integers in their underlying type's range.
// Fields may be numbers, bools, strings, enums, other records and std::vector of those.
//
// Numbers: integers (64-bit too) are written as plain integers. A float is written as the shortest
// decimal that reads back as the same float, in nlohmann's notation: 1.5 -> 1.5, 2 -> 2.0,
// 0.1 -> 0.1, -0 -> -0.0, 1e20 -> 1e+20, 1e-7 -> 1e-07. A double is written the same way at
// double precision. NaN and infinities are written as null, which does not read back as a number.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

using Json = nlohmann::ordered_json;

// A field that could not be read: `path` names it ("orders[2].count"), `detail` says why.
class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string path, std::string detail);
    // The same error as seen from the record holding this field (or element).
    JsonReadError Within(std::string_view name) const;
    const std::string& Path() const { return path; }
    const std::string& Detail() const { return detail; }

private:
    std::string path;
    std::string detail;
};

// How deep objects and arrays may nest in any text read from outside. Our own files and saved
// records stay well under it; a limit keeps every later walk over the value (copies, dumps, reads)
// shallow whatever the input.
constexpr int kMaxJsonDepth = 64;
// How many members one object may have when read into the ordered Json: each member is checked
// against all before it, so an object of 100,000 keys would take seconds. Records and settings
// have a few dozen at most.
constexpr size_t kMaxOrderedMembers = 1000;

namespace JsonDetail {

// "line 3, column 7" for a byte offset into `text` (columns count bytes, from 1).
std::string PlaceOf(std::string_view text, size_t offset);
// The offset of the first object or array that opens deeper than kMaxJsonDepth, strings skipped.
size_t TooDeepAt(std::string_view text);
// nlohmann's message without its "[json.exception...]" tag and its own place.
std::string ParseProblem(const std::exception& e);

// Builds the value as nlohmann's own DOM parser does, but stops at the first object or array
// nested deeper than kMaxJsonDepth and remembers where an error was found.
template <typename BasicJson>
class BoundedSax {
public:
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    BoundedSax(BasicJson& root, size_t maxMembers) : dom(root, false), maxMembers(maxMembers) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom.number_float(v, s); }
    bool string(string_t& v) { return dom.string(v); }
    bool binary(binary_t& v) { return dom.binary(v); }
    bool start_object(std::size_t n) {
        if (!Deeper()) return false;
        members.push_back(0);
        return dom.start_object(n);
    }
    bool key(string_t& v) {
        if (++members.back() > maxMembers) {
            tooMany = true;
            return false;
        }
        lastKey = v;
        return dom.key(v);
    }
    bool end_object() {
        --depth;
        members.pop_back();
        return dom.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Deeper()) return false;
        members.push_back(0);
        return dom.start_array(n);
    }
    bool end_array() {
        --depth;
        members.pop_back();
        return dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorAt = position;
        problem = ParseProblem(ex);
        return false;
    }

    bool tooDeep = false;
    bool tooMany = false;
    size_t errorAt = 0;
    std::string problem;
    // The last key read: with tooMany, the first key past the limit's neighbour names the object.
    string_t lastKey;

private:
    bool Deeper() {
        if (++depth <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<BasicJson> dom;
    size_t maxMembers;
    std::vector<size_t> members;  // per open object or array, never deeper than kMaxJsonDepth
    int depth = 0;
};

}  // namespace JsonDetail

// Parses untrusted text into `out` (nlohmann::json or the ordered Json) without throwing and
// without recursion: on a syntax error, a number out of range (1e999), nesting deeper than
// kMaxJsonDepth or an object of more than `maxMembers` members (the ordered Json's default:
// kMaxOrderedMembers) it sets `out` to null, puts "line L, column C: <problem>" (or, for too many
// members, "after key "K": <problem>") in `error` and returns false.
template <typename BasicJson>
bool ParseBounded(std::string_view text, BasicJson& out, std::string& error, size_t maxMembers = 0) {
    if (maxMembers == 0)
        maxMembers =
            std::is_same_v<BasicJson, Json> ? kMaxOrderedMembers : std::numeric_limits<size_t>::max();
    out = BasicJson();
    JsonDetail::BoundedSax<BasicJson> sax(out, maxMembers);
    bool ok = false;
    try {
        ok = BasicJson::sax_parse(text.begin(), text.end(), &sax);
    } catch (const std::exception& e) {
        sax.problem = JsonDetail::ParseProblem(e);
    }
    if (ok) return true;
    out = BasicJson();
    if (sax.tooMany) {
        error = "after key \"" + std::string(sax.lastKey).substr(0, 64) + "\": an object has more than " +
                std::to_string(maxMembers) + " members";
    } else if (sax.tooDeep) {
        error = JsonDetail::PlaceOf(text, JsonDetail::TooDeepAt(text)) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
    } else {
        error = JsonDetail::PlaceOf(text, sax.errorAt) + ": " +
                (sax.problem.empty() ? "not valid JSON" : sax.problem);
    }
    return false;
}

namespace JsonDetail {

// The double nearest the float's shortest round-trip decimal, so that it prints as that decimal.
double FloatForJson(float value);
void LogReadError(std::string_view context, const char* what);
[[noreturn]] void ThrowWrongType(const Json& json, const char* wanted);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return Json(FloatForJson(value));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(Write(element));
        return array;
    } else {
        return Json(value);
    }
}

template <typename T>
void Read(const Json& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) ThrowWrongType(json, "a boolean");
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            auto v = json.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                ThrowWrongType(json, "an integer in range");
            out = static_cast<T>(v);
        } else if (json.is_number_integer()) {
            auto v = json.get<int64_t>();
            if (v < 0 && !std::is_signed_v<T>) ThrowWrongType(json, "an integer in range");
            if constexpr (std::is_signed_v<T>) {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                    ThrowWrongType(json, "an integer in range");
                }
            } else if (static_cast<uint64_t>(v) > std::numeric_limits<T>::max()) {
                ThrowWrongType(json, "an integer in range");
            }
            out = static_cast<T>(v);
        } else {
            ThrowWrongType(json, "an integer");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) ThrowWrongType(json, "a number");
        double v = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Halfway between the largest float and the next power of two: beyond it a number would
            // round to infinity.
            constexpr double kLimit = 0x1.ffffffp127;
            if (!(std::fabs(v) < kLimit)) ThrowWrongType(json, "a number in range");
        }
        out = static_cast<T>(v);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) ThrowWrongType(json, "an array");
        out.clear();
        out.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            try {
                Read(json[i], element);
            } catch (const JsonReadError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            } catch (const Json::exception& e) {
                throw JsonReadError("[" + std::to_string(i) + "]", e.what());
            }
            out.push_back(std::move(element));
        }
    } else if constexpr (std::is_enum_v<T>) {
        // As its underlying integer: nlohmann's own enum reading converts any number, so 1e30
        // would overflow the conversion.
        std::underlying_type_t<T> raw{};
        Read(json, raw);
        out = static_cast<T>(raw);
    } else {
        // Strings and records (through their from_json).
        json.get_to(out);
    }
}

inline void ExpectObject(const Json& json) {
    if (!json.is_object()) ThrowWrongType(json, "an object");
}

template <typename T>
void ReadField(const Json& json, const char* name, T& out) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        Read(*it, out);
    } catch (const JsonReadError& e) {
        throw e.Within(name);
    } catch (const Json::exception& e) {
        throw JsonReadError(name, e.what());
    }
}

}  // namespace JsonDetail

class JsonUtility {
public:
    // The record's saved form.
    template <typename T>
    static std::string ToJson(const T& record) {
        return Dump(JsonDetail::Write(record));
    }

    // Reads `text` into a fresh T. Never throws: on a parse or type error it logs one line naming
    // `context` (say, the store key the text came from), sets `out` to T{} and returns false.
    template <typename T>
    static bool TryFromJson(std::string_view text, T& out, std::string_view context) {
        try {
            T parsed{};
            Json json;
            std::string error;
            if (!ParseBounded(text, json, error)) {
                JsonDetail::LogReadError(context, error.c_str());
                out = T{};
                return false;
            }
            JsonDetail::Read(json, parsed);
            out = std::move(parsed);
            return true;
        } catch (const std::exception& e) {
            JsonDetail::LogReadError(context, e.what());
        } catch (...) {
            JsonDetail::LogReadError(context, "unknown error");
        }
        out = T{};
        return false;
    }

    // Parses untrusted text into a JSON value (bounded as ParseBounded), with the same error
    // handling as TryFromJson.
    static bool TryParse(std::string_view text, Json& out, std::string_view context);

    // No white space; invalid UTF-8 in strings is replaced rather than thrown on.
    static std::string Dump(const Json& json);
};

}  // namespace Engine

// Calls macro(field) for every field name given (up to 256).
#define AISLES_JSON_PARENS ()
#define AISLES_JSON_EXPAND(...) \
    AISLES_JSON_EXPAND3(AISLES_JSON_EXPAND3(AISLES_JSON_EXPAND3(AISLES_JSON_EXPAND3(__VA_ARGS__))))
#define AISLES_JSON_EXPAND3(...) \
    AISLES_JSON_EXPAND2(AISLES_JSON_EXPAND2(AISLES_JSON_EXPAND2(AISLES_JSON_EXPAND2(__VA_ARGS__))))
#define AISLES_JSON_EXPAND2(...) \
    AISLES_JSON_EXPAND1(AISLES_JSON_EXPAND1(AISLES_JSON_EXPAND1(AISLES_JSON_EXPAND1(__VA_ARGS__))))
#define AISLES_JSON_EXPAND1(...) __VA_ARGS__
#define AISLES_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(AISLES_JSON_EXPAND(AISLES_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define AISLES_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(AISLES_JSON_FOR_EACH_AGAIN AISLES_JSON_PARENS(macro, __VA_ARGS__))
#define AISLES_JSON_FOR_EACH_AGAIN() AISLES_JSON_FOR_EACH_STEP

#define AISLES_JSON_WRITE_FIELD(field) aislesJson[#field] = ::Engine::JsonDetail::Write(aislesRecord.field);
#define AISLES_JSON_READ_FIELD(field) ::Engine::JsonDetail::ReadField(aislesJson, #field, aislesRecord.field);

// Declares to_json and from_json for a record with public fields, keys in the order given.
#define AISLES_JSON_RECORD(Type, ...)                                                              \
    [[maybe_unused]] inline void to_json(::Engine::Json& aislesJson, const Type& aislesRecord) {   \
        aislesJson = ::Engine::Json::object();                                                     \
        AISLES_JSON_FOR_EACH(AISLES_JSON_WRITE_FIELD, __VA_ARGS__)                                 \
    }                                                                                              \
    [[maybe_unused]] inline void from_json(const ::Engine::Json& aislesJson, Type& aislesRecord) { \
        ::Engine::JsonDetail::ExpectObject(aislesJson);                                            \
        AISLES_JSON_FOR_EACH(AISLES_JSON_READ_FIELD, __VA_ARGS__)                                  \
    }
