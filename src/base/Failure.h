// The one failure type of every layer and the result that carries either a
// value or a failure. Plain C++ without anything of ours, so that the
// problems layer and the report layer both stand on it; the window and the
// command-line program each turn a failure into what the user sees in one
// place.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

// What kind of failure it is: the caller picks how to show it (a box, an
// exit status) by its code; the message says what happened.
enum class TFailureCode {
    fcInput,      // a setting the user typed or chose is refused
    fcNotANumber, // a text that must be a whole number is none
    fcConditions, // no problem meets the teacher's conditions
    fcUsage,      // the command line is refused (an option, a file name)
    fcStopped,    // the user or a signal asked the work to stop
    fcWrite,      // an output could not be made or written
    fcPrinter,    // no printer, or the printer would not start
};

struct TFailure {
    TFailureCode Code = TFailureCode::fcInput;
    std::string Message; // what the user reads, UTF-8
    std::string Path;    // the file it concerns, when there is one
    int Errno = 0;       // the system's error number, when one is known

    bool operator==(const TFailure&) const = default;
};

inline TFailure Failure(TFailureCode code, std::string message, std::string path = {},
                        int errnum = 0) {
    return TFailure{code, std::move(message), std::move(path), errnum};
}

// A value of T or a failure. Made from either; the caller asks which it
// holds before it takes the value.
template <class T> class TExpected {
public:
    // A default value, as std::expected makes one.
    TExpected() requires std::is_default_constructible_v<T> : FState(std::in_place_index<0>) {}
    TExpected(T value) : FState(std::in_place_index<0>, std::move(value)) {}
    TExpected(TFailure failure) : FState(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return FState.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok());
        return std::get<0>(FState);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(FState);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(FState));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    const TFailure& Error() const {
        assert(!Ok());
        return std::get<1>(FState);
    }

private:
    std::variant<T, TFailure> FState;
};

// Nothing, or a failure.
template <> class TExpected<void> {
public:
    TExpected() = default;
    TExpected(TFailure failure) : FFailure(std::move(failure)), FFailed(true) {}

    bool Ok() const { return !FFailed; }
    explicit operator bool() const { return Ok(); }

    const TFailure& Error() const {
        assert(!Ok());
        return FFailure;
    }

private:
    TFailure FFailure;
    bool FFailed = false;
};

} // namespace base
