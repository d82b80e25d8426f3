/* Row infeasibility tests of the tree: each row's activity bounds, kept
 * incrementally in the working data, against its sense and right-hand
 * side.  A row failing the quick test against the feasibility tolerance is
 * tested again with a tolerance scaled to its magnitude before the node is
 * declared infeasible, so that rounding drift of the incremental updates
 * cuts off nothing feasible.  Redundant rows may be marked (class 10) or,
 * for GUB rows, dropped. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

constexpr int kClassDropped = 10;

enum Variant { kAllRows, kGubRows, kColumnGub };

bool protected_class(int c)
{
    switch (c) {
    case 1: case 3: case 4: case 6: case 15: case 22: case 23: case 26: case 28: return true;
    default: return false;
    }
}

struct RowTest {
    bnb *b;
    lpdata *lp;
    int *row_out;
    const double *lb, *ub;
    int mark;
    double tol, ztol, small;
    Variant variant;
    int keep_row;
    int drop;
    int dropped = 0;

    void recompute(int i)
    {
        lpdata_setup_rowbounds_irow_prob(b->model, lp, lb, ub, b->row_rhs, b->int_index(), b->int_lb(), b->int_ub(),
                                         i);
    }

    double scaled_tol(int i) const
    {
        const double rhs = b->row_rhs ? std::fabs(b->row_rhs[i]) : 0.0;
        const double w = std::max(rhs, lp->rabsmax ? lp->rabsmax[i] : 0.0);
        return std::min((1 + std::sqrt(w)) * tol, 1e-4);
    }

    double magnitude(int i) const
    {
        const double rhs = b->row_rhs ? std::fabs(b->row_rhs[i]) : 0.0;
        return std::max(rhs, lp->rabsmax ? lp->rabsmax[i] : 0.0);
    }

    void drop_row(int i)
    {
        lp->rtype[i] = LPD_ROW_N;
        lp->rclass[i] = kClassDropped;
        lp->rflag[i] |= LPD_RF_REMOVED;
        char n = 'N';
        (void)KXmodifyConstraintType(b->model, 1, &i, &n);
        ++dropped;
        /* Dropping is rare (slack probing at the top): a sweep over the
         * columns hands every member of the row to keep_row. */
        int *gub = b->gub_row_of_col;
        if (!gub || keep_row < 0) return;
        for (int j = 0; j < lp->n; ++j) {
            if (gub[j] == i + 1) gub[j] = keep_row + 1;
            else if (gub[j] == ~i) gub[j] = ~keep_row;
        }
    }

    /* A redundant inequality row: reported, then marked or dropped. */
    void redundant(int i, bool gub_slack)
    {
        if (row_out) row_out[i] = 1;
        if (variant == kAllRows) {
            if (mark) lp->rclass[i] = kClassDropped;
            return;
        }
        if (drop && gub_slack && i != keep_row) drop_row(i);
    }

    /* 0 go on, otherwise the verdict to return. */
    int test_row(int i)
    {
        if (row_out) row_out[i] = 0;
        int &flags = lp->rflag[i];
        if (lp->rtype[i] == LPD_ROW_N || (flags & LPD_RF_REMOVED)) {
            lp->rclass[i] = kClassDropped;
            if (row_out) row_out[i] = 1;
            return 0;
        }
        if (lp->rclass[i] == kClassDropped) {
            if (row_out) row_out[i] = 1;
            return 0;
        }
        if (flags & LPD_RF_NONLIN) return 0;
        const int cls = lp->rclass[i];
        const bool prot = protected_class(cls);
        if (flags & LPD_RF_UNSAFE) {
            recompute(i);
        } else if (!prot && !(flags & LPD_RF_INTCOEF)) {
            const int q = is_row_infeas(lp, i, tol);
            if (q < 0 || (q > 0 && row_out)) recompute(i);
        }
        const int len = lp->rnterm[i];
        const bool min_full = lp->rnfin_min[i] == len, max_full = lp->rnfin_max[i] == len;
        const double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
        const double width = std::fabs(rmin - rmax);
        const int sense = lp->rtype[i];
        const bool aseq = (flags & LPD_RF_ASEQ) != 0;

        if (sense == LPD_ROW_E || (aseq && min_full && max_full)) {
            if (!(min_full && max_full)) return 0;
            if (rmin < rmax - tol || rmin < -tol || rmax > tol) {
                if (prot) return -1;
                const double d = scaled_tol(i);
                if (rmin < rmax - d || rmin < -d || rmax > d) return -1 - i;
            }
            if (variant == kAllRows && mark && width <= ztol) lp->rclass[i] = kClassDropped;
            return 0;
        }
        const double loose = variant == kColumnGub ? tol : small;
        if (sense == LPD_ROW_L) {
            const bool smax_full = lp->rnfin_max[i] == len - 1;
            const double a = (std::fabs(rmin) + 1) * tol;
            const bool fails = (min_full && smax_full && rmin < rmax - a) || (min_full && rmin < -tol) ||
                               (aseq && rmax > tol && smax_full);
            if (!fails) {
                const bool red_tol = variant == kColumnGub ? rmax > loose : rmax > -loose;
                if (smax_full && ((min_full && width < ztol) || red_tol)) redundant(i, cls == 3 && rmax > 0.1);
                return 0;
            }
            if (prot) return -1;
            const double d = scaled_tol(i);
            const double a2 = (std::fabs(rmin) + 1) * d;
            if ((min_full && smax_full && rmin < rmax - a2) || (min_full && rmin < -d) || (aseq && smax_full && rmax > d))
                return -1 - i;
            return 0;
        }
        if (sense == LPD_ROW_G) {
            const bool smin_full = lp->rnfin_min[i] == len - 1;
            const double bt = (std::fabs(rmax) + 1) * tol;
            const bool fails = (max_full && smin_full && rmax - bt > rmin) || (max_full && rmax > tol) ||
                               (aseq && rmin < -tol && smin_full);
            if (!fails) {
                const bool red_tol = variant == kColumnGub ? rmin < -loose : rmin < loose;
                if (smin_full && ((max_full && width < ztol) || red_tol)) redundant(i, cls == 15 && rmin < -0.1);
                return 0;
            }
            if (prot) return -1;
            /* The GUB variants take no scaled second chance on small rows. */
            if (variant != kAllRows && magnitude(i) < 100) return -1 - i;
            const double d = scaled_tol(i);
            const double b2 = (std::fabs(rmax) + 1) * d;
            if ((max_full && smin_full && rmin < rmax - b2) || (max_full && rmax > d) || (aseq && smin_full && rmin < -d))
                return -1 - i;
        }
        return 0;
    }
};

RowTest make_test(bnb *b, lpdata *lp, int *row_out, const double *lb, const double *ub, double tol, double ztol,
                  Variant v)
{
    RowTest t{b, lp, row_out, lb, ub, 0, tol, ztol, std::min(tol / 100, 1e-7), v, -1, 0};
    return t;
}

}  // namespace

int bnb_test_infeas_rows(bnb *b, lpdata *lp, int *row_out, const double *lb, const double *ub, int mark, double tol,
                         double ztol)
{
    RowTest t = make_test(b, lp, row_out, lb, ub, tol, ztol, kAllRows);
    t.mark = mark;
    for (int i = 0; i < lp->m; ++i)
        if (const int r = t.test_row(i)) return r;
    return 0;
}

int bnb_test_infeas_rows_gub(bnb *b, lpdata *lp, int *row_out, const double *lb, const double *ub, int keep_row,
                             double tol, double ztol, int drop)
{
    RowTest t = make_test(b, lp, row_out, lb, ub, tol, ztol, kGubRows);
    t.keep_row = keep_row;
    t.drop = drop;
    for (int i = 0; i < lp->m; ++i)
        if (const int r = t.test_row(i)) return r;
    return t.dropped;
}

int bnb_test_infeas_j_gub(bnb *b, int j, lpdata *lp, int *row_out, const double *lb, const double *ub, double tol,
                          double ztol, int keep_row, int drop)
{
    RowTest t = make_test(b, lp, row_out, lb, ub, tol, ztol, kColumnGub);
    t.keep_row = keep_row;
    t.drop = drop;
    const int nnz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    for (int p = 0; p < nnz; ++p) {
        const int i = rows[p];
        if (i < 0 || i >= lp->m) continue;
        if (const int r = t.test_row(i)) return r;
    }
    return t.dropped;
}
