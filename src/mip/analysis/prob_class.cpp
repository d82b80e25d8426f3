/* The shape of the working MIP: its problem class, the fixed-charge
 * transport test and the test of rows that rounding cannot violate. */
#include <cmath>
#include <cstring>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "model/model.h"

namespace {

int col_of(int sub) { return sub < 0 ? ~sub : sub; }
bool fixed(const bnb *b, int j) { return b->col_lb[j] == b->col_ub[j]; }
bool is_gub_class(int c) { return c == 3 || c == 15; }

/* Rows the census and the column scans pass over. */
bool ignored_row(const lpdata &lp, int r)
{
    return lp.rtype[r] == LPD_ROW_N || lp.rclass[r] == 10 || (lp.rflag[r] & LPD_RF_REMOVED);
}

bool knapsack_row(bnb *b, int r, double tol)
{
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    int u = 0, s = 0, unit = 0, lone = 0;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int j = col_of(ar->subs[q]);
        if (fixed(b, j)) continue;
        const long long rg = ana::int_range(b, j);
        if (rg < 0) return false;
        ++u;
        const int nz = m_b_get_acol_nnzj(b, j);
        if (nz == 1) ++s;
        if (rg < 2) {
            if (std::fabs(std::fabs(ar->vals[q]) - 1) <= tol) ++unit;
        } else {
            if (nz != 1 || ++lone > 1) return false;
        }
    }
    return s > 0 && unit >= u - 1;
}

/* GUB assignment: every integer column is tied to one GUB row. */
bool gub_assignment(bnb *b)
{
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int m = lp.m, n = lp.n;
    int *cnt = b->col_scratch;
    bool ok = true;
    for (int r = 0; r < m && ok; ++r) {
        if (lp.rflag[r] & LPD_RF_NONLIN) ok = false;
        else if (!ignored_row(lp, r) && is_gub_class(lp.rclass[r]))
            for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) ++cnt[col_of(ar->subs[q])];
    }
    const ipdata &ip = b->ipdata;
    for (int p = 0; p < ip.nint && ok; ++p) {
        const int j = ip.intcol[p];
        const int d = cnt[j];
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        const int cls = lp.colcla[j];
        if (d > 1) {
            int npos = 0, nneg = 0, eqrow = -1, posrow = -1, negrow = -1;
            bool accepted = false, failed = false;
            for (int t = 0; t < nz && !accepted && !failed; ++t) {
                const int r = rows[t];
                const int s = lp.rtype[r];
                if (s == LPD_ROW_N || (lp.rflag[r] & LPD_RF_REMOVED)) continue;
                if (s == LPD_ROW_E) {
                    if (lp.rclass[r] == 11) accepted = true;
                    else if (eqrow >= 0 || (npos > 0 && nneg > 0)) failed = true;
                    else eqrow = r;
                    continue;
                }
                const double o = s * vals[t];
                if (eqrow >= 0 && ((o > 0 && nneg > 0) || (o <= 0 && npos > 0))) {
                    failed = true;
                    continue;
                }
                if (o > 0) ++npos, posrow = r;
                else ++nneg, negrow = r;
                if (npos >= 2 && nneg >= 2) failed = true;
            }
            if (failed) ok = false;
            else if (!accepted) {
                int pivot = -1;
                if (eqrow >= 0) pivot = eqrow;
                else if (npos == 1 && is_gub_class(lp.rclass[posrow])) pivot = posrow;
                else if (nneg == 1) pivot = negrow;
                ok = pivot >= 0 && is_gub_class(lp.rclass[pivot]);
            }
        } else if (d == 1 || (cls != 3 && cls != 4)) {
            int sign = 0;
            bool accepted = false;
            for (int t = 0; t < nz && ok && !accepted; ++t) {
                const int r = rows[t];
                const int s = lp.rtype[r];
                if (s == LPD_ROW_N || (lp.rflag[r] & LPD_RF_REMOVED) || is_gub_class(lp.rclass[r])) continue;
                if (s == LPD_ROW_E) {
                    if (lp.rclass[r] == 11) accepted = true;
                    else ok = false;
                    continue;
                }
                const int o = s * vals[t] > 0 ? 1 : -1;
                if (sign == 0) sign = o;
                else if (sign != o) ok = false;
            }
        }
    }
    std::memset(cnt, 0, sizeof(int) * static_cast<size_t>(n));
    return ok;
}

}  // namespace

int bnb_find_mip_prob_class(bnb *b)
{
    const lpdata &lp = b->lpdata;
    const int m = lp.m, n = lp.n;
    if (m == 0) return MIP_CLASS_NONE;
    const double tol = b->tol.zero_tol;
    int R = 1;
    for (int j = 0; j < n && R; ++j)
        if (!fixed(b, j) && lp.colcla[j] != 3 && lp.colcla[j] != 4) R = 0;

    int nU = 0, nG = 0, nV = 0, nI = 0, nS = 0, nK = 0, nX = 0;
    bool complete = true;
    for (int r = 0; r < m; ++r) {
        if (lp.rflag[r] & LPD_RF_NONLIN) {
            complete = false;
            break;
        }
        if (ignored_row(lp, r)) continue;
        switch (lp.rclass[r]) {
        case 1: ++nU; break;
        case 3: case 15: ++nG; break;
        case 4: case 22: ++nV; break;
        case 28: ++nI; break;
        case 11: ++nS; break;
        case 6: case 25: case 26: case 36:
            if (knapsack_row(b, r, tol)) ++nK;
            else ++nX;
            break;
        default: ++nX; break;
        }
    }

    if (complete && nX + nS + nK == 0) {
        const int S1 = nG + nU + 2 * nI, S2 = nV + nU + 2 * nI;
        int v = 0, A = 0, E = 0;
        for (int j = 0; j < n; ++j) {
            if (fixed(b, j)) continue;
            ++v;
            const int nz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            int pos = 0, neg = 0, eq = 0;
            for (int t = 0; t < nz; ++t) {
                const int r = rows[t];
                if (ignored_row(lp, r)) continue;
                double a = vals[t];
                if (lp.rclass[r] == 15 || lp.rtype[r] == LPD_ROW_G) a = -a;
                (a > 0 ? pos : neg)++;
                if (lp.rtype[r] == LPD_ROW_E) ++eq;
            }
            if (pos == 0 || neg == 0) {
                if (eq == 0) ++A;
                else if (eq == 1) ++E;
            }
        }
        const int f = A + E == v ? MIP_CLASS_PARTITION : MIP_CLASS_ROWS;
        if (S1 == 0) return A == v ? MIP_CLASS_COVER : f;
        if (S2 == 0) return A == v ? MIP_CLASS_GUB : f;
        if (nI == 0) return A == v ? MIP_CLASS_SET : f;
        if (A == v) return MIP_CLASS_SET_INT;
        return A + E == v ? MIP_CLASS_PARTITION : MIP_CLASS_ROWS_INT;
    }

    if (nG > 0 && b->col_scratch && gub_assignment(b)) return MIP_CLASS_GUB_ASSIGN;
    if (nK == m && R == 0) return MIP_CLASS_KNAPSACK;
    if (b->vub_switch) {
        const ipdata &ip = b->ipdata;
        for (int p = 0; p < ip.nint; ++p) {
            const int j = ip.intcol[p];
            const bool fx = ip.ilb[p] == ip.iub[p], bin = ip.ilb[p] == 0 && ip.iub[p] == 1;
            if (!(fx || bin) || (lp.colcla[j] != 3 && lp.colcla[j] != 4)) return R;
        }
        if (n > 0) {
            int costed = 0, nc = 0;
            bool all_costed = true, all = true;
            const double *c = b->model ? b->model->obj_coef : nullptr;
            for (int j = 0; j < n; ++j) {
                if (ip.col2int[j] >= 0) continue;
                ++nc;
                const bool sw = b->vub_switch[j] != 0;
                if (!sw) all = false;
                if (c && std::fabs(c[j]) > tol) {
                    ++costed;
                    if (!sw) all_costed = false;
                }
            }
            if (costed > 0 && all_costed) return MIP_CLASS_SWITCHED;
            if (nc > 0 && all) return MIP_CLASS_SWITCHED0;
        }
    }
    return R;
}

int test_for_transport_problem(bnb *b)
{
    lpdata &lp = b->lpdata;
    const int m = lp.m, n = lp.n;
    if (b->nonlinear || lp.has_nl) return 0;
    if (!b->int_work || b->int_work_len < m + n) return 0;
    const double tol = b->tol.zero_tol;
    int *mark = b->int_work, *cnt = b->int_work + m;
    std::memset(b->int_work, 0, sizeof(int) * (static_cast<size_t>(m) + n));
    for (int i = 0; i < m; ++i) {
        const int s = lp.rtype[i];
        if (s == LPD_ROW_N) continue;
        if (lp.rclass[i] == 12 && (s == 1 || s == -1)) {
            int y, x;
            double g, a, r;
            if (get_sb_row(i, b, &y, &x, &g, &a, &r)) {
                if (a <= 0 || b->col_lb[x] != 0) continue;
                if (!((std::fabs(r) < tol && g < 0) || (g > 0 && std::fabs(r - g) < tol))) continue;
                const double u = std::fabs(g / a);
                if (b->col_ub[x] > u && std::fabs(u - std::round(u)) > tol) return 0;
                mark[i] = 1;
                ++cnt[y];
                continue;
            }
        }
        const double e = s == LPD_ROW_G ? -b->row_rhs[i] : b->row_rhs[i];
        if (e < -tol || std::fabs(std::trunc(e + tol) - e) > tol) return 0;
    }
    for (int j = 0; j < n; ++j) {
        if (b->col_lb[j] != 0) return 0;
        const int nz = m_b_get_acol_nnzj(b, j);
        if (b->ipdata.col2int[j] >= 0 && b->col_ub[j] == 1.0) {
            if (cnt[j] != nz) return 0;
            continue;
        }
        if (nz < 1) return 0;
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        int ones = 0;
        for (int t = 0; t < nz; ++t) {
            if (mark[rows[t]]) continue;
            if (std::fabs(vals[t]) != 1.0) return 0;
            ++ones;
        }
        if (ones != 2) return 0;
        const double u = b->col_ub[j];
        if (u < 1e30 && (u > 1e8 || std::fabs(u - std::round(u)) > tol)) return 0;
    }
    for (int j = 0; j < n; ++j)
        if (b->ipdata.col2int[j] < 0) lp.cflag[j] |= ANA_CF_TRANSPORT;
    return 1;
}

int test_if_round_except_eq_gub(bnb *b)
{
    lpdata &lp = b->lpdata;
    const int m = lp.m;
    if (m <= 0) return 0;
    const lmat *ar = lp.arow;
    const ipdata &ip = b->ipdata;
    int neqgub = 0;
    for (int i = 0; i < m; ++i) {
        if (lp.rflag[i] & ANA_RF_ROUND_SAFE) continue;
        const int s = lp.rtype[i];
        const int cls = lp.rclass[i];
        if (cls != 9) {
            if (s == LPD_ROW_E && is_gub_class(cls)) ++neqgub;
            continue;
        }
        if ((s != 1 && s != -1) || !b->gub_row_of_col || !b->row_scratch || !b->dbl_work) continue;
        int cont = -1;
        double bc = 0, w = 0;
        int nslot = 0;
        bool ok = true;
        int *slot = b->row_scratch;
        double *best = b->dbl_work;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1] && ok; ++q) {
            const int j = col_of(ar->subs[q]);
            const double o = s * ar->vals[q];
            if (ip.col2int[j] < 0) {
                if (cont >= 0) ok = false;
                cont = j, bc = o;
                continue;
            }
            if (!ana::is_binary(b, j)) {
                ok = false;
                continue;
            }
            if (o <= 0) continue;
            const int g = b->gub_row_of_col[j];
            if (g > 0 && g - 1 < m) {
                int &sl = slot[g - 1];
                if (sl == 0) {
                    best[nslot] = o;
                    sl = ++nslot;
                } else if (o > best[sl - 1]) {
                    best[sl - 1] = o;
                }
            } else {
                w += o;
            }
        }
        for (int k = 0; k < nslot; ++k) w += best[k];
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = col_of(ar->subs[q]);
            const int g = b->gub_row_of_col[j];
            if (g > 0 && g - 1 < m) slot[g - 1] = 0;
        }
        if (!ok || cont < 0) continue;
        const int cc = lp.colcla[cont];
        if (cc != 3 && cc != 4) continue;
        const double ref = cc == 4 ? b->col_ub[cont] : b->col_lb[cont];
        if (std::fabs(ref) >= 1e30) continue;
        if (w <= s * b->row_rhs[i] - ref * bc) lp.rflag[i] |= ANA_RF_ROUND_SAFE;
    }
    if (neqgub == 0) return 0;
    if (ip.nint == 0) return 1;
    for (int p = 0; p < ip.nint; ++p) {
        const int j = ip.intcol[p];
        if (ip.ilb[p] == ip.iub[p]) continue;
        if (lp.cflag[j] & LPD_CF_NONLIN) return 0;
        const int cls = lp.colcla[j];
        if (cls == 3 || cls == 4 || cls == 17 || cls == 18 || cls == 21 || cls == 22) continue;
        if (!(ip.ilb[p] == 0 && ip.iub[p] == 1)) return 0;
        const int nz = m_b_get_acol_nnzj(b, j);
        if (nz == 0) return 1;
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        int L = 0, N = 0;
        bool ipos = false, ineg = false;
        for (int t = 0; t < nz; ++t) {
            const int r = rows[t];
            const int s = lp.rtype[r];
            if ((lp.rflag[r] & ANA_RF_ROUND_SAFE) || s == LPD_ROW_N) continue;
            if (s != LPD_ROW_E) {
                if (s * vals[t] > 0) ipos = true;
                else ineg = true;
                if (ipos && ineg) return 0;
            } else {
                double o;
                if (lp.rclass[r] == 3) o = vals[t];
                else if (lp.rclass[r] == 15) o = -vals[t];
                else return 0;
                (o > 0 ? L : N)++;
            }
            if (L > 0 && N > 0) return 0;
        }
        if (L > 0 && !ineg) continue;
        if (L > 0 || ipos) return 1;
        if (N > 0) continue;
        return 1;
    }
    return 1;
}
