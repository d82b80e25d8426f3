/* The doors of every mixed-integer solve: KXsolveMIP (dispatch to an
 * outside solver, a concurrent run or the serial pipeline, with optional
 * full aggregation and an objective pool), KXsolveMIPSerial and
 * KXbnbSolve, with the vendor choice and the debug dump. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "env/env.h"
#include "env/timer.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "mip/entry/entry_standin_calls.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "model/model_copy.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/obj_pool.h"
#include "model/solution_summary.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"

namespace {

int int_param(KXmodel model, int id, int fallback)
{
    int v = fallback;
    if (KXgetModelIntParameter(model, id, &v)) return fallback;
    return v;
}

ObjPool *mip_objpool(KXmodel model)
{
    KKT_pool *pool = kxi_objpool_active(model);
    return pool ? pool->objpool : nullptr;
}

/* Marks that make the thread count 1. */
bool single_thread_marked(KXmodel model)
{
    const SplexPam *sp = model->SplexPam;
    if (sp && (sp->mip_mode || sp->bnp_sub || sp->sbd_sub || sp->stoc_sub)) return true;
    return model->GOPPam && model->GOPPam->gop_active;
}

void log_pool(KXmodel model, const ObjPool *pool)
{
    KXlogmod(model, 1, "\n");
    KXlogmod(model, 1, "\nOptimizing a pool of %d objective functions", pool->n_objs);
    for (int k = 0; k < pool->n_objs; ++k) {
        const ObjPoolEntry &e = pool->entries[k];
        const int rank = e.rank == 2147483647 ? -1 : e.rank;
        KXlogmod(model, 1, "\nlex-obj: %d, rank:%d, wgt:%g, abstol:%g, reltol:%g, sense:%d", k, rank, e.obj_weight,
                 e.abstol, e.reltol, e.sense);
    }
}

/* A file made exclusively in the temporary folder: the stem (without
 * suffix) on success, empty on failure. */
std::string fresh_temp_stem()
{
    const char *dir = getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    std::string templ = std::string(dir) + "/mvocase-XXXXXX.mpi";
    std::string buf = templ;
    const int fd = mkstemps(buf.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return buf.substr(0, buf.size() - 4);
}

} // namespace

extern "C" {

int kxi_mip_role_marked(KXmodel model)
{
    const SplexPam *sp = model->SplexPam;
    if (sp && (sp->mip_mode || sp->bnp_sub || sp->nlp_sub || sp->dual_sub || sp->aggr_sub || sp->sbd_sub ||
               sp->stoc_sub || sp->ga_sub || sp->prealg_sub || sp->cc_master))
        return 1;
    if (model->GOPPam && model->GOPPam->gop_active) return 1;
    if (model->IISPam && model->IISPam->analysis_active) return 1;
    return 0;
}

int kxi_xsolve_get_mip_vendor(KXmodel model)
{
    int code = int_param(model, KX_IPARAM_MIP_DIVIVIZ, 0);
    if (code == 0) code = int_param(model, KX_IPARAM_SPLEX_USE_EXTERNAL, 0);
    switch (code) {
    case 0: case 1: case 2: case 5: case 8: case 16: return 0;
    default: return code;
    }
}

int kxi_dump_for_mvo(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const std::string stem = fresh_temp_stem();
    if (stem.empty()) return KXERR_CANNOT_OPEN_FILE;
    const std::string mpi = stem + ".mpi", par = stem + ".par";
    int rc = KXwriteMPIFile(model, mpi.c_str());
    const int fd = open(par.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        rc += KXERR_CANNOT_OPEN_FILE;
    } else {
        close(fd);
        rc += KXwriteModelParameter(model, par.c_str());
    }
    KXlogmod(model, 1, "\nModel dump written to '%s' and '%s'", mpi.c_str(), par.c_str());
    return rc;
}

int KXsolveMIP(KXmodel model, int *status)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    int kept_mip_threads = 0, threads = 0, mode = 0, decomp = 0;
    int rc = KXgetModelIntParameter(model, KX_IPARAM_MIP_NUM_THREADS, &kept_mip_threads);
    if (rc) return rc;
    KXmodel work = model, aggregated = nullptr;
    int aggr_status = -1;
    bool aggregate = false;
    if ((rc = KXgetModelIntParameter(model, KX_IPARAM_NUM_THREADS, &threads)) != 0 ||
        (rc = KXgetModelIntParameter(model, KX_IPARAM_MULTITHREAD_MODE, &mode)) != 0 ||
        (rc = KXgetModelIntParameter(model, KX_IPARAM_DECOMPOSITION_TYPE, &decomp)) != 0)
        goto restore;
    {
        if (decomp == 2) mode = KX_MTMODE_PP;
        const int solver_mode = int_param(model, KX_IPARAM_SOLVER_MODE, 0);
        aggregate = (solver_mode & KX_SOLVER_MODE_FULL_AGGR) && !kxi_mip_role_marked(model) &&
                    !model->inInstructionAppend;
        if (aggregate) {
            const int print = int_param(model, KX_IPARAM_LP_PRINTLEVEL, 0);
            const int arc = KXmodelAggregationFull(&aggregated, model, &aggr_status);
            if (arc || aggr_status != KXI_STATUS_LOADED || !aggregated) {
                KXlogmod(model, print > 0, "\nWARNING: model aggregation failed, status=%d (err:%d).", aggr_status,
                         arc);
                if (aggregated) KXdeleteModel(&aggregated);
            } else {
                KXlogmod(aggregated, print > 0,
                         "\nModel aggregation completed, status=%d (err:%d), \nset printlevel>3 to display model "
                         "stats (current=%d).",
                         aggr_status, arc, print);
                if (KXcopyParam(model, aggregated, 0) == 0)
                    KXlogmod(aggregated, print > 0, "\nCopied original parameters to aggregated model.");
                work = aggregated;
            }
        }
        if (getenv("DEBUG_KORVA_CMURVO")) kxi_dump_for_mvo(work);

        int T = threads;
        if (kept_mip_threads > 1) {
            T = kept_mip_threads;
        } else if (threads > 1 && mode != KX_MTMODE_EXPLCT) {
            if ((rc = KXsetModelIntParameter(work, KX_IPARAM_MIP_NUM_THREADS, threads)) != 0) goto restore;
            T = threads;
        }
        if (single_thread_marked(work)) T = 1;

        ObjPool *pool = mip_objpool(work);
        if (pool && pool->n_objs > 0 && work->BandBPam && work->BandBPam->printlevel > 0) log_pool(work, pool);

        if (kxi_xsolve_get_mip_vendor(work)) {
            rc = kxi_xsolve_mip(work, status);
        } else {
            KXI_DisplayEnabledCutTypes(work);
            if ((mode == KX_MTMODE_CCPP || mode == KX_MTMODE_CC) && T > 1)
                rc = KXsolveMIPCC(work, status);
            else
                rc = KXsolveMIPSerial(work, status);
        }
        if (pool && pool->n_objs > 0) rc = KXsolveMIPPool(work);
    }
restore:
    if (aggregate && aggr_status >= 0 && work != model) {
        KXrestoreSolution(work, model);
        KXdeleteModel(&aggregated);
    }
    KXsetModelIntParameter(model, KX_IPARAM_MIP_NUM_THREADS, kept_mip_threads);
    return rc;
}

int KXsolveMIPSerial(KXmodel model, int *status)
{
    const lt_time start = lt_get_cputime();
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    model->mip_stop_latch = 0;
    if (model->model_state == KXI_STATUS_UNLOADED) return KXERR_NO_MODEL_DATA;
    int rc = 0;
    if (int_param(model, KX_IPARAM_NLP_SOLVER, 0) == 8) {
        rc = KXoptimizeSLP(model, status);
    } else if (kxi_xsolve_get_mip_vendor(model)) {
        if (status) *status = KXI_STATUS_UNKNOWN;
        rc = kxi_xsolve_mip(model, status);
    } else {
        rc = KXsolveMIP2(model, status, start, 1);
    }
    model->mip_stop_latch = 0;
    return rc;
}

int KXbnbSolve(KXmodel model, const char *path)
{
    const int rc = KXsolveMIP(model, nullptr);
    if (rc) return rc;
    return KXwriteSolution(model, path);
}

} // extern "C"
