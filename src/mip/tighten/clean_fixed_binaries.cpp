/* Cleaning the rows of the working model of columns fixed at 0 or 1 for
 * the whole tree: their share moves into the right-hand sides.  The GUB
 * rows that lost a coefficient are then compared with the GUB rows sharing
 * their literals: a row inside another is dropped (or, an equality inside,
 * forces the other row's extra literals false), and a row one literal away
 * from another may take one more literal through the lifting.
 *
 * A row whose slack is nonbasic in the last LP is never dropped, so the
 * basis stays valid.  Every model call comes before the search's copies
 * change; a column whose coefficient removal is refused keeps its
 * right-hand sides. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/tighten/lift_int.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

constexpr int kPreLevelLift = 0x200;
constexpr int kMaxGubLen = 49;

int plain(int c) { return c < 0 ? ~c : c; }

struct cleaner {
    bnb *b;
    const double *x;
    lift_entry *entries;
    int cap;
    int nentries = 0;
    const int *cstat = nullptr; /* statuses when bases are stored */
    const int *rstat = nullptr;
    int *changed = nullptr;  /* rows changed for one column */
    int *touched = nullptr;  /* GUB rows that lost a coefficient */
    int ntouched = 0;
    int *marker = nullptr;   /* per row */
    double *newrhs = nullptr;
    int *counter = nullptr;  /* per row: literals shared with R */
    int *met = nullptr;      /* rows met while scanning R */
    int nmet = 0;
    int *mark = nullptr;     /* per column */
    bool rc_ok = false;
    double gap = 0, f = 0;

    lpdata &lp() const { return b->lpdata; }
    bool nonbasic_row(int r) const { return rstat && rstat[r] < 0; }
    int row_nnz(int r) const { return lp().arow->adjlist[r + 1] - lp().arow->adjlist[r]; }

    void settings();
    int phase1();
    void phase2();
    bool examine(int R);
    bool one_away(int R, int S);
    void fix_false(int j, int o);
    bool fix_outside(int keep, int other);
    bool append(int col, int row, double dcoef, double drhs)
    {
        if (nentries >= cap) return false;
        entries[nentries++] = lift_entry{col, row, dcoef, drhs};
        return true;
    }
};

void cleaner::settings()
{
    const lpdata &L = lp();
    if ((L.has_nl && !L.nlp_convex) || !(b->prune_obj < 1e30) || !b->has_root_rcost || !b->root_rcost) return;
    rc_ok = true;
    gap = std::fabs(L.objsign * b->prune_obj - b->root_lp_obj);
    const double rel = gap / (std::fabs(b->prune_obj) + 1);
    const bool step = b->obj_step > 0;
    if (rel < 1e-4) f = step ? 0.99 : 0.9;
    else if (rel < 1e-3) f = step ? 0.999 : 0.99;
    else if (rel < 1e-2) f = step ? 0.9999 : 0.999;
    else f = 0.9999;
    if (L.has_nl) f -= 0.2;
    f = std::min(f, b->strat.redcost_fix_cutoff);
}

/* Removes the coefficients of the columns fixed at 0 or 1; the count. */
int cleaner::phase1()
{
    lpdata &L = lp();
    lmat *ar = L.arow;
    const int n = L.n, m = L.m;
    int *gub_mark = b->row_scratch;
    int removed = 0;
    for (int j = 0; j < n; ++j) {
        if (b->col_lb[j] != b->col_ub[j]) continue;
        if (b->model->lower[j] != b->model->upper[j]) continue;
        if (cstat && cstat[j] >= 0) continue;
        const double v = b->col_lb[j];
        if (v != 0 && v != 1) continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *sub = m_b_get_acol_subj(b, j);
        const double *val = m_b_get_acol_valj(b, j);
        int nch = 0;
        for (int t = 0; t < nz; ++t) {
            const int r = sub[t];
            const double a = val[t];
            if (r >= m || a == 0 || (L.rflag[r] & LPD_RF_NONLIN)) continue;
            if (v != 0 && std::fabs(v * a) >= 1e8) continue;
            changed[nch] = r;
            newrhs[nch++] = b->row_rhs[r] - a * v;
        }
        if (nch == 0) continue;
        if (lift_model_rhs(b, nch, changed, newrhs)) continue;
        if (lift_model_delete(b, j, nch, changed)) {
            /* the right-hand sides go back: the coefficients stay */
            for (int t = 0; t < nch; ++t) newrhs[t] = b->row_rhs[changed[t]];
            (void)lift_model_rhs(b, nch, changed, newrhs);
            continue;
        }
        for (int t = 0; t < nch; ++t) {
            const int r = changed[t];
            double a = 0;
            for (int q = ar->adjlist[r] + marker[r]; q < ar->adjlist[r + 1]; ++q) {
                if (plain(ar->subs[q]) < j) continue;
                if (plain(ar->subs[q]) == j) {
                    a = ar->vals[q];
                    ar->vals[q] = 0;
                }
                marker[r] = q - ar->adjlist[r] + 1;
                break;
            }
            if (lift_gub_class(L.rclass[r])) {
                const int o = lift_gub_sign(L.rclass[r]) * a > 0 ? 1 : -1;
                if ((v == 1 && o > 0) || (v == 0 && o < 0)) L.rclass[r] = 1; /* the fixed literal is true */
            }
            b->row_rhs[r] = newrhs[t];
            lift_clear_row_duals(b, r);
            if (lift_gub_class(L.rclass[r]) && gub_mark[r]++ == 0) touched[ntouched++] = r;
        }
        /* the column copy is rebuilt from the rows once the pass is over */
        removed += nch;
    }
    return removed;
}

/* Fixes column j's literal of orientation o (+1 itself) to false. */
void cleaner::fix_false(int j, int o)
{
    if (b->ipdata.col2int[j] < 0 || b->col_lb[j] == b->col_ub[j]) return;
    (void)change_bound2(b, j, o > 0 ? 1 : 0, nullptr, nullptr, o > 0 ? 0 : 1);
}

/* Every literal of row other outside row keep is fixed to false (keep's
 * literals are marked in mark); then other is dropped unless its slack is
 * nonbasic.  True when other was dropped. */
bool cleaner::fix_outside(int keep, int other)
{
    lpdata &L = lp();
    const lmat *ar = L.arow;
    for (int q = ar->adjlist[keep]; q < ar->adjlist[keep + 1]; ++q) mark[plain(ar->subs[q])] = 1;
    for (int q = ar->adjlist[other]; q < ar->adjlist[other + 1]; ++q) {
        const int c = plain(ar->subs[q]);
        if (mark[c] || ar->vals[q] == 0) continue;
        fix_false(c, lift_gub_sign(L.rclass[other]) * ar->vals[q] > 0 ? 1 : -1);
    }
    for (int q = ar->adjlist[keep]; q < ar->adjlist[keep + 1]; ++q) mark[plain(ar->subs[q])] = 0;
    return !nonbasic_row(other) && lift_drop_row(b, other);
}

/* Scans GUB row R against the GUB rows sharing its literals; true when
 * R's examination went through (phase 3 may follow). */
bool cleaner::examine(int R)
{
    lpdata &L = lp();
    const lmat *ar = L.arow;
    const int nR = row_nnz(R);
    for (int q = ar->adjlist[R]; q < ar->adjlist[R + 1]; ++q) {
        const int k = plain(ar->subs[q]);
        const int oR = lift_gub_sign(L.rclass[R]) * ar->vals[q] > 0 ? 1 : -1;
        const int kn = m_b_get_acol_nnzj(b, k);
        const int *ks = m_b_get_acol_subj(b, k);
        const double *kv = m_b_get_acol_valj(b, k);
        for (int t = 0; t < kn; ++t) {
            const int S = ks[t];
            if (S == R || S >= L.m || kv[t] == 0 || !lift_gub_class(L.rclass[S]) || L.rtype[S] == LPD_ROW_N) continue;
            if ((lift_gub_sign(L.rclass[S]) * kv[t] > 0 ? 1 : -1) != oR) continue;
            if (counter[S]++ == 0) met[nmet++] = S;
            if (counter[S] == row_nnz(S)) {
                /* S inside R */
                const bool s_eq = L.rtype[S] == LPD_ROW_E || (L.rflag[S] & LPD_RF_ASEQ);
                if (s_eq) {
                    fix_outside(S, R);
                    return false;
                }
                if (!nonbasic_row(S)) {
                    if (lift_drop_row(b, S)) counter[S] = 0;
                    continue;
                }
                /* a binding S stays; equal rows go on as R inside S */
            }
            if (counter[S] == nR) {
                /* R inside S */
                const bool r_eq = L.rtype[R] == LPD_ROW_E || (L.rflag[R] & LPD_RF_ASEQ);
                if (!r_eq && nonbasic_row(R)) continue;
                if (!r_eq) {
                    (void)lift_drop_row(b, R);
                    return false;
                }
                fix_outside(R, S);
                counter[S] = 0;
            }
        }
    }
    return true;
}

/* Phase 3 for R and S (S holds every literal of R but one, q).  True when
 * R's examination ends. */
bool cleaner::one_away(int R, int S)
{
    lpdata &L = lp();
    const lmat *ar = L.arow;
    const int sR = lift_gub_sign(L.rclass[R]), sS = lift_gub_sign(L.rclass[S]);
    for (int u = ar->adjlist[S]; u < ar->adjlist[S + 1]; ++u)
        if (ar->vals[u] != 0) mark[plain(ar->subs[u])] = sS * ar->vals[u] > 0 ? 1 : -1;
    int q = -1;
    double aq = 0;
    bool ok = true;
    for (int u = ar->adjlist[R]; u < ar->adjlist[R + 1] && ok; ++u) {
        const int c = plain(ar->subs[u]);
        if (ar->vals[u] == 0) continue;
        const int o = sR * ar->vals[u] > 0 ? 1 : -1;
        if (mark[c] == 0) {
            q = c;
            aq = ar->vals[u];
            mark[c] = o;
        } else if (mark[c] != o) {
            ok = false;
        } else {
            mark[c] = 2 * o;
        }
    }
    bool ends = false;
    if (ok && q >= 0 && !lift_col_fixed(b, q)) {
        const int sq = sR * aq > 0 ? 1 : -1;
        const bool s_eq = L.rtype[S] == LPD_ROW_E || (L.rflag[S] & LPD_RF_ASEQ);
        if (counter[S] + 1 != row_nnz(S)) {
            /* lift R by the literals of S outside R that a row T through q
             * also holds: each conflicts with q (T) and with R's others (S) */
            const int qn = m_b_get_acol_nnzj(b, q);
            const int *qs = m_b_get_acol_subj(b, q);
            const double *qv = m_b_get_acol_valj(b, q);
            for (int t = 0; t < qn && !ends; ++t) {
                const int T = qs[t];
                if (T == S || T == R || T >= L.m || qv[t] == 0) continue;
                if ((L.rtype[T] != LPD_ROW_E && L.rtype[T] != LPD_ROW_L) || !lift_gub_class(L.rclass[T])) continue;
                if ((lift_gub_sign(L.rclass[T]) * qv[t] > 0 ? 1 : -1) != sq) continue;
                const int first = nentries;
                double sum = 0;
                bool full = false;
                for (int u = ar->adjlist[T]; u < ar->adjlist[T + 1]; ++u) {
                    const int w = plain(ar->subs[u]);
                    if (w == q || std::abs(mark[w]) != 1 || ar->vals[u] == 0 || lift_col_fixed(b, w)) continue;
                    if ((lift_gub_sign(L.rclass[T]) * ar->vals[u] > 0 ? 1 : -1) != mark[w]) continue;
                    sum += mark[w] > 0 ? x[w] : 1 - x[w];
                    const bool added = mark[w] > 0 ? append(w, R, sR, 0) : append(w, R, -sR, -sR);
                    if (!added) {
                        full = true;
                        break;
                    }
                }
                if (!full && sum > 1e-5 && nentries > first) {
                    marker[R] = 1;
                    ends = true;
                } else {
                    nentries = first;
                }
            }
        } else {
            /* S has one literal p outside R: p and q in conflict make R
             * take p */
            int p = -1;
            double ap = 0;
            for (int u = ar->adjlist[S]; u < ar->adjlist[S + 1]; ++u) {
                if (std::abs(mark[plain(ar->subs[u])]) == 1 && plain(ar->subs[u]) != q && ar->vals[u] != 0) {
                    p = plain(ar->subs[u]);
                    ap = ar->vals[u];
                    break;
                }
            }
            if (p >= 0 && !lift_col_fixed(b, p)) {
                const int sp = sS * ap > 0 ? 1 : -1;
                auto conflict = [&]() {
                    if (s_eq) {
                        fix_false(q, sq);
                        (void)lift_drop_row(b, R);
                        return true;
                    }
                    if (nentries >= cap) return false;
                    (void)(sp > 0 ? append(p, R, sR, 0) : append(p, R, -sR, -sR));
                    counter[S] = 0;
                    marker[R] = 1;
                    return true;
                };
                bool done = false;
                if (rc_ok) {
                    const double rq = L.objsign * b->root_rcost[q], rp = L.objsign * b->root_rcost[p];
                    if (sq * rq > 0 && sp * rp > 0 && (std::fabs(rq) + std::fabs(rp)) * f >= gap) {
                        if (s_eq) {
                            fix_false(q, sq);
                            (void)lift_drop_row(b, R);
                            done = true;
                        } else if (nentries < cap) {
                            done = conflict();
                        }
                        if (done) ends = true;
                    }
                }
                if (!done) {
                    const int pn = m_b_get_acol_nnzj(b, p), qn = m_b_get_acol_nnzj(b, q);
                    const int *ps = m_b_get_acol_subj(b, p), *qs = m_b_get_acol_subj(b, q);
                    const double *pv = m_b_get_acol_valj(b, p), *qv = m_b_get_acol_valj(b, q);
                    int qi = 0;
                    for (int t = 0; t < pn && !ends; ++t) {
                        const int T = ps[t];
                        if (T == S || T == R || T >= L.m || pv[t] == 0) continue;
                        if ((L.rtype[T] != LPD_ROW_E && L.rtype[T] != LPD_ROW_L) || !lift_gub_class(L.rclass[T]))
                            continue;
                        const int sT = lift_gub_sign(L.rclass[T]);
                        if ((sT * pv[t] > 0 ? 1 : -1) != sp) continue;
                        while (qi < qn && qs[qi] < T) ++qi;
                        if (qi >= qn) break;
                        if (qs[qi] != T || qv[qi] == 0 || (sT * qv[qi] > 0 ? 1 : -1) != sq) continue;
                        /* p and q share T: they conflict */
                        ends = conflict();
                        break;
                    }
                }
            }
        }
    }
    for (int u = ar->adjlist[R]; u < ar->adjlist[R + 1]; ++u) mark[plain(ar->subs[u])] = 0;
    for (int u = ar->adjlist[S]; u < ar->adjlist[S + 1]; ++u) mark[plain(ar->subs[u])] = 0;
    return ends;
}

void cleaner::phase2()
{
    lpdata &L = lp();
    const bool lift_on = cap != 0 && (b->strat.pre_level_tree & kPreLevelLift);
    for (int t = 0; t < ntouched; ++t) {
        const int R = touched[t];
        const int len = row_nnz(R);
        if (len < 2 || len > kMaxGubLen || marker[R] != 0 || L.rtype[R] <= LPD_ROW_N) continue;
        if (!lift_gub_class(L.rclass[R])) continue;
        nmet = 0;
        const bool through = examine(R);
        if (through && lift_on && L.rtype[R] != LPD_ROW_E && !(L.rflag[R] & LPD_RF_ASEQ)) {
            for (int s = 0; s < nmet && L.rtype[R] != LPD_ROW_E && L.rtype[R] != LPD_ROW_N; ++s) {
                const int S = met[s];
                if (L.rtype[S] <= LPD_ROW_N || counter[S] <= 1 || counter[S] != row_nnz(R) - 1) continue;
                if (one_away(R, S)) break;
            }
        }
        for (int s = 0; s < nmet; ++s) counter[met[s]] = 0;
    }
}

}  // namespace

int bnb_clean_A_fixed_binaries(bnb *b, const double *x, lift_entry *entries, int cap, int *int_work,
                               double *aux_work)
{
    lpdata &L = b->lpdata;
    if (!b->orig_model && !L.aimpl) return 0;
    if (!L.arow || !b->row_scratch || !int_work || !aux_work) return 0;
    const int n = L.n, m = L.m;
    cleaner c{b, x, entries, entries ? cap : 0};
    c.settings();
    int *lists = int_work;
    if (!b->no_basis_store) {
        int ncuts = 0;
        if (KXgetCutsInfo(b->model, &ncuts, nullptr) || ncuts < 0) ncuts = 0;
        if (KXgetBasis(b->model, int_work, int_work + n)) return 0;
        c.cstat = int_work;
        c.rstat = int_work + n;
        lists = int_work + n + m + ncuts;
    }
    c.changed = lists;
    c.touched = lists + m;
    c.marker = lists + 2 * m;
    std::fill(c.marker, c.marker + m, 0);
    c.newrhs = aux_work;
    (void)bnb_test_infeas_rows(b, &L, nullptr, b->col_lb, b->col_ub, 1, b->tol.feas_tol, b->tol.zero_tol);

    const int removed = c.phase1();
    if (removed > 0) {
        (void)lmat_compress_a(L.arow);
        if (L.acol) (void)lmat_transpose(L.arow, L.acol);
    }
    if (c.ntouched == 0) return removed;

    int *iaux = reinterpret_cast<int *>(aux_work);
    c.counter = iaux;
    c.met = iaux + m;
    c.mark = iaux + 2 * m;
    std::fill(c.counter, c.counter + m, 0);
    std::fill(c.mark, c.mark + n, 0);
    std::fill(c.marker, c.marker + m, 0);
    c.phase2();

    for (int t = 0; t < c.ntouched; ++t) b->row_scratch[c.touched[t]] = 0;
    if (c.nentries > 0) {
        int keep = 0;
        for (int t = 0; t < c.nentries; ++t) {
            const lift_entry &e = entries[t];
            if (lift_col_fixed(b, e.col) || (L.rflag[e.row] & LPD_RF_ASEQ) || L.rtype[e.row] <= LPD_ROW_N) continue;
            entries[keep++] = e;
        }
        if (keep > 0 && !L.has_nl && (b->strat.pre_level_tree & kPreLevelLift) &&
            bnb_add_lift_coefs(b, keep, entries, c.marker, c.mark, 1, c.counter) > 0)
            return 2;
    }
    return removed;
}
