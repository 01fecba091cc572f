// Turns a braced list into a std::array of exactly its own length, so a table
// that lacks or gains an entry fails to compile instead of being zero-filled.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

template <typename T, std::size_t N, std::size_t... I>
constexpr std::array<T, N> ToArrayImpl(const T (&a)[N], std::index_sequence<I...>) {
    return {{a[I]...}};
}

template <typename T, std::size_t N> constexpr std::array<T, N> ToArray(const T (&a)[N]) {
    return ToArrayImpl(a, std::make_index_sequence<N>{});
}
