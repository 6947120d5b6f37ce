/*
 * Implements the owner-recording lock and its scope guard. Acquire stores the taking thread,
 * release clears it, and ScopedLock skips both when the caller already owns the lock.
 */
#include "platform/lock.h"

#include <chrono>

namespace oc {

int Lock::acquire(int timeoutMs) {
    if (timeoutMs < 0) {
        mutex_.lock();
    } else if (!mutex_.try_lock_for(std::chrono::milliseconds(timeoutMs))) {
        return -1;
    }
    owner_.store(std::this_thread::get_id());
    return 1;
}

void Lock::release() {
    // Cleared before unlocking. Cleared after, it could erase the id that a thread taking the lock
    // in between had just stored.
    owner_.store(std::thread::id());
    mutex_.unlock();
}

ScopedLock::ScopedLock(Lock& lock, int timeoutMs) : lock_(lock) {
    if (lock_.heldByCaller())
        reentered_ = true;
    else
        acquired_ = lock_.acquire(timeoutMs) == 1;
}

ScopedLock::~ScopedLock() {
    if (acquired_) lock_.release();
}

}  // namespace oc
