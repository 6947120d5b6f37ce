/*
 * Wraps malloc, realloc and free so that a failed allocation asks the installed retry handler,
 * with a message on the machine's memory state, and loops while it answers yes. Zero-byte requests
 * share one static byte. An optional ceiling fakes failures for tests, and a flag allows only one
 * open question at a time.
 */
#include "platform/memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace oc {
namespace {

// The address returned for zero bytes; checkedRealloc and checkedFree recognise it and never pass
// it to free.
unsigned char g_emptyBlock[1];
std::atomic<RetryHandler> g_retryHandler{nullptr};
std::atomic<bool> g_questionOpen{false};
// 0 means no ceiling; otherwise any request above it fails without calling malloc or realloc.
std::atomic<std::size_t> g_ceiling{0};

bool overCeiling(std::size_t bytes) {
    std::size_t ceiling = g_ceiling.load();
    return ceiling != 0 && bytes > ceiling;
}

// Reads a "Key:   value kB" line of /proc/meminfo; 0 when unavailable.
unsigned long long memInfoKilobytes(const char* key) {
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) return 0;
    char line[256];
    unsigned long long value = 0;
    std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::strtoull(line + keyLength + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Groups digits from the right: for 1234567 the size is 7, so commas go before indices 1 and 4,
// giving 1,234,567.
std::string withThousandsSeparators(unsigned long long number) {
    std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Asks whether to retry; clears the open-question flag again before returning.
bool askRetry(std::size_t bytes) {
    // exchange sets the flag and returns its old value. A second question while one is open, from
    // another thread or from inside the handler, therefore declines at once.
    if (g_questionOpen.exchange(true)) return false;
    RetryHandler handler = g_retryHandler.load();
    bool retry = handler != nullptr && handler(outOfMemoryMessage(bytes).c_str());
    g_questionOpen.store(false);
    return retry;
}

}  // namespace

void setOutOfMemoryRetryHandler(RetryHandler handler) { g_retryHandler.store(handler); }

void setAllocationCeilingForTesting(std::size_t bytes) { g_ceiling.store(bytes); }

std::string outOfMemoryMessage(std::size_t bytes) {
    unsigned long long totalKb = memInfoKilobytes("MemTotal");
    unsigned long long freeKb = memInfoKilobytes("MemAvailable");
    // Percent of memory in use: with 16,000,000 kB total and 4,000,000 kB available, 100 - 25
    // gives 75. An unreadable total gives 0.
    int load = totalKb == 0 ? 0 : static_cast<int>(100 - (freeKb * 100) / totalKb);
    char text[512];
    // Sizes are shown in whole megabytes (bytes >> 20, kilobytes >> 10), so 1,572,864 bytes shows
    // as 1.
    std::snprintf(text, sizeof text,
                  "Out of memory allocating %s MBytes!\n\nYou are at %d%% memory capacity with %s MBytes free\n"
                  " and a total memory size of %s MBytes\n\nYou can try exiting other applications to free up "
                  "memory.\n\nShould Oculane retry the allocation?",
                  withThousandsSeparators(bytes >> 20).c_str(), load,
                  withThousandsSeparators(freeKb >> 10).c_str(), withThousandsSeparators(totalKb >> 10).c_str());
    return text;
}

void* checkedAlloc(std::size_t bytes) {
    // Returned before the loop, so zero bytes never reach malloc or the retry question.
    if (bytes == 0) return g_emptyBlock;
    for (;;) {
        void* block = overCeiling(bytes) ? nullptr : std::malloc(bytes);
        if (block != nullptr) return block;
        if (!askRetry(bytes)) return nullptr;
    }
}

void* checkedRealloc(void* block, std::size_t bytes) {
    // A null or shared-empty block holds nothing to keep, so this is a plain allocation; with zero
    // bytes it yields the shared byte again.
    if (block == nullptr || block == g_emptyBlock) {
        void* fresh = checkedAlloc(bytes);
        return fresh;
    }
    if (bytes == 0) {
        std::free(block);
        return g_emptyBlock;
    }
    for (;;) {
        // A failing realloc leaves the original block allocated, so a declined retry returns null
        // with the caller's block still valid.
        void* grown = overCeiling(bytes) ? nullptr : std::realloc(block, bytes);
        if (grown != nullptr) return grown;
        if (!askRetry(bytes)) return nullptr;
    }
}

void checkedFree(void* block) {
    if (block != nullptr && block != g_emptyBlock) std::free(block);
}

}  // namespace oc
