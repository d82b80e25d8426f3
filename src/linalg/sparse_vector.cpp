// Life cycle of the sparse vector record.
#include "linalg/sparse_kit.h"

#include "env/memory.h"
#include "korva.h"

extern "C" int SparseVector_Initialize(SparseVector *r) {
    r->maxnnz = 0;
    r->nnz = 0;
    r->ind = nullptr;
    r->val = nullptr;
    return 0;
}

extern "C" int SparseVector_Delete(SparseVector *r) {
    KXI_Free(&r->ind);
    KXI_Free(&r->val);
    return SparseVector_Initialize(r);
}

extern "C" int SparseVector_Resize(SparseVector *r, int n) {
    if (n == r->maxnnz) return 0;
    if (n < 0 || DoubleRealloc(&r->val, static_cast<uint64_t>(n), __FILE__, __LINE__) != 0 ||
        IntRealloc(&r->ind, static_cast<uint64_t>(n), __FILE__, __LINE__) != 0) {
        SparseVector_Delete(r);
        return KXERR_OUT_OF_MEMORY;
    }
    r->maxnnz = n;
    return 0;
}
