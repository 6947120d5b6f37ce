/*
 * Exercises the platform layer: a lock taken with timeouts and re-entered by its owner, checked
 * allocation with an out-of-memory retry handler and a test allocation ceiling, error reports
 * routed to a writer callback and a log file, processor count bounds, data file lookup, and the
 * clipboard. The retry handler, the ceiling and the error writer are process-wide, so a test that
 * installs one clears it again before it ends, which keeps later tests unaffected.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/clipboard.h"
#include "platform/lock.h"
#include "platform/memory.h"
#include "platform/report.h"
#include "platform/system.h"

namespace oc {
namespace {

TEST(Lock, TimedWaitFailsWhileAnotherThreadHoldsIt) {
    Lock lock(7);
    ASSERT_EQ(lock.acquire(), 1);
    // std::launch::async puts the timed acquire on another thread while this one holds the lock;
    // it must give up with -1.
    int result = std::async(std::launch::async, [&] { return lock.acquire(20); }).get();
    EXPECT_EQ(result, -1);
    lock.release();
    // The second thread releases what it took, so no finished thread is left holding the lock.
    result = std::async(std::launch::async, [&] {
                 int taken = lock.acquire(20);
                 if (taken == 1) lock.release();
                 return taken;
             }).get();
    EXPECT_EQ(result, 1);
}

TEST(Lock, OwnerReentersWithoutWaitingAndKeepsTheLock) {
    Lock lock(8);
    {
        ScopedLock outer(lock);
        ASSERT_TRUE(outer.taken());
        {
            // The owner re-enters even with a zero wait, and ending the inner scope does not drop
            // the outer hold.
            ScopedLock inner(lock, 0);
            EXPECT_TRUE(inner.taken());
        }
        EXPECT_TRUE(lock.heldByCaller());
    }
    EXPECT_FALSE(lock.heldByCaller());
}

// Record whether the retry handler was called and with what message, for the test to inspect.
bool g_retryAsked = false;
std::string g_retryMessage;
bool answerNoAndRemember(const char* message) {
    g_retryAsked = true;
    g_retryMessage = message;
    return false;
}

TEST(CheckedAlloc, ZeroBytesGiveTheSharedEmptyBlock) {
    void* first = checkedAlloc(0);
    void* second = checkedAlloc(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    checkedFree(first);  // ignored, must not crash
}

TEST(CheckedAlloc, FailureAsksTheHandlerAndYieldsNullWhenDeclined) {
    setOutOfMemoryRetryHandler(&answerNoAndRemember);
    // The 1 MiB ceiling makes the 5 MiB request fail, and the declining handler turns that into
    // nullptr.
    setAllocationCeilingForTesting(1 << 20);
    g_retryAsked = false;
    EXPECT_EQ(checkedAlloc(5u << 20), nullptr);
    EXPECT_TRUE(g_retryAsked);
    EXPECT_NE(g_retryMessage.find("Out of memory allocating 5 MBytes!"), std::string::npos);
    EXPECT_NE(g_retryMessage.find("Should Oculane retry the allocation?"), std::string::npos);

    void* block = checkedAlloc(64);
    ASSERT_NE(block, nullptr);
    // A realloc past the ceiling yields nullptr and keeps the old block, which is why block is
    // reallocated again afterwards.
    EXPECT_EQ(checkedRealloc(block, 2u << 20), nullptr);  // the old block stays valid
    block = checkedRealloc(block, 128);
    ASSERT_NE(block, nullptr);
    checkedFree(block);
    setAllocationCeilingForTesting(0);
    setOutOfMemoryRetryHandler(nullptr);
}

int g_answers = 0;
// Lifting the ceiling before answering yes lets the single retry succeed, so the handler runs
// exactly once.
bool answerYesOnceThenLiftCeiling(const char*) {
    ++g_answers;
    setAllocationCeilingForTesting(0);
    return true;
}

TEST(CheckedAlloc, RetriesWhileTheHandlerSaysYes) {
    setOutOfMemoryRetryHandler(&answerYesOnceThenLiftCeiling);
    setAllocationCeilingForTesting(16);
    g_answers = 0;
    void* block = checkedAlloc(4096);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(g_answers, 1);
    checkedFree(block);
    setOutOfMemoryRetryHandler(nullptr);
}

TEST(CheckedAlloc, MessageWritesMegabytesWithThousandsSeparators) {
    // 1234567 << 20 bytes is 1,234,567 MiB; rfind(..., 0) == 0 checks that the message begins with
    // that text.
    std::string message = outOfMemoryMessage(std::size_t(1234567) << 20);
    EXPECT_EQ(message.rfind("Out of memory allocating 1,234,567 MBytes!", 0), 0u);
}

std::string g_reported;
void rememberReport(const char* message) { g_reported = message; }

TEST(Report, ErrorGoesToTheVariableWriterAndTheLogWhenQuiet) {
    setErrorVariableWriter(&rememberReport);
    setenv("OCULANE_QUIET", "1", 1);
    // Removing the log first makes the first line read come from this report.
    std::remove("Oculane.log");
    reportError("Cannot open %s (%d)", "x.png", 2);
    EXPECT_EQ(g_reported, "Cannot open x.png (2)");
    std::ifstream log("Oculane.log");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_NE(line.find(" Cannot open x.png (2)"), std::string::npos);
    setErrorVariableWriter(nullptr);
}

TEST(Report, LongMessagesAreCutTo1023Characters) {
    setErrorVariableWriter(&rememberReport);
    std::string longText(3000, 'x');
    reportError("%s", longText.c_str());
    // A 3000-character text reaches the writer cut to 1023 characters.
    EXPECT_EQ(g_reported.size(), 1023u);
    setErrorVariableWriter(nullptr);
}

TEST(System, ProcessorCountIsWithinItsBounds) {
    EXPECT_GE(processorCount(), 1);
    EXPECT_LE(processorCount(), 32);
}

// An empty or missing name gives "". A file in the current directory comes back as given; one
// under OCULANE_HOME comes back as home + "/" + name, and is no longer found once the variable is
// unset.
TEST(System, DataFilesAreFoundInTheCurrentDirectoryThenInOculaneHome) {
    EXPECT_EQ(findDataFile("no/such/file.gif"), "");
    EXPECT_EQ(findDataFile(""), "");
    std::ofstream("here.dat") << "x";
    EXPECT_EQ(findDataFile("here.dat"), "here.dat");
    std::remove("here.dat");

    std::string home = testing::TempDir() + "oculane_home";
    std::system(("mkdir -p " + home + "/Fonts").c_str());
    std::ofstream(home + "/Fonts/probe.gif") << "x";
    setenv("OCULANE_HOME", home.c_str(), 1);
    EXPECT_EQ(findDataFile("Fonts/probe.gif"), home + "/Fonts/probe.gif");
    unsetenv("OCULANE_HOME");
    EXPECT_EQ(findDataFile("Fonts/probe.gif"), "");
}

TEST(Clipboard, KeepsTheLastText) {
    setClipboardText("first");
    setClipboardText("second\tline");
    EXPECT_EQ(clipboardText(), "second\tline");
}

}  // namespace
}  // namespace oc
