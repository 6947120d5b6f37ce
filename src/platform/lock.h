// Process-local locks standing in for the library's named one-unit semaphores.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace oc {

// A one-unit lock that records its owner thread. The number is kept only as a label ("sem%d").
class Lock {
public:
    explicit Lock(int number) : number_(number) {}
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Waits at most timeoutMs (negative: without limit). Returns 1 when taken, -1 when the time ran out.
    int acquire(int timeoutMs = -1);
    void release();
    // True when the calling thread holds the lock.
    bool heldByCaller() const { return owner_.load() == std::this_thread::get_id(); }
    int number() const { return number_; }

private:
    std::timed_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int number_;
};

// Takes a lock for a scope. When the calling thread already holds it, the scope proceeds without
// waiting and leaves the lock held on exit (owner re-entry). `taken()` is false when the wait timed out.
class ScopedLock {
public:
    explicit ScopedLock(Lock& lock, int timeoutMs = -1);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    bool taken() const { return reentered_ || acquired_; }

private:
    Lock& lock_;
    bool reentered_ = false;
    bool acquired_ = false;
};

}  // namespace oc
