/*
 * Stores a filter's criterion parameters as ordered name/text pairs, matched without regard to
 * case. `set` replaces the first match or appends a new pair. The readers resolve the stored text
 * against the variable store at every call, or return the caller's default when the name is
 * absent.
 */
#include "modules/blob/filter/filter_entry.h"

#include <strings.h>

#include "vars/value_text.h"

namespace oc::blob {

const std::string* FilterSpec::find(const char* key) const {
    for (const auto& [name, value] : parameters) {
        // The first case-insensitive match wins; `set` updates that same pair, so both always
        // agree on which entry a name means.
        if (strcasecmp(name.c_str(), key) == 0) return &value;
    }
    return nullptr;
}

void FilterSpec::set(const char* key, std::string value) {
    for (auto& [name, stored] : parameters) {
        if (strcasecmp(name.c_str(), key) == 0) {
            stored = std::move(value);
            return;
        }
    }
    parameters.emplace_back(key, std::move(value));
}

std::string FilterSpec::text(const char* key, const char* defaultText) const {
    const std::string* stored = find(key);
    // Resolved text is written into this 256-byte buffer, and resolveText is told its size.
    char resolved[256];
    resolveText(stored != nullptr ? stored->c_str() : defaultText, resolved, sizeof resolved);
    return resolved;
}

std::int32_t FilterSpec::integer(const char* key, std::int32_t defaultValue) const {
    const std::string* stored = find(key);
    return stored != nullptr ? resolveInteger(stored->c_str()) : defaultValue;
}

float FilterSpec::number(const char* key, float defaultValue) const {
    const std::string* stored = find(key);
    return stored != nullptr ? resolveFloat(stored->c_str()) : defaultValue;
}

}  // namespace oc::blob
