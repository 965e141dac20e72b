#pragma once

#include <atomic>

namespace orvex
{
// A settings field that one thread may write while another reads it. Every access is a relaxed
// atomic load or store, so call sites read and assign it like the plain value it holds; no
// ordering between fields is promised or needed.
template <typename T>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<T>::is_always_lock_free, "must stay lock-free for the audio thread");

    constexpr RelaxedAtomic (T initial = T {}) noexcept
        : value (initial)
    {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept
        : value (other.load())
    {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        store (other.load());
        return *this;
    }

    RelaxedAtomic& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};
} // namespace orvex
