/* Coefficient lifting with fixed binaries: row strengthenings valid for
 * the whole tree, applied to the working model and every copy the search
 * keeps of its rows (row and column matrices, right-hand sides, classes,
 * flags, slack bounds, stored duals).  A GUB row that takes a new
 * coefficient is then compared with the GUB rows sharing a column: rows
 * it covers are dropped, rows one literal away are lifted in a second
 * call.
 *
 * Every model call comes before the search's copies change; a refused call
 * skips that one change, so the copies never disagree with the model. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "linalg/lmat.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/tighten/lift_int.h"
#include "mip/tighten/tighten.h"
#include "model/modify_capacity.h"
#include "model/model.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
int g_refuse = 0;
#define LIFT_REFUSE(kind) \
    if (g_refuse & (kind)) return 2015
#else
#define LIFT_REFUSE(kind)
#endif

constexpr int kGenCap = 500;

int plain(int c) { return c < 0 ? ~c : c; }

int row_length(const bnb *b, int r)
{
    const lpdata &lp = b->lpdata;
    if (lp.rnterm) return lp.rnterm[r] - std::abs(lp.rtype[r]);
    return lp.arow->adjlist[r + 1] - lp.arow->adjlist[r];
}

/* Orientation (+1 itself, -1 complement) of a column with coefficient a
 * in a GUB row of class cls. */
int orient(int cls, double a) { return lift_gub_sign(cls) * a > 0 ? 1 : -1; }

int sgn(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

struct lifter {
    bnb *b;
    int with_row_bounds;
    int *row_work;
    int *col_work;
    int *gen_count;
    int result = 0;
    bool vanished = false;

    lpdata &lp() const { return b->lpdata; }

    void reclassify(int row)
    {
        lpdata &L = lp();
        ipdata &ip = b->ipdata;
        int st = 0;
        int cls;
        if (with_row_bounds)
            cls = lpdata_rowcla_irow(&L, row, 0, ip.col2int, ip.ilb, ip.iub, b->tol.feas_tol, b->tol.zero_tol,
                                     ip.nint, &st, b->col_lb, b->col_ub, b->row_rhs, nullptr, nullptr);
        else
            cls = lpdata_rowcla_irow_no_rowbounds(&L, row, ip.col2int, ip.nint, &st, b->col_lb, b->tol.feas_tol,
                                                  b->tol.zero_tol, b->col_ub, b->row_rhs, nullptr, nullptr);
        L.rclass[row] = static_cast<uint8_t>(cls == 0 || st < 0 ? 9 : cls);
    }

    /* A free row of the model takes its sense back once it changes. */
    void restore_type(int row)
    {
        if (b->model->con_type[row] != 'N') return;
        (void)lift_model_type(b, row, lp().rtype[row] == LPD_ROW_L ? 'L' : 'G');
    }

    /* Right-hand side of one row moves by drhs: false when the model
     * refuses it (nothing changed). */
    bool move_rhs(int row, double drhs)
    {
        const double v = b->row_rhs[row] + drhs;
        if (lift_model_rhs(b, 1, &row, &v)) return false;
        b->row_rhs[row] = v;
        lp().rflag[row] |= LPD_RF_UNSAFE;
        b->row_slack_bound[row] = 1e30;
        return true;
    }

    void after_change(int row)
    {
        restore_type(row);
        reclassify(row);
        result = 1;
    }

    void set_acol(int j, int row, double v)
    {
        lmat *ac = lp().acol;
        if (!ac) return;
        for (int q = ac->adjlist[j]; q < ac->adjlist[j + 1]; ++q) {
            if (ac->subs[q] == row) {
                ac->vals[q] = v;
                return;
            }
        }
    }

    /* First pass over one entry; true when it is scheduled for insertion. */
    bool apply(const lift_entry &e)
    {
        lpdata &L = lp();
        const int row = e.row, col = e.col;
        if (std::fabs(e.dcoef) < b->tol.zero_tol) {
            if (!(std::fabs(e.drhs) > b->tol.feas_tol) || row_work[row] != 0 || L.rtype[row] == LPD_ROW_N) return false;
            if (!move_rhs(row, e.drhs)) return false;
            row_work[row] = -1;
            lift_clear_row_duals(b, row);
            after_change(row);
            return false;
        }
        if (!(std::fabs(e.dcoef) > 1e-4) || row_work[row] != 0 || L.rtype[row] == LPD_ROW_N || L.rclass[row] == 12)
            return false;
        lmat *ar = L.arow;
        int pos = -1;
        for (int q = ar->adjlist[row]; q < ar->adjlist[row + 1]; ++q) {
            if (plain(ar->subs[q]) == col) {
                pos = q;
                break;
            }
        }
        if (pos < 0) {
            row_work[row] = 1;
            col_work[col] += 1;
            return true;
        }
        const double a = ar->vals[pos];
        const double na = a + e.dcoef;
        lift_clear_row_duals(b, row);
        if (std::fabs(na) < b->tol.zero_tol) {
            if (lift_model_delete(b, col, 1, &row)) return false;
            if (e.drhs != 0 && !move_rhs(row, e.drhs)) {
                (void)lift_model_aj(b, col, row, a); /* the coefficient comes back */
                return false;
            }
            ar->vals[pos] = 0;
            set_acol(col, row, 0);
            vanished = true;
            L.rflag[row] |= LPD_RF_UNSAFE;
            b->row_slack_bound[row] = 1e30;
            row_work[row] = -1;
            ++b->n_coef_deleted;
            ++b->n_coef_changed;
            after_change(row);
        } else if (std::fabs(na) > 1e-4 && std::fabs(e.dcoef) > (std::fabs(a) + 1) * 1e-5) {
            if (lift_model_aj(b, col, row, na)) return false;
            if (e.drhs != 0 && !move_rhs(row, e.drhs)) {
                (void)lift_model_aj(b, col, row, a);
                return false;
            }
            ar->vals[pos] = na;
            set_acol(col, row, na);
            b->row_slack_bound[row] = 1e30;
            row_work[row] = -1;
            ++b->n_coef_changed;
            L.rflag[row] |= LPD_RF_UNSAFE;
            after_change(row);
        }
        return false;
    }

    /* Opens one slot at the end of every row holding a pending entry, in
     * one sweep from the last row down. */
    void widen_rows()
    {
        lmat *ar = lp().arow;
        const int nv = ar->nvec;
        const int m = std::min(nv, lp().m);
        int rem = 0;
        for (int r = 0; r < m; ++r) rem += row_work[r] == 1 ? 1 : 0;
        for (int r = nv - 1; r >= 0 && rem > 0; --r) {
            const int own = r < m && row_work[r] == 1 ? 1 : 0;
            const int before = rem - own;
            const int beg = ar->adjlist[r], end = ar->adjlist[r + 1];
            if (before > 0) {
                for (int q = end - 1; q >= beg; --q) {
                    ar->subs[q + before] = ar->subs[q];
                    ar->vals[q + before] = ar->vals[q];
                }
            }
            ar->adjlist[r + 1] = end + before + own;
            if (own) {
                ar->subs[end + before] = 0;
                ar->vals[end + before] = 0.0;
            }
            rem = before;
        }
    }

    /* Inserts (col, v) at its sorted place in the row's last slot. */
    void insert_sorted(int row, int col, double v)
    {
        lmat *ar = lp().arow;
        const int beg = ar->adjlist[row];
        int q = ar->adjlist[row + 1] - 1;
        while (q > beg) {
            if (plain(ar->subs[q - 1]) < col) break;
            ar->subs[q] = ar->subs[q - 1];
            ar->vals[q] = ar->vals[q - 1];
            --q;
        }
        ar->subs[q] = col;
        ar->vals[q] = v;
    }

    /* Insertions of the pending entries (sorted by row); pairs that made a
     * GUB row are kept at the front of the array.  The number kept. */
    int insert(lift_entry *pend, int k)
    {
        lpdata &L = lp();
        lmat *ar = L.arow;
        lmat *ac = L.acol;
        const int total = ar->adjlist[ar->nvec] + k;
        bool room = total <= ar->maxnnz || lmat_resize_nnz(ar, total);
        if (room && ac && total > ac->maxnnz) room = lmat_resize_nnz(ac, total) != 0;
        if (room) room = KXaddEmptySpacesAcolumns2(b->model, col_work) == 0;
        if (!room) return 0;
        widen_rows();
        int npairs = 0;
        for (int t = 0; t < k; ++t) {
            const lift_entry e = pend[t];
            const int row = e.row;
            bool done = lift_model_aj(b, e.col, row, e.dcoef) == 0;
            if (done && e.drhs != 0 && !move_rhs(row, e.drhs)) {
                (void)lift_model_delete(b, e.col, 1, &row);
                done = false;
            }
            if (!done) {
                vanished = true; /* the row's empty slot goes with the compaction */
                ar->subs[ar->adjlist[row + 1] - 1] = e.col;
                continue;
            }
            b->row_slack_bound[row] = 1e30;
            lift_clear_row_duals(b, row);
            L.rflag[row] |= LPD_RF_UNSAFE;
            if (L.rnterm) L.rnterm[row] += 1;
            insert_sorted(row, e.col, e.dcoef);
            ++b->n_coef_changed;
            restore_type(row);
            reclassify(row);
            L.rflag[row] &= ~kRowFlagColClassified;
            result = 1;
            if (lift_gub_class(L.rclass[row])) pend[npairs++] = e;
        }
        return npairs;
    }

    void finish_matrices()
    {
        lpdata &L = lp();
        if (vanished) (void)lmat_compress_a(L.arow);
        if (L.acol) (void)lmat_transpose(L.arow, L.acol);
    }

    void gub_pass(lift_entry *pairs, int npairs, lift_entry *gen, int *ngen);
    void one_outside(int R, int S, int q, int nR, int common, lift_entry *gen, int *ngen);
    void repoint(int dropped, int kept, int S);
};

/* Columns of S whose GUB entry names the dropped row name the kept one. */
void lifter::repoint(int dropped, int kept, int S)
{
    if (!b->gub_row_of_col) return;
    const lmat *ar = lp().arow;
    for (int q = ar->adjlist[S]; q < ar->adjlist[S + 1]; ++q) {
        int &g = b->gub_row_of_col[plain(ar->subs[q])];
        if (std::abs(g) != dropped + 1) continue;
        g = g > 0 ? kept + 1 : -(kept + 1);
    }
}

/* S holds R's common literals and one more, q (R's literals carry marks
 * +-1 in col_work, the common ones now +-2). */
void lifter::one_outside(int R, int S, int q, int nR, int common, lift_entry *gen, int *ngen)
{
    lpdata &L = lp();
    const lmat *ar = L.arow;
    int *gub_mark = b->row_scratch;
    const int s = orient(L.rclass[S], lift_row_coef(b, S, q));
    /* rows T holding q: +1 with S's literal of q, -1 with its complement */
    const int qn = m_b_get_acol_nnzj(b, q);
    const int *qrows = m_b_get_acol_subj(b, q);
    const double *qvals = m_b_get_acol_valj(b, q);
    for (int t = 0; t < qn; ++t) {
        const int T = qrows[t];
        if (T == S || T >= L.m || !lift_gub_class(L.rclass[T]) || qvals[t] == 0) continue;
        gub_mark[T] = lift_gub_sign(L.rclass[T]) * qvals[t] * s > 0 ? 1 : -1;
    }
    for (int qq = ar->adjlist[R]; qq < ar->adjlist[R + 1] && L.rtype[R] != LPD_ROW_N; ++qq) {
        const int p = plain(ar->subs[qq]);
        if (lift_col_fixed(b, p) || std::abs(col_work[p]) != 1) continue;
        const int pn = m_b_get_acol_nnzj(b, p);
        const int *prows = m_b_get_acol_subj(b, p);
        const double *pvals = m_b_get_acol_valj(b, p);
        for (int t = 0; t < pn && L.rtype[R] != LPD_ROW_N; ++t) {
            const int U = prows[t];
            if (U >= L.m || gub_mark[U] == 0 || L.rtype[U] < -1) continue;
            if (gub_mark[U] == -1) {
                /* U holds q's other literal */
                int cnt = 0, cnt1 = 0, cnt2 = 0;
                for (int u = ar->adjlist[U]; u < ar->adjlist[U + 1]; ++u) {
                    const int c = plain(ar->subs[u]);
                    if (lift_col_fixed(b, c) || ar->vals[u] == 0) continue;
                    ++cnt;
                    if (c == q || col_work[c] == 0) continue;
                    if (orient(L.rclass[U], ar->vals[u]) != sgn(col_work[c])) continue;
                    if (std::abs(col_work[c]) == 1) ++cnt1;
                    else ++cnt2;
                }
                /* U = (not q) + literals of R outside S, an equality: q is
                 * the sum of those, so S is R restricted.  A common literal
                 * in U would make q and it true together, which S forbids
                 * and R and U allow: S is kept then. */
                if (cnt == cnt1 + cnt2 + 1 && cnt2 == 0 && L.rtype[S] != LPD_ROW_E && L.rtype[U] == LPD_ROW_E) {
                    if (lift_drop_row(b, S)) repoint(S, R, S);
                } else if (cnt == cnt1 + cnt2 + 2 && L.rtype[U] == LPD_ROW_E && cnt1 + common == nR) {
                    if (lift_drop_row(b, R)) repoint(R, S, S);
                }
                gub_mark[U] -= 1;
            } else if (gub_mark[U] < -1) {
                gub_mark[U] -= 1;
            } else if (orient(L.rclass[U], pvals[t]) == sgn(col_work[p]) && gub_mark[U] == 1) {
                gub_mark[U] = 2;
                /* every literal of R outside S that U holds conflicts with q
                 * (through U) and with S's common literals (through R) */
                if (gen && L.rtype[S] != LPD_ROW_E && gen_count[S] == 0 && *ngen < kGenCap - 1) {
                    for (int u = ar->adjlist[U]; u < ar->adjlist[U + 1]; ++u) {
                        const int w = plain(ar->subs[u]);
                        if (w == q || lift_col_fixed(b, w) || std::abs(col_work[w]) != 1 || ar->vals[u] == 0) continue;
                        const int ow = orient(L.rclass[U], ar->vals[u]);
                        if (ow != col_work[w] || *ngen >= kGenCap) continue;
                        const double sense = L.rtype[S];
                        gen[(*ngen)++] = ow > 0 ? lift_entry{w, S, sense, 0.0} : lift_entry{w, S, -sense, -sense};
                        gen_count[S] += 1;
                    }
                }
            }
        }
    }
    for (int t = 0; t < qn; ++t)
        if (qrows[t] < L.m) gub_mark[qrows[t]] = 0;
    for (int qq = ar->adjlist[S]; qq < ar->adjlist[S + 1]; ++qq) {
        const int c = plain(ar->subs[qq]);
        if (std::abs(col_work[c]) == 2) col_work[c] /= 2;
    }
}

void lifter::gub_pass(lift_entry *pairs, int npairs, lift_entry *gen, int *ngen)
{
    lpdata &L = lp();
    const lmat *ar = L.arow;
    const int m = L.m, n = L.n;
    std::fill(row_work, row_work + m, 0);
    std::fill(col_work, col_work + n, 0);
    int kept = 0;
    for (int t = 0; t < npairs; ++t) {
        row_work[pairs[t].row] += 1;
        if (col_work[pairs[t].col]) continue;
        col_work[pairs[t].col] = 1;
        pairs[kept++] = pairs[t];
    }
    for (int t = 0; t < kept; ++t) col_work[pairs[t].col] = 0;
    for (int t = 0; t < kept; ++t) {
        const int j = pairs[t].col;
        const int jn = m_b_get_acol_nnzj(b, j);
        const int *jrows = m_b_get_acol_subj(b, j);
        for (int a = 0; a < jn; ++a) {
            const int R = jrows[a];
            if (R >= m || L.rtype[R] == LPD_ROW_N || !lift_gub_class(L.rclass[R])) continue;
            int nR = 0;
            for (int q = ar->adjlist[R]; q < ar->adjlist[R + 1]; ++q) {
                const int c = plain(ar->subs[q]);
                if (lift_col_fixed(b, c) || ar->vals[q] == 0) continue;
                col_work[c] = orient(L.rclass[R], ar->vals[q]);
                ++nR;
            }
            for (int s2 = 0; s2 < jn && L.rtype[R] != LPD_ROW_N; ++s2) {
                const int S = jrows[s2];
                if (S == R || S >= m || L.rtype[S] == LPD_ROW_N) continue;
                if (row_work[R] < 1 && row_work[S] < 1) continue;
                if (!lift_gub_class(L.rclass[S])) continue;
                const int lenS = row_length(b, S), lenR = row_length(b, R);
                if (!(lenS < lenR || (lenS == lenR && S > R))) continue;
                int q = -1, nS = 0;
                bool ok = true;
                for (int u = ar->adjlist[S]; u < ar->adjlist[S + 1] && ok; ++u) {
                    const int c = plain(ar->subs[u]);
                    if (lift_col_fixed(b, c) || ar->vals[u] == 0) continue;
                    ++nS;
                    if (col_work[c] == 0) {
                        if (q >= 0) ok = false;
                        else q = c;
                    } else if (orient(L.rclass[S], ar->vals[u]) != col_work[c]) {
                        ok = false;
                    }
                }
                if (!ok) continue;
                if (q < 0) {
                    /* S's literals lie inside R */
                    if (L.rtype[S] != LPD_ROW_E) {
                        if (lift_drop_row(b, S)) repoint(S, R, S);
                    } else if (nS == nR) {
                        if (L.rtype[R] == LPD_ROW_E) {
                            if (lift_drop_row(b, S)) repoint(S, R, S);
                        } else if (lift_drop_row(b, R)) {
                            repoint(R, S, S);
                        }
                    }
                    continue;
                }
                for (int u = ar->adjlist[S]; u < ar->adjlist[S + 1]; ++u) {
                    const int c = plain(ar->subs[u]);
                    if (c != q && !lift_col_fixed(b, c) && std::abs(col_work[c]) == 1) col_work[c] *= 2;
                }
                one_outside(R, S, q, nR, nS - 1, gen, ngen);
            }
            for (int q = ar->adjlist[R]; q < ar->adjlist[R + 1]; ++q) col_work[plain(ar->subs[q])] = 0;
        }
    }
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
void kxi_test_lift_refuse(int mask) { g_refuse = mask; }
#endif

int lift_model_rhs(bnb *b, int count, const int *rows, const double *values)
{
    LIFT_REFUSE(KXI_LIFT_RHS);
    return KXmodifyRHS(b->model, count, rows, values);
}

int lift_model_type(bnb *b, int row, char type)
{
    LIFT_REFUSE(KXI_LIFT_TYPE);
    return KXmodifyConstraintType(b->model, 1, &row, &type);
}

int lift_model_aj(bnb *b, int col, int row, double value)
{
    LIFT_REFUSE(KXI_LIFT_AJ);
    return KXmodifyAj(b->model, col, 1, &row, &value);
}

int lift_model_delete(bnb *b, int col, int count, const int *rows)
{
    LIFT_REFUSE(KXI_LIFT_DEL);
    return KXdeleteAj(b->model, col, count, rows);
}

void lift_clear_row_duals(bnb *b, int row)
{
    if (!b->row_rc) return;
    b->row_rc[row] = 0;
    if (b->node_sol.dual) b->node_sol.dual[row] = 0;
    if (b->sol2.dual) b->sol2.dual[row] = 0;
}

bool lift_drop_row(bnb *b, int r)
{
    if (lift_model_type(b, r, 'N')) return false;
    lpdata &lp = b->lpdata;
    lp.rtype[r] = LPD_ROW_N;
    lp.rclass[r] = 10;
    lp.rflag[r] |= LPD_RF_REMOVED;
    return true;
}

double lift_row_coef(const bnb *b, int r, int j)
{
    const lmat *ar = b->lpdata.arow;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q)
        if (plain(ar->subs[q]) == j) return ar->vals[q];
    return 0;
}

int bnb_add_lift_coefs(bnb *b, int nentries, lift_entry *entries, int *row_work, int *col_work, int with_row_bounds,
                       int *gen_count)
{
    if (nentries <= 0) return 0;
    lpdata &lp = b->lpdata;
    const int m = lp.m, n = lp.n;
    if (!lp.arow) return 0;
    std::fill(row_work, row_work + m, 0);
    std::fill(col_work, col_work + n, 0);
    if (gen_count) std::fill(gen_count, gen_count + m, 0);
    int live = 0;
    for (int t = 0; t < nentries; ++t)
        if (!lift_col_fixed(b, entries[t].col)) entries[live++] = entries[t];
    if (live == 0) return 0;

    lifter L{b, with_row_bounds, row_work, col_work, gen_count};
    int npend = 0;
    for (int t = 0; t < live; ++t) {
        const lift_entry e = entries[t];
        if (L.apply(e)) entries[npend++] = e;
    }
    if (npend == 0) {
        if (L.vanished) L.finish_matrices();
        return L.result;
    }
    qsort(entries, static_cast<size_t>(npend), sizeof(lift_entry), compare_lift_el_i);
    const int npairs = L.insert(entries, npend);
    L.finish_matrices();
    if (npairs == 0 || !b->row_scratch) return L.result;

    lift_entry gen[kGenCap];
    int ngen = 0;
    L.gub_pass(entries, npairs, gen_count ? gen : nullptr, &ngen);
    int keep = 0;
    for (int t = 0; t < ngen; ++t)
        if (lp.rtype[gen[t].row] >= -1) gen[keep++] = gen[t];
    if (keep > 0) (void)bnb_add_lift_coefs(b, keep, gen, row_work, col_work, with_row_bounds, nullptr);
    return L.result;
}
