// Several threads at once, each computing into its own numbers from operands
// that all of them read: products, squares, divisions, remainders and text in
// both bases, in place and through the value operators and streams, on every
// kernel set, against the same work done by one thread first. The sizes, from
// a few digits to 10^5, reach every engine: the schoolbooks, products by
// transform, Newton division, hexadecimal text by divide and conquer (with
// its per-thread powers) and the shelf of large blocks. Built by the tsan
// preset, ThreadSanitizer checks every access of the run for a data race; in
// every build the results must agree.
#include "bigint_probe.h"
#include "forced.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "threads/pool.h"
#include "transform/ntt.h"
#include "tuning.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>
#include <ios>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

struct Operands {
    BigInt a, b;  // a the dividend, b the divisor and the other factor
    BigInt c;     // a short factor, for products cut into blocks by choice
};

struct Results {
    BigInt product, square, quotient, remainder, modulo, from_hex, from_decimal;
    std::string hex, decimal;
    // The value layer: operators building new values, and a formatted stream.
    BigInt value_product, value_quotient, value_remainder;
    std::string streamed;
};

// What one thread computes from shared, read-only operands.
Results work(const Operands& o)
{
    Results r;
    r.product = o.a;
    r.product *= o.b;
    r.square = o.b;
    r.square *= r.square;
    r.quotient = o.a;
    r.quotient.divide(o.b, r.remainder);
    r.modulo = o.a;
    r.modulo.modulo(o.b);
    r.hex = r.product.to_string(true);
    r.decimal = r.product.to_string(false);
    r.from_hex.parse(r.hex, true);
    r.from_decimal.parse(r.decimal, false);
    r.value_product = o.a * o.b;
    r.value_quotient = o.a / o.b;
    r.value_remainder = o.a % o.b;
    std::ostringstream out;
    out << std::hex << std::showbase << formatted(r.value_quotient);
    r.streamed = out.str();
    return r;
}

// The first difference between two results, empty when there is none.
std::string difference(const Results& got, const Results& want)
{
    const struct {
        const char* what;
        const BigInt &got, &want;
    } values[] = {
        {"product", got.product, want.product},
        {"square", got.square, want.square},
        {"quotient", got.quotient, want.quotient},
        {"remainder", got.remainder, want.remainder},
        {"modulo", got.modulo, want.modulo},
        {"hexadecimal text read back", got.from_hex, want.product},
        {"decimal text read back", got.from_decimal, want.product},
        {"operator *", got.value_product, want.value_product},
        {"operator /", got.value_quotient, want.value_quotient},
        {"operator %", got.value_remainder, want.value_remainder},
    };
    for (const auto& v : values)
        if (!(v.got == v.want))
            return v.what;
    if (got.hex != want.hex)
        return "hexadecimal text";
    if (got.decimal != want.decimal)
        return "decimal text";
    if (got.streamed != want.streamed)
        return "hexadecimal stream output";
    return "";
}

}  // namespace

TEST(Threads, ConcurrentResultsMatchOneThreadsOnEveryKernelSet)
{
    const std::uint64_t seed = test_seed() + 21;
    RandomOperands rnd(seed);
    // Digits of the dividend and of the divisor: the divisor of the last two is
    // past every set's transform and Newton thresholds (5000 and 2600 cells at
    // most), the texts past the hexadecimal leaf of 768 digits from the third.
    const struct {
        std::size_t a, b;
    } sizes[] = {{1, 1}, {30, 7}, {2000, 900}, {13000, 6000}, {100000, 40000}};
    std::vector<Operands> operands;
    for (const auto& s : sizes) {
        Operands o;
        set_decimal(o.a, rnd.signed_text(s.a));
        set_decimal(o.b, "-" + rnd.digits(s.b));
        operands.push_back(std::move(o));
    }

    std::string ran;
    for (const auto isa : kKernelSets) {
        if (!bigint_detail::isa_available(isa))
            continue;
        ran += std::string(" ") + isa_name(isa);
        // Set before the threads start and restored after they are joined, as
        // the library's switches must be.
        const ForcedIsa forced(isa);
        std::vector<Results> want;
        for (const Operands& o : operands)
            want.push_back(work(o));

        // Thread t starts at case t, so that different sizes run at once.
        std::vector<std::string> found(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (std::size_t k = 0; k < operands.size() && found[t].empty(); ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t)) % operands.size();
                    const std::string d = difference(work(operands[i]), want[i]);
                    if (!d.empty())
                        found[t] = d + " of case " + std::to_string(i);
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(found[t], "") << isa_name(isa) << ", thread " << t << ", seed " << seed;
    }
    std::printf("kernel sets run concurrently:%s\n", ran.c_str());
}

// --- Threads inside one operation ---------------------------------------------

namespace {

// What one thread count must give: a product and a square past the
// threaded transform length, a long division (Newton's, built on products),
// and hexadecimal text both ways.
struct InnerResults {
    BigInt product, square, unbalanced, quotient, remainder, from_hex;
    std::string hex;
    BigInt nines;  // (10^25000 - 1)^2: carries through runs of nines across pieces
};

InnerResults inner_work(const Operands& o)
{
    InnerResults r;
    r.product = o.a;
    r.product *= o.b;
    r.square = o.a;
    r.square *= r.square;
    r.unbalanced = r.square;
    r.unbalanced *= o.c;
    r.quotient = r.product;
    r.quotient += o.a;
    r.quotient.divide(o.b, r.remainder);
    r.hex = o.a.to_string(true);
    r.from_hex.parse(r.hex, true);
    set_decimal(r.nines, std::string(25000, '9'));
    r.nines *= r.nines;
    return r;
}

std::string inner_difference(const InnerResults& got, const InnerResults& want)
{
    if (!(got.product == want.product))
        return "product";
    if (!(got.square == want.square))
        return "square";
    if (!(got.unbalanced == want.unbalanced))
        return "unbalanced product";
    if (!(got.quotient == want.quotient) || !(got.remainder == want.remainder))
        return "division";
    if (got.hex != want.hex)
        return "hexadecimal text";
    if (!(got.from_hex == want.from_hex))
        return "hexadecimal text read back";
    if (!(got.nines == want.nines))
        return "square of nines";
    return "";
}

std::atomic<std::size_t> worker_tasks{0};
void count_worker_tasks(std::size_t, bool worker)
{
    if (worker)
        ++worker_tasks;
}

Operands inner_operands(std::uint64_t seed)
{
    RandomOperands rnd(seed);
    Operands o;
    set_decimal(o.a, rnd.signed_text(40000));
    set_decimal(o.b, "-" + rnd.digits(17000));
    set_decimal(o.c, rnd.digits(6000));
    return o;
}

}  // namespace

TEST(ThreadCount, ProcessWideAndScopedCounts)
{
    EXPECT_EQ(bigint::thread_count(), 1u) << "one thread by default";
    bigint::set_thread_count(3);
    EXPECT_EQ(bigint::thread_count(), 3u);
    {
        const bigint::ThreadScope outer(5);
        EXPECT_EQ(bigint::thread_count(), 5u);
        {
            const bigint::ThreadScope inner(0);
            EXPECT_EQ(bigint::thread_count(), 1u) << "0 counts as 1";
        }
        EXPECT_EQ(bigint::thread_count(), 5u);
        unsigned elsewhere = 0;
        std::thread([&] { elsewhere = bigint::thread_count(); }).join();
        EXPECT_EQ(elsewhere, 3u) << "a scope holds for its own thread only";
    }
    EXPECT_EQ(bigint::thread_count(), 3u);
    bigint::set_thread_count(0);
    EXPECT_EQ(bigint::thread_count(), 1u);
}

// Every count from 1 to 8 against one thread, on every kernel set, with the
// threads taken from 2^10 points on: products in one block, wrapped, cut
// into blocks by choice (80,000 by 6,000 digits) and (with the longest
// transform cut to 2^12 points) past the longest transform, the last also
// reached by the division's and the conversions' products.
TEST(ThreadCount, EveryCountGivesTheOneThreadResultOnEveryKernelSet)
{
    const std::uint64_t seed = test_seed() + 22;
    const Operands o = inner_operands(seed);
    const Forced<int> low(bigint_detail::threaded_transform_log, 10);
    const Forced<void (*)(std::size_t, bool)> hook(bigint_detail::task_hook, count_worker_tasks);
    worker_tasks = 0;
    for (const auto isa : kKernelSets) {
        if (!bigint_detail::isa_available(isa))
            continue;
        const ForcedIsa forced(isa);
        for (const int log_limit : {bigint_detail::ntt::kMaxLog, 12}) {
            const Forced<int> limit(bigint_detail::transform_log_limit, log_limit);
            const InnerResults want = inner_work(o);
            for (unsigned count = 2; count <= 8; ++count) {
                const bigint::ThreadScope scope(count);
                EXPECT_EQ(inner_difference(inner_work(o), want), "")
                    << isa_name(isa) << ", longest transform 2^" << log_limit << ", " << count
                    << " threads, seed " << seed;
            }
        }
    }
    EXPECT_GT(worker_tasks.load(), 0u) << "the workers took tasks";
}

// Several callers at once, each letting its operations use three threads of
// the one pool: the jobs queue and interleave there.
TEST(ThreadCount, CallersShareThePool)
{
    const std::uint64_t seed = test_seed() + 23;
    const Operands o = inner_operands(seed);
    const Forced<int> low(bigint_detail::threaded_transform_log, 10);
    const Forced<int> limit(bigint_detail::transform_log_limit, 12);
    const InnerResults want = inner_work(o);
    std::vector<std::string> found(4);
    std::vector<std::thread> callers;
    for (std::size_t t = 0; t < found.size(); ++t)
        callers.emplace_back([&, t] {
            const bigint::ThreadScope scope(3);
            found[t] = inner_difference(inner_work(o), want);
        });
    for (std::thread& c : callers)
        c.join();
    for (std::size_t t = 0; t < found.size(); ++t)
        EXPECT_EQ(found[t], "") << "caller " << t << ", seed " << seed;
}

// A worker's task that runs out of memory: the caller gets the
// std::bad_alloc, its receiver keeps its value, and the pool works on.
TEST(ThreadCount, WorkersExceptionReachesTheCaller)
{
    const std::uint64_t seed = test_seed() + 24;
    const Operands o = inner_operands(seed);
    const Forced<int> low(bigint_detail::threaded_transform_log, 10);
    const Forced<int> limit(bigint_detail::transform_log_limit, 12);
    BigInt want = o.a;
    want *= o.b;
    const bigint::ThreadScope scope(4);
    // The caller's own tasks wait a little, so that workers take some.
    const Forced<void (*)(std::size_t, bool)> hook(
        bigint_detail::task_hook, [](std::size_t, bool worker) {
            if (worker)
                throw std::bad_alloc();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    BigInt x = o.a;
    EXPECT_THROW(x *= o.b, std::bad_alloc);
    EXPECT_TRUE(x == o.a) << "the receiver is unchanged";
    bigint_detail::task_hook = nullptr;
    x *= o.b;
    EXPECT_TRUE(x == want) << "seed " << seed;
}
