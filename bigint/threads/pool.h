// The library's own pool of worker threads, private to it: long operations
// hand it independent tasks when the caller has allowed more than one thread
// (bigint::set_thread_count, bigint::ThreadScope in bigint.h).
#ifndef BIGINT_THREADS_POOL_H
#define BIGINT_THREADS_POOL_H

#include <cstddef>
#include <functional>

namespace bigint_detail {

// The threads the calling thread's operations may use: its ThreadScope's
// count where one is open, else the process-wide one; inside a task, the
// count of the caller that started its job.
unsigned usable_threads();

// Runs task(i) for every i < count, on at most usable_threads() threads, the
// caller among them, and returns once all have finished. With one usable
// thread or one task the tasks run in order on the caller. Tasks must be
// independent: each writes memory of its own. A task may call run_tasks in
// turn. The first exception a task
// throws (std::bad_alloc) is rethrown here once every task already started
// has finished; tasks not yet started are then skipped.
void run_tasks(std::size_t count, const std::function<void(std::size_t)>& task);

// Tests only: when set, called before each task with its index and whether a
// worker thread (not the caller) runs it, so that a test can make a worker's
// task throw.
extern void (*task_hook)(std::size_t index, bool worker);

}  // namespace bigint_detail

#endif  // BIGINT_THREADS_POOL_H
