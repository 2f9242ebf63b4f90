// One library knob (a threshold, a switch, the forced kernel set) set for a
// scope and restored to the value it had, however the scope is left (a failed
// ASSERT included), so that no later test runs with a setting it did not
// choose. A knob that is an array (one threshold per kernel set) gets the one
// value in every entry.
#ifndef TESTS_FORCED_H
#define TESTS_FORCED_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>

template <class Knob>
struct KnobValue {
    using type = Knob;
};
template <class T>
struct KnobValue<std::atomic<T>> {
    using type = T;
};

template <class Knob>
class Forced {
public:
    using Value = typename KnobValue<Knob>::type;
    Forced(Knob& knob, Value value) : knob_(knob), saved_(knob) { knob_ = value; }
    ~Forced() { knob_ = saved_; }
    Forced(const Forced&) = delete;
    Forced& operator=(const Forced&) = delete;

private:
    Knob& knob_;
    Value saved_;
};

template <class Knob, std::size_t N>
class Forced<Knob[N]> {
public:
    using Value = typename KnobValue<Knob>::type;
    Forced(Knob (&knob)[N], Value value) : knob_(knob)
    {
        for (std::size_t i = 0; i < N; ++i) {
            saved_[i] = knob_[i];
            knob_[i] = value;
        }
    }
    ~Forced()
    {
        for (std::size_t i = 0; i < N; ++i)
            knob_[i] = saved_[i];
    }
    Forced(const Forced&) = delete;
    Forced& operator=(const Forced&) = delete;

private:
    Knob (&knob_)[N];
    Value saved_[N];
};

#endif  // TESTS_FORCED_H
