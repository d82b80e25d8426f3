/* Services of the MIP presolve loop and driver: the size line with its
 * run-control poll, the column classes, explicit slack columns and the
 * infeasibility test of one row; and the loop's compaction and
 * reclassification helpers. */
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/data/root_analyses.h"
#include "mip/util/bnb_timelapsed.h"
#include "model/model.h"
#include "presolve/mip/loop_internal.h"

extern "C" {

int mippre_print_newsize(mippre_data *mip, mippre_size *size, const char *tag, int type, lt_time start, int prlevel,
                         double timlim)
{
    const ipdata *ip = mip->ipdata;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (j < 0 || mip->colstat[j] < 0 || mip->isbin[j]) continue;
        if (ip->ilb[e] == 0 && ip->iub[e] == 1) {
            mip->isbin[j] = 1;
            ++size->nbin;
        }
    }
    KXmodel model = size->model;
    if (model && mip->start_time && model->mipsol) {
        const lt_time now = lt_get_cputime();
        model->mipsol->root_pre_time = lt_diff_time(&now, static_cast<const lt_time *>(mip->start_time));
    }
    if (prlevel > 0 && model)
        KXlogmod(model, 1, "\n %s      %6u     %6u     %8u    %6u   %6u ", tag, static_cast<unsigned>(size->ncons),
                 static_cast<unsigned>(size->nvars), static_cast<unsigned>(size->nnz),
                 static_cast<unsigned>(size->nint), static_cast<unsigned>(size->nbin));
    if (model && model->prestat_mark == 1) {
        model->prestat[0] = size->ncons;
        model->prestat[1] = size->nvars;
        model->prestat[2] = size->nnz;
        model->prestat[3] = size->nint;
        model->prestat[4] = type;
        model->prestat[5] = type == 0 ? 0 : model->prestat[5] + 1;
    }
    const int code = model && model->prestat_mark == 1 ? 12 : 5;
    const int r = bnb_timelapsed(model, start, code, 0, timlim);
    return r > 0 ? MIPPRE_TIMELIMIT : r < 0 ? MIPPRE_STOPPED : 0;
}

void update_col_class(mippre_data *mip, BandBPam *, int *iwork)
{
    lpdata *lp = mip->lpdata;
    lpdata_colcla(nullptr, lp, lp->colcla, lp->rclass, mip->ipdata->col2int, mip->colstat, mip->lb, mip->ub,
                  mip->cost, mip->rhs, iwork, 1, 1);
    if (SClist *sc = static_cast<SClist *>(mip->sclist)) {
        lpdata_delete_SClist(sc);
        std::memset(sc, 0, sizeof *sc);
        lpdata_setup_SClist(nullptr, lp, mip->ipdata, mip->lb, mip->ub, mip->rhs, sc, iwork, mip->colstat);
    }
}

int mippre_make_slack_into_var(mippre_data *mip, mippre_size *size, int row, int *marks)
{
    lpdata *lp = mip->lpdata;
    if (marks && marks[row]) return 0;
    if (lp->rflag[row] & (LPD_RF_REMOVED | LPD_RF_NONLIN) || lp->rtype[row] == LPD_ROW_E ||
        lp->rtype[row] == LPD_ROW_N)
        return 0;
    int live = 0;
    const lmat *ar = lp->arow;
    for (int p = ar->adjlist[row]; p < ar->adjlist[row + 1]; ++p)
        live += ar->vals[p] != 0.0 && mip->colstat[ar->subs[p]] >= 0;
    if (live < 2) return 0;
    lmat *ac = lp->acol;
    const int j = lp->n;
    if (lp->ncol_extra < 1 || j + 1 > ac->maxnvec || ac->adjlist[ac->nvec] + 1 > ac->maxnnz) return 0;
    /* The new column takes the next vector of acol; arow gets the entry
     * when the caller rebuilds it. */
    if (!lmat_set_nvec(ac, j + 1)) return 0;
    const int pos = ac->adjlist[j];
    ac->subs[pos] = row;
    ac->vals[pos] = lp->rtype[row] == LPD_ROW_G ? -1.0 : 1.0;
    ac->adjlist[j + 1] = pos + 1;
    ++lp->n;
    --lp->ncol_extra;
    mip->lb[j] = 0.0;
    mip->ub[j] = 1e30;
    mip->cost[j] = 0.0;
    mip->colstat[j] = 1;
    mip->isbin[j] = 0;
    if (lp->cflag) lp->cflag[j] = 0;
    if (lp->colcla) lp->colcla[j] = 0;
    mip->ipdata->col2int[j] = -1;
    lp->rtype[row] = LPD_ROW_E;
    lp->rflag[row] |= LPD_RF_UNSAFE;
    if (marks) marks[row] = 1;
    ++size->nvars;
    ++size->nnz;
    return 1;
}

int mippre_test_row_infeas(lpdata *lp, BandBPam *pam, int row)
{
    return mip_test_infeas_row(lp, row, pam ? pam->feas_tol : 1e-7, 1e-9) < 0 ? -1 : 0;
}

} // extern "C"

namespace mippre {

void compact_full(Loop &L)
{
    remove_zeros_a(L.mip->lpdata, L.mip->colstat, 1);
    L.matrix_clean = 1;
}

void compact_in_place(Loop &L)
{
    lpdata *lp = L.mip->lpdata;
    if (remove_zeros_a_no_compress(lp, L.mip->colstat) < 0 || remove_zeros_arow_no_compress(lp, L.mip->colstat) < 0)
        compact_full(L);
}

void maybe_renumber(Loop &L, int compact)
{
    const lpdata *lp = L.mip->lpdata;
    if (lp->m > 500 && 3 * static_cast<long>(lp->m) > 4 * static_cast<long>(L.size->ncons))
        mip_renumber_rows_to_begin(L.mip, L.mip->rowstat, compact);
}

int reclassify_all(Loop &L, bool renumber)
{
    lpdata *lp = L.mip->lpdata;
    compact_full(L);
    if (renumber) maybe_renumber(L, 0);
    int st = 0;
    const int rc = mip_rowclass(L.mip, nullptr, L.pam, L.size, L.iwork, L.dwork, &st, 1, 7);
    if (stops(rc)) return rc;
    if (st < 0) return MIPPRE_INFEASIBLE;
    lpdata_set_rmax(lp, L.dwork, L.mip->colstat);
    update_col_class(L.mip, L.pam, L.iwork);
    L.rows_stale = 0;
    return 0;
}

void reclassify_each_row(Loop &L)
{
    lpdata *lp = L.mip->lpdata;
    for (int i = 0; i < lp->m; ++i) {
        if (!row_live(lp, i)) continue;
        int st = 0, flags = 0;
        const int cls = mip_rowclass_irow(L.mip, L.pam, &st, &flags, i);
        lp->rclass[i] = static_cast<uint8_t>(cls);
        if (cls == 10) {
            delete_row(i, L.mip, L.size, 0, 0, nullptr, nullptr, nullptr, 0);
            L.any_changed = 1;
        }
    }
    update_col_class(L.mip, L.pam, L.iwork);
    L.rows_stale = 0;
}

int ints_scale(Loop &L, bool checking)
{
    const int m = L.mip->lpdata->m;
    int *rowwork = L.iwork, *pairwork = L.iwork + 2 * m + 2;
    const int rc = mip_find_ints_scale(L.mip, L.stack, L.pam, L.size, mippre_intcand(L.mip), rowwork, pairwork,
                                       checking ? 1 : 0);
    if (!checking) return 0;
    if (stops(rc)) return rc;
    if (rc == 2) *L.scale_changed = 1;
    return rc;
}

int size_line(Loop &L, const char *tag, int bit)
{
    return mippre_print_newsize(L.mip, L.size, tag, bit, L.start, L.prlevel, L.timlim);
}

int run_control(Loop &L)
{
    const int code = L.model && L.model->prestat_mark == 1 ? 12 : 5;
    const int r = bnb_timelapsed(L.model, L.start, code, 0, L.timlim);
    return r > 0 ? MIPPRE_TIMELIMIT : r < 0 ? MIPPRE_STOPPED : 0;
}

} // namespace mippre
