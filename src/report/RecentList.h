// A short list of the values used last, the newest at the back: work that a
// page repeats over and over (a figure, a font) is looked up here before it
// is done again. When the list is full the oldest value falls out, so the
// memory it holds stays bounded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace report {

template <class T, std::size_t Limit> class TRecentList {
public:
    // The first value that `matches` accepts, made the newest; null when
    // none does.
    template <class Predicate> T* Use(Predicate matches) {
        const auto at = std::find_if(FItems.begin(), FItems.end(), matches);
        if (at == FItems.end())
            return nullptr;
        std::rotate(at, at + 1, FItems.end());
        return &FItems.back();
    }

    // The first value that `matches` accepts, leaving the order as it is.
    template <class Predicate> const T* Find(Predicate matches) const {
        const auto at = std::find_if(FItems.begin(), FItems.end(), matches);
        return at == FItems.end() ? nullptr : &*at;
    }

    // Adds the newest value, dropping the oldest when the list is full.
    T& Add(T value) {
        if (FItems.size() == Limit)
            FItems.erase(FItems.begin());
        FItems.push_back(std::move(value));
        return FItems.back();
    }

    void Clear() { FItems.clear(); }

private:
    std::vector<T> FItems;
};

} // namespace report
