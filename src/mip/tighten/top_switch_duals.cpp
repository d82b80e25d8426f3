/* Row-dual steps of the reduced-cost fixing at the top.  A row with top
 * dual y can lose at most gap / (r |y|) of slack in a solution better than
 * the cutoff; on switch rows (a binary z and one other column x once fixed
 * columns move to the right-hand side) this gives thresholds and bounds of
 * x.  A third step checks knapsack-type rows against the reduced costs. */
#include <cmath>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "mip/tighten/top_standin_calls.h"
#include "mip/tighten/top_tighten.h"

namespace {

enum { kColImpInt = 0x8 };

bool is_imp_int(const bnb *b, int j) { return b->lpdata.cflag && (b->lpdata.cflag[j] & kColImpInt); }

/* The least integer not below v - 0.001. */
double up_round(double v)
{
    const double t = std::trunc(v + 0.001);
    return v - 0.001 > t ? t + 1 : t;
}

struct SbRow {
    int bin = -1, oth = -1;
    double cb = 0, co = 0, rho = 0;
};

bool sb_row(bnb *b, int i, SbRow *r)
{
    return get_sb_row(i, b, &r->bin, &r->oth, &r->cb, &r->co, &r->rho) == 1 && r->bin >= 0 && r->oth >= 0;
}

/* Clears the stored dual information of a rewritten row. */
void clear_row_duals(bnb *b, int i)
{
    if (b->row_rc) b->row_rc[i] = 0.0;
    if (b->node_sol.dual) b->node_sol.dual[i] = 0.0;
    if (b->sol2.dual) b->sol2.dual[i] = 0.0;
}

}  // namespace

int top_dual_sc_links(bnb *b, double gap, double r)
{
    SClist &sc = b->sc_list;
    const double *y = b->row_rc;
    if (sc.len == 0 || !y || !(r > 0)) return 0;
    lpdata &lp = b->lpdata;
    const double zt = b->tol.zero_tol;
    int changes = 0;
    for (int e = 0; e < sc.len; ++e) {
        SClist_entry &en = sc.entries[e];
        const int z = en.swcol, x = en.sccol, A = en.lorow, B = en.uprow;
        if (b->col_lb[x] == b->col_ub[x] || A < 0) continue;
        const bool x_int = b->ipdata.col2int[x] >= 0;
        if (B >= 0 && std::fabs(y[B]) > 0.001) {
            SbRow rb, ra;
            if (sb_row(b, B, &rb) && rb.bin == z && rb.oth == x && rb.cb < 0 && rb.co > 0 && std::fabs(rb.rho) <= zt) {
                double Lp = (-rb.cb - gap / (r * std::fabs(y[B]))) / rb.co;
                if (x_int && Lp > 0.001 && Lp < 1e8) Lp = up_round(Lp);
                if (Lp > en.loratio + 0.001 && sb_row(b, A, &ra) && ra.bin == z && ra.oth == x && ra.co < 0 &&
                    ra.cb > 0 && std::fabs(ra.rho) < zt &&
                    Lp * std::fabs(ra.co) > ra.cb + 0.001 * (std::fabs(ra.cb) + 1)) {
                    clear_row_duals(b, A);
                    double v = Lp * std::fabs(ra.co);
                    if (lp.rtype[A] == LPD_ROW_G) v = -v;
                    bnb_KXmodifyAij(b, A, z, v);
                    lp.rflag[A] |= LPD_RF_UNSAFE;
                    en.loratio = Lp;
                    ++changes;
                }
            }
        }
        if (std::fabs(y[A]) > 0.001 && !x_int) {
            SbRow ra;
            if (sb_row(b, A, &ra) && ra.bin == z && ra.oth == x && ra.co < 0 && ra.cb > 0 && std::fabs(ra.rho) <= zt) {
                double Up = (ra.cb + gap / (r * std::fabs(y[A]))) / std::fabs(ra.co);
                const double u = b->col_ub[x];
                if (u - 0.001 * (std::fabs(Up) + 1) > Up) {
                    if (is_imp_int(b, x)) Up = Up >= 0 ? std::floor(Up + b->tol.int_tol) : std::floor(Up);
                    lpdata_update_row_lp_ubound(&lp, x, u, Up);
                    b->col_ub[x] = Up;
                }
            }
        }
    }
    return changes;
}

int top_dual_switch_rows(bnb *b, double gap, double r)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const double *y = b->row_rc;
    const int n = lp.n, m = lp.m;
    if (!y || m == 0 || !lp.arow || !(r > 0)) return 0;
    const double zt = b->tol.zero_tol;
    int changes = 0;
    for (int i = 0; i < m; ++i) {
        if (!(std::fabs(y[i]) > 0.001) || (lp.rtype[i] != LPD_ROW_L && lp.rtype[i] != LPD_ROW_G) ||
            lp.rclass[i] != 12)
            continue;
        SbRow s;
        if (!sb_row(b, i, &s)) continue;
        const int x = s.oth;
        const double slack = gap / (r * std::fabs(y[i]));
        const bool x_int = ip.col2int[x] >= 0;
        if (s.co > 0) {
            int lit = -1;
            if (s.cb < 0 && std::fabs(s.rho) <= zt)
                lit = s.bin;
            else if (s.cb > 0 && std::fabs(s.rho - s.cb) <= zt)
                lit = n + s.bin;
            if (lit < 0) continue;
            double Lp = (std::fabs(s.cb) - slack) / s.co;
            if (!(Lp > b->col_lb[x] + 0.001)) continue;
            if (!b->lit_lb) {
                const bool fail = KX_CALLOC(DoubleCalloc, b->lit_lb, n) != 0 || KX_CALLOC(IntCalloc, b->lit_code, n) != 0;
                if (fail || !b->lit_lb || !b->lit_code) {
                    KXI_Free(&b->lit_lb);
                    KXI_Free(&b->lit_code);
                    return changes;
                }
            }
            if ((x_int || is_imp_int(b, x)) && Lp > 0) Lp = up_round(Lp);
            if (b->lit_code[x] == 0 || Lp > b->lit_lb[x] + 0.001) {
                b->lit_code[x] = lit + 1;
                b->lit_lb[x] = Lp;
            }
        } else if (s.co < 0) {
            int lit = -1;
            if (s.cb > 0 && std::fabs(s.rho) <= zt)
                lit = s.bin;
            else if (s.cb < 0 && std::fabs(s.rho - s.cb) <= zt)
                lit = n + s.bin;
            if (lit < 0) continue;
            double Up = (std::fabs(s.cb) + slack) / std::fabs(s.co);
            const double u = b->col_ub[x];
            if (!(u - 0.001 > Up)) continue;
            double t = std::floor(Up);
            if (Up - std::fmax(b->tol.int_tol, 1e-5) > t) t += 1;
            if (!x_int) {
                if (is_imp_int(b, x)) {
                    if (!(u - 0.001 > t)) continue;
                    Up = t;
                }
                lpdata_update_row_lp_ubound(&lp, x, u, Up);
                b->col_ub[x] = Up;
            } else {
                const int k = ip.col2int[x];
                if (Up < 1e8 && t < ip.iub[k]) {
                    const int v = static_cast<int>(t);
                    lpdata_update_row_ubound(&lp, x, ip.iub[k], v);
                    ip.iub[k] = v;
                    const double dv = v;
                    bnb_KXmodifyUpperBounds(b, 1, &x, &dv);
                    b->col_ub[x] = dv;
                    ++changes;
                }
            }
        }
    }
    return changes;
}

int top_dual_row_checks(bnb *b, double gap, double r)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int m = lp.m;
    const double *d = b->top_rc;
    if (!(r > 0) || m < 1 || !d || !lp.arow || !b->row_scratch) return 0;
    double m1 = 0, m2 = 0;
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (b->col_lb[j] == b->col_ub[j]) continue;
        const double v = std::fabs(d[j]);
        if (v > m1) {
            m2 = m1;
            m1 = v;
        } else if (v > m2) {
            m2 = v;
        }
    }
    if (r * (m1 + m2) < gap) return 0;

    const double s = lp.objsign;
    const lmat *ar = lp.arow;
    int *mark = b->row_scratch;
    int nmarked = 0;
    for (int i = 0; i < m; ++i) {
        const int cls = lp.rclass[i];
        if (cls != 3 && cls != 15) continue;
        const double sigma = cls == 15 ? -1.0 : 1.0;
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
            int j = ar->subs[t];
            if (j < 0) j = ~j;
            if (j >= lp.n) continue;
            const double sa = sigma * ar->vals[t], e = s * d[j];
            if (sa < 0 && e > 0.001) {
                mark[i] = -(j + 1);
            } else if (sa > 0 && e < -0.001) {
                mark[i] = j + 1;
            } else {
                continue;
            }
            ++nmarked;
            break;
        }
    }
    int total = 0;
    for (int i = 0; i < m && total >= 0; ++i) {
        const int cls = lp.rclass[i];
        if (lp.rtype[i] == LPD_ROW_N || (cls != 2 && cls != 25 && cls != 36)) continue;
        const int sg = lp.rtype[i] == LPD_ROW_G ? -1 : 1;
        const int beg = ar->adjlist[i], len = ar->adjlist[i + 1] - beg;
        for (int pass = 0; pass < (lp.rtype[i] == LPD_ROW_E ? 2 : 1); ++pass) {
            const int c = check_row_for_rcost(b, i, len, ar->subs + beg, ar->vals + beg, d, pass ? -sg : sg,
                                              b->row_rhs[i], gap, r, reinterpret_cast<rc_row_item *>(b->dbl_work), mark);
            if (c < 0) {
                total = -1;
                break;
            }
            total += c;
        }
    }
    if (nmarked > 0)
        for (int i = 0; i < m; ++i) mark[i] = 0;
    return total;
}
