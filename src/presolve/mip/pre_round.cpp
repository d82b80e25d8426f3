/* Rounding from presolve data: the model loaded into fresh working data
 * without spare room, classified, one rounding try at the root, and
 * everything freed again. */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/data/root_analyses.h"
#include "model/model.h"
#include "presolve/mip/pass_standin_calls.h"

namespace {

struct RoundRun {
    lpdata lp{};
    ipdata ip{};
    bool lp_made = false, ip_made = false;
    double *dvec = nullptr, *dscr = nullptr;
    int *iscr = nullptr, *marks = nullptr;
    ~RoundRun()
    {
        KXI_Free(&dvec);
        KXI_Free(&dscr);
        KXI_Free(&iscr);
        KXI_Free(&marks);
        if (ip_made) ipdata_delete(&ip);
        if (lp_made) lpdata_delete(&lp);
    }
};

} // namespace

extern "C" int mip_pre_round(KXmodel model, int print_level, int use_cutoff, void *, double timlim, double cutoff)
{
    if (!model || !model->BandBPam) return KXERR_ILLEGAL_NULL_POINTER;
    const lt_time start = lt_get_cputime();
    BandBPam *pam = model->BandBPam;
    const double ztol = pam->coef_zero_tol;
    int n = 0, m = 0, ncone = 0, nz = 0;
    if (int rc = KXgetDimensions(model, &n, &m, &ncone, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr))
        return rc;
    RoundRun R;
    if (int rc = lpdata_allocate(model, 1, 1, &R.lp, 0, 0, 0.01 * ztol, 0, 1, 0)) {
        if (model->mipsol) model->mipsol->presolve_flag = 0;
        return rc;
    }
    R.lp_made = true;
    const int64_t dlen = 5 * static_cast<int64_t>(n) + std::max<int64_t>(3 * static_cast<int64_t>(m), n) +
                         (m > n ? 2 * (static_cast<int64_t>(m) - n) : 0);
    const int64_t ilen = std::max(n, m) + 5 * static_cast<int64_t>(n) + 2 * static_cast<int64_t>(m);
    if (dlen > INT32_MAX || ilen > INT32_MAX) return KXERR_OUT_OF_MEMORY;
    if (DoubleCalloc(&R.dvec, static_cast<uint64_t>(m) + n + 1, "mippre", __LINE__) ||
        DoubleCalloc(&R.dscr, static_cast<uint64_t>(dlen) + 1, "mippre", __LINE__) ||
        IntCalloc(&R.iscr, static_cast<uint64_t>(ilen) + 1, "mippre", __LINE__) ||
        IntCalloc(&R.marks, static_cast<uint64_t>(n) + m + 1, "mippre", __LINE__))
        return KXERR_OUT_OF_MEMORY;
    double *rhs = R.dvec, *cost = R.dvec + m;
    if (int rc = KXgetLPData(model, nullptr, nullptr, cost, rhs, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr))
        return rc;
    int changed = 0;
    R.ip_made = true; /* a failed build may leave parts to free */
    if (int rc = ipdata_allocate(model, &R.lp, 0, 0, 0, &R.ip, ztol, pam->inttol, 1, &changed)) return rc;
    R.ip_made = true;
    double *lb = R.lp.lb0, *ub = R.lp.ub0;
    if (changed) {
        for (int e = 0; e < R.ip.nint; ++e) {
            const int j = R.ip.intcol[e];
            if (R.ip.ilb[e] >= -2147483646 && R.ip.ilb[e] != INT32_MIN && std::fabs(R.ip.ilb[e] - lb[j]) > ztol)
                lb[j] = R.ip.ilb[e];
            if (R.ip.iub[e] <= 2147483645 && std::fabs(R.ip.iub[e] - ub[j]) > ztol) ub[j] = R.ip.iub[e];
        }
    }
    if (!lpdata_setup_rowbounds(&R.lp, model, R.dscr, 0, R.ip.col2int, R.ip.ilb, R.ip.iub))
        return KXERR_INTERNAL_ERROR;
    int ngub = 0, maxgub = 0, infeas = 0;
    lpdata_rowcla(&R.lp, nullptr, R.lp.rclass, R.lp.rtype_chr, &ngub, &maxgub, pam->feas_tol, ztol, 1, R.ip.col2int,
                  R.ip.ilb, R.ip.iub, R.ip.nint, R.iscr, &infeas, lb, ub, rhs, 0, R.dscr, R.iscr + n);
    lpdata_set_rmax(&R.lp, R.dscr, nullptr);
    lpdata_colcla(nullptr, &R.lp, R.lp.colcla, R.lp.rclass, R.ip.col2int, nullptr, lb, ub, cost, rhs, R.iscr, 1, 1);
    int neq = 0;
    lpdata_rowcla_eq(&R.lp, R.lp.rclass, R.lp.colcla, R.ip.nint, R.ip.ilb, R.ip.iub, pam->feas_tol, ztol,
                     R.ip.col2int, R.ip.intcol, &neq, nullptr, cost, lb, ub, rhs, R.iscr);
    int uc = use_cutoff;
    double co = cutoff;
    return mip_try_get_round_mip_solution(timlim, &R.lp, &R.ip, lb, ub, rhs, cost, pam, R.marks, R.marks + n, R.dscr,
                                          R.iscr, static_cast<int>(dlen), static_cast<int>(ilen), print_level, model,
                                          &uc, &co, &start, 1, 0, 0, 0, 0, 0, 0, 0);
}
