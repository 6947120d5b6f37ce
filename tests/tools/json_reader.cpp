/*
 * Parses JSON text into a JsonValue tree for tests by recursive descent. Reader keeps a reference
 * to the text and a cursor; readValue picks object, array, string or number from the next
 * character, and the object and array readers call it back for nested values. Anything not
 * starting with '{', '[' or '"' is read as a number, so a bare word fails. document succeeds only
 * when the whole text, apart from trailing whitespace, is consumed; readJson wraps it, and find
 * looks up object members.
 */
#include "tools/json_reader.h"

#include <cctype>

namespace host_test {

namespace {

class Reader {
public:
    // Only a reference is kept, so the text must outlive the Reader, as it does for the temporary
    // in readJson.
    explicit Reader(const std::string& text) : text_(text) {}

    // Trailing whitespace is allowed; any other leftover text makes the whole document fail.
    std::optional<JsonValue> document() {
        std::optional<JsonValue> value = readValue();
        skipSpace();
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    // At the end peek gives '\0', so callers compare characters without checking bounds first.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool isDigit() const { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }

    // Skips whitespace first and consumes the character only on a match.
    bool take(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++at_;
        return true;
    }

    std::optional<JsonValue> readValue() {
        skipSpace();
        JsonValue value;
        if (peek() == '{') {
            value.kind = JsonValue::Kind::Object;
            if (!readObject(value)) return std::nullopt;
        } else if (peek() == '[') {
            value.kind = JsonValue::Kind::Array;
            if (!readArray(value)) return std::nullopt;
        } else if (peek() == '"') {
            std::optional<std::string> text = readString();
            if (!text) return std::nullopt;
            // For a string the kind is not set here and keeps the value JsonValue is constructed
            // with.
            value.text = *text;
        } else {
            value.kind = JsonValue::Kind::Number;
            if (!readNumber(value.text)) return std::nullopt;
        }
        return value;
    }

    bool readObject(JsonValue& object) {
        // The result is ignored because readValue already saw '{'.
        take('{');
        if (take('}')) return true;
        do {
            // readString does not skip whitespace itself, so it is skipped here.
            skipSpace();
            std::optional<std::string> name = readString();
            if (!name || !take(':')) return false;
            std::optional<JsonValue> value = readValue();
            if (!value) return false;
            // Repeated names are all kept in order; find returns the first.
            object.members.emplace_back(*name, *value);
        } while (take(','));
        // After a trailing comma readString meets '}' and fails, so "{\"a\":1,}" is rejected.
        return take('}');
    }

    bool readArray(JsonValue& array) {
        take('[');
        // "[1,]" fails too: readValue sends ']' to readNumber, which finds no digit.
        if (take(']')) return true;
        do {
            std::optional<JsonValue> value = readValue();
            if (!value) return false;
            array.elements.push_back(*value);
        } while (take(','));
        return take(']');
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(std::string& number) {
        // The number is kept as its text and never converted. "01" reads only "0", leaving "1" for
        // the caller, where it fails.
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        if (peek() == '0') {
            ++at_;
        } else if (!readDigits()) {
            return false;
        }
        if (peek() == '.') {
            ++at_;
            if (!readDigits()) return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!readDigits()) return false;
        }
        number = text_.substr(start, at_ - start);
        return true;
    }

    bool readDigits() {
        const std::size_t start = at_;
        while (isDigit()) ++at_;
        return at_ > start;
    }

    std::optional<std::string> readString() {
        if (peek() != '"') return std::nullopt;
        ++at_;
        std::string out;
        while (!atEnd() && peek() != '"') {
            const char c = text_[at_++];
            // A raw control character inside a string is refused; it must be escaped.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            std::optional<char> escaped = readEscape();
            if (!escaped) return std::nullopt;
            out += *escaped;
        }
        // Reaching the end without a closing quote fails.
        if (atEnd()) return std::nullopt;
        ++at_;
        return out;
    }

    // The character after a backslash; \u escapes only below 0x80, which is all the host writes.
    std::optional<char> readEscape() {
        if (atEnd()) return std::nullopt;
        const char c = text_[at_++];
        switch (c) {
            case '"': case '\\': case '/': return c;
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'u': break;
            default: return std::nullopt;
        }
        if (at_ + 4 > text_.size()) return std::nullopt;
        const std::string hex = text_.substr(at_, 4);
        at_ += 4;
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
        const unsigned long code = std::stoul(hex, nullptr, 16);
        if (code >= 0x80) return std::nullopt;
        return static_cast<char>(code);
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

// Linear scan returning the first match; gives nullptr when the name is absent or the value has no
// members.
const JsonValue* JsonValue::find(const std::string& name) const {
    for (const auto& [key, value] : members)
        if (key == name) return &value;
    return nullptr;
}

// Yields nullopt for any malformed input instead of throwing.
std::optional<JsonValue> readJson(const std::string& text) { return Reader(text).document(); }

}  // namespace host_test
