// Catalog texts composed at compile time.
//
// A module's inputs text is constant text with static storage. Parts of it that the code already
// holds as tables (colour names, font sizes, marker shapes, result types) or as ranges it clamps to
// are produced from those tables and ranges instead of being typed again:
//
//     constexpr IntRange kHysteresisRange{0, 255};
//     constexpr auto kInputs = catalogText(
//         "hysteresis,int,", rangeOptions<kHysteresisRange>(), ",Hysteresis,Options,The allowed ...\n",
//         "color_index,list,", kColorOptions, ",Color,Display,The color to draw with\n");
//     ... kInputs.c_str() ...
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace oc {

// A text of N - 1 characters and its terminating NUL, built at compile time.
template <std::size_t N>
struct ConstText {
    char chars[N] = {};

    static constexpr std::size_t length() { return N - 1; }
    constexpr const char* c_str() const { return chars; }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

namespace catalog_text_detail {

template <class Part>
struct PartLength;
template <std::size_t N>
struct PartLength<char[N]> {
    static constexpr std::size_t value = N - 1;
};
template <std::size_t N>
struct PartLength<ConstText<N>> {
    static constexpr std::size_t value = N - 1;
};

template <std::size_t N>
constexpr std::string_view viewOf(const char (&literal)[N]) {
    return {literal, N - 1};
}
template <std::size_t N>
constexpr std::string_view viewOf(const ConstText<N>& text) {
    return text.view();
}

constexpr std::size_t decimalLength(long long value) {
    std::size_t length = value < 0 ? 2 : 1;
    for (long long rest = value < 0 ? -value : value; rest >= 10; rest /= 10) ++length;
    return length;
}

// Writes `value` in decimal at `out`; returns the position after it.
constexpr char* writeDecimal(char* out, long long value) {
    if (value < 0) *out++ = '-';
    const std::size_t digits = decimalLength(value) - (value < 0 ? 1 : 0);
    unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    for (std::size_t i = digits; i > 0; --i, rest /= 10) out[i - 1] = static_cast<char>('0' + rest % 10);
    return out + digits;
}

constexpr char* writeText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

}  // namespace catalog_text_detail

// The parts (string literals and ConstTexts) joined into one ConstText.
template <class... Parts>
constexpr auto catalogText(const Parts&... parts) {
    ConstText<(catalog_text_detail::PartLength<Parts>::value + ... + 1)> text;
    char* out = text.chars;
    for (std::string_view part : {catalog_text_detail::viewOf(parts)...})
        out = catalog_text_detail::writeText(out, part);
    return text;
}

namespace catalog_text_detail {

// The captions of the values First ... Last separated by ';', each behind "value:" when
// `withValues` is set.
template <int First, int Last, auto caption, bool withValues>
constexpr auto optionList() {
    static_assert(First <= Last);
    constexpr std::size_t length = [] {
        std::size_t n = 0;
        for (int value = First; value <= Last; ++value) {
            if (withValues) n += decimalLength(value) + 1;
            n += caption(value).size() + (value < Last ? 1 : 0);
        }
        return n;
    }();
    ConstText<length + 1> text;
    char* out = text.chars;
    for (int value = First; value <= Last; ++value) {
        if (withValues) {
            out = writeDecimal(out, value);
            *out++ = ':';
        }
        out = writeText(out, caption(value));
        if (value < Last) *out++ = ';';
    }
    return text;
}

}  // namespace catalog_text_detail

// The options of a list line for the values First ... Last: "First:caption;...;Last:caption", where
// caption(value) is the text shown for a value.
template <int First, int Last, auto caption>
constexpr auto indexedOptions() {
    return catalog_text_detail::optionList<First, Last, caption, true>();
}

// The options of an int_index line: the captions of First ... Last separated by ';' (the choice is
// stored as the caption's position).
template <int First, int Last, auto caption>
constexpr auto captionOptions() {
    return catalog_text_detail::optionList<First, Last, caption, false>();
}

// The inclusive range of an integer setting, as its catalog line states it and as the module
// clamps the value it reads.
struct IntRange {
    int low;
    int high;

    constexpr int clamp(int value) const { return std::clamp(value, low, high); }
};

// The options of an int line with this range: "low;high".
template <IntRange range>
constexpr auto rangeOptions() {
    static_assert(range.low <= range.high);
    ConstText<catalog_text_detail::decimalLength(range.low) + 1 + catalog_text_detail::decimalLength(range.high) + 1>
        text;
    char* out = catalog_text_detail::writeDecimal(text.chars, range.low);
    *out++ = ';';
    catalog_text_detail::writeDecimal(out, range.high);
    return text;
}

}  // namespace oc
