// A strict reader for the JSON the host writes: objects, arrays, strings and numbers (no literals).
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host_test {

struct JsonValue {
    enum class Kind { String, Number, Object, Array };
    Kind kind = Kind::String;
    std::string text;                                         // a string's decoded text, a number as written
    std::vector<std::pair<std::string, JsonValue>> members;  // an object's members, in order
    std::vector<JsonValue> elements;                         // an array's elements

    // The member of that name, or null.
    const JsonValue* find(const std::string& name) const;
};

// The value that makes up the whole text (whitespace around it allowed); nullopt when the text is
// not valid JSON of that subset.
std::optional<JsonValue> readJson(const std::string& text);

}  // namespace host_test
