// The time words the statement modules understand ("[Now]", "[Yesterday]", "[5 min ago]", ...) and
// the "MM/DD/YYYY HH:MI:SS" texts they stand for.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace oc::modules {

// Seconds before now that a time word names, compared without regard to case; none for other texts.
std::optional<int> timeWordOffset(const char* text);
// Local time `secondsAgo` before `now` as "MM/DD/YYYY HH:MI:SS".
std::string formatTimeAgo(std::time_t now, int secondsAgo);
// The time a time word stands for, formatted; none for other texts.
std::optional<std::string> timeWordText(const char* text);
// Reads "MM/DD/YYYY HH:MI:SS" (the time may be left out) as seconds since 01/01/1970 of the same
// calendar, so that dates order and subtract as points in time; none when the text is no such date.
std::optional<std::int64_t> parseDateTime(const char* text);

}  // namespace oc::modules
