// Runs a clean-up when a scope ends, by return or by an error: the one
// scope guard of the program (report, export and the window use it).
#pragma once

#include <type_traits>
#include <utility>

namespace report {

// Calls its function once when it goes out of scope. The function must be
// declared noexcept: it runs in a destructor, also while an error unwinds,
// and nothing may throw out of there.
template <class F> class TScopeGuard {
    static_assert(std::is_nothrow_invocable_v<F&>, "a clean-up must be noexcept");

public:
    explicit TScopeGuard(F function) : FFunction(std::move(function)) {}
    ~TScopeGuard() { FFunction(); }
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;

private:
    F FFunction;
};

} // namespace report
