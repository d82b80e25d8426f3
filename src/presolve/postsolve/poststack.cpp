/* Postsolve stack: allocation, growth, trimming, release, and the pushers
 * whose records need nothing of the presolve work data.
 *
 * MIP records, ints and doubles bottom to top (kind code last):
 *   2  mark                 [2]                                   -
 *   3  fixed real           [j, 3]                                [v]
 *   4  fixed integer        [v, j, 4]                             -
 *   5  eliminated by a row  [k_1..k_m, m, t, j, 5]                [a_1..a_m, a_j, r, l_j, u_j]
 *   6  renumbering          [c_0..c_(m-1), m, 6]                  -
 *   7  model bound          [j or ~j, 7]                          [v]
 *   8  duplicate columns    [j, k, b or ~b, 8]                    [l_j, u_j, l_k, u_k, a]
 *   9  shift                [j, 9]                                [d]
 *  10  scale and shift      [j, 10]                               [d, s]
 *  11  scale                [j, 11]                               [s]
 *  13  complement           [k, j or ~j, 13]                      -
 *  14  semi-binary merge    [c_(m-1), z_(m-1), .., c_0, z_0, m, 14]  [q_(m-1), u_(m-1), .., q_0, u_0]
 *  15  AND of binaries      [e_1..e_m, m, b or ~b, 15]            -
 * A push reserves its ints and its doubles and fills them; it is all or
 * nothing: when the second reservation fails the first is given back. */
#include "presolve/postsolve/poststack.h"

#include <climits>
#include <cstring>

#include "env/memory.h"

namespace {

/* Moves an array to exactly `n` entries; the old block survives a failure. */
template <typename T>
bool resize_array(T **arr, int used, int n)
{
    void *fresh = nullptr;
    if (KXI_BytesCalloc(&fresh, static_cast<uint64_t>(n) * sizeof(T), __FILE__, __LINE__)) return false;
    if (*arr && used > 0) std::memcpy(fresh, *arr, static_cast<size_t>(used) * sizeof(T));
    KXI_Free(arr);
    *arr = static_cast<T *>(fresh);
    return true;
}

template <typename T>
T *reserve(T **arr, int *cap, int *top, int n)
{
    if (n < 0) return nullptr;
    if (static_cast<long long>(*top) + n >= *cap) {
        const long long grown = n + (3LL * *cap + 2) / 2;
        if (grown > INT_MAX || !resize_array(arr, *top, static_cast<int>(grown))) return nullptr;
        *cap = static_cast<int>(grown);
    }
    T *slot = *arr + *top;
    *top += n;
    return slot;
}

template <typename T>
int trim(T **arr, int *cap, int top, int n)
{
    if (n <= top) return 1;
    if (!resize_array(arr, top, n)) return 0;
    *cap = n;
    return 1;
}

void mark(poststack *stack, int j)
{
    if (stack->colflags && j >= 0) stack->colflags[j] |= POST_COLFLAG_RECORDED;
}

bool reserve_record(poststack *stack, int ni, int nr, int **ip, double **rp)
{
    return post_reserve_record(stack, ni, nr, ip, rp) != 0;
}

template <typename T>
void free_worker_arrays(T ***arr, int n)
{
    if (!*arr) return;
    for (int w = 0; w < n; ++w) KXI_Free(&(*arr)[w]);
    KXI_Free(arr);
}

} // namespace

extern "C" {

int allocate_poststack(poststack *stack, int n)
{
    if (!stack) return 0;
    if (n > 0) {
        if (IntCalloc(&stack->istack, static_cast<uint64_t>(n), __FILE__, __LINE__) ||
            DoubleCalloc(&stack->rstack, static_cast<uint64_t>(n), __FILE__, __LINE__)) {
            deallocate_poststack(stack);
            return 0;
        }
        stack->icap = stack->rcap = n;
    }
    stack->itop = stack->rtop = 0;
    stack->extra_x = nullptr;
    stack->extra_i = nullptr;
    stack->work_x = stack->grad_orig = stack->y_orig = stack->x_last = stack->y_last = nullptr;
    stack->row_back = stack->col_back = stack->col_list = nullptr;
    stack->lb_save = stack->ub_save = nullptr;
    stack->nworker = 0;
    stack->worker_slack_values = nullptr;
    stack->worker_slack_index = nullptr;
    stack->worker_work_x = stack->worker_grad_orig = stack->worker_y_orig = nullptr;
    stack->worker_x_last = stack->worker_y_last = nullptr;
    stack->worker_col_list = nullptr;
    return 1;
}

int genpre_deinstall_par_model_post_stack(poststack *stack, void *workers)
{
    if (!stack) return 0;
    if (workers) return KXERR_NOT_SUPPORTED;
    const int n = stack->nworker;
    free_worker_arrays(&stack->worker_slack_values, n);
    free_worker_arrays(&stack->worker_slack_index, n);
    free_worker_arrays(&stack->worker_work_x, n);
    free_worker_arrays(&stack->worker_grad_orig, n);
    free_worker_arrays(&stack->worker_y_orig, n);
    free_worker_arrays(&stack->worker_x_last, n);
    free_worker_arrays(&stack->worker_y_last, n);
    free_worker_arrays(&stack->worker_col_list, n);
    stack->nworker = 0;
    return 0;
}

int deallocate_poststack(poststack *stack)
{
    if (!stack) return 0;
    genpre_deinstall_par_model_post_stack(stack, nullptr);
    KXI_Free(&stack->istack);
    KXI_Free(&stack->rstack);
    KXI_Free(&stack->nl_rowcount);
    KXI_Free(&stack->nl_rows);
    KXI_Free(&stack->extra_x);
    KXI_Free(&stack->extra_i);
    KXI_Free(&stack->work_x);
    KXI_Free(&stack->grad_orig);
    KXI_Free(&stack->y_orig);
    KXI_Free(&stack->x_last);
    KXI_Free(&stack->y_last);
    KXI_Free(&stack->row_back);
    KXI_Free(&stack->col_back);
    KXI_Free(&stack->col_list);
    KXI_Free(&stack->lb_save);
    KXI_Free(&stack->ub_save);
    std::memset(static_cast<void *>(stack), 0, sizeof *stack);
    return 0;
}

int reallocate_post_istack(poststack *stack, int n) { return trim(&stack->istack, &stack->icap, stack->itop, n); }

int reallocate_post_rstack(poststack *stack, int n) { return trim(&stack->rstack, &stack->rcap, stack->rtop, n); }

int *get_post_stack_ispace(poststack *stack, int n) { return reserve(&stack->istack, &stack->icap, &stack->itop, n); }

double *get_post_stack_rspace(poststack *stack, int n)
{
    return reserve(&stack->rstack, &stack->rcap, &stack->rtop, n);
}

int post_reserve_record(poststack *stack, int ni, int nr, int **ip, double **rp)
{
    const int itop = stack->itop;
    *ip = get_post_stack_ispace(stack, ni);
    if (!*ip) return 0;
    *rp = nullptr;
    if (nr > 0) {
        *rp = get_post_stack_rspace(stack, nr);
        if (!*rp) {
            stack->itop = itop;
            *ip = nullptr;
            return 0;
        }
    }
    return 1;
}

void post_mark_column(poststack *stack, int j) { mark(stack, j); }

int store_post_fixed_real(poststack *stack, int j, double v)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!reserve_record(stack, 2, 1, &ip, &rp)) return 0;
    rp[0] = v;
    ip[0] = j;
    ip[1] = POST_FIX_REAL;
    return 1;
}

int store_post_fixed_int(poststack *stack, int j, int v)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!reserve_record(stack, 3, 0, &ip, &rp)) return 0;
    ip[0] = v;
    ip[1] = j;
    ip[2] = POST_FIX_INT;
    return 1;
}

int store_post_fixed_minbin(int b, int complemented, int m, const int *cols, const int *sign, poststack *stack)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (m < 0 || !reserve_record(stack, m + 3, 0, &ip, &rp)) return 0;
    for (int e = 0; e < m; ++e) {
        const int v = cols[e];
        ip[e] = sign[v] < 0 ? ~v : v;
    }
    ip[m] = m;
    ip[m + 1] = complemented ? ~b : b;
    ip[m + 2] = POST_MIN_BIN;
    mark(stack, b);
    return 1;
}

int store_post_mul_bound_move(int j, poststack *stack, double d, double s)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!reserve_record(stack, 2, 2, &ip, &rp)) return 0;
    rp[0] = d;
    rp[1] = s;
    ip[0] = j;
    ip[1] = POST_SCALE_SHIFT;
    mark(stack, j);
    return 1;
}

int store_post_bound_mul(int j, poststack *stack, double s)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!reserve_record(stack, 2, 1, &ip, &rp)) return 0;
    rp[0] = s;
    ip[0] = j;
    ip[1] = POST_SCALE;
    mark(stack, j);
    return 1;
}

} // extern "C"
