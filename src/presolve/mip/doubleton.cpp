/* Doubleton elimination: an equality a_j x_j + a_k x_k = b expresses x_j
 * through x_k; x_j's bounds move onto x_k, its one other row is rewritten
 * in place (fill-in takes the slots that x_j and the row free), its cost
 * moves onto x_k, and the row and x_j leave with a record. */
#include <cmath>
#include <initializer_list>
#include <vector>


#include "presolve/mip/neighbours.h"
#include "presolve/mip/toolkit.h"

namespace {

bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

struct Live {
    int j = -1, k = -1;
    double aj = 0.0, ak = 0.0;
};

bool live_in_row(const mippre_data *pd, int col, double a)
{
    const lpdata *lp = pd->lpdata;
    return a != 0.0 && pd->colstat[col] >= 0 && !(lp->cflag && (lp->cflag[col] & LPD_CF_NONLIN));
}

/* Moves slot p of vector range [beg, end) to keep the indices ascending
 * after its index changed. */
void reorder(lmat *m, int beg, int end, int p)
{
    const int idx = m->subs[p];
    const double val = m->vals[p];
    while (p > beg && m->subs[p - 1] > idx) {
        m->subs[p] = m->subs[p - 1];
        m->vals[p] = m->vals[p - 1];
        --p;
    }
    while (p + 1 < end && m->subs[p + 1] < idx) {
        m->subs[p] = m->subs[p + 1];
        m->vals[p] = m->vals[p + 1];
        ++p;
    }
    m->subs[p] = idx;
    m->vals[p] = val;
}

int find_slot(const lmat *m, int v, int idx)
{
    for (int p = m->adjlist[v]; p < m->adjlist[v + 1]; ++p)
        if (m->subs[p] == idx) return p;
    return -1;
}

/* Bounds of a column as its row activities use them. */
void act_bounds(const mippre_data *pd, int col, double *l, double *u, int *lf, int *uf)
{
    const ipdata *ip = pd->ipdata;
    const int e = ip->col2int[col];
    if (e >= 0) {
        *l = ip->ilb[e], *u = ip->iub[e];
        *lf = ip->ilb[e] > -2147483647 && pd->lb[col] > -LPD_REAL_INF;
        *uf = ip->iub[e] < 2147483646 && pd->ub[col] < LPD_REAL_INF;
    } else {
        *l = pd->lb[col], *u = pd->ub[col];
        *lf = *l > -LPD_REAL_INF;
        *uf = *u < LPD_REAL_INF;
    }
}

void set_int_lb(mippre_data *pd, int k, int v)
{
    ipdata *ip = pd->ipdata;
    const int e = ip->col2int[k];
    lpdata_update_row_lbound(pd->lpdata, k, ip->ilb[e], v);
    ip->ilb[e] = v;
    pd->lb[k] = v;
}

void set_int_ub(mippre_data *pd, int k, int v)
{
    ipdata *ip = pd->ipdata;
    const int e = ip->col2int[k];
    lpdata_update_row_ubound(pd->lpdata, k, ip->iub[e], v);
    ip->iub[e] = v;
    pd->ub[k] = v;
}

/* x_k's integer bounds narrowed to values with r x_k integral (x_j integral
 * exactly then): 1 moved, 0 not, -1 no such value. */
int tighten_to_lattice(mippre_data *pd, int k, double r, double tint)
{
    ipdata *ip = pd->ipdata;
    const int e = ip->col2int[k];
    auto fits = [&](double v) { return std::fabs(std::trunc(v * r + 0.5) - v * r) < tint; };
    int moved = 0;
    if (ip->ilb[e] >= 1) {
        if (ip->ilb[e] > ip->iub[e]) return -1;
        if (!fits(ip->ilb[e])) {
            long long v = ip->ilb[e] + 1LL;
            while (v <= ip->iub[e] && !fits(static_cast<double>(v))) ++v;
            if (v > ip->iub[e]) return -1;
            set_int_lb(pd, k, static_cast<int>(v));
            moved = 1;
        }
    }
    if (ip->iub[e] >= 1 && ip->iub[e] <= 999 && !fits(ip->iub[e])) {
        long long v = ip->iub[e] - 1LL;
        while (v >= ip->ilb[e] && !fits(static_cast<double>(v))) --v;
        if (v < ip->ilb[e]) return -1;
        set_int_ub(pd, k, static_cast<int>(v));
        moved = 1;
    }
    return moved;
}

/* Fixes integer column c at its upper bound when up is set, else at its
 * lower bound, and removes it: false when the record cannot be stored. */
bool fix_and_remove(mippre_data *pd, poststack *stack, mippre_size *counts, int c, bool up, bool propagate)
{
    const int e = pd->ipdata->col2int[c];
    if (up) set_int_lb(pd, c, pd->ipdata->iub[e]);
    else set_int_ub(pd, c, pd->ipdata->ilb[e]);
    return remove_fixe_int(pd, stack, c, counts, propagate ? 1 : 0) != 0;
}

/* The equality row r (sign factor s, right-hand side b) holds the pair A,
 * B with s(a_A x_A + a_B x_B) = 1 at most one way: every other row holding
 * both is compared with it.  A packing row either forces the pair's
 * columns or empties of its other columns; a row proportional on the pair
 * loses the pair by subtracting a multiple of r.  1 changed, 0 not, codes
 * above 2 from the removals. */
int compare_pair_rows(mippre_data *pd, poststack *stack, mippre_size *counts, int r, double s, int A, double aA,
                      int B, double aB, double *lbrec, int *worklist, int wl_cap)
{
    lpdata *lp = pd->lpdata;
    lmat *ar = lp->arow, *ac = lp->acol;
    const double z = lp->zerotol > 0.0 ? lp->zerotol : 1e-10;
    const double b = pd->rhs[r];
    const bool propagate = lbrec == nullptr;
    const int *col2int = pd->ipdata->col2int;
    for (int p = ac->adjlist[A]; p < ac->adjlist[A + 1]; ++p) worklist[ac->subs[p]] = 0;
    for (int p = ac->adjlist[B]; p < ac->adjlist[B + 1]; ++p)
        if (ac->vals[p] != 0.0) worklist[ac->subs[p]] = p + 1;
    auto clear = [&] {
        for (int p = ac->adjlist[A]; p < ac->adjlist[A + 1]; ++p) worklist[ac->subs[p]] = 0;
        for (int p = ac->adjlist[B]; p < ac->adjlist[B + 1]; ++p) worklist[ac->subs[p]] = 0;
    };
    int changed = 0;
    std::vector<int> redundant;
    for (int p = ac->adjlist[A]; p < ac->adjlist[A + 1]; ++p) {
        const int i = ac->subs[p];
        const double aiA = ac->vals[p];
        if (i == r || aiA == 0.0 || worklist[i] == 0 || (lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN))) continue;
        const int pB = worklist[i] - 1;
        const double aiB = ac->vals[pB];
        if (aiB == 0.0) continue;
        const int ci = lp->rclass[i];
        if (ci == 3 || ci == 15) {
            const double si = ci == 3 ? 1.0 : -1.0;
            const double u = aiA * s * aA * si, w = aiB * s * aB * si;
            if ((u < 0.0) != (w < 0.0)) {
                if (col2int[A] < 0 || col2int[B] < 0) continue;
                if (!fix_and_remove(pd, stack, counts, A, (u > 0 ? 1.0 : -1.0) * s * aA <= 0.0, propagate)) {
                    clear();
                    return MIPPRE_NOSTACK;
                }
                if (pd->colstat[B] >= 0 &&
                    !fix_and_remove(pd, stack, counts, B, (w > 0 ? 1.0 : -1.0) * s * aB <= 0.0, propagate)) {
                    clear();
                    return MIPPRE_NOSTACK;
                }
                clear();
                return MIPPRE_CHANGED;
            }
            /* the pair uses up row i: its other columns go to their bounds */
            bool all_int = true;
            for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
                const int c = ar->subs[q];
                if (c != A && c != B && ar->vals[q] != 0.0 && pd->colstat[c] >= 0 && col2int[c] < 0) all_int = false;
            }
            if (!all_int) continue;
            for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
                const int c = ar->subs[q];
                if (c == A || c == B || ar->vals[q] == 0.0 || pd->colstat[c] < 0) continue;
                if (!fix_and_remove(pd, stack, counts, c, si * ar->vals[q] <= 0.0, propagate)) {
                    clear();
                    return MIPPRE_NOSTACK;
                }
                changed = 1;
            }
            /* row i is then r's own packing row: it goes once the
             * worklist is free again */
            if (u > 0.0 && std::fabs(s * b - si * pd->rhs[i]) < z) redundant.push_back(i);
            if (pd->colstat[A] < 0 || pd->colstat[B] < 0) break;
            continue;
        }
        /* proportional on the pair: row i minus t times row r */
        const double t = aiA / (s * aA);
        if (std::fabs(s * aB * t - aiB) > z) continue;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q)
            if (ar->subs[q] == A || ar->subs[q] == B) ar->vals[q] = 0.0;
        ac->vals[p] = 0.0;
        ac->vals[pB] = 0.0;
        --pd->colstat[A];
        --pd->colstat[B];
        lp->rnterm[i] -= 2;
        if (counts) counts->nnz -= 2;
        if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
            lp->rflag[i] |= LPD_RF_UNSAFE;
            ++lp->nunsafe;
        }
        pd->rhs[i] -= s * b * t;
        changed = 1;
    }
    clear();
    for (int i : redundant) {
        if (lp->rflag[i] & LPD_RF_REMOVED) continue;
        const int rc = delete_row(i, pd, counts, 1, wl_cap, worklist, nullptr, nullptr, 0);
        changed = 1;
        if (above2(rc)) return rc;
    }
    return changed ? MIPPRE_CHANGED : 0;
}

/* Packing rows of two columns (classes 3 and 15) whose columns stand in
 * several rows: a row that forces both to their bounds is applied; a row
 * that picks exactly one of the pair is compared with the other rows
 * holding the pair. */
int gub_pair(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int r, double *lbrec,
             int *worklist, int wl_cap)
{
    lpdata *lp = pd->lpdata;
    const double z = pam ? pam->coef_zero_tol : 1e-10;
    const int cls = lp->rclass[r];
    if ((cls != 3 && cls != 15) || wl_cap < lp->m || !worklist || lp->rtype[r] != LPD_ROW_E) return 0;
    const double s = cls == 3 ? 1.0 : -1.0;
    const lmat *ar = lp->arow;
    int nlive = 0, cols[2] = {-1, -1};
    double vals[2] = {0.0, 0.0};
    double v = s * pd->rhs[r];
    for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
        if (!live_in_row(pd, ar->subs[p], ar->vals[p])) continue;
        if (nlive < 2) cols[nlive] = ar->subs[p], vals[nlive] = ar->vals[p];
        ++nlive;
        if (s * ar->vals[p] < 0.0) v -= s * ar->vals[p];
    }
    if (nlive < 2) return 0;
    if (v <= z) {
        for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
            const int col = ar->subs[p];
            if (ar->vals[p] == 0.0 || pd->colstat[col] < 0 || pd->ipdata->col2int[col] < 0) continue;
            const int e = pd->ipdata->col2int[col];
            if (s * ar->vals[p] <= 0.0) set_int_lb(pd, col, pd->ipdata->iub[e]);
            else set_int_ub(pd, col, pd->ipdata->ilb[e]);
            if (!remove_fixe_int(pd, stack, col, counts, lbrec ? 0 : 1)) return MIPPRE_NOSTACK;
        }
        const int rc = delete_row(r, pd, counts, 1, wl_cap, worklist, nullptr, nullptr, 0);
        return above2(rc) ? rc : MIPPRE_CHANGED;
    }
    if (std::fabs(v - 1.0) > z) {
        int status = 0, flags = 0;
        const int code = mip_rowclass_irow(pd, pam, &status, &flags, r);
        lp->rclass[r] = static_cast<uint8_t>(code);
        if (code == 10 && status < 0) return MIPPRE_INFEASIBLE;
        if (code == 10) delete_row(r, pd, counts, 0, wl_cap, worklist, nullptr, nullptr, 0);
        return 0;
    }
    if (nlive != 2) return 0;
    const int a = pd->colstat[cols[0]] <= pd->colstat[cols[1]] ? 0 : 1;
    return compare_pair_rows(pd, stack, counts, r, s, cols[a], vals[a], cols[1 - a], vals[1 - a], lbrec, worklist,
                             wl_cap);
}

} // namespace

extern "C" int mip_eli_doubleton(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int r,
                                 double *lbrec, double *ubrec, int *worklist, int wl_cap, int, int dup_fallback)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    const double z = pam ? pam->coef_zero_tol : 1e-10, feastol = pam ? pam->feas_tol : 1e-7;
    const double inttol = pam ? pam->inttol : 1e-6;
    const double tint = inttol > 1.0000000000000002e-6 ? 10.0 * inttol : 1e-5;
    if (lp->rnterm[r] != 2 || (lp->rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) || lp->rtype[r] != LPD_ROW_E)
        return 0;

    /* 2: x_j a singleton (else a column of two entries), x_k the other */
    lmat *ar = lp->arow, *ac = lp->acol;
    int cand[2] = {-1, -1};
    double val[2] = {0.0, 0.0};
    int nl = 0;
    for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1] && nl <= 2; ++p) {
        if (!live_in_row(pd, ar->subs[p], ar->vals[p])) continue;
        if (nl < 2) cand[nl] = ar->subs[p], val[nl] = ar->vals[p];
        ++nl;
    }
    if (nl != 2) return 0;
    int pick = -1;
    for (int want : {1, 2})
        for (int q = 0; q < 2 && pick < 0; ++q)
            if (pd->colstat[cand[q]] == want) pick = q;
    if (pick < 0) return gub_pair(pd, stack, pam, counts, r, lbrec, worklist, wl_cap);
    const int j = cand[pick], k = cand[1 - pick];
    const double aj = val[pick], ak = val[1 - pick], b = pd->rhs[r];

    /* 3-4: size guard and integrality */
    if (std::fabs(ak) > 5.0 * std::fabs(aj) + 1.0) return 0;
    const bool jint = ip->col2int[j] >= 0, kint = ip->col2int[k] >= 0;
    if (jint) {
        if (!kint) return 0;
        const double ratio = std::fabs(ak / aj), q = std::fabs(b / aj);
        if (ratio > 1e8 || q > 1e8) return 0;
        auto integral = [&](double t) { return std::fabs(std::trunc(t + 0.5) - t) <= z; };
        const bool ri = integral(ratio), qi = integral(q);
        if (!qi) return 0;
        if (!ri) return tighten_to_lattice(pd, k, ratio, tint);
    }

    /* 5: x_k's interval from x_j's bounds */
    const double c = -aj / ak;
    const double lj = pd->lb[j], uj = pd->ub[j];
    const bool ljf = lj > -1e30, ujf = uj < 1e30;
    bool Lf = false, Uf = false;
    double L = 0.0, U = 0.0;
    if (c > 0.0) {
        Lf = ljf, Uf = ujf;
        if (Lf) L = (b - aj * lj) / ak;
        if (Uf) U = (b - aj * uj) / ak;
    } else {
        Lf = ujf, Uf = ljf;
        if (Lf) L = (b - aj * uj) / ak;
        if (Uf) U = (b - aj * lj) / ak;
    }
    const double lk = pd->lb[k], uk = pd->ub[k];
    if (lp->cflag && (lp->cflag[k] & LPD_CF_NONLIN) && lp->ncone) {
        if (!((Lf ? L : 0.0) <= lk && (Uf ? U : 0.0) >= uk)) return 0;
    }
    if (kint && ((Uf && U > 1e8) || (Lf && L < -1e8))) return 0;

    /* 6: the other row of x_j */
    int i2 = -1;
    double a2j = 0.0, a2k = 0.0;
    int slot2j = -1, slot2k = -1;
    if (pd->colstat[j] == 2) {
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int i = ac->subs[p];
            if (i == r || ac->vals[p] == 0.0 || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
            i2 = i;
            a2j = ac->vals[p];
            break;
        }
        if (i2 < 0) return 0;
        if (lp->rflag[i2] & LPD_RF_NONLIN) return 0;
        const int c2 = lp->rclass[i2];
        if ((c2 == 6 || c2 == 7 || c2 == 19 || c2 == 27) && !(std::fabs(b) <= z && aj * ak < 0.0)) return 0;
        slot2j = find_slot(ar, i2, j);
        slot2k = find_slot(ar, i2, k);
        if (slot2j < 0) return 0;
        if (slot2k >= 0 && ar->vals[slot2k] != 0.0) a2k = ar->vals[slot2k];
        else slot2k = -1;
        double anew = a2k - ak * a2j / aj;
        if (std::fabs(anew) < z) anew = 0.0;
        const int len2 = ar->adjlist[i2 + 1] - ar->adjlist[i2];
        double m = 0.0, t2 = 0.0;
        if (len2 <= 5000) {
            for (int p = ar->adjlist[i2]; p < ar->adjlist[i2 + 1]; ++p)
                if (pd->colstat[ar->subs[p]] > 0) m = std::fmax(m, std::fabs(ar->vals[p]));
            t2 = 1000.0 * z * std::fmin(1.0, m);
        } else {
            m = std::fmax(1.0, std::fabs(a2k));
            t2 = 1000.0 * z;
        }
        const double sgate = std::fmin(1.0, std::sqrt(z) * m);
        const double aa = std::fabs(anew);
        if (aa >= sgate * z) {
            if (aa < t2) return 0;
            if (aa >= 100.0 * std::fmax(m, 10.0) && (lp->rnterm[i2] > 3 || aa > 1e8)) return 0;
        }
        const double nlb = Lf ? std::fmax(L, lk) : lk, nub = Uf ? std::fmin(U, uk) : uk;
        if (nlb > -LPD_REAL_INF && nub < LPD_REAL_INF && nub - nlb > 1000.0) {
            if (!(nlb >= std::fmax(10.0 * lj, lk) && nub <= std::fmin(10.0 * uj, uk) && nub - nlb <= 1e6)) return 0;
        }
        if (lk <= -LPD_REAL_INF && uk >= LPD_REAL_INF) {
            if ((Uf && U > 1000.0 && !Lf) || (Lf && L < -1000.0 && !Uf)) return 0;
        }
    }

    /* 7: bound sizes */
    if ((Lf && L > lk && L <= -1e8) || (Uf && U < uk && U >= 1e8)) {
        if (!dup_fallback) return 0;
        const int col = pd->colstat[k] > pd->colstat[j] ? k : j;
        const int rc = mip_check_j_dup_row2(pd, col, stack, pam, counts, lbrec, ubrec, worklist, wl_cap, nullptr,
                                            nullptr);
        if (rc < 0) return MIPPRE_INFEASIBLE;
        return above2(rc) ? rc : 0;
    }

    /* 8: bounds onto x_k */
    if (kint) {
        const int e = ip->col2int[k];
        if (Lf) {
            double v = std::trunc(std::fabs(L) + inttol);
            if (L - tint > v) v += 1.0;
            if (L < -0.5) v = -v;
            if (v > ip->ilb[e]) set_int_lb(pd, k, static_cast<int>(v));
        }
        if (Uf) {
            const double v = std::floor(U + inttol);
            if (v < ip->iub[e]) set_int_ub(pd, k, static_cast<int>(v));
        }
    } else {
        if (Lf && L > pd->lb[k]) {
            lpdata_update_row_lp_lbound(lp, k, pd->lb[k], L);
            pd->lb[k] = L;
        }
        if (Uf && U < pd->ub[k]) {
            lpdata_update_row_lp_ubound(lp, k, pd->ub[k], U);
            pd->ub[k] = U;
        }
    }
    if (lbrec) lbrec[k] = pd->lb[k];
    if (ubrec) ubrec[k] = pd->ub[k];

    /* 9-10: record, row and column out */
    const double cj = pd->cost[j];
    if (!store_elimination_row(pd, stack, lp, pd->lb, pd->ub, pd->cost, aj, pd->rhs, pd->colstat, 0, r, j, counts, 0))
        return MIPPRE_NOSTACK;
    delete_row(r, pd, counts, 0, wl_cap, worklist, nullptr, nullptr, 0);
    if (counts) {
        --counts->nvars;
        if (jint) {
            --counts->nint;
            if (pd->isbin && pd->isbin[j]) {
                pd->isbin[j] = 0;
                --counts->nbin;
            }
        }
    }
    if (lbrec) lbrec[j] = pd->lb[j];
    if (ubrec) ubrec[j] = pd->ub[j];
    const double d = -cj / aj;
    if (d != 0.0) lp->obj_flags |= LPD_RF_UNSAFE;
    pd->colstat[j] = -1;
    lp->objconst -= d * b;

    /* 11: x_j's other row takes x_k */
    if (i2 >= 0) {
        const double shift = b * a2j / aj;
        pd->rhs[i2] -= shift;
        lp->rres_min[i2] -= shift;
        lp->rres_max[i2] -= shift;
        double l = 0.0, u = 0.0;
        int lf = 0, uf = 0;
        act_bounds(pd, j, &l, &u, &lf, &uf);
        remove_el_rb(lp, i2, lf, uf, a2j, l, u);
        act_bounds(pd, k, &l, &u, &lf, &uf);
        if (slot2k >= 0) remove_el_rb(lp, i2, lf, uf, a2k, l, u);
        lp->rflag[i2] &= ~LPD_RF_INTCOEF;
        if (std::fabs(aj) < 1e-4 && !(lp->rflag[i2] & LPD_RF_UNSAFE)) {
            lp->rflag[i2] |= LPD_RF_UNSAFE;
            ++lp->nunsafe;
        }
        lp->rclass[i2] = 9;
        if (counts) --counts->nnz;
        const int cj2 = find_slot(ac, j, i2);
        if (cj2 >= 0) ac->vals[cj2] = 0.0;
        double anew = a2k - ak * a2j / aj;
        if (std::fabs(anew) < z) anew = 0.0;
        if (slot2k >= 0) {
            ar->vals[slot2j] = 0.0;
            ar->vals[slot2k] = anew;
            const int ck2 = find_slot(ac, k, i2);
            if (ck2 >= 0) ac->vals[ck2] = anew;
            if (anew == 0.0) {
                --pd->colstat[k];
                if (counts) --counts->nnz;
            } else {
                add_el_rb(lp, i2, lf, uf, anew, l, u);
            }
        } else if (anew != 0.0) {
            ar->subs[slot2j] = k;
            ar->vals[slot2j] = anew;
            reorder(ar, ar->adjlist[i2], ar->adjlist[i2 + 1], slot2j);
            const int ckr = find_slot(ac, k, r);
            if (ckr >= 0) {
                ac->subs[ckr] = i2;
                ac->vals[ckr] = anew;
                reorder(ac, ac->adjlist[k], ac->adjlist[k + 1], ckr);
            }
            ++pd->colstat[k];
            if (counts) ++counts->nnz;
            add_el_rb(lp, i2, lf, uf, anew, l, u);
        } else {
            ar->vals[slot2j] = 0.0;
        }
        if (lp->rnterm[i2] < 1000) {
            int status = 0, flags = 0;
            const int code = mip_rowclass_irow(pd, pam, &status, &flags, i2);
            lp->rclass[i2] = static_cast<uint8_t>(code);
            if (code == 10 && status < 0) return MIPPRE_INFEASIBLE; /* a used-up row that does not hold */
            if (code == 10) delete_row(i2, pd, counts, 0, wl_cap, worklist, nullptr, nullptr, 0);
        }
    }

    /* 12: closing checks on x_k */
    if (pd->colstat[k] < 0) return MIPPRE_COLUMN;
    if (pd->lb[k] > pd->ub[k] + feastol) return MIPPRE_INFEASIBLE;
    if (kint) {
        const int e = ip->col2int[k];
        if (ip->ilb[e] == ip->iub[e] && !remove_fixe_int(pd, stack, k, counts, 0)) return MIPPRE_NOSTACK;
    } else if (std::fabs(pd->lb[k] - pd->ub[k]) < z) {
        pd->ub[k] = pd->lb[k];
        if (!remove_fixe_cont(pd, stack, k, counts)) return MIPPRE_NOSTACK;
    }
    if (pd->colstat[k] < 0 || !worklist) return MIPPRE_COLUMN;
    if (pd->colstat[k] > 1) {
        const int rc = mip_check_j_dup_row2(pd, k, stack, pam, counts, lbrec, ubrec, worklist, wl_cap, nullptr,
                                            nullptr);
        if (rc < 0) return MIPPRE_INFEASIBLE;
        if (above2(rc)) return rc;
        if (pd->colstat[k] != 1) return MIPPRE_COLUMN;
    }
    if (pd->colstat[k] == 1) {
        const int rc = mip_check_singleton_col(pd, stack, pam, counts, 0, k, 1, wl_cap, worklist, lbrec, ubrec);
        if (above2(rc)) return rc;
    }
    return MIPPRE_COLUMN;
}
