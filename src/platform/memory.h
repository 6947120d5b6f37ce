// Allocation of large buffers with the out-of-memory retry question.
#pragma once
#include <cstddef>
#include <string>

namespace oc {

// Answers the question "Should Oculane retry the allocation?" shown with `message`; true retries.
// The default handler answers No. A host may install its own (for example to free caches first).
using RetryHandler = bool (*)(const char* message);
void setOutOfMemoryRetryHandler(RetryHandler handler);  // null restores the default

// Allocates `bytes`; zero bytes yield a shared empty byte (never null). On failure the retry
// handler is asked, as often as it says yes; null when it declines or while a question is open.
void* checkedAlloc(std::size_t bytes);
// Resizes a block from checkedAlloc with the same question; null (the old block kept) on failure.
void* checkedRealloc(void* block, std::size_t bytes);
// Frees a block from checkedAlloc or checkedRealloc; the shared empty byte and null are ignored.
void checkedFree(void* block);

// The text of the retry question for an allocation of `bytes`, with the machine's memory status.
std::string outOfMemoryMessage(std::size_t bytes);

// Tests only: allocations above `bytes` fail as if memory ran out (0 lifts the ceiling).
void setAllocationCeilingForTesting(std::size_t bytes);

}  // namespace oc
