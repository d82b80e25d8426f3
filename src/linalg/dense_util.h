/* Small shared pieces of the dense calls: index arithmetic in 64 bits, work
 * buffers released on every path, and the letter checks that keep
 * arguments LAPACK and BLAS would reject away from them. */
#ifndef KORVA_LINALG_DENSE_UTIL_H
#define KORVA_LINALG_DENSE_UTIL_H

#include <cstddef>
#include <cstdint>
#include <limits>

#include "env/memory.h"

namespace korva_dense {

constexpr uint64_t kMaxInt = static_cast<uint64_t>(std::numeric_limits<int>::max());

/* Position of element (i, j) of an array with rows (or columns) of length ld. */
inline size_t idx(int i, int ld, int j)
{
    return static_cast<size_t>(i) * static_cast<size_t>(ld) + static_cast<size_t>(j);
}

inline uint64_t square(int n) { return static_cast<uint64_t>(n) * static_cast<uint64_t>(n); }

template <typename T> struct Buffer {
    T *p = nullptr;
    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() { KXI_Free(&p); }
    /* 0, or 2001 when the block is not available (at least one element). */
    int alloc(uint64_t n)
    {
        if (n == 0) n = 1;
        if constexpr (sizeof(T) == sizeof(double) && std::numeric_limits<T>::is_iec559)
            return DoubleMalloc(reinterpret_cast<double **>(&p), n, __FILE__, __LINE__);
        else
            return IntMalloc(reinterpret_cast<int **>(&p), n, __FILE__, __LINE__);
    }
};

/* The column-wise letter of a row-wise triangle ('U' <-> 'L', either case);
 * 0 for a letter that names no triangle. */
inline char swap_triangle(char uplo)
{
    if (uplo == 'U' || uplo == 'u') return 'L';
    if (uplo == 'L' || uplo == 'l') return 'U';
    return 0;
}

inline bool is_letter(char c, char upper) { return c == upper || c == upper + ('a' - 'A'); }
inline bool valid_triangle(char c) { return is_letter(c, 'U') || is_letter(c, 'L'); }
inline bool valid_trans(char c) { return is_letter(c, 'N') || is_letter(c, 'T') || is_letter(c, 'C'); }
inline bool valid_diag(char c) { return is_letter(c, 'N') || is_letter(c, 'U'); }
inline bool valid_side(char c) { return is_letter(c, 'L') || is_letter(c, 'R'); }

}  // namespace korva_dense

#endif /* KORVA_LINALG_DENSE_UTIL_H */
