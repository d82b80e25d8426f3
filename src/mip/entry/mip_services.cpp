/* Small MIP services that read a model without changing it: the row
 * slacks of the MIP solution, the tightest column bounds the rows imply,
 * and groups of alike columns. */
#include <algorithm>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "mip/bandb_pam.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"

#include "model/model_load.h"

extern "C" {

int KXgetMIPSlacks(KXmodel model, double *slacks)
{
    if (!model || !slacks) return KXERR_ILLEGAL_NULL_POINTER;
    const MIPSolution *mip = model->mipsol;
    if (!mip || !mip->x || (mip->MIPstatus != 1 && mip->MIPstatus != 5 && mip->MIPstatus != 8))
        return KXERR_INFO_NOT_AVAILABLE;
    int count = 0;
    (void)KXcalSlacks(model, mip->x, slacks, &count, 0, 0);
    return 0;
}

int KXgetBestBounds(KXmodel model, double *lower, double *upper)
{
    if (!lower && !upper) return 0;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const BandBPam *bb = model->BandBPam;
    const double ztol = bb->coef_zero_tol;
    lpdata lp{};
    ipdata ip{};
    int rc = lpdata_allocate(model, 1, 1, &lp, 0, 0, ztol, 0, 0, 0);
    if (rc) return rc;
    int rounded = 0;
    if ((rc = ipdata_allocate(model, &lp, 0, 0, 0, &ip, ztol, bb->inttol, 0, &rounded)) != 0) {
        lpdata_delete(&lp);
        return rc;
    }
    const int n = lp.n, m = lp.m;
    double *work = nullptr;
    if (DoubleCalloc(&work, static_cast<uint64_t>(2 * n + m) + 1, __FILE__, __LINE__)) {
        ipdata_delete(&ip);
        lpdata_delete(&lp);
        return KXERR_OUT_OF_MEMORY;
    }
    double *lb = work, *ub = work + n, *rhs = work + 2 * n;
    if (lower) std::copy(lp.lb0, lp.lb0 + n, lower);
    if (upper) std::copy(lp.ub0, lp.ub0 + n, upper);
    double *scratch = nullptr;
    if (DoubleMalloc(&scratch, static_cast<uint64_t>(2 * n + m) + 1, __FILE__, __LINE__) == 0 &&
        lpdata_setup_rowbounds(&lp, model, scratch, 0, ip.col2int, ip.ilb, ip.iub)) {
        std::copy(lp.lb0, lp.lb0 + n, lb);
        std::copy(lp.ub0, lp.ub0 + n, ub);
        std::copy(scratch + 2 * n, scratch + 2 * n + m, rhs);
        for (int pass = 0; pass < 11; ++pass) {
            int changed = 0, fixed = 0;
            if (lpdata_lp_tighing(&lp, lb, ub, rhs, 0, ip.col2int, -1e30, 1e30, bb->feas_tol, ztol, ip.ilb, ip.iub, 0,
                                  nullptr, nullptr, -1, &changed) < 0)
                break;
            const int r = lpdata_ip_tighing(&lp, nullptr, ip.nint, 0, ip.intcol, bb->inttol, -1e30, 1e30, ip.col2int,
                                            ip.ilb, ip.iub, rhs, lb, ub, scratch, nullptr, nullptr, &fixed, 1, 0);
            if (r < 1) break;
        }
        if (lower) std::copy(lb, lb + n, lower);
        if (upper) std::copy(ub, ub + n, upper);
    }
    KXI_Free(&scratch);
    KXI_Free(&work);
    ipdata_delete(&ip);
    lpdata_delete(&lp);
    return 0;
}

int KXgetDuplicateColumns(KXmodel model, int compare_values, int *ngroups, int *ends, int *members)
{
    if (!model || !ngroups || !ends || !members) return KXERR_ILLEGAL_NULL_POINTER;
    *ngroups = 0;
    if (!model->row_copy_valid)
        if (int rc = KXtransposeA(model)) return rc;
    const int n = model->n_vars, m = model->n_cons;
    int *work = nullptr;
    if (IntCalloc(&work, static_cast<uint64_t>(2 * (3 * n + m)) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    int *links = work + 2 * (3 * n + m) - n;
    const int found = lmat_same_col_struc_prob(model, m, work, links, nullptr, compare_values ? 1 : 0, 1e-10);
    if (found > 0) {
        ends[0] = 0;
        int cnt = 0;
        for (int j = 0; j < n; ++j) {
            if (links[j] >= 0 || links[j] == -(j + 1) || model->col_len[j] == 0) continue;
            members[cnt++] = j;
            int next = -links[j] - 1;
            while (next >= 0) {
                members[cnt++] = next;
                next = links[next] - 1;
            }
            ++*ngroups;
            ends[*ngroups] = cnt;
        }
    }
    KXI_Free(&work);
    return 0;
}

} // extern "C"
