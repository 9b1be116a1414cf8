/*
 * Does the text work behind JSON reading and writing: floats become short decimals and failures
 * become one-line messages. When parsing fails, ParseBounded joins a place from PlaceOf to a
 * reason from ParseProblem; TooDeepAt finds the place when the nesting limit was the cause. Type
 * errors start in ThrowWrongType with an empty path, which Within lengthens at each enclosing
 * field or element on the way out.
 */
#include "platform/json/JsonUtility.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"

namespace Engine {

// The base class is initialised first, so the message is built before the members move the strings
// away.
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

// Widened directly, 0.1f would print as 0.10000000149011612; going through its shortest text,
// "0.1", gives the double that prints as 0.1.
double FloatForJson(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    // Reading the decimal through a double rounds twice; for the rare float where that lands on
    // the neighbour, write the float's exact value instead.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

std::string PlaceOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // The parser's offset counts the byte it stopped on; name that byte.
    if (column > 1) --column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The 65th nested bracket is the first past the limit. In a text of opening brackets alone it sits
// at index 64 and gives 65, the count of bytes read that PlaceOf expects.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string ParseProblem(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    // "parse error at line 1, column 3: syntax error ..." -> "syntax error ..."; we say the place.
    if (what.rfind("parse error", 0) == 0) {
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    // The matched prefix is 23 characters long, so substr keeps what follows it, the number
    // itself.
    if (what.rfind("number overflow parsing", 0) == 0) what = "number out of range" + what.substr(23);
    return what;
}

void LogReadError(std::string_view context, const char* what) {
    Log::Warn("Could not read the JSON of '{}': {}", context, what);
}

// Integers are shown by value, since one that is out of range still has the right type: 300 read
// into an int8_t gives "expected an integer in range, found 300".
void ThrowWrongType(const Json& json, const char* wanted) {
    std::string found = json.is_number_float()     ? std::string("a floating-point number")
                        : json.is_number_integer() ? json.dump()
                                                   : std::string(json.type_name());
    throw JsonReadError("", std::string("expected ") + wanted + ", found " + found);
}

}  // namespace JsonDetail

bool JsonUtility::TryParse(std::string_view text, Json& out, std::string_view context) {
    std::string error;
    if (ParseBounded(text, out, error)) return true;
    JsonDetail::LogReadError(context, error.c_str());
    return false;
}

std::string JsonUtility::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
