/* The list of on/off switch pairs of semicontinuous columns: built from the
 * switch marks of the column classes, re-validated entry by entry. */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "env/memory.h"
#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

constexpr int kMaxPartners = 10; /* partner rows per direction and switch */
constexpr int kGrowth = 1000;    /* entries added when the list is full */

struct LoMember {
    int col, row;
    double ratio;
};
struct UpMember {
    int col, row;
};

inline int row_col(int j) { return j < 0 ? ~j : j; }

inline bool is_int(const ipdata *ip, int j) { return ip && ip->col2int && ip->col2int[j] >= 0; }

/* Appends (y, x, lorow, uprow, ratio); false when the list could not grow. */
bool append(lpdata *lp, SClist *sc, int *mark, int y, int x, int lorow, int uprow, double ratio)
{
    if (sc->len == sc->cap) {
        /* a fresh block, so that a failed growth leaves the list as it was */
        void *grown = nullptr;
        const uint64_t cap = static_cast<uint64_t>(sc->cap) + kGrowth;
        if (KXI_BytesCalloc(&grown, cap * sizeof(SClist_entry), __FILE__, __LINE__)) return false;
        if (sc->len > 0) std::memcpy(grown, sc->entries, sizeof(SClist_entry) * static_cast<size_t>(sc->len));
        KXI_Free(&sc->entries);
        sc->entries = static_cast<SClist_entry *>(grown);
        sc->cap = static_cast<int>(cap);
    }
    lp->cflag[x] |= LPD_CF_CONTROLLED;
    mark[x] = 1;
    sc->entries[sc->len] = {y, x, lorow, uprow, ratio};
    sc->entry_of[y] = sc->entry_of[x] = sc->len + 1;
    ++sc->len;
    return true;
}

}  // namespace

int lpdata_setup_SClist(KXmodel model, lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                        const double *rhs, SClist *sc, int *mark, const int *colstat)
{
    sc->len = 0;
    const int n = lp->n, m = lp->m;
    if (!lb && model) lb = model->lower;
    if (!rhs && model) rhs = model->rhs;
    if (!ip || !lb || !ub || !rhs || !lp->cflag || !lp->arow) return 0;

    int ncand = 0;
    for (int j = 0; j < n; ++j) {
        mark[j] = 0;
        if ((lp->cflag[j] & LPD_CF_CONTROLLED) && lb[j] == 0.0 && (!colstat || colstat[j] >= 0) &&
            !(is_int(ip, j) && ub[j] == 1.0))
            ++ncand;
    }
    for (int i = 0; i < m; ++i) lp->rflag[i] &= ~LPD_RF_SCPAIR;
    if (ncand == 0) return 0;

    const int64_t nof = static_cast<int64_t>(lp->ncol_extra) + n - lp->ncol_extra_used;
    if (sc->entry_of) {
        std::memset(sc->entry_of, 0, sizeof(int) * static_cast<size_t>(nof));
    } else if (IntCalloc(&sc->entry_of, static_cast<uint64_t>(nof), __FILE__, __LINE__)) {
        return 0;
    }
    if (sc->cap < ncand) {
        if (sc->cap != 0) KXI_Free(&sc->entries);
        sc->entries = nullptr;
        sc->cap = 0;
        void *p = nullptr;
        if (KXI_BytesCalloc(&p, static_cast<uint64_t>(ncand) * sizeof(SClist_entry), __FILE__, __LINE__)) return 0;
        sc->entries = static_cast<SClist_entry *>(p);
        sc->cap = ncand;
    }

    const lmat *ar = lp->arow;
    LoMember L[kMaxPartners];
    UpMember U[kMaxPartners];
    for (int p = 0; p < ip->nint; ++p) {
        const int y = ip->intcol[p];
        if (!(lp->cflag[y] & LPD_CF_SWITCH) || lb[y] != 0.0 || ub[y] != 1.0) continue;
        if (colstat && colstat[y] <= 0) continue;
        const lpd::Col cy = lpd::column(lp, model, y);
        const int leny = colstat ? colstat[y] : cy.len;
        int nl = 0, nu = 0;
        for (int t = 0; t < cy.len; ++t) {
            const int r = cy.rows[t];
            const double ay = cy.vals[t];
            if (r < 0 || r >= m || ay == 0.0) continue;
            const int s = lp->rtype[r];
            if (std::abs(s) != 1 || lp->rclass[r] != 12) continue;
            int x = -1;
            double b = 0.0;
            for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
                const int c = row_col(ar->subs[q]);
                if (ar->vals[q] == 0.0 || c == y || (colstat && colstat[c] < 0)) continue;
                x = c;
                b = ar->vals[q];
                break;
            }
            if (x < 0) continue;
            if (lb[x] != 0.0 || ub[x] == lb[x] || mark[x] != 0 || (is_int(ip, x) && ub[x] == 1.0)) continue;
            if (!(std::fabs(rhs[r]) < lp->zerotol) || !((s * b) * (s * ay) < 0.0)) continue;
            if (s * ay > 0.0) {
                if (nl < kMaxPartners) L[nl++] = {x, r, -(s * ay) / (s * b)};
            } else if (nu < kMaxPartners) {
                U[nu++] = {x, r};
            }
        }

        /* a switch that alone bounds an integer column and pays to open it */
        if (model && nu == 1 && leny == 1) {
            const int x = U[0].col;
            const double cy_obj = model->obj_coef ? model->obj_coef[y] : 0.0;
            if (is_int(ip, x) && cy_obj * lp->objsign > lp->zerotol && lb[x] == 0.0) {
                if (mark[x] == 0 && !append(lp, sc, mark, y, x, -1, -1, 1.0)) return sc->len;
                continue;
            }
        }

        if (nl == 0 || nu == 0) continue;
        for (int u = 0; u < nu && nl > 0; ++u) {
            const int x = U[u].col;
            for (int l = 0; l < nl; ++l) {
                if (L[l].col != x) continue;
                const LoMember lo = L[l];
                L[l] = L[--nl];
                if (mark[x] == 0) {
                    if (!append(lp, sc, mark, y, x, lo.row, U[u].row, lo.ratio)) return sc->len;
                    lp->rflag[lo.row] |= LPD_RF_SCPAIR;
                    lp->rflag[U[u].row] |= LPD_RF_SCPAIR;
                }
                break;
            }
        }
    }
    return sc->len;
}

namespace {

/* The last entries of y and x among the row's nonzero entries. */
bool last_pair(const lpdata *lp, int r, int y, int x, const int *colstat, double *cy, double *cx)
{
    bool hy = false, hx = false;
    const lmat *ar = lp->arow;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int c = row_col(ar->subs[q]);
        const double a = ar->vals[q];
        if (a == 0.0 || (colstat && colstat[c] < 0)) continue;
        if (c == y) hy = true, *cy = a;
        if (c == x) hx = true, *cx = a;
    }
    return hy && hx;
}

int row_terms(const lpdata *lp, int r)
{
    if (lp->rnterm) return lp->rnterm[r];
    int k = std::abs(lp->rtype[r]) == 1 ? 1 : 0;
    for (int q = lp->arow->adjlist[r]; q < lp->arow->adjlist[r + 1]; ++q)
        if (lp->arow->vals[q] != 0.0) ++k;
    return k;
}

}  // namespace

int lpdata_check_SClist_i(int i, const lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                          const double *rhs, SClist *sc, const int *colstat)
{
    if (!sc || i < 0 || i >= sc->len || !lp->arow) return 0;
    if (!rhs && lp->model) rhs = lp->model->rhs;
    if (!rhs) return 0;
    SClist_entry &e = sc->entries[i];
    const int y = e.swcol, x = e.sccol, rlo = e.lorow, rup = e.uprow;
    if (colstat && (colstat[x] <= 1 || colstat[y] <= 1)) return 0;
    if (rlo < 0 || rup < 0 || rlo >= lp->m || rup >= lp->m) return 0;
    if (!is_int(ip, y) || lb[y] != 0.0 || ub[y] != 1.0) return 0;
    if (lb[x] != 0.0 || ub[x] == 0.0 || (is_int(ip, x) && ub[x] == 1.0)) return 0;
    for (int r : {rlo, rup}) {
        if ((lp->rflag[r] & LPD_RF_REMOVED) || std::abs(lp->rtype[r]) != 1 || row_terms(lp, r) != 3 ||
            std::fabs(rhs[r]) > lp->zerotol)
            return 0;
    }
    double cy = 0.0, cx = 0.0, dy = 0.0, dx = 0.0;
    const int su = lp->rtype[rup], sl = lp->rtype[rlo];
    if (!last_pair(lp, rup, y, x, colstat, &cy, &cx) || su * cy > 0.0 || su * cx < 0.0) return 0;
    if (!last_pair(lp, rlo, y, x, colstat, &dy, &dx) || sl * dy < 0.0 || sl * dx > 0.0) return 0;
    e.loratio = -dy / dx;
    return 1;
}

void lpdata_delete_SClist(SClist *sc)
{
    if (!sc) return;
    if (sc->cap != 0) KXI_Free(&sc->entries);
    KXI_Free(&sc->entry_of);
    sc->entries = nullptr;
    sc->len = sc->cap = 0;
}
