/* Implied bounds of one continuous column from its rows and the objective
 * cutoff, with the rows that give them; a bound whose running sums cannot be
 * trusted is derived again from a fresh count of its row. */
#include <cmath>
#include <initializer_list>

#include "presolve/mip/toolkit.h"

namespace {

constexpr int kObjRow = -1;

/* Sums of one row without column j. */
struct Side {
    int n = 0, fmin = 0, fmax = 0;
    double rmin = 0.0, rmax = 0.0;
};

bool never_rederived(const lpdata *lp, int row)
{
    if (row == kObjRow) return false;
    switch (lp->rclass[row]) {
    case 1: case 3: case 4: case 6: case 15: case 22: case 26: case 28:
        return true;
    case 2: case 25: case 36:
        return (lp->rflag[row] & LPD_RF_INTCOEF) != 0;
    default:
        return false;
    }
}

struct Finder {
    mippre_data *pd;
    lpdata *lp;
    const ipdata *ip;
    int j;
    bool use_obj;
    double cutoff;

    /* the objective read as a row: c x <= cutoff - K (minimising) or >= */
    int obj_sense() const { return lp->objsign < 0.0 ? LPD_ROW_G : LPD_ROW_L; }
    double obj_rhs() const { return cutoff - lp->objconst; }

    /* j's own finite contributions taken out of stored sums */
    Side stored_without_j(int row, double a) const
    {
        Side s;
        const double l = pd->lb[j], u = pd->ub[j];
        const bool lf = l > -LPD_REAL_INF, uf = u < LPD_REAL_INF;
        if (row == kObjRow) {
            const int sense = obj_sense();
            s.n = lp->obj_nterm + 1;
            s.fmin = lp->obj_nfin_min + (sense == LPD_ROW_L);
            s.fmax = lp->obj_nfin_max + (sense == LPD_ROW_G);
            s.rmin = obj_rhs() + lp->obj_res_min;
            s.rmax = obj_rhs() + lp->obj_res_max;
        } else {
            s.n = lp->rnterm[row];
            s.fmin = lp->rnfin_min[row];
            s.fmax = lp->rnfin_max[row];
            s.rmin = lp->rres_min[row];
            s.rmax = lp->rres_max[row];
        }
        if (lf) {
            if (a > 0.0) s.rmin += a * l, --s.fmin;
            else s.rmax += a * l, --s.fmax;
        }
        if (uf) {
            if (a > 0.0) s.rmax += a * u, --s.fmax;
            else s.rmin += a * u, --s.fmin;
        }
        return s;
    }

    /* the same from a fresh count */
    Side fresh_without_j(int row) const
    {
        Side s;
        double askip = 0.0;
        if (row == kObjRow) {
            const int sense = obj_sense();
            lpdata_setup_rowbounds_obj3(lp, pd->lb, pd->ub, pd->cost, ip->col2int, ip->ilb, ip->iub, pd->colstat, j,
                                        &s.n, &s.fmax, &s.fmin, &s.rmax, &s.rmin);
            s.n += 2; /* j and the slack */
            s.fmin += sense == LPD_ROW_L;
            s.fmax += sense == LPD_ROW_G;
            s.rmin += obj_rhs();
            s.rmax += obj_rhs();
            return s;
        }
        lpdata_setup_rowbounds_irow2(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, row, pd->colstat, j,
                                     &s.n, &s.fmax, &s.fmin, &s.rmax, &s.rmin, &askip);
        s.n += 1; /* the count without j; j itself is the missing term */
        return s;
    }

    /* candidate bounds of j from one row's sums */
    static void derive(const Side &s, double a, int sense, bool *hu, double *U, bool *hl, double *L)
    {
        *hu = *hl = false;
        if (sense != LPD_ROW_G && s.fmin == s.n - 1) {
            if (a > 0.0) *hu = true, *U = s.rmin / a;
            else *hl = true, *L = s.rmin / a;
        }
        if (sense != LPD_ROW_L && s.fmax == s.n - 1) {
            if (a > 0.0) *hl = true, *L = s.rmax / a;
            else *hu = true, *U = s.rmax / a;
        }
    }

    int sense_of(int row) const { return row == kObjRow ? obj_sense() : lp->rtype[row]; }

    /* whether a row's bound is derived again from a fresh count */
    bool needs_fresh(int row, bool crossing, bool close) const
    {
        if (never_rederived(lp, row)) return false;
        const int len = row == kObjRow ? lp->obj_nterm : lp->rnterm[row];
        if (crossing || (close && len < 1000)) return true;
        if (len > 99) return false;
        const bool big = row == kObjRow ? (lp->obj_flags & LPD_RF_BIGCHG) != 0 : (lp->rflag[row] & LPD_RF_BIGCHG) != 0;
        return big || big_product(row);
    }

    bool big_product(int row) const
    {
        const double u = std::fmax(lp->zerotol, 1e-10);
        const lmat *ar = lp->arow;
        if (row == kObjRow) return false;
        const double sum = std::fabs(lp->rres_min[row]);
        for (int p = ar->adjlist[row]; p < ar->adjlist[row + 1]; ++p) {
            const int k = ar->subs[p];
            if (ar->vals[p] == 0.0 || pd->colstat[k] < 0) continue;
            for (double b : {pd->lb[k], pd->ub[k]}) {
                if (std::fabs(b) >= LPD_REAL_INF) continue;
                const double prod = std::fabs(ar->vals[p] * b);
                if (prod > 1e8 && prod > sum / u) return true;
            }
        }
        return false;
    }
};

} // namespace

extern "C" void mip_find_imply_bounds_cont(mippre_data *pd, int j, int use_obj, int *lo_found, int *up_found,
                                           double *newlo, double cutoff, double *newup, int *linked, int *allcont)
{
    lpdata *lp = pd->lpdata;
    Finder F{pd, lp, pd->ipdata, j, use_obj != 0, cutoff};
    *newlo = pd->lb[j];
    *newup = pd->ub[j];
    *lo_found = *up_found = 0;
    *linked = 0;
    *allcont = 1;
    int lorow = -2, uprow = -2;
    double la = 0.0, ua = 0.0;

    auto consider = [&](int row, double a) {
        Side s = F.stored_without_j(row, a);
        bool hu = false, hl = false;
        double U = 0.0, L = 0.0;
        Finder::derive(s, a, F.sense_of(row), &hu, &U, &hl, &L);
        const double b = row == kObjRow ? F.obj_rhs() : pd->rhs[row];
        const auto size_ok = [&](double X) {
            return (X == 0.0 || std::fabs(a) >= 1e-6 || std::fabs(X * a) >= 1e-6) &&
                   (row == kObjRow || std::fmax(std::fabs(X), 1.0) * 1e8 > std::fabs(b));
        };
        if (hu && (*up_found ? U < *newup : U < 1e8) && size_ok(U)) {
            *newup = U;
            *up_found = 1;
            uprow = row;
            ua = a;
        }
        if (hl && (*lo_found ? L > *newlo : L > -1e8) && size_ok(L)) {
            *newlo = L;
            *lo_found = 1;
            lorow = row;
            la = a;
        }
    };

    const bool obj_ok = use_obj && std::fabs(pd->cost[j]) > 1e-6 && (!lp->has_nl || lp->nl_ignore);
    if (obj_ok) {
        if (lp->obj_flags & LPD_RF_UNSAFE) {
            lpdata_setup_rowbounds_obj3(lp, pd->lb, pd->ub, pd->cost, pd->ipdata->col2int, pd->ipdata->ilb,
                                        pd->ipdata->iub, pd->colstat, -1, &lp->obj_nterm, &lp->obj_nfin_max,
                                        &lp->obj_nfin_min, &lp->obj_res_max, &lp->obj_res_min);
            lp->obj_flags &= ~LPD_RF_UNSAFE;
        }
        consider(kObjRow, pd->cost[j]);
    }
    const lmat *ac = lp->acol;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        const double a = ac->vals[p];
        if ((lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) || std::fabs(a) <= 1e-8) continue;
        switch (lp->rclass[i]) {
        case 7: case 8: case 12: case 17: case 19: case 20: case 21: case 27:
            *linked = 1;
            break;
        default:
            break;
        }
        if (lp->rclass[i] != 16 && lp->rclass[i] != 24) *allcont = 0;
        if (lp->rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, pd->ipdata->col2int, pd->ipdata->ilb,
                                        pd->ipdata->iub, i, pd->colstat);
        consider(i, a);
    }

    /* 5: bounds that gain nothing are dropped */
    if (*up_found && std::fabs(*newup) > 1e-4 && !(*newup < pd->ub[j] - 1e-6)) {
        *up_found = 0;
        *newup = pd->ub[j];
    }
    if (*lo_found && std::fabs(*newlo) > 1e-4 && !(*newlo > pd->lb[j] + 1e-6)) {
        *lo_found = 0;
        *newlo = pd->lb[j];
    }

    /* 6-7: a bound from sums that may have drifted is derived again */
    const double u = std::fmax(lp->zerotol, 1e-10);
    const bool crossing = *lo_found && *up_found && *newlo > *newup + u;
    const bool close = *lo_found && *up_found && std::fabs(*newlo - *newup) <= u;
    auto redo = [&](int row, double a, bool upper) {
        if (row == -2 || !F.needs_fresh(row, crossing, close)) return;
        const Side s = F.fresh_without_j(row);
        bool hu = false, hl = false;
        double U = 0.0, L = 0.0;
        Finder::derive(s, a, F.sense_of(row), &hu, &U, &hl, &L);
        const bool have = upper ? hu : hl;
        const double first = upper ? *newup : *newlo, again = upper ? U : L;
        if (have && std::fabs(again - first) <= 1e-14 && row != kObjRow) lp->rflag[row] &= ~LPD_RF_BIGCHG;
        if (!have || std::fabs(again - first) > 1e-9) {
            if (row == kObjRow) {
                lp->obj_flags |= LPD_RF_UNSAFE;
            } else if (!(lp->rflag[row] & LPD_RF_UNSAFE)) {
                lp->rflag[row] |= LPD_RF_UNSAFE;
                ++lp->nunsafe;
            }
        }
        if (upper) {
            if (have && again <= first && again < pd->ub[j]) *newup = again;
            else *newup = pd->ub[j], *up_found = 0;
        } else {
            if (have && again >= first && again > pd->lb[j]) *newlo = again;
            else *newlo = pd->lb[j], *lo_found = 0;
        }
    };
    if (*up_found) redo(uprow, ua, true);
    if (*lo_found) redo(lorow, la, false);
}
