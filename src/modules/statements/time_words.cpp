// Time words and the date texts of the statement modules.
#include "modules/statements/time_words.h"

#include <array>
#include <cstdio>
#include <utility>

#include "vars/parse.h"

namespace oc::modules {

namespace {

// Each word is matched whole, ignoring case, and maps to a number of seconds before now.
// [Yesterday] is exactly 86400 seconds back, not the previous calendar day.
constexpr std::array<std::pair<const char*, int>, 15> kTimeWords{{
    {"[Now]", 0},
    {"[Yesterday]", 86400},
    {"[1 sec ago]", 1},
    {"[2 sec ago]", 2},
    {"[3 sec ago]", 3},
    {"[4 sec ago]", 4},
    {"[5 sec ago]", 5},
    {"[10 sec ago]", 10},
    {"[15 sec ago]", 15},
    {"[30 sec ago]", 30},
    {"[1 min ago]", 60},
    {"[5 min ago]", 300},
    {"[15 min ago]", 900},
    {"[30 min ago]", 1800},
    {"[1 hour ago]", 3600},
}};

// The strings count as equal only when both end together, so "[now]x" does not match "[Now]".
bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (CharClass::toUpper(static_cast<unsigned char>(*a)) != CharClass::toUpper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Days from 01/01/1970 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // The shifted year starts in March, so a leap day falls at its end. For 03/01/1970 this gives
    // era 4, yearOfEra 370, dayOfYear 0 and dayOfEra 135139, so the result is 719527 - 719468 = 59
    // days.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<int> timeWordOffset(const char* text) {
    if (text == nullptr) return std::nullopt;
    for (const auto& [word, seconds] : kTimeWords)
        if (sameIgnoringCase(text, word)) return seconds;
    return std::nullopt;
}

// Uses the local time zone and writes MM/DD/YYYY HH:MM:SS, the form that parseDateTime reads.
std::string formatTimeAgo(std::time_t now, int secondsAgo) {
    const std::time_t when = now - secondsAgo;
    std::tm local{};
    localtime_r(&when, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The current time is read on each call, so the same word gives a later text on later passes.
std::optional<std::string> timeWordText(const char* text) {
    const std::optional<int> offset = timeWordOffset(text);
    if (!offset) return std::nullopt;
    return formatTimeAgo(std::time(nullptr), *offset);
}

// A date is required and a time is optional, and without a time the result is midnight. No time
// zone is applied, so "03/01/1970 00:00:10" gives 59 * 86400 + 10 = 5097610.
std::optional<std::int64_t> parseDateTime(const char* text) {
    if (text == nullptr) return std::nullopt;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(text, " %2d/%2d/%4d%n", &month, &day, &year, &consumed) < 3) return std::nullopt;
    int timeConsumed = 0;
    if (std::sscanf(text + consumed, " %2d:%2d:%2d%n", &hour, &minute, &second, &timeConsumed) == 3)
        consumed += timeConsumed;
    // Seconds may reach 60, and the year is not range-checked.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || hour < 0 ||
        minute < 0 || second < 0)
        return std::nullopt;
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace oc::modules
