// The colour index and font-size tables, and the catalog options made from them.
//
// The parameter readers (core/parameters.cpp) read colour and font-size texts with these tables;
// module catalog texts offer the same entries as list options, so the names are written once.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/catalog_text.h"
#include "core/parameters.h"

namespace oc {

struct ColorIndexEntry {
    const char* name;  // what a module shows for the index; empty for 0 (none)
    std::uint8_t red, green, blue;
};

inline constexpr std::array<ColorIndexEntry, kColorIndexCount> kColorIndexTable = {{
    {"", 0, 0, 0},
    {"black", 0, 0, 0},
    {"blue", 0, 0, 255},
    {"green", 0, 255, 0},
    {"orange", 255, 180, 0},
    {"purple", 255, 0, 255},
    {"red", 255, 0, 0},
    {"white", 255, 255, 255},
    {"yellow", 255, 255, 0},
    {"gray", 128, 128, 128},
    {"light gray", 192, 192, 192},
    {"dark gray", 64, 64, 64},
}};

struct FontSizeEntry {
    const char* word;   // searched for in a font-size text
    const char* label;  // shown and stored
    int points;
};

inline constexpr std::array<FontSizeEntry, kFontSizeCount> kFontSizeTable = {{
    {"Tiny", "Tiny (6pt)", 6},
    {"Small", "Small (8pt)", 8},
    {"Normal", "Normal (10pt)", 10},
    {"Large", "Large (12pt)", 12},
    {"Huge", "Huge (24pt)", 24},
    {"Gigantic", "Gigantic (36pt)", 36},
    {"Ginormous", "Ginormous (48pt)", 48},
}};

// Colour lists offer the indexes 1 (black) ... 8 (yellow); the gray shades are not offered.
constexpr int kLastListedColor = 8;

constexpr std::string_view colorIndexCaption(int index) { return kColorIndexTable[index].name; }
constexpr std::string_view fontSizeCaption(int index) { return kFontSizeTable[index].label; }

// "1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow"
inline constexpr auto kColorOptions = indexedOptions<1, kLastListedColor, colorIndexCaption>();
// The same behind "0:none;", for colours that may be switched off.
inline constexpr auto kColorOptionsWithNone = catalogText("0:none;", kColorOptions);
// "0:Tiny (6pt);1:Small (8pt);...;6:Ginormous (48pt)"
inline constexpr auto kFontSizeOptions = indexedOptions<0, kFontSizeCount - 1, fontSizeCaption>();
// "Tiny (6pt);Small (8pt);...;Ginormous (48pt)", for int_index lines.
inline constexpr auto kFontSizeCaptions = captionOptions<0, kFontSizeCount - 1, fontSizeCaption>();

}  // namespace oc
