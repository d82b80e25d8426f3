/* Shared rules of the modifying calls. */
#include "model/modify_rules.h"

#include <algorithm>

#include "env/env.h"
#include "iis/iis_pam.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "optimize/external_ops.h"
#include "simplex/splex_pam.h"

extern "C" void KXfreeSolverMemory(KXmodel model);

extern "C" {

int KXIapplyPostModifyCommonTasks(KXmodel m, int flags)
{
    if (!kxi_mod_in_mip(m) && m->mipsol) {
        if (flags & KXI_POST_MIP_UNKNOWN) m->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
        if (flags & KXI_POST_DROP_MIP) KXmipdeleteSolution(&m->mipsol);
    }
    if (m->bexpModel) KXdeleteModel(&m->bexpModel);
    return 0;
}

int kxi_mod_no_data(KXmodel m) { return m->model_state == KXI_STATUS_UNLOADED; }

int kxi_mod_idle(KXmodel m) { return !is_working_model(m) && m->inInstructionAppend == 0; }

void kxi_mod_stats_stale(KXmodel m)
{
    if (m->stats && kxi_mod_idle(m)) m->stats->stats_valid = 0;
}

int kxi_mod_in_mip(KXmodel m) { return m->SplexPam && m->SplexPam->mip_mode != 0; }
int kxi_mod_in_nlp(KXmodel m) { return m->SplexPam && m->SplexPam->nlp_sub != 0; }
int kxi_mod_in_iis(KXmodel m) { return m->IISPam && m->IISPam->analysis_active != 0; }

void kxi_mod_analysis_rule(KXmodel m)
{
    if (kxi_mod_in_mip(m) || kxi_mod_in_nlp(m)) return;
    KXdeleteBlockInfo(&m->block_info);
    if (m->iis_info && !kxi_mod_in_iis(m)) {
        KXdeleteIISInfo(&m->iis_info);
        KXdeleteIUSInfo(&m->ius_info);
    }
}

void kxi_mod_sol_std(KXmodel m)
{
    m->model_state = KXI_STATUS_LOADED;
    ModelSolution *s = m->sol;
    if (!s) return;
    s->model_status = KXI_STATUS_LOADED;
    if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
    if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
    s->method = 0;
}

struct external_solver_ops *kxi_mod_outside(KXmodel m)
{
    if (!m->ext_task || !m->env) return nullptr;
    return m->env->divivizOps;
}

void kxi_mod_drop_outside(KXmodel m)
{
    if (!m->ext_task) return;
    external_solver_ops *ops = m->env ? m->env->divivizOps : nullptr;
    if (ops && ops->DeleteModel) (void)ops->DeleteModel(&m->ext_task);
    m->ext_task = nullptr;
}

int kxi_mod_forwarded(KXmodel m, int rc)
{
    if (rc != 0) kxi_mod_drop_outside(m);
    return rc;
}

void kxi_mod_free_solver_memory(KXmodel m, int forwarded)
{
    if (!forwarded) {
        KXfreeSolverMemory(m);
        return;
    }
    void *kept = m->ext_task;
    m->ext_task = nullptr;
    KXfreeSolverMemory(m);
    m->ext_task = kept;
}

void kxi_mod_free_presolve(KXmodel m)
{
    if (m->prep_model || m->poststack) KXfreePresolvMemory(m);
}

int kxi_mod_work_ints(KXmodel m)
{
    const int need = 3 * std::max(m->n_vars, 0);
    if (m->workInts && m->workIntsCap >= need) return 0;
    KXI_Free(&m->workInts);
    m->workIntsCap = 0;
    if (need == 0) return 0;
    if (IntCalloc(&m->workInts, static_cast<uint64_t>(need), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    m->workIntsCap = need;
    return 0;
}

int kxi_mod_work_ints_at_least(KXmodel m, int need)
{
    const int base = 3 * std::max(m->n_vars, 0);
    need = std::max(need, base);
    if (m->workInts && m->workIntsCap >= need) return 0;
    KXI_Free(&m->workInts);
    m->workIntsCap = 0;
    if (need == 0) return 0;
    if (IntCalloc(&m->workInts, static_cast<uint64_t>(need), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    m->workIntsCap = need;
    return 0;
}

int kxi_mod_resize(void **p, size_t elem, uint64_t n_keep, uint64_t n_new)
{
    if (n_new == 0) {
        KXI_Free(p);
        return 0;
    }
    void *fresh = nullptr;
    if (KXI_BytesCalloc(&fresh, n_new * elem, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (*p && n_keep > 0) memcpy(fresh, *p, static_cast<size_t>(std::min(n_keep, n_new)) * elem);
    KXI_Free(p);
    *p = fresh;
    return 0;
}

}  // extern "C"
