// The pool: workers started lazily, the first time a caller's count asks
// for more of them than exist (never more than the largest count asked for
// less one, the caller being the other), and joined when the process ends (the pool is a
// function-local static), so that no thread outlives it. Jobs queue in
// order; a worker takes the next unclaimed task of the oldest job, the
// caller takes tasks of its own job until none is left, then, until the
// ones the workers hold have finished, tasks of the jobs those tasks start. A task may start a job of its own (its count is the
// one of the job it belongs to): every job that a thread waits for has its
// tasks all claimed by threads that are running them, and a waiting thread
// only takes tasks on top of its stack, so waits nest as a tree and never
// close a cycle. Tasks are coarse (a transform of 2^16 points or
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
    const Job* parent;  // the job whose task started this one, or null
    const std::function<void(std::size_t)>* task;
    std::size_t count;
    unsigned threads;          // the caller's count, which its tasks inherit
    std::size_t next = 0;      // the first task not yet claimed
    std::size_t finished = 0;  // tasks run or skipped
    std::exception_ptr error;
};

thread_local const Job* running_job = nullptr;  // the job of the task this thread runs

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
        // Until the tasks the workers hold have finished, help with the jobs
        // that they start: a caller that only waited would leave its core
        // idle while a worker runs a long task's own job alone.
        for (;;) {
            Job* help = nullptr;
            wake_.wait(lock, [&] {
                if (job.finished == job.count)
                    return true;
                help = descendant(job);
                return help != nullptr;
            });
            if (job.finished == job.count)
                return;
            run_one(*help, lock, true);
        }
    }

private:
    // The oldest job with unclaimed tasks that a task of `job` started, or
    // one of theirs.
    Job* descendant(const Job& job) const
    {
        for (Job* j : jobs_)
            for (const Job* up = j->parent; up != nullptr; up = up->parent)
                if (up == &job)
                    return j;
        return nullptr;
    }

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
                const Job* job;
                ~Restore()
                {
                    scoped_threads = value;
                    running_job = job;
                }
            } restore{scoped_threads, running_job};
            scoped_threads = job.threads;
            running_job = &job;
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
            wake_.notify_all();  // its caller may be waiting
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
    job.parent = running_job;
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
