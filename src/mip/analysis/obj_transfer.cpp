/* Objective-transfer tightening: under the cutoff, columns without cost
 * that force costly columns up through transfer rows (rows holding one
 * objective column) get upper bounds, and the big-M of switch rows over
 * such columns shrinks.  A bound or coefficient the working model refuses
 * is taken back. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

namespace {

int col_of(int sub) { return sub < 0 ? ~sub : sub; }

struct Slot {
    int k;
    double q1, q2, key;
};
enum { MAX_SLOTS = 50, MAX_SWITCH_ROWS = 50 };

struct Ot {
    bnb *b;
    const double *lb, *ub;
    double sigma;
    double G;
    double tol_int, tol_bnd;
    int *pair;      /* per row: objective columns met, first of them */
    double *coef;   /* per transfer row: the coefficient of its objective column */
    bool changed = false;

    double cost(int k) const { return b->model && b->model->obj_coef ? b->model->obj_coef[k] : 0.0; }
    bool transfer(int i) const { return pair[2 * i] == 1; }
    int obj_col(int i) const { return pair[2 * i + 1]; }
    bool fixed(int j) const
    {
        const int k = b->ipdata.col2int[j];
        if (k >= 0) return b->ipdata.ilb[k] == b->ipdata.iub[k];
        return lb[j] == ub[j];
    }
    /* coefficient of column j in row i (0 when absent) */
    double row_coef(int i, int j) const
    {
        const lmat *ar = b->lpdata.arow;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q)
            if (col_of(ar->subs[q]) == j) return ar->vals[q];
        return 0.0;
    }
    /* The unit relation of j through transfer row i: sigma c_k x_k >= q1 x_j - q2. */
    bool unit_relation(int i, int j, double e, Slot *out)
    {
        lpdata &lp = b->lpdata;
        const int k = obj_col(i);
        const double d = coef[i];
        const double ck = sigma * cost(k);
        if (ck * d > 0 || e <= 0 || (lp.rtype[i] != LPD_ROW_E && lp.rtype[i] != LPD_ROW_L)) return false;
        if (lp.rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow_prob(b->model, &lp, lb, ub, b->row_rhs, b->ipdata.col2int, b->ipdata.ilb,
                                             b->ipdata.iub, i);
        double s = lp.rres_min[i];
        int cnt = lp.rnfin_min[i], nn = lp.rnterm[i];
        if (lp.rtype[i] == LPD_ROW_L) --cnt, --nn;
        for (const auto &[c, a] : {std::pair<int, double>{k, d}, std::pair<int, double>{j, e}}) {
            const ana::Bnd bd = bounds(c);
            if (a > 0 ? bd.lfin : bd.ufin) {
                s += a * (a > 0 ? bd.l : bd.u);
                --cnt;
            }
        }
        if (cnt + 2 != nn) return false;
        out->k = k;
        out->q1 = -ck * e / d;
        out->q2 = -ck * s / d;
        out->key = std::fabs(out->q2 / out->q1);
        return out->q1 > 0;
    }
    ana::Bnd bounds(int c) const
    {
        ana::Bnd r;
        const int e = b->ipdata.col2int[c];
        if (e >= 0) {
            r.l = b->ipdata.ilb[e], r.u = b->ipdata.iub[e];
            r.lfin = b->ipdata.ilb[e] >= LPD_INT_LB_INF;
            r.ufin = b->ipdata.iub[e] < LPD_INT_UB_INF;
        } else {
            r.l = lb[c], r.u = ub[c];
            r.lfin = r.l > -LPD_REAL_INF;
            r.ufin = r.u < LPD_REAL_INF;
        }
        return r;
    }
};

/* Tightens switch row w collected for a column. */
void tighten_switch_row(Ot &O, int w)
{
    bnb *b = O.b;
    lpdata &lp = b->lpdata;
    int *cs = b->col_scratch;
    b->row_scratch[w] = 2;
    Slot slots[MAX_SLOTS];
    int ns = 0, ind = -1, ngen = 0, nmem = 0;
    double bb = 0, wc = 0;
    bool complete = true;
    for (int q = lp.arow->adjlist[w]; q < lp.arow->adjlist[w + 1] && complete; ++q) {
        const int c = col_of(lp.arow->subs[q]);
        const double a = lp.arow->vals[q];
        if (b->col_lb[c] == b->col_ub[c]) continue;
        if (ana::is_binary(b, c)) {
            if (ind >= 0) complete = false;
            else ind = c, bb = a;
            continue;
        }
        ++nmem;
        if (ana::int_range(b, c) > 1) ++ngen;
        wc = std::fabs(a);
        Slot best{};
        bool found = false;
        const int nz = m_b_get_acol_nnzj(b, c);
        const int *rows = m_b_get_acol_subj(b, c);
        const double *vals = m_b_get_acol_valj(b, c);
        for (int p = 0; p < nz; ++p) {
            const int i2 = rows[p];
            if (!O.transfer(i2) || b->row_scratch[i2] != 0) continue;
            const int k2 = O.obj_col(i2);
            if (k2 == c || cs[k2] != 0) continue;
            Slot sl;
            if (!O.unit_relation(i2, c, vals[p], &sl)) continue;
            if (!found || sl.key < best.key) best = sl, found = true;
        }
        if (!found || ns >= MAX_SLOTS) {
            complete = false;
            break;
        }
        cs[best.k] = 2;
        slots[ns++] = best;
    }
    if (complete && ns >= 2 && ind >= 0) {
        double G2 = O.G, sq2 = 0, qmin = 1e300;
        for (int t = 0; t < ns; ++t) {
            remove_j3_rub_obj(b, O.lb, O.ub, &G2, slots[t].k);
            sq2 += slots[t].q2;
            qmin = std::min(qmin, slots[t].q1);
        }
        double bound = (G2 + sq2) / qmin * wc;
        if (ngen == nmem && std::fabs(wc - std::round(wc)) <= b->tol.zero_tol && bound > 0)
            bound = std::trunc(bound + std::min(0.001, (O.tol_int + O.tol_bnd) * std::fabs(bound)));
        if (bound > 0 && bound < std::fabs(bb) - O.tol_bnd && lp.rtype[w] * bb < 0) {
            const double nv = bb < 0 ? -bound : bound;
            if (bnb_KXmodifyAij(b, w, ind, nv) == 0) {
                if (!(lp.rflag[w] & LPD_RF_UNSAFE)) ++lp.nunsafe;
                lp.rflag[w] |= LPD_RF_UNSAFE;
                lp.rclass[w] = 27;
                O.changed = true;
            } else {
                /* the model kept the old coefficient: so do the copies */
                bnb_KXmodifyAij(b, w, ind, bb);
            }
        }
    }
    for (int t = 0; t < ns; ++t) cs[slots[t].k] = 0;
}

/* Applies the derived upper bound of column j. */
void apply_bound(Ot &O, int j, double bound, double *ub)
{
    bnb *b = O.b;
    lpdata &lp = b->lpdata;
    const int k = b->ipdata.col2int[j];
    if (k < 0) {
        if (bound < ub[j] - O.tol_bnd) {
            lpdata_update_row_lp_ubound(&lp, j, ub[j], bound);
            ub[j] = bound;
            O.changed = true;
        }
        return;
    }
    const int U = b->ipdata.iub[k];
    if (!(bound < U - O.tol_int)) return;
    const double r = std::floor(bound + 1e-5);
    const double up = r + 1 < bound + O.tol_int ? r + 1 : r;
    if (!(up < U)) return;
    const int nu = static_cast<int>(up);
    const double old_col = b->col_ub[j];
    lpdata_update_row_ubound(&lp, j, U, nu);
    b->ipdata.iub[k] = nu;
    b->col_ub[j] = up;
    if (bnb_KXmodifyUpperBounds(b, 1, &j, &up) != 0) {
        /* refused: the bound stays where the model has it */
        lpdata_update_row_ubound(&lp, j, nu, U);
        b->ipdata.iub[k] = U;
        b->col_ub[j] = old_col;
        return;
    }
    O.changed = true;
}

}  // namespace

int obj_transfer_row_tighing(bnb *b, int *iwork, double *dwork, double *lb, double *ub, double cutoff)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (cutoff >= 1e30 || lp.obj_nnz < 2 || 2 * lp.obj_nnz > n || !lp.arow || !b->col_scratch) return 0;
    const ipdata &ip = b->ipdata;
    if (lp.obj_flags & 0x02) lpdata_setup_rowbounds_obj(&lp, lb, ub, ip.col2int, ip.ilb, ip.iub, nullptr);
    const double sigma = lp.objsign;
    double G;
    if (sigma > 0) {
        if (lp.obj_nfin_min != lp.obj_nterm) return 0;
        G = cutoff - lp.objconst + lp.obj_res_min;
    } else {
        if (lp.obj_nfin_max != lp.obj_nterm) return 0;
        G = -lp.obj_res_max - cutoff + lp.objconst;
    }
    if (b->prune_obj >= 1e30) return 0;

    Ot O{b, lb, ub, sigma, G, std::max(10 * b->tol.int_tol, 1e-4), std::clamp(b->tol.feas_tol, 1e-6, 1e-4),
         reinterpret_cast<int *>(dwork + m), dwork};
    int *rs = b->row_scratch, *cs = b->col_scratch;
    const double zt = b->tol.zero_tol;

    /* switch rows */
    bool marked = false;
    for (int i = 0; i < m; ++i) {
        const int cls = lp.rclass[i];
        if ((cls != 7 && cls != 19 && cls != 27) || lp.rnterm[i] > 12) continue;
        bool ok = true, have_bin = false;
        double common = 0;
        bool have_common = false;
        for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1] && ok; ++q) {
            const int c = col_of(lp.arow->subs[q]);
            const double a = lp.arow->vals[q];
            if (b->col_lb[c] == b->col_ub[c]) {
                if (b->col_lb[c] != 0) ok = false;
                continue;
            }
            if (ip.col2int[c] >= 0 && b->col_lb[c] == 0 && b->col_ub[c] == 1) {
                const double t = lp.rtype[i] == LPD_ROW_E ? 0.0 : lp.rtype[i] * a;
                if ((t < 0 && std::fabs(b->row_rhs[i]) > zt) || (t > 0 && std::fabs(b->row_rhs[i] - a) > zt) ||
                    have_bin)
                    ok = false;
                have_bin = true;
                continue;
            }
            if (b->col_lb[c] != 0) ok = false;
            else if (!have_common) common = a, have_common = true;
            else if (std::fabs(a - common) > zt) ok = false;
        }
        if (ok && have_common && common != 0) rs[i] = 1, marked = true;
    }

    /* transfer rows */
    std::memset(O.pair, 0, sizeof(int) * 2 * static_cast<size_t>(m));
    int nt = 0;
    for (int t = 0; t < lp.obj_nnz; ++t) {
        const int k = lp.obj_ind[t];
        if (lb[k] == ub[k] || std::fabs(sigma * O.cost(k)) <= zt) continue;
        const int nz = m_b_get_acol_nnzj(b, k);
        const int *rows = m_b_get_acol_subj(b, k);
        const double *vals = m_b_get_acol_valj(b, k);
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (O.pair[2 * i] == 0) {
                iwork[nt++] = i;
                O.coef[i] = vals[p];
                O.pair[2 * i + 1] = k;
            }
            ++O.pair[2 * i];
        }
    }
    int keep = 0;
    for (int t = 0; t < nt; ++t) {
        const int i = iwork[t];
        if (O.pair[2 * i] == 1) iwork[keep++] = i;
        else O.pair[2 * i] = 0;
    }
    nt = keep;
    int *handled = iwork + m;
    int nh = 0;
    if (nt >= 2) {
        for (int t = 0; t < nt; ++t) {
            const int r = iwork[t];
            const int kr = O.obj_col(r);
            for (int q = lp.arow->adjlist[r]; q < lp.arow->adjlist[r + 1]; ++q) {
                const int j = col_of(lp.arow->subs[q]);
                if (j == kr || O.fixed(j) || cs[j] != 0) continue;
                /* 1. forcing rows and switch rows of j */
                int nforce = 0, nsw = 0;
                int sw[MAX_SWITCH_ROWS];
                const int nz = m_b_get_acol_nnzj(b, j);
                const int *rows = m_b_get_acol_subj(b, j);
                const double *vals = m_b_get_acol_valj(b, j);
                for (int p = 0; p < nz; ++p) {
                    const int i = rows[p];
                    const double e = vals[p];
                    if (O.transfer(i) && O.obj_col(i) != j) {
                        const double g = sigma * O.cost(O.obj_col(i)) * O.coef[i] > 0 ? -1.0 : 1.0;
                        const int si = lp.rtype[i];
                        if ((si == LPD_ROW_E && g * e > 0) || (g * si > 0 && si * e > 0)) ++nforce;
                    } else if (rs[i] == 1 && nsw < MAX_SWITCH_ROWS) {
                        sw[nsw++] = i;
                    }
                }
                /* 2. */
                if (nsw > 0 && nforce > 0)
                    for (int t2 = 0; t2 < nsw; ++t2)
                        if (rs[sw[t2]] == 1) tighten_switch_row(O, sw[t2]);
                /* 3. */
                Slot slots[MAX_SLOTS];
                int ns = 0;
                if (nforce >= 2) {
                    for (int p = 0; p < nz && ns < MAX_SLOTS; ++p) {
                        const int i = rows[p];
                        if (!O.transfer(i)) continue;
                        const int k = O.obj_col(i);
                        if (k == j || cs[k] != 0) continue;
                        Slot sl;
                        if (!O.unit_relation(i, j, vals[p], &sl)) continue;
                        cs[k] = 2;
                        slots[ns++] = sl;
                    }
                    if (ns >= 2) {
                        double bound;
                        if (ns == 2) {
                            double G2 = G;
                            remove_j3_rub_obj(b, lb, ub, &G2, slots[0].k);
                            remove_j3_rub_obj(b, lb, ub, &G2, slots[1].k);
                            bound = (G2 + slots[0].q2 + slots[1].q2) / (slots[0].q1 + slots[1].q1);
                        } else {
                            std::sort(slots, slots + ns, [](const Slot &x, const Slot &y) { return x.key < y.key; });
                            double G2 = G, s1 = 0, s2 = 0;
                            bound = 1e300;
                            for (int t2 = 0; t2 < ns; ++t2) {
                                remove_j3_rub_obj(b, lb, ub, &G2, slots[t2].k);
                                s1 += slots[t2].q1;
                                s2 += slots[t2].q2;
                                if (t2 >= 1) bound = std::min(bound, (G2 + s2) / s1);
                            }
                        }
                        /* 4. */
                        apply_bound(O, j, bound, ub);
                    }
                }
                /* 5. */
                for (int t2 = 0; t2 < ns; ++t2) cs[slots[t2].k] = 0;
                cs[j] = 1;
                handled[nh++] = j;
            }
        }
    }
    for (int t = 0; t < nh; ++t) cs[handled[t]] = 0;
    if (marked) std::memset(rs, 0, sizeof(int) * static_cast<size_t>(m));
    return O.changed ? 1 : 0;
}
