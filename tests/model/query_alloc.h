/* Arrays placed into a model record by the tests; the model frees them. */
#ifndef KORVA_TESTS_MODEL_QUERY_ALLOC_H
#define KORVA_TESTS_MODEL_QUERY_ALLOC_H

#include <cstring>
#include <vector>

#include "env/memory.h"

template <typename T>
T *dup_array(const std::vector<T> &v)
{
    void *p = nullptr;
    const size_t n = v.empty() ? 1 : v.size();
    if (KXI_BytesCalloc(&p, sizeof(T) * n, __FILE__, __LINE__)) return nullptr;
    if (!v.empty()) std::memcpy(p, v.data(), sizeof(T) * v.size());
    return static_cast<T *>(p);
}

#endif
