/* Slack branching: during one strong-branching trial, the explicit slack
 * column of the single row that ties the branched column gets a finite
 * bound derived from the column's coefficient. */
#include <cmath>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

void do_eks_slack_branch(bnb *b, int col, int up, int *slack_out, int *slack_kind_out)
{
    *slack_out = -1;
    const lpdata &lp = b->lpdata;
    if (!(b->col_lb[col] > -2147483646.0) || !(b->col_ub[col] < 2147483645.0) || !lp.cflag) return;
    if ((lp.cflag[col] & (LPD_CF_DIRLOCK | LPD_CF_NONLIN)) != LPD_CF_DIRLOCK) return;
    const int nz = m_b_get_acol_nnzj(b, col);
    if (nz <= 0 || !lp.arow) return;
    const int *rows = m_b_get_acol_subj(b, col);
    const double *vals = m_b_get_acol_valj(b, col);
    int down_row = -1, up_row = -1, ndown = 0, nup = 0;
    double down_a = 0, up_a = 0;
    for (int t = 0; t < nz; ++t) {
        const double a = vals[t];
        if (a == 0.0) continue;
        const int r = rows[t];
        const int s = lp.rtype[r];
        const int f = lp.rflag[r];
        if (s != 0) {
            if (f & LPD_RF_ASEQ) return;
            if (s == -2) continue;
        } else if (!(f & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP)) || (f & LPD_RF_ASEQ)) {
            return;
        }
        const double as = (f & LPD_RF_SLACK_DN) ? -a : (f & LPD_RF_SLACK_UP) ? a : a * s;
        if (as <= 0) {
            if (ndown++ == 0) {
                down_row = r;
                down_a = a;
            }
        } else if (nup++ == 0) {
            up_row = r;
            up_a = a;
        }
    }
    const double cs = b->model->obj_coef[col] * lp.objsign;
    const double eps = b->tol.feas_tol;
    const auto slack_of = [&](int r, double *coef) {
        for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e)
            if (lp.cflag[lp.arow->subs[e]] & LPD_CF_SLACK) {
                *coef = lp.arow->vals[e];
                return lp.arow->subs[e];
            }
        return -1;
    };
    const auto unbounded = [&](int k) { return b->col_lb[k] <= -1e30 || b->col_ub[k] >= 1e30; };
    int r = -1, k = -1;
    double a = 0, bk = 0;
    if (up == 1 && ndown == 1 && cs >= eps && (lp.rflag[down_row] & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP))) {
        const int cand = slack_of(down_row, &bk);
        if (cand >= 0 && unbounded(cand)) {
            r = down_row;
            k = cand;
            a = down_a;
        }
    }
    if (r < 0) {
        if (!(nup == 1 && cs <= -eps && up == 0 && (lp.rflag[up_row] & (LPD_RF_SLACK_DN | LPD_RF_SLACK_UP)))) return;
        k = slack_of(up_row, &bk);
        if (k < 0 || !unbounded(k)) return;
        r = up_row;
        a = up_a;
    }
    const double q = std::fabs(a / bk);
    const double itol = b->tol.int_tol;
    if ((bk < 0 && (lp.rflag[r] & LPD_RF_SLACK_DN)) || (bk > 0 && (lp.rflag[r] & LPD_RF_SLACK_UP))) {
        if (bnb_model_ub(b, k) < 1e30) return;
        const double t = std::max(0.0, q + b->col_lb[k]);
        if (t >= 1e8) return;
        double v = std::trunc(t);
        if (t - itol > v) v += 1;
        bnb_KXmodifyUpperBounds(b, 1, &k, &v);
        *slack_out = k;
        *slack_kind_out = 1;
    } else {
        if (bnb_model_lb(b, k) > -1e30) return;
        const double t = std::min(0.0, q + b->col_ub[k]);
        if (t <= -1e8) return;
        double v = std::trunc(t);
        if (v > t + itol) v -= 1;
        bnb_KXmodifyLowerBounds(b, 1, &k, &v);
        *slack_out = k;
        *slack_kind_out = 0;
    }
}
