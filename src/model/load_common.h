/* Helpers shared by the loaders of further structure: checks of begin
 * arrays and a small undo list of replaced arrays.
 *
 * Every loader validates everything first, then allocates its new arrays,
 * then swaps them in.  Arrays it replaces are kept aside in an undo list
 * until the call (its epilogue included) has succeeded: on failure the old
 * arrays go back into the record, on success they are released. */
#ifndef KORVA_MODEL_LOAD_COMMON_H
#define KORVA_MODEL_LOAD_COMMON_H

#include <cstdint>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"

namespace kxi_load {

/* Starts of n groups: 0 <= beg[0] <= beg[1] <= ... <= beg[n]; else 2025. */
inline int check_begins(int n, const int *beg)
{
    if (beg[0] < 0) return KXERR_ERROR_IN_INPUT;
    for (int k = 0; k < n; ++k)
        if (beg[k + 1] < beg[k]) return KXERR_ERROR_IN_INPUT;
    return 0;
}

/* Up to N replaced pointer fields, each with its old value. */
class Undo {
public:
    Undo() = default;
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;
    ~Undo() { commit(); }

    /* Stores the field's old value and puts fresh into the field. */
    template <class T> void swap_in(T **field, T *fresh)
    {
        slot_[n_] = reinterpret_cast<void **>(field);
        old_[n_] = *field;
        ++n_;
        *field = fresh;
    }
    /* Puts every old pointer back; the fresh ones are freed. */
    void rollback()
    {
        for (int k = n_ - 1; k >= 0; --k) {
            void *fresh = *slot_[k];
            *slot_[k] = old_[k];
            KXI_Free(&fresh);
        }
        n_ = 0;
    }
    /* Frees the old pointers. */
    void commit()
    {
        for (int k = 0; k < n_; ++k) KXI_Free(&old_[k]);
        n_ = 0;
    }

private:
    static constexpr int N = 24;
    void **slot_[N] = {};
    void *old_[N] = {};
    int n_ = 0;
};

/* Typed allocation wrappers that pass the caller's location. */
template <class T> int alloc_zero(T **p, uint64_t n)
{
    void *q = nullptr;
    *p = nullptr;
    if (n == 0) n = 1;
    if (KXI_BytesCalloc(&q, n * sizeof(T), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    *p = static_cast<T *>(q);
    return 0;
}

template <class T> int alloc_copy(T **p, const T *src, uint64_t n)
{
    const int rc = alloc_zero(p, n);
    if (rc == 0 && n > 0 && src) std::memcpy(*p, src, n * sizeof(T));
    return rc;
}

}  // namespace kxi_load

#endif
