/* Row classes: a one-byte code per row naming its combinatorial structure
 * (GUB, GLB, cardinality, knapsack, plant location, variable upper bound,
 * switch, general-integer, mixed, continuous, nonlinear), with the proofs
 * of infeasible and redundant rows from the activity bounds.  The full
 * pass keeps the bookkeeping (integral rows, GUB marks, switch links, the
 * mixed-knapsack record); the single-row forms only return the code. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/data/lpdata.h"
#include "model/model.h"

namespace {

enum Mode { kFull, kIrow, kNoBounds };

/* Codes spared from the recomputation of rows with the large-change mark. */
bool spared_class(int c)
{
    switch (c) {
    case 1: case 2: case 3: case 4: case 6: case 15: case 22: case 23: case 26: case 28:
        return true;
    default:
        return false;
    }
}

struct Ctx {
    lpdata *lp;
    KXmodel model;
    Mode mode;
    int presolve;
    const int *col2int;
    const int *ilb, *iub;
    double ftol, ztol, e, g, zerotol;
    const double *lb, *ub, *rhs;
    int rhs_net;
    const int *colfilter;
    /* full pass outputs */
    int *col2int_w;
    int *colmark, *gubrow;
    char *rmark;
    int ngub;
    uint8_t *codes; /* the caller's class array (full pass) */
};

/* Finite sides of the stored activity bounds of row i. */
void finite_sides(const lpdata *lp, int i, bool *minfin, bool *maxfin)
{
    const int s = lp->rtype[i];
    const int nt = lp->rnterm[i];
    *minfin = lp->rnfin_min[i] == (s == LPD_ROW_G ? nt - 1 : nt);
    *maxfin = lp->rnfin_max[i] == (s == LPD_ROW_L ? nt - 1 : nt);
}

bool stored_trouble(const lpdata *lp, int i, double ftol)
{
    bool mn, mx;
    finite_sides(lp, i, &mn, &mx);
    const bool incons = lp->rres_max[i] - ftol > lp->rres_min[i];
    if (lp->rtype[i] == LPD_ROW_E)
        return mn && mx && (incons || lp->rres_min[i] < -ftol || lp->rres_max[i] > ftol);
    return (mn && lp->rres_min[i] < -ftol) || (mx && lp->rres_max[i] > ftol) || (mn && mx && incons);
}

struct Scan {
    int nfixed = 0, nunit = 0, npos = 0, nneg = 0;
    int nbin = 0, nint = 0, npos1 = 0, nneg1 = 0, nbin_nonunit = 0;
    int nnonbin = 0, ncont = 0, ncont_pos = 0, ncont_neg = 0, ncb = 0, nunit_nonbin = 0, nfrac = 0;
    int y = -1, b = -1, first_nb = -1, last_nb = -1, last_cont = -1;
    double a_y = 0.0, a_b = 0.0, a_first_nb = 0.0, a_last_cont = 0.0, ncb_abs = -1.0;
    double fixed_sum = 0.0;
    bool all_stored_plain = true; /* every stored entry unfiltered with a nonzero coefficient */
};

struct Entry {
    int j;
    double a;
};

class RowView {
public:
    RowView(const lpdata *lp, int i) : lp_(lp), s_(lp->arow->adjlist[i]), e_(lp->arow->adjlist[i + 1]) {}
    int size() const { return e_ - s_; }
    Entry at(int k) const
    {
        int j = lp_->arow->subs[s_ + k];
        if (j < 0) j = ~j;
        return {j, lp_->arow->vals[s_ + k]};
    }

private:
    const lpdata *lp_;
    int s_, e_;
};

bool filtered(const Ctx &c, int j)
{
    return c.colfilter && c.colfilter[j] < 0;
}

bool fixed_col(const Ctx &c, int j)
{
    return c.lb[j] == c.ub[j];
}

bool is_binary(const Ctx &c, int j)
{
    return c.col2int && c.col2int[j] >= 0 && c.lb[j] == 0.0 && c.ub[j] == 1.0;
}

bool is_int(const Ctx &c, int j)
{
    return c.col2int && c.col2int[j] >= 0;
}

Scan scan_row(const Ctx &c, int i, int d)
{
    Scan sc;
    const RowView row(c.lp, i);
    for (int k = 0; k < row.size(); ++k) {
        const Entry en = row.at(k);
        const int j = en.j;
        const double a = en.a;
        if (filtered(c, j)) {
            sc.all_stored_plain = false;
            continue;
        }
        if (a == 0.0) sc.all_stored_plain = false;
        if (fixed_col(c, j)) {
            if (a != 0.0) {
                sc.fixed_sum += a * c.lb[j];
                ++sc.nfixed;
            }
            continue;
        }
        if (a == 0.0) continue;
        const double aa = std::fabs(a);
        if (aa == 1.0) ++sc.nunit;
        if (a > 0) ++sc.npos;
        else ++sc.nneg;
        const bool bin = is_binary(c, j);
        if (bin) {
            ++sc.nbin;
            ++sc.nint;
            if (a == 1.0) ++sc.npos1;
            if (a == -1.0) ++sc.nneg1;
            if (aa != 1.0) {
                ++sc.nbin_nonunit;
                sc.y = j;
                sc.a_y = a;
            }
            sc.b = j;
            sc.a_b = a;
        } else {
            if (is_int(c, j)) {
                ++sc.nint;
            } else {
                ++sc.ncont;
                if (a > 0) ++sc.ncont_pos;
                else ++sc.ncont_neg;
                const bool bounded = (d * a > 0 && c.lb[j] > -1e30) || (d * a < 0 && c.ub[j] < 1e30);
                if (bounded) {
                    if (sc.ncb_abs < 0) sc.ncb_abs = aa;
                    if (std::fabs(aa - sc.ncb_abs) <= c.zerotol) ++sc.ncb;
                }
                sc.last_cont = j;
                sc.a_last_cont = a;
            }
            ++sc.nnonbin;
            if (aa == 1.0) ++sc.nunit_nonbin;
            if (sc.first_nb < 0) {
                sc.first_nb = j;
                sc.a_first_nb = a;
            }
            sc.last_nb = j;
        }
        if (!(bin && aa == 1.0) && std::fabs(std::trunc(aa + 1e-6) - aa) > c.zerotol) ++sc.nfrac;
    }
    return sc;
}

/* Outcome of one row: its code, or an infeasibility. */
struct Result {
    int code = 0;
    bool infeasible = false;
    int infeas_code = 0;
};

/* The one-binary family (rows with exactly one binary and other columns). */
int one_binary(Ctx &c, int i, const Scan &sc, int d, double r, bool minfin, bool maxfin)
{
    const lpdata *lp = c.lp;
    const int s = d;
    const int rt = lp->rtype[i];
    bool failing = false;
    double cap = 0.0;
    const RowView row(lp, i);
    for (int k = 0; k < row.size(); ++k) {
        const Entry en = row.at(k);
        if (filtered(c, en.j) || fixed_col(c, en.j) || en.j == sc.b) continue;
        if (s * en.a > 0 && c.lb[en.j] == 0.0 && c.ub[en.j] < 1e28) cap += s * en.a * c.ub[en.j];
        else failing = true;
    }
    if (c.mode != kFull && !sc.all_stored_plain) failing = true;
    const double ab = std::fabs(sc.a_b);
    const auto rest = [&]() {
        if (sc.ncont > 0) return 8;
        return sc.nunit == sc.nint ? 28 : 25;
    };
    if (!failing && rt != LPD_ROW_E) {
        if (c.rhs || c.model) {
            const double R = s * r - std::max(s * sc.a_b, 0.0);
            if (std::fabs(cap - ab) < c.ztol && std::fabs(R) < c.ztol) return 19;
            if (R <= 0) return ab < cap ? 27 : 7;
        }
        return rest();
    }
    if (c.mode == kNoBounds) return rest();
    const bool limit_fin = rt == LPD_ROW_L ? minfin : rt == LPD_ROW_G ? maxfin : (minfin || maxfin);
    if (limit_fin && sc.nint == 1) {
        if (minfin && rt != LPD_ROW_G && std::fabs(lp->rres_min[i] + std::min(sc.a_b, 0.0)) <= c.ztol) return 20;
        return 8;
    }
    if (sc.ncont == 0 && sc.nunit == sc.nint) return 28;
    if (sc.ncont == 0) return 25;
    if (c.mode == kFull && rt == LPD_ROW_E && c.colmark) c.colmark[sc.b] = 1;
    return 8;
}

/* All-binary rows (step 9); sets *conflict when the row is classed 2. */
int all_binary(Ctx &c, int i, const Scan &sc, int d, double r, bool unsafe, bool *knap)
{
    const lpdata *lp = c.lp;
    const int rt = lp->rtype[i];
    *knap = true;
    if (unsafe && c.mode != kNoBounds) return 2;
    const double rtol = c.mode == kFull ? c.zerotol : c.ztol;
    const double ar = std::fabs(r);
    if (std::fabs(ar - std::trunc(ar + c.ftol)) > rtol) return 2;
    if (sc.nbin_nonunit >= 2) return 2;
    *knap = false;
    double rr = r;
    if (!c.rhs && c.mode == kFull) rr = lp->rres_min[i] - sc.nneg1 + std::min(sc.a_y, 0.0);
    if (sc.nbin_nonunit == 1) {
        const double ay = std::fabs(sc.a_y);
        const auto plant = [&](int s) {
            double T = s * rr + (s == 1 ? sc.nneg1 : sc.npos1);
            if (s * sc.a_y < 0) T += ay;
            return std::fabs(T - ay) < c.ztol && ay - (sc.nbin - 1) < c.ztol;
        };
        int code = 23;
        if (plant(d)) code = 6;
        else if (rt == LPD_ROW_E && plant(-1)) code = 26;
        if ((code == 6 || code == 26) && c.mode == kFull && c.colmark)
            c.colmark[sc.y] = sc.nbin >= 20 ? sc.nbin / 10 : 1;
        return code;
    }
    const auto T = [&](int s) { return s * rr + (s == 1 ? sc.nneg1 : sc.npos1); };
    const auto mark_gub = [&]() {
        if (c.mode != kFull) return;
        ++c.ngub;
        if (!c.col2int) return;
        const RowView row(lp, i);
        for (int k = 0; k < row.size(); ++k) {
            const Entry en = row.at(k);
            if (is_binary(c, en.j)) c.gubrow[en.j] = i + 1;
        }
    };
    const int sg = rt == LPD_ROW_G ? -1 : 1;
    if (std::fabs(T(sg) - 1) <= c.ztol) {
        mark_gub();
        return sg == 1 ? 3 : 15;
    }
    if (rt == LPD_ROW_E) {
        if (std::fabs(T(-1) - 1) <= c.ztol) {
            mark_gub();
            return 15;
        }
    } else {
        const int sl = rt == LPD_ROW_L ? -1 : 1;
        if (std::fabs(T(sl) - 1) < c.ztol) return sl == 1 ? 4 : 22;
    }
    if (c.presolve && c.mode != kNoBounds && sc.npos1 > 0 && sc.nneg1 > 0 && rt != LPD_ROW_E &&
        lp->rres_min[i] == sc.nneg1 && lp->rres_max[i] == -sc.npos1) {
        if (c.mode == kFull) {
            ++c.ngub;
            if (c.colmark && c.col2int) {
                const RowView row(lp, i);
                for (int k = 0; k < row.size(); ++k) {
                    const Entry en = row.at(k);
                    if (is_binary(c, en.j) && rt * en.a < 0) c.colmark[en.j] = 1;
                }
            }
        }
        return 14;
    }
    return 1;
}

void conflict_mark(Ctx &c, int i, const Scan &sc, double r)
{
    lpdata *lp = c.lp;
    const int rt = lp->rtype[i];
    const bool el = rt == LPD_ROW_E || rt == LPD_ROW_L;
    const bool eg = rt == LPD_ROW_E || rt == LPD_ROW_G;
    if ((el && sc.nneg == 1 && std::fabs(r) <= c.zerotol) || (eg && sc.npos == 1 && std::fabs(r) <= c.zerotol)) {
        lp->rnl[i] |= LPD_RNL_CONFLICT;
        return;
    }
    double amax = 0.0, amin = 1e300, sp = 0.0, sn = 0.0;
    const RowView row(lp, i);
    for (int k = 0; k < row.size(); ++k) {
        const Entry en = row.at(k);
        if (fixed_col(c, en.j) || en.a == 0.0) continue;
        amax = std::max(amax, std::fabs(en.a));
        amin = std::min(amin, std::fabs(en.a));
        if (en.a > 0) sp += en.a;
        else sn -= en.a;
    }
    const double M = amax + amin;
    const double t1 = sn + r, t2 = sp - r;
    if ((el && M > t1 + c.g * (std::fabs(t1) + 1)) || (eg && M > t2 + c.g * (std::fabs(t2) + 1)))
        lp->rnl[i] |= LPD_RNL_CONFLICT;
}

void switch_link(Ctx &c, int i, const Scan &sc)
{
    lpdata *lp = c.lp;
    const int o = sc.first_nb;
    const double ao = sc.a_first_nb, ab = sc.a_b;
    const double lo = c.lb[o];
    double q;
    if (ao > 0) q = lp->rres_min[i] + ao * lo + std::min(ab, 0.0);
    else q = lp->rres_max[i] + ao * lo + std::max(ab, 0.0);
    if (q != 0.0) return;
    const int rt = lp->rtype[i];
    if (rt == LPD_ROW_L && !(ao * ab > 0)) return;
    if (rt == LPD_ROW_G && !(ao * ab < 0)) return;
    const int m = lp->m;
    if (c.gubrow[o] >= 1 && c.gubrow[o] <= m) return;
    if (c.gubrow[o] == m + 1 + sc.b) c.colmark[sc.b] = -1;
    else c.gubrow[o] = m + 1 + sc.b;
}

void mixed_record(Ctx &c, int i, const Scan &sc, double r)
{
    lpdata *lp = c.lp;
    if (!(sc.nbin == sc.nint && sc.nint >= 2 && sc.ncont == 1 && c.lb[sc.last_cont] >= 0)) return;
    const int rt = lp->rtype[i];
    const bool ok = (rt == LPD_ROW_L && sc.npos == sc.nbin && sc.a_last_cont < 0 && r > c.ztol) ||
                    (rt == LPD_ROW_G && sc.nneg == sc.nbin && sc.a_last_cont > 0 && r < -c.ztol);
    if (!ok) return;
    /* Without memory the record is skipped for this pass; classification goes on. */
    if (!lp->rowcla_col && IntCalloc(&lp->rowcla_col, static_cast<uint64_t>(lp->m), __FILE__, __LINE__)) return;
    if (c.rmark && c.rmark[i] != 1) {
        c.rmark[i] = 1;
        lp->rowcla_col[i] = sc.last_cont;
        ++lp->rowcla_ncol;
    }
}

Result classify(Ctx &c, int i, int *introw)
{
    lpdata *lp = c.lp;
    Result res;
    const int rt = lp->rtype[i];
    if (c.mode == kFull) {
        lp->rflag[i] &= ~LPD_RF_INTCOEF;
        lp->rnl[i] &= ~LPD_RNL_CONFLICT;
    }
    if (rt == LPD_ROW_N) return {10};
    if (lp->rflag[i] & LPD_RF_NONLIN) return {18};
    if (lp->rflag[i] & LPD_RF_REMOVED) return {10};

    /* recomputation of stale rows */
    if (c.mode == kFull) {
        const bool can_irow = c.rhs && !c.rhs_net;
        const bool stale = (lp->rflag[i] & LPD_RF_UNSAFE) ||
                           ((lp->rflag[i] & LPD_RF_BIGCHG) && !spared_class(c.codes[i]) &&
                            stored_trouble(lp, i, c.ftol));
        if (stale) {
            if (can_irow)
                lpdata_setup_rowbounds_irow(lp, c.rhs, c.lb, c.ub, c.col2int, c.ilb, c.iub, i, nullptr);
            else if (c.model)
                lpdata_setup_rowbounds_irow_prob(c.model, lp, c.lb, c.ub, nullptr, c.col2int, c.ilb, c.iub, i);
        }
        c.codes[i] = 0;
    } else if (c.mode == kIrow && (lp->rflag[i] & LPD_RF_UNSAFE)) {
        lpdata_setup_rowbounds_irow(lp, c.rhs, c.lb, c.ub, c.col2int, c.ilb, c.iub, i, c.colfilter);
    }
    const bool unsafe = (lp->rflag[i] & LPD_RF_UNSAFE) != 0;
    const int d = rt == LPD_ROW_G ? -1 : 1;

    /* rows without a non-fixed nonzero */
    int nonfixed = 0;
    double fsum = 0.0;
    {
        const RowView row(lp, i);
        for (int k = 0; k < row.size(); ++k) {
            const Entry en = row.at(k);
            if (filtered(c, en.j) || en.a == 0.0) continue;
            if (fixed_col(c, en.j)) fsum += en.a * c.lb[en.j];
            else ++nonfixed;
        }
    }
    if (nonfixed == 0) {
        if (c.mode != kFull) return {10};
        if (c.rhs || c.model) {
            double r;
            if (c.rhs) r = c.rhs_net ? c.rhs[i] : c.rhs[i] - fsum;
            else r = c.model->rhs[i] - fsum;
            const bool inf = (rt == LPD_ROW_E && std::fabs(r) > c.ftol) || (rt == LPD_ROW_L && r < -c.ftol) ||
                             (rt == LPD_ROW_G && r > c.ftol);
            if (inf) {
                res.infeasible = true;
                res.infeas_code = ~i;
                return res;
            }
            return {10};
        }
    }

    /* infeasibility and redundancy from the stored bounds */
    bool minfin = false, maxfin = false;
    if (c.mode != kNoBounds) finite_sides(lp, i, &minfin, &maxfin);
    if (c.mode != kNoBounds && !unsafe) {
        const double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
        const bool incons = rmax - c.ftol > rmin;
        const double lo_red = c.mode == kFull ? -c.e : -c.ftol / 100;
        const double hi_red = c.mode == kFull ? c.e : c.ftol / 100;
        bool inf = false, red = false;
        int code = -1;
        if (rt == LPD_ROW_E) {
            if (minfin && maxfin) {
                inf = incons || rmin < -c.ftol || rmax > c.ftol;
                if (inf) code = -1;
                red = std::fabs(rmin - rmax) < c.ztol;
            }
        } else if (rt == LPD_ROW_L) {
            inf = minfin && (rmin < -c.ftol || (maxfin && incons));
            red = maxfin && rmax > lo_red;
        } else {
            inf = maxfin && (rmax > c.ftol || (minfin && incons));
            if (inf && !(rmax > c.ftol)) code = -1;
            else if (inf) code = ~i;
            red = minfin && rmin < hi_red;
        }
        if (inf) {
            if (c.mode == kFull) {
                res.infeasible = true;
                res.infeas_code = ~i;
                return res;
            }
            res.infeasible = true;
            res.infeas_code = code;
            if (rt != LPD_ROW_E) red = false;
        }
        if (red) {
            res.code = 10;
            return res;
        }
    }

    const Scan sc = scan_row(c, i, d);
    double r;
    if (c.mode != kFull) r = c.rhs[i] - sc.fixed_sum;
    else if (c.rhs) r = c.rhs_net ? c.rhs[i] : c.rhs[i] - sc.fixed_sum;
    else r = c.model->rhs[i] - sc.fixed_sum;

    if (introw) *introw = sc.nfrac == 0 ? 1 : 0;
    if (c.mode == kFull && sc.nfrac == 0) {
        lp->rflag[i] |= LPD_RF_INTCOEF;
        const int n = lp->n;
        const double ar = std::fabs(r);
        if (c.model && c.col2int_w && c.col2int_w[n + i] < 0 && sc.ncont == 0 &&
            std::fabs(ar - std::trunc(ar + 0.5)) < c.zerotol)
            c.col2int_w[n + i] = i;
    }

    const int total = sc.nbin + sc.nnonbin;
    if (c.mode == kFull && sc.nfixed > 0 && !c.model) {
        res.code = 9;
        mixed_record(c, i, sc, r);
        return res;
    }
    if (total <= 1) {
        res.code = total == 0 ? 10 : 11;
        return res;
    }
    if (sc.nbin == 1 && sc.nnonbin == 1) {
        if (c.mode == kFull && !unsafe && c.colmark) switch_link(c, i, sc);
        res.code = 12;
        return res;
    }
    if (sc.nnonbin == 0) {
        bool knap = false;
        res.code = all_binary(c, i, sc, d, r, unsafe, &knap);
        if (res.code == 2 && c.mode == kFull) conflict_mark(c, i, sc, r);
        return res;
    }
    if (sc.nbin == 1 && !(unsafe && c.mode != kNoBounds)) {
        res.code = one_binary(c, i, sc, d, r, minfin, maxfin);
        return res;
    }
    if (sc.nint == 0) res.code = sc.ncb == sc.ncont ? 24 : 16;
    else if (sc.nbin == 0 && sc.nint == 1 && sc.nnonbin == 2) res.code = 17;
    else if (sc.nbin == 0 && sc.nint == 1 && sc.nnonbin >= 3) res.code = 33;
    else if (sc.ncont > 0) {
        res.code = 9;
        if (c.mode == kFull) mixed_record(c, i, sc, r);
    } else if (sc.nunit == sc.nint) res.code = 28;
    else if (sc.nnonbin != 1) res.code = 25;
    else {
        const double ag = sc.a_first_nb;
        double T;
        if (rt != LPD_ROW_G && ag >= 0) T = r + sc.nneg1;
        else T = sc.npos1 - r + (ag > 0 ? ag - 1 : 0.0);
        const double aag = std::fabs(ag);
        const bool gk = sc.nunit == sc.nbin && sc.nunit_nonbin == 0 && std::fabs(T - aag) < c.ztol &&
                        aag - sc.nbin < c.ztol;
        res.code = gk ? 36 : 25;
    }
    return res;
}

}  // namespace

int lpdata_rowcla(lpdata *lp, KXmodel model, uint8_t *rclass, char *rmark, int *ngubrow, int *maxgubnz, double ftol,
                  double ztol, int presolve, int *col2int, const int *ilb, const int *iub, int /*nint*/, int *colmark,
                  int *infeas, const double *lb, const double *ub, const double *rhs, int rhs_net, double *work,
                  int *gubrow)
{
    const int n = lp->n, m = lp->m;
    if (!lb) {
        if (KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, work,
                        work + n))
            return KXERR_INTERNAL_ERROR;
        lb = work;
        ub = work + n;
    }
    *infeas = 0;
    if (colmark) std::fill(colmark, colmark + n, 0);
    std::fill(gubrow, gubrow + n, 0);
    Ctx c{lp, model, kFull, presolve, col2int, ilb, iub, ftol, ztol, std::min(ftol / 100, 1e-6),
          std::max(ftol, 1e-5), lp->zerotol, lb, ub, rhs, rhs_net, nullptr, col2int, colmark, gubrow, rmark, 0, rclass};
    uint8_t *codes = rclass;
    for (int i = 0; i < m; ++i) {
        const Result r = classify(c, i, nullptr);
        if (r.infeasible) {
            codes[i] = 0;
            *infeas = r.infeas_code;
            return 0;
        }
        codes[i] = static_cast<uint8_t>(r.code);
    }
    int maxgub = 0;
    for (int i = 0; i < m; ++i) {
        const int code = codes[i];
        const RowView row(lp, i);
        if (code == 3) maxgub = std::max(maxgub, row.size());
        if (code == 2 || code == 9 || code == 15 || code == 23 || code == 25 || code == 33 || code == 36) {
            int cnt = 0;
            for (int k = 0; k < row.size(); ++k) {
                const int g = gubrow[row.at(k).j];
                if (g >= 1 && g <= m) ++cnt;
            }
            if (cnt > 3) {
                maxgub = std::max(maxgub, cnt);
                lp->rflag[i] |= LPD_RF_GUBCOLS;
            }
        }
    }
    *ngubrow = c.ngub;
    *maxgubnz = maxgub;
    return 0;
}

int lpdata_rowcla_irow(lpdata *lp, int row, int presolve, const int *col2int, const int *ilb, const int *iub,
                       double ftol, double ztol, int /*nint*/, int *infeas, const double *lb, const double *ub,
                       const double *rhs, const int *colfilter, int *introw)
{
    Ctx c{lp, nullptr, kIrow, presolve, col2int, ilb, iub, ftol, ztol, std::min(ftol / 100, 1e-6),
          std::max(ftol, 1e-5), lp->zerotol, lb, ub, rhs, 0, colfilter, nullptr, nullptr, nullptr, nullptr, 0, nullptr};
    *infeas = 0;
    if (introw) *introw = 0;
    const Result r = classify(c, row, introw);
    if (r.infeasible) *infeas = r.infeas_code;
    return r.code;
}

int lpdata_rowcla_irow_no_rowbounds(const lpdata *lp, int row, const int *col2int, int /*nint*/, int *infeas,
                                    const double *lb, double ftol, double ztol, const double *ub, const double *rhs,
                                    const int *colfilter, int *introw)
{
    /* Nothing of the record is written in this mode. */
    Ctx c{const_cast<lpdata *>(lp), nullptr, kNoBounds, 0, col2int, nullptr, nullptr, ftol, ztol,
          std::min(ftol / 100, 1e-6), std::max(ftol, 1e-5), lp->zerotol, lb, ub, rhs, 0, colfilter, nullptr,
          nullptr, nullptr, nullptr, 0, nullptr};
    *infeas = 0;
    if (introw) *introw = 0;
    return classify(c, row, introw).code;
}
