/* Coefficient reduction on the working MIP: semicontinuous relations,
 * integer columns against their rows (pivoting at either bound) and the
 * big-M row pairs.  Every change reaches both matrices, the activity data,
 * the right-hand sides and the working model; a change the model refuses
 * is taken back everywhere. */
#include <algorithm>
#include <cmath>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

#if defined(KORVA_TEST_HOOKS)
namespace {
int g_refuse_calls = 0;
}
extern "C" void kxi_test_refuse_coef_calls(int count) { g_refuse_calls = count; }
#endif

namespace {

int col_of(int sub) { return sub < 0 ? ~sub : sub; }

struct Tol {
    double tz, eps_small, eps_big, eps_min;
};

struct Cr {
    bnb *b;
    const double *lb, *ub;
    double *rhs;
    Tol tol;
    int deleted = 0;       /* deletions of the current phase */
    bool changed = false;
};

void set_row_entry(lpdata &lp, int i, int j, double v)
{
    for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1]; ++q)
        if (col_of(lp.arow->subs[q]) == j) {
            lp.arow->vals[q] = v;
            return;
        }
}

void invalidate(bnb *b, int i)
{
    if (b->row_rc) {
        b->row_rc[i] = 0;
        if (b->node_sol.dual) b->node_sol.dual[i] = 0;
        if (b->sol2.dual) b->sol2.dual[i] = 0;
    }
}

void unsafe_mark(lpdata &lp, int i, double old, double v)
{
    if (std::fabs(old) > 1e8 && std::fabs(v) < 1e8 && !(lp.rflag[i] & LPD_RF_UNSAFE)) {
        lp.rflag[i] |= LPD_RF_UNSAFE;
        ++lp.nunsafe;
    }
}

void recompute(Cr &C, int i)
{
    const ipdata &ip = C.b->ipdata;
    lpdata_setup_rowbounds_irow(&C.b->lpdata, C.rhs, C.lb, C.ub, ip.col2int, ip.ilb, ip.iub, i, nullptr);
}

void set_rhs(Cr &C, int i, double step)
{
    if (step == 0) return;
    C.rhs[i] += step;
    KXmodifyRHS(C.b->model, 1, &i, &C.rhs[i]);
}

int model_modify(bnb *b, int j, int count, const int *rows, const double *vals)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_refuse_calls > 0) {
        --g_refuse_calls;
        bnb_KXmodifyAj(nullptr, b->lpdata.acol, j, count, rows, vals);
        return KXERR_ILLEGAL_NULL_POINTER;
    }
#endif
    return bnb_KXmodifyAj(b->model, b->lpdata.acol, j, count, rows, vals);
}

int model_delete(bnb *b, int j, int count, const int *rows)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_refuse_calls > 0) {
        --g_refuse_calls;
        bnb_KXdeleteAj(nullptr, b->lpdata.acol, j, count, rows);
        return KXERR_ILLEGAL_NULL_POINTER;
    }
#endif
    return bnb_KXdeleteAj(b->model, b->lpdata.acol, j, count, rows);
}

/* Takes back listed changes of column j that the model refused: the
 * coefficient the model still holds goes back into both copies, the
 * right-hand side loses its step (step_of gives it from new and old) and
 * the row's activity data are recomputed. */
template <class StepOf>
void undo(Cr &C, int j, const int *rows, const double *vals, int count, StepOf step_of)
{
    bnb *b = C.b;
    lpdata &lp = b->lpdata;
    for (int t = 0; t < count; ++t) {
        const int i = rows[t];
        const double old = bnb_model_coef(b, j, i);
        set_row_entry(lp, i, j, old);
        if (lp.acol) bnb_KXmodifyAj(nullptr, lp.acol, j, 1, &i, &old);
        const double step = step_of(i, vals[t], old);
        if (step != 0) {
            C.rhs[i] -= step;
            KXmodifyRHS(b->model, 1, &i, &C.rhs[i]);
        }
        if (vals[t] == 0) --C.deleted;
        recompute(C, i);
    }
}

/* Flushes the list of column j: nonzero pairs first (in order), the zero
 * pairs deleted, the others changed.  Returns the pairs that stay. */
template <class StepOf>
int flush(Cr &C, int j, int *rows, double *vals, int count, StepOf step_of)
{
    if (count == 0) return 0;
    int nz = 0;
    for (int t = 0; t < count; ++t)
        if (vals[t] != 0) ++nz;
    /* stable partition: nonzero pairs first */
    for (int t = 0, w = 0; t < count && w < nz; ++t) {
        if (vals[t] == 0) continue;
        const int r = rows[t];
        const double v = vals[t];
        for (int q = t; q > w; --q) rows[q] = rows[q - 1], vals[q] = vals[q - 1];
        rows[w] = r, vals[w] = v;
        ++w;
    }
    int kept = 0;
    if (count > nz) {
        if (model_delete(C.b, j, count - nz, rows + nz)) undo(C, j, rows + nz, vals + nz, count - nz, step_of);
        else kept += count - nz;
    }
    if (nz > 0) {
        if (model_modify(C.b, j, nz, rows, vals)) undo(C, j, rows, vals, nz, step_of);
        else kept += nz;
    }
    C.b->n_coef_changed += kept;
    if (kept) C.changed = true;
    return kept;
}

/* Test A: the significance test of the semicontinuous phase. */
bool test_a(Cr &C, int i, double old, double *v)
{
    int accept = 1;
    test_naij(v, &accept, i, C.b, old, C.tol.eps_small, C.tol.tz);
    return accept != 0;
}

/* Test B: the significance test and step limit of the integer phase. */
bool test_b(Cr &C, int i, double old, double *vp)
{
    double v = *vp;
    double h = std::fabs(v);
    const double g = std::fabs(old);
    const bool cls12 = C.b->lpdata.rclass[i] == 12;
    if (h >= 1e8 && g <= 10 * h) return false;
    if (std::fabs(h - g) <= 1000 * C.tol.eps_big * (1 + h) && !(cls12 && std::fabs(g - h) > 100 * C.tol.eps_big * (1 + h)))
        return false;
    if (v * old >= 0 && std::fabs(old - v) > 1e6 && h < 1000 && h < g) v = old > 0 ? old - 1e6 : old + 1e6;
    h = std::fabs(v);
    if (h <= C.tol.tz) v = 0;
    else if (h < C.tol.eps_min || std::fabs(v - old) < (g + 1) * 1e-5) return false;
    *vp = v;
    return true;
}

bool skip_row_phase1(const lpdata &lp, int i)
{
    const int s = lp.rtype[i];
    return s == LPD_ROW_E || s == LPD_ROW_N || (lp.rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN | LPD_RF_ASEQ));
}

/* Phase 1: semicontinuous relations. */
void phase1(Cr &C, int *iwork, double *dwork, int cap)
{
    bnb *b = C.b;
    lpdata &lp = b->lpdata;
    const int half = cap / 2;
    int *rowsA = iwork, *rowsB = iwork + half;
    double *valsA = dwork, *valsB = dwork + half;
    for (int e = 0; e < b->sc_list.len; ++e) {
        const SClist_entry &ent = b->sc_list.entries[e];
        const int y = ent.swcol, x = ent.sccol;
        const double u = ent.loratio;
        if (ent.lorow < 0 || ent.uprow < 0 || C.lb[x] != 0 || C.lb[y] != 0 || C.ub[y] != 1 || !(u > 0)) continue;
        const int nzx = m_b_get_acol_nnzj(b, x);
        const int nzy = m_b_get_acol_nnzj(b, y);
        const int *rx = m_b_get_acol_subj(b, x), *ry = m_b_get_acol_subj(b, y);
        const double *vx = m_b_get_acol_valj(b, x), *vy = m_b_get_acol_valj(b, y);
        int na = 0, nb = 0, py = 0;
        const double ubx = C.ub[x];
        for (int p = 0; p < nzx; ++p) {
            const int i = rx[p];
            const double a = vx[p];
            if (a == 0) continue;
            while (py < nzy && (ry[py] < i || vy[py] == 0)) ++py;
            const bool yin = py < nzy && ry[py] == i;
            const double bb = yin ? vy[py] : 0.0;
            if (i == ent.lorow || i == ent.uprow || skip_row_phase1(lp, i)) continue;
            if (lp.rflag[i] & LPD_RF_UNSAFE) recompute(C, i);
            int cmin = lp.rnfin_min[i], cmax = lp.rnfin_max[i];
            const int nn = lp.rnterm[i];
            double smin = lp.rres_min[i], smax = lp.rres_max[i];
            /* x leaves the row's sums: lower bound 0, upper bound ubx */
            if (a > 0) --cmin;
            else --cmax;
            if (ubx < LPD_REAL_INF) {
                if (a > 0) --cmax, smax += a * ubx;
                else --cmin, smin += a * ubx;
            }
            double v = 0;
            bool change_x = false, change_y = false;
            double step = 0;
            if (lp.rtype[i] == LPD_ROW_L) {
                if (cmax == nn - 2 && a < 0 && smax <= 0 && a < smax / u - 1e-5) {
                    v = std::min(smax / u, 0.0);
                    change_x = test_a(C, i, a, &v);
                }
            } else if (cmin == nn - 2) {
                if (a > 0 && smin >= 0 && a > smin / u + 1e-5) {
                    v = smin / u;
                    change_x = test_a(C, i, a, &v);
                } else if (yin && smin < -1e-5) {
                    if (bb > 0) v = bb - smin, step = -smin;
                    else v = std::max(0.0, bb - smin), step = v - bb;
                    change_y = bb != 0 && test_a(C, i, bb, &v);
                    if (change_y && bb > 0) step = v - bb;
                }
            }
            if (change_x) {
                if (na >= half) break;
                rowsA[na] = i, valsA[na] = v, ++na;
                if (v > 0) smax -= v * ubx;
                else if (v < 0) smin -= v * ubx;
                if (v == 0) {
                    lp.rnfin_min[i] = cmin;
                    lp.rnfin_max[i] = cmax;
                    lp.rnterm[i] = nn - 1;
                    ++C.deleted;
                }
                lp.rres_min[i] = smin;
                lp.rres_max[i] = smax;
                invalidate(b, i);
                b->row_slack_bound[i] = 1e30;
                set_row_entry(lp, i, x, v);
                unsafe_mark(lp, i, a, v);
            } else if (change_y) {
                if (nb >= half) break;
                rowsB[nb] = i, valsB[nb] = v, ++nb;
                if (v == 0) {
                    --lp.rnfin_min[i];
                    --lp.rnfin_max[i];
                    --lp.rnterm[i];
                    ++C.deleted;
                }
                set_rhs(C, i, step);
                lp.rres_min[i] += step;
                lp.rres_max[i] += step;
                if (bb > 0) lp.rres_max[i] += bb;
                else lp.rres_min[i] += bb;
                if (v > 0) lp.rres_max[i] -= v;
                else if (v < 0) lp.rres_min[i] -= v;
                invalidate(b, i);
                b->row_slack_bound[i] = 1e30;
                set_row_entry(lp, i, y, v);
                unsafe_mark(lp, i, bb, v);
            }
        }
        flush(C, x, rowsA, valsA, na, [](int, double, double) { return 0.0; });
        flush(C, y, rowsB, valsB, nb, [](int, double nv, double old) { return nv - old; });
    }
}

/* Candidate of one pass of phase 2 from the row sums after removing j. */
bool table_value(int pass, int sense, double a, double L, double U, bool Lfin, bool Ufin, double smin, double smax,
                 double *v)
{
    const double R = U - L;
    if (pass == 0) {
        if (sense == LPD_ROW_L) {
            const double t = smax - a * L;
            if (!(t > a)) return false;
            if (a < 0) *v = std::min(t, 0.0);
            else if (a > 0 && Ufin && t > R * a) *v = std::max(a, t / R);
            else return false;
        } else {
            const double t = smin - a * L;
            if (!(t < a)) return false;
            if (a < 0 && Ufin && t < R * a) *v = std::min(a, t / R);
            else if (a > 0) *v = std::max(t, 0.0);
            else return false;
        }
    } else {
        if (sense == LPD_ROW_L) {
            const double t = a * U - smax;
            if (!(t < a)) return false;
            if (a < 0 && Lfin && t < R * a) *v = std::min(a, t / R);
            else if (a > 0) *v = std::max(t, 0.0);
            else return false;
        } else {
            const double t = a * U - smin;
            if (!(t > a)) return false;
            if (a < 0) *v = std::min(t, 0.0);
            else if (a > 0 && Lfin && t > R * a) *v = std::max(a, t / R);
            else return false;
        }
    }
    return true;
}

bool reuse_ok(const lpdata &lp, int i)
{
    const int c = lp.rclass[i];
    if ((!(lp.rflag[i] & LPD_RF_BIGCHG) && lp.rnterm[i] > 19) || c == 2 || (lp.rflag[i] & LPD_RF_INTCOEF)) return true;
    switch (c) {
    case 1: case 3: case 4: case 6: case 14: case 15: case 22: case 23: case 25: case 28: case 36: return true;
    default: return false;
    }
}

/* Phase 2: integer columns against their rows; true when a deletion happened. */
bool phase2(Cr &C, int *iwork, double *dwork, int cap)
{
    bnb *b = C.b;
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    bool deleted = false;
    for (int p = 0; p < ip.nint; ++p) {
        const int j = ip.intcol[p];
        const int Li = ip.ilb[p], Ui = ip.iub[p];
        if (Li == Ui) continue;
        const bool Lfin = Li >= -2147483645, Ufin = Ui <= 2147483644;
        const double L = Li, U = Ui;
        const bool binary = Li == 0 && Ui == 1;
        const bool vs0 = !b->vub_switch || b->vub_switch[j] == 0;
        for (int pass = 0; pass < 2; ++pass) {
            if ((pass == 0 && !Lfin) || (pass == 1 && !Ufin)) continue;
            const double P = pass == 0 ? L : U;
            const int nz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            int cnt = 0;
            for (int q = 0; q < nz; ++q) {
                const int i = rows[q];
                const double a = vals[q];
                if (a == 0) continue;
                const int s = lp.rtype[i];
                if (s == LPD_ROW_N || s == LPD_ROW_E) continue;
                const int fl = lp.rflag[i];
                if ((fl & ANA_RF_VUB_ROW) && !(binary && vs0)) continue;
                if (fl & (LPD_RF_REMOVED | LPD_RF_NONLIN | LPD_RF_ASEQ | 0x80000)) continue;
                const int cls = lp.rclass[i];
                if (cls == 15 || cls == 1 || cls == 3 || cls == 6 || cls == 26 || cls == 28) continue;
                bool fresh = false;
                if (lp.rflag[i] & LPD_RF_UNSAFE) recompute(C, i), fresh = true;
                int cmin = 0, cmax = 0, nn = 0;
                double smin = 0, smax = 0, v = 0;
                bool ok = false;
                for (int attempt = 0; attempt < 2; ++attempt) {
                    cmin = lp.rnfin_min[i], cmax = lp.rnfin_max[i], nn = lp.rnterm[i];
                    smin = lp.rres_min[i], smax = lp.rres_max[i];
                    const auto take = [&](double z, bool lower) {
                        if ((a > 0) == lower) --cmin, smin += a * z;
                        else --cmax, smax += a * z;
                    };
                    if (Lfin) take(L, true);
                    if (Ufin) take(U, false);
                    const bool counts = s == LPD_ROW_L ? cmax == nn - 2 : cmin == nn - 2;
                    ok = counts && table_value(pass, s, a, L, U, Lfin, Ufin, smin, smax, &v);
                    if (attempt == 0 && !fresh && !reuse_ok(lp, i)) {
                        recompute(C, i);
                        fresh = true;
                        continue;
                    }
                    break;
                }
                if (!ok || !test_b(C, i, a, &v)) continue;
                invalidate(b, i);
                if (cnt >= cap) break;
                iwork[cnt] = i, dwork[cnt] = v, ++cnt;
                const double step = (v - a) * P;
                set_rhs(C, i, step);
                smin += step, smax += step;
                const auto put = [&](double z, bool lower) {
                    if (v == 0) return;
                    if ((v > 0) == lower) smin -= v * z;
                    else smax -= v * z;
                };
                if (Lfin) put(L, true);
                if (Ufin) put(U, false);
                if (v == 0) {
                    lp.rnfin_min[i] = cmin;
                    lp.rnfin_max[i] = cmax;
                    lp.rnterm[i] = nn - 1;
                    deleted = true;
                    ++C.deleted;
                } else {
                    /* j's finite bounds count on the same sides as before */
                }
                lp.rres_min[i] = smin;
                lp.rres_max[i] = smax;
                b->row_slack_bound[i] = 1e30;
                set_row_entry(lp, i, j, v);
                unsafe_mark(lp, i, a, v);
            }
            flush(C, j, iwork, dwork, cnt, [P](int, double nv, double old) { return (nv - old) * P; });
        }
    }
    return deleted;
}

/* Phase 3: big-M row pairs. */
void phase3(Cr &C)
{
    bnb *b = C.b;
    lpdata &lp = b->lpdata;
    int *mark = b->col_scratch;
    if (!mark) return;
    for (int pr = 0; pr < b->n_bigm_pairs; ++pr) {
        const int r1 = b->bigm_pairs[2 * pr], r2 = b->bigm_pairs[2 * pr + 1];
        if (lp.rtype[r1] == LPD_ROW_N || lp.rtype[r2] == LPD_ROW_N) continue;
        const int s2 = lp.rtype[r2] == LPD_ROW_G ? -1 : 1;
        int y = -1, nS = 0;
        double vb = 0, vmax = 0;
        bool ok = true;
        const int beg2 = lp.arow->adjlist[r2], end2 = lp.arow->adjlist[r2 + 1];
        for (int q = beg2; q < end2 && ok; ++q) {
            const int c = col_of(lp.arow->subs[q]);
            const double a = lp.arow->vals[q];
            if (b->ipdata.col2int[c] >= 0 && b->col_lb[c] == 0 && b->col_ub[c] == 1) {
                if (y >= 0) ok = false;
                else y = c, vb = a;
            } else if (b->col_ub[c] == 0) {
                continue;
            } else {
                mark[c] = q - beg2 + 1;
                ++nS;
                vmax = std::max(vmax, std::fabs(a));
            }
        }
        const double M = std::fabs(vb * s2);
        ok = ok && y >= 0 &&
             ((vb * s2 < 0 && std::fabs(C.rhs[r2]) <= C.tol.tz) || (vb * s2 > 0 && std::fabs(C.rhs[r2] - vb) <= C.tol.tz));
        if (ok) {
            double s1 = lp.rtype[r1] == LPD_ROW_G ? -1 : 1;
            const int beg1 = lp.arow->adjlist[r1], end1 = lp.arow->adjlist[r1 + 1];
            if (lp.rtype[r1] == LPD_ROW_E)
                for (int q = beg1; q < end1; ++q)
                    if (mark[col_of(lp.arow->subs[q])]) s1 = lp.arow->vals[q] < 0 ? -1 : 1;
            double out = 0, wmin = 1e300;
            int k = 0;
            for (int q = beg1; q < end1 && ok; ++q) {
                const int c = col_of(lp.arow->subs[q]);
                const double w = s1 * lp.arow->vals[q];
                if (!mark[c]) {
                    if (w < 0) {
                        if (b->col_ub[c] >= 1e30) ok = false;
                        else out -= w * b->col_ub[c];
                    } else {
                        out -= w * b->col_lb[c];
                    }
                } else {
                    if (w < 0) break;
                    ++k;
                    wmin = std::min(wmin, w);
                }
            }
            if (ok && k == nS && nS > 0) {
                const double cand = std::max(0.0, (s1 * C.rhs[r1] + out) * vmax / wmin);
                if (cand > C.tol.eps_min && cand < M - (M + 1) * C.tol.eps_min) {
                    const double nv = vb < 0 ? -cand : cand;
                    const double step = s2 * vb > 0 ? nv - vb : 0.0;
                    invalidate(b, r2);
                    set_rhs(C, r2, step);
                    lp.rres_min[r2] += step;
                    lp.rres_max[r2] += step;
                    if (nv < 0) lp.rres_min[r2] -= nv - vb;
                    else lp.rres_max[r2] -= nv - vb;
                    const int old_class = lp.rclass[r2];
                    lp.rclass[r2] = 27;
                    b->row_slack_bound[r2] = 1e30;
                    set_row_entry(lp, r2, y, nv);
                    if (model_modify(b, y, 1, &r2, &nv)) {
                        const double old = bnb_model_coef(b, y, r2);
                        set_row_entry(lp, r2, y, old);
                        if (lp.acol) bnb_KXmodifyAj(nullptr, lp.acol, y, 1, &r2, &old);
                        if (step != 0) {
                            C.rhs[r2] -= step;
                            KXmodifyRHS(b->model, 1, &r2, &C.rhs[r2]);
                        }
                        lp.rclass[r2] = static_cast<uint8_t>(old_class);
                        recompute(C, r2);
                    } else {
                        ++b->n_coef_changed;
                        C.changed = true;
                    }
                }
            }
        }
        for (int q = beg2; q < end2; ++q) mark[col_of(lp.arow->subs[q])] = 0;
    }
}

}  // namespace

int bnb_try_coef_reduction(bnb *b, const double *lb, const double *ub, double *rhs, int *iwork, int iwork_len,
                           double *dwork, int dwork_len)
{
    lpdata &lp = b->lpdata;
    if (!lp.arow || !lp.rnterm) return 0;
    const double tz = b->tol.zero_tol, tf = b->tol.feas_tol;
    Cr C{b, lb, ub, rhs, Tol{tz, std::min(tf, 1e-6), std::max(tf, 1e-6), 10 * std::max(tf, 1e-6)}};
    const int cap = std::min(iwork_len, dwork_len);

    /* phase 1 */
    if (cap >= 2) phase1(C, iwork, dwork, cap);
    bool any = C.changed;
    if (C.deleted > 0) {
        b->n_coef_deleted += C.deleted;
        lmat_compress_a(lp.arow);
        if (lp.acol) lmat_compress_a(lp.acol);
    }
    /* phase 2 */
    C.deleted = 0;
    C.changed = false;
    const bool del2 = cap >= 1 && phase2(C, iwork, dwork, cap);
    any = any || C.changed;
    const bool deleted2 = del2 && C.deleted > 0;
    /* phase 3 */
    const int d2 = C.deleted;
    C.changed = false;
    if (b->bigm_pairs && b->n_bigm_pairs > 0) phase3(C);
    any = any || C.changed;
    if (d2 > 0) {
        b->n_coef_deleted += d2;
        lmat_compress_a(lp.arow);
        if (lp.acol) lmat_compress_a(lp.acol);
    }
    if (!any) return 0;
    return deleted2 ? 2 : 1;
}
