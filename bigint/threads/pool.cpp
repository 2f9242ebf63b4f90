// The pool: workers started lazily, the first time a caller's count asks
// for more of them than exist (never more than the largest count asked for
// less one, the caller being the other), and joined when the process ends (the pool is a
// function-local static), so that no thread outlives it. Jobs queue in
// order; a worker takes the next unclaimed task of the oldest job, the
// caller takes tasks of its own job until none is left, then waits for the
// ones the workers hold. A task may start a job of its own (its count is the
// one of the job it belongs to): every job that a thread waits for has its
// tasks all claimed by threads that are running them, so waits nest as a tree
// and never close a cycle. Tasks are coarse (a transform of 2^16 points or
// more), so one mutex for claiming costs nothing measurable.
#include "threads/pool.h"

#include "bigint.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<unsigned> process_threads{1};
thread_local unsigned scoped_threads = 0;  // 0: no scope open on this thread

struct Job {
    const std::function<void(std::size_t)>* task;
    std::size_t count;
    unsigned threads;          // the caller's count, which its tasks inherit
    std::size_t next = 0;      // the first task not yet claimed
    std::size_t finished = 0;  // tasks run or skipped
    std::exception_ptr error;
    std::condition_variable done;
};

class Pool {
public:
    ~Pool()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    void run(Job& job, unsigned threads)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (workers_.size() + 1 < threads)
            workers_.emplace_back([this] { work(); });
        jobs_.push_back(&job);
        lock.unlock();
        wake_.notify_all();
        lock.lock();
        while (job.next < job.count)
            run_one(job, lock, false);
        job.done.wait(lock, [&] { return job.finished == job.count; });
    }

private:
    void work()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;  // stopping, nothing left
            run_one(*jobs_.front(), lock, true);
        }
    }

    // Claims and runs one task of `job` (which has one unclaimed), the lock
    // held on entry and exit but not while the task runs.
    void run_one(Job& job, std::unique_lock<std::mutex>& lock, bool worker)
    {
        const std::size_t i = job.next++;
        if (job.next == job.count)
            jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
        lock.unlock();
        std::exception_ptr error;
        try {
            struct Restore {
                unsigned value;
                ~Restore() { scoped_threads = value; }
            } restore{scoped_threads};
            scoped_threads = job.threads;
            if (bigint_detail::task_hook != nullptr)
                bigint_detail::task_hook(i, worker);
            (*job.task)(i);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        ++job.finished;
        if (error != nullptr) {
            if (job.error == nullptr)
                job.error = error;
            if (job.next < job.count) {  // skip the rest
                job.finished += job.count - job.next;
                job.next = job.count;
                jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
            }
        }
        if (job.finished == job.count)
            job.done.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> jobs_;  // jobs with unclaimed tasks, oldest first
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

}  // namespace

namespace bigint {

void set_thread_count(unsigned count) { process_threads = std::max(count, 1u); }

unsigned thread_count()
{
    return scoped_threads != 0 ? scoped_threads : process_threads.load();
}

ThreadScope::ThreadScope(unsigned count) : saved_(scoped_threads)
{
    scoped_threads = std::max(count, 1u);
}

ThreadScope::~ThreadScope() { scoped_threads = saved_; }

}  // namespace bigint

namespace bigint_detail {

void (*task_hook)(std::size_t, bool) = nullptr;

unsigned usable_threads() { return bigint::thread_count(); }

void run_tasks(std::size_t count, const std::function<void(std::size_t)>& task)
{
    const unsigned threads = usable_threads();
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    Job job;
    job.task = &task;
    job.count = count;
    job.threads = threads;
    // Workers for the whole count, not only this job's tasks: the tasks may
    // start jobs of their own.
    pool().run(job, threads);
    if (job.error != nullptr)
        std::rethrow_exception(job.error);
}

}  // namespace bigint_detail
