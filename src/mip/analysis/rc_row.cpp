/* Reduced-cost fixing combined with one knapsack-type row: a clique of
 * binaries no two of which can leave their preferred bounds together, and
 * for each member the question whether moving it would leave the row
 * unable to hold the rest. */
#include <algorithm>
#include <cmath>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"

namespace {

bool candidate(const bnb *b, int c, double rc)
{
    if (b->col_lb[c] == b->col_ub[c] || b->col_lb[c] != 0 || b->col_ub[c] != 1) return false;
    const bool intlike = b->ipdata.col2int[c] >= 0 || (b->lpdata.cflag[c] & ANA_CF_TRANSPORT);
    return intlike && std::fabs(rc) > 1e-4;
}

bool int_or_flag8(const bnb *b, int c)
{
    return b->ipdata.col2int[c] >= 0 || (b->lpdata.cflag[c] & ANA_CF_TRANSPORT);
}

/* Fixes binary-like column c at 0 (up case) or 1: integer columns through
 * their integer bounds, flag-8 continuous ones through their real bounds;
 * both reach the activity data, col_lb / col_ub and the model. */
void fix_col(bnb *b, int c, bool to_zero)
{
    lpdata &lp = b->lpdata;
    const int k = b->ipdata.col2int[c];
    const double v = to_zero ? 0.0 : 1.0;
    if (k >= 0) {
        if (to_zero) {
            lpdata_update_row_ubound(&lp, c, b->ipdata.iub[k], 0);
            b->ipdata.iub[k] = 0;
        } else {
            lpdata_update_row_lbound(&lp, c, b->ipdata.ilb[k], 1);
            b->ipdata.ilb[k] = 1;
        }
    } else if (to_zero) {
        lpdata_update_row_lp_ubound(&lp, c, b->col_ub[c], 0.0);
    } else {
        lpdata_update_row_lp_lbound(&lp, c, b->col_lb[c], 1.0);
    }
    if (to_zero) {
        b->col_ub[c] = 0;
        bnb_KXmodifyUpperBounds(b, 1, &c, &v);
    } else {
        b->col_lb[c] = 1;
        bnb_KXmodifyLowerBounds(b, 1, &c, &v);
    }
}

}  // namespace

int check_row_for_rcost(bnb *b, int i, int len, const int *cols, const double *vals, const double *rc, int sg,
                        double rhs, double gap, double scale, rc_row_item *items, const int *gub_mark)
{
    const lpdata &lp = b->lpdata;
    const int n = lp.n;
    const double sigma = lp.objsign;
    int *cs = b->col_scratch;
    /* 1. screening */
    double d = sg * rhs;
    double w1 = 0, w2 = 0;
    for (int p = 0; p < len; ++p) {
        const int c = cols[p];
        if (b->col_lb[c] == b->col_ub[c]) {
            d -= sg * vals[p] * b->col_lb[c];
            continue;
        }
        if (b->col_lb[c] < -1e8 || b->col_ub[c] > 1e8) return 0;
        if (!candidate(b, c, rc[c])) continue;
        const double r = std::fabs(rc[c]);
        if (r > w1) w2 = w1, w1 = r;
        else if (r > w2) w2 = r;
    }
    if (!((w1 + w2) * scale >= gap && w1 > 0 && w2 > 0)) return 0;
    /* 2. row slack: sg * rhs less the minimum activity */
    for (int p = 0; p < len; ++p) {
        const int c = cols[p];
        if (b->col_lb[c] == b->col_ub[c]) continue;
        const double a = sg * vals[p];
        if (b->col_lb[c] != 0) d -= a * b->col_lb[c];
        if (a < 0) d -= a * (b->col_ub[c] - b->col_lb[c]);
    }
    const double eps = (std::fabs(d) + 1) * std::max(b->tol.feas_tol, 1e-5);
    /* 3. the clique by reduced costs */
    int nl = 0;
    for (int p = 0; p < len; ++p) {
        const int c = cols[p];
        if (b->col_lb[c] == b->col_ub[c] || !candidate(b, c, rc[c])) continue;
        if ((std::fabs(rc[c]) + w1) * scale >= gap) items[nl++] = rc_row_item{p, std::fabs(rc[c])};
    }
    if (nl < 2) return 0;
    std::stable_sort(items, items + nl, [](const rc_row_item &x, const rc_row_item &y) { return x.val > y.val; });
    int K = 1;
    while (K < nl && (items[K - 1].val + items[K].val) * scale > gap) ++K;
    if (K < 2) return 0;
    for (int t = 0; t < K; ++t) cs[cols[items[t].pos]] = items[t].pos + 1;
    /* 4. sums over the clique */
    bool anyP = false;
    double amaxP = 0, q_sum = 0;
    for (int t = 0; t < K; ++t) {
        const int p = items[t].pos, c = cols[p];
        const double ap = sg * vals[p];
        const double rp = ap < 0 ? -sigma * rc[c] : sigma * rc[c];
        if (rp > 0) anyP = true, amaxP = std::max(amaxP, std::fabs(ap));
        else q_sum += std::fabs(ap);
    }
    /* 5. the largest coefficient outside the clique */
    double amax = 0;
    for (int p = 0; p < len; ++p) {
        const int c = cols[p];
        if (b->col_lb[c] == b->col_ub[c] || cs[c] > 0 || !int_or_flag8(b, c)) continue;
        amax = std::max(amax, std::fabs(sg * vals[p]));
    }
    int nfixed = 0;
    const double s1 = d - q_sum;
    /* 6. and 7. */
    if (anyP && !(s1 - amaxP + eps >= amax)) {
        for (int t = K - 1; t >= 0; --t) {
            const int p = items[t].pos, j = cols[p];
            if (b->col_lb[j] == b->col_ub[j]) continue;
            const double ap = sg * vals[p];
            const double rp = ap < 0 ? -sigma * rc[j] : sigma * rc[j];
            const double tt = rp > 0 ? s1 - std::fabs(ap) : s1 + std::fabs(ap);
            const bool up = sigma * rc[j] >= 0;
            bool fix = false;
            if (tt < -eps) {
                fix = true;
            } else if (tt + eps <= amax && b->rc_pos && b->rc_neg &&
                       std::fabs(rp) + (std::fabs(rp) + 1) * 1e-4 <
                           std::max(std::fabs(b->rc_pos[j]), std::fabs(b->rc_neg[j]))) {
                /* 8. the partner test */
                const double tol = (std::fabs(rp) + 1) * 1e-4;
                double R = std::fabs(rp);
                const int nz = m_b_get_acol_nnzj(b, j);
                const int *rows = m_b_get_acol_subj(b, j);
                const double *cv = m_b_get_acol_valj(b, j);
                for (int q = 0; q < nz && gub_mark; ++q) {
                    const int r = rows[q];
                    const int mk = gub_mark[r];
                    if (mk == 0) continue;
                    const int k = mk > 0 ? mk - 1 : ~mk;
                    const int cls = lp.rclass[r];
                    if (k == j || k < 0 || k >= n || (cls != 3 && cls != 15)) continue;
                    const double o = cls == 15 ? -1.0 : 1.0;
                    const double e = cv[q];
                    if (!((up && o * e > 0) || (!up && o * e < 0)) || cs[k] != 0) continue;
                    const double srk = sigma * rc[k];
                    if ((mk < 0 && srk > tol) || (mk > 0 && srk < -tol)) {
                        R += std::fabs(rc[k]);
                        cs[k] = -(n + 1 + r);
                    }
                }
                double gp = 0, cont = 0;
                const auto partner_counts = [&](int k, double sa) {
                    const int q = -cs[k] - n - 1;
                    const int mk = gub_mark[q];
                    return (mk < 0 && sa > 0) || (mk > 0 && sa < 0);
                };
                for (int p2 = 0; p2 < len && !fix; ++p2) {
                    const int k = cols[p2];
                    if (k == j || cs[k] > 0 || b->col_lb[k] == b->col_ub[k]) continue;
                    const double sa = sg * vals[p2];
                    const double a2 = std::fabs(sa);
                    if (!int_or_flag8(b, k)) {
                        cont += sa * (b->col_ub[k] - b->col_lb[k]);
                        continue;
                    }
                    const bool partner = cs[k] < 0;
                    if (a2 <= tt - gp + eps) {
                        if (partner) {
                            if (partner_counts(k, sa)) gp += a2;
                        } else {
                            cont += a2 * (b->col_ub[k] - b->col_lb[k]);
                        }
                    } else if (partner ? partner_counts(k, sa) : false) {
                        fix = true;
                    } else if (!partner) {
                        const double rk = sa < 0 ? -sigma * rc[k] : sigma * rc[k];
                        if (rk < 0 && (std::fabs(rk) + R) * scale > gap) fix = true;
                    }
                }
                if (!fix) {
                    if (gap < R * scale) fix = true;
                    else if (lp.rtype[i] == LPD_ROW_E && cont < (tt - gp) - (std::fabs(tt) + 1) * eps) fix = true;
                }
                for (int q = 0; q < nz && gub_mark; ++q) {
                    const int mk = gub_mark[rows[q]];
                    if (mk == 0) continue;
                    const int k = mk > 0 ? mk - 1 : ~mk;
                    if (k >= 0 && k < n && cs[k] < 0) cs[k] = 0;
                }
            }
            if (fix) {
                fix_col(b, j, up);
                ++nfixed;
            }
        }
    }
    /* 9. */
    for (int t = 0; t < K; ++t) cs[cols[items[t].pos]] = 0;
    return nfixed;
}
