/* Least forms of the services probing calls before their owners land
 * (weak: the owners' definitions replace them).  The probe helpers of the
 * root analyses are built to their contract, so that common bounds and
 * conflict edges come out of a probe; the top fixing and the cut pool
 * change nothing and say so. */
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe.h"
#include "mip/probe/probe_standin_calls.h"

__attribute__((weak)) void setup_markers(bnb *b, int *row_marks, int *col_marks, const int *verts, int j, int len)
{
    const int n = b->lpdata.n;
    for (int t = 0; t < len; ++t) col_marks[verts[t] < n ? verts[t] : verts[t] - n] = 1;
    const lpdata &lp = b->lpdata;
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    for (int p = 0; p < nz; ++p) {
        const int r = rows[p];
        if (r >= lp.m) continue;
        const double a = vals[p];
        const int cls = lp.rclass[r];
        const double s = cls == 15 ? -a : (lp.rtype[r] < 0 ? -a : a);
        if (cls == 3 || cls == 15 || ((cls == 6 || cls == 26 || cls == 23) && std::fabs(a) > 1.5))
            row_marks[r] = s > 0 ? 1 : -1;
        else if (cls == 6 || cls == 26)
            row_marks[r] = s > 0 ? 2 : -2;
    }
}

__attribute__((weak)) void bnb_update_cgraph_probe(bnb *b, int j, const int *col_marks, const int *row_marks)
{
    const ipdata &ip = b->ipdata;
    const int n = b->lpdata.n;
    const int up = ip.ilb[ip.col2int[j]] != 0;
    for (int t = 0; t < ip.nint; ++t) {
        const int k = ip.intcol[t];
        if (k == j || col_marks[k] || b->col_lb[k] == b->col_ub[k] || ip.ilb[t] != ip.iub[t]) continue;
        if (b->col_lb[k] != 0.0 || b->col_ub[k] != 1.0) continue;
        const int mval = ip.ilb[t];
        bool stated = false;
        const int nz = m_b_get_acol_nnzj(b, k);
        const int *rows = m_b_get_acol_subj(b, k);
        const double *vals = m_b_get_acol_valj(b, k);
        const int one = up ? 1 : -1, two = up ? 2 : -2;
        for (int p = 0; p < nz && !stated; ++p) {
            const int r = rows[p];
            if (r >= b->lpdata.m) continue;
            stated = row_marks[r] == one || (row_marks[r] == two && std::fabs(vals[p]) > 1.5);
        }
        if (stated) continue;
        if (!b->cgraph) b->cgraph = cgraph_create(n, n + 1000);
        if (!b->cgraph) return;
        cgraph_add_edge(b->cgraph, up ? j : j + n, mval == 1 ? k + n : k, 0, 0);
    }
}

__attribute__((weak)) void check_collist(bnb *b, int *count, int *cols, double *pairs, double *plb, double *pub,
                                         int *saved_lb, int *saved_ub, int *nchg, int j, int record,
                                         const double *x)
{
    ipdata &ip = b->ipdata;
    lpdata &lp = b->lpdata;
    const double tol = std::fmax(b->tol.feas_tol, 1e-5);
    if (record && pairs) {
        for (int t = 0; t < ip.nint; ++t) {
            const int k = ip.intcol[t];
            if (k == j || (ip.ilb[t] <= saved_lb[t] && ip.iub[t] >= saved_ub[t])) continue;
            cols[*count] = k;
            pairs[2 * *count] = ip.ilb[t];
            pairs[2 * *count + 1] = ip.iub[t];
            ++*count;
        }
    } else if (pairs && *count > 0) {
        int out = 0;
        for (int i = 0; i < *count; ++i) {
            const int e = cols[i];
            const double L1 = pairs[2 * i], U1 = pairs[2 * i + 1];
            const int k = ip.col2int[e];
            if (k >= 0) {
                if (saved_lb[k] == saved_ub[k]) continue;
                bool listed = false;
                const double L = std::fmin(L1, ip.ilb[k]);
                if (L > b->col_lb[e]) {
                    if (saved_lb[k] == 0 && saved_ub[k] == 1) cols[out++] = e, listed = true;
                    change_bound2(b, e, 0, saved_lb, saved_ub, static_cast<int>(L));
                    ++*nchg;
                }
                const double U = std::fmax(U1, ip.iub[k]);
                if (U < b->col_ub[e]) {
                    if (!listed && saved_lb[k] == 0 && saved_ub[k] == 1) cols[out++] = e;
                    change_bound2(b, e, 1, saved_lb, saved_ub, static_cast<int>(U));
                    ++*nchg;
                }
                continue;
            }
            if (!plb || (plb[e] <= b->col_lb[e] && pub[e] >= b->col_ub[e])) continue;
            bool cut = false;
            double L = std::fmin(L1, plb[e]), Lu = L;
            check_imp_int_j(b, e, &L, &Lu);
            if (L > b->col_lb[e] + tol) {
                cut = x && x[e] < L - tol;
                if (cut) ++*nchg;
                b->col_lb[e] = L;
                if (L == b->col_ub[e] || (L > -1e8 && !(lp.cflag[e] & LPD_CF_NONLIN))) {
                    bnb_KXmodifyLowerBounds(b, 1, &e, &L);
                    if (b->col_lb[e] == b->col_ub[e]) ++b->n_fixed_ints, ++b->top_change_count;
                }
            }
            double U = std::fmax(U1, pub[e]), Ul = U;
            check_imp_int_j(b, e, &Ul, &U);
            if (U < b->col_ub[e] - tol) {
                if (!cut && x && x[e] > U + tol) ++*nchg;
                b->col_ub[e] = U;
                if (U == b->col_lb[e] || (U < 1e8 && !(lp.cflag[e] & LPD_CF_NONLIN))) {
                    bnb_KXmodifyUpperBounds(b, 1, &e, &U);
                    if (b->col_lb[e] == b->col_ub[e]) ++b->n_fixed_ints, ++b->top_change_count;
                }
                ++*nchg;
            }
        }
        *count = out;
    }
    if (!plb || !pub) return;
    for (int q = 0; q < lp.n; ++q) {
        if (ip.col2int[q] >= 0 || (plb[q] <= b->col_lb[q] && pub[q] >= b->col_ub[q])) continue;
        if (record && pairs) {
            cols[*count] = q;
            pairs[2 * *count] = plb[q];
            pairs[2 * *count + 1] = pub[q];
            ++*count;
        }
        if (plb[q] != b->col_lb[q]) lpdata_update_row_lp_lbound(&lp, q, plb[q], b->col_lb[q]);
        if (pub[q] != b->col_ub[q]) lpdata_update_row_lp_ubound(&lp, q, pub[q], b->col_ub[q]);
        plb[q] = b->col_lb[q];
        pub[q] = b->col_ub[q];
    }
}

__attribute__((weak)) int bnb_fixe_on_int_j_top(int, bnb *, int *, int *, int *)
{
    return 0;
}

__attribute__((weak)) int bnb_add_cut(bnb *, int, int, int, const int *, const double *, double, double, int *, int,
                                      double *, int, const char *)
{
    return 2;
}
