// One filter of the blob filter: a criterion with its parameters and the thresholds that decide
// which rated blobs go on to the next filter.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace oc::blob {

constexpr std::uint32_t kFilterRecords = 57600;  // labels 1 ... 57599; record 0 never describes a blob
constexpr int kMaxFiltersPerTab = 64;
constexpr int kMaxResults = 16384;

struct FilterSpec {
    int criterion = 0;
    // Criterion parameters in saved order ("minimum_size" = "100"). Keys beginning with '_' are
    // caches the criterion fills itself; they are never saved.
    std::vector<std::pair<std::string, std::string>> parameters;
    // Both thresholds stay texts and are converted at every run, so a host may store them in any
    // number form (or as a variable name).
    std::string countThreshold = "0";
    std::string weightThreshold = "1.0";
    bool createArray = false;
    bool invertThreshold = false;
    bool invertCount = false;

    // The stored text of a parameter (names compared without regard to case); null when absent.
    const std::string* find(const char* key) const;
    // Replaces the parameter's text, or appends the parameter.
    void set(const char* key, std::string value);
    // The parameter resolved now against the variable store: a number, a variable name or a
    // bracketed expression. An absent parameter reads as `defaultText` (or the default value).
    std::string text(const char* key, const char* defaultText = "") const;  // "[name]" -> its text
    std::int32_t integer(const char* key, std::int32_t defaultValue = 0) const;
    float number(const char* key, float defaultValue = 0.0f) const;
};

}  // namespace oc::blob
