/* The run-control check polled by every solver loop. */
#include "env/run_control.h"

#include <math.h>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "model/in_use.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kMipFeasible = 5;

/* A passed point is taken only when it is integral, within its bounds and
 * satisfies every row within the MIP feasibility tolerance. */
bool point_is_feasible(KXmodel m, const double *x) {
    const BandBPam *b = m->BandBPam;
    const double inttol = b ? b->inttol : 1e-6;
    const double tol = b ? b->feas_tol : 1e-7;
    for (int j = 0; j < m->n_vars; ++j) {
        if (!(x[j] >= m->lower[j] - tol && x[j] <= m->upper[j] + tol)) return false;
        char t = m->var_type ? m->var_type[j] : 'C';
        if ((t == 'B' || t == 'I') && !(fabs(x[j] - nearbyint(x[j])) <= inttol)) return false;
    }
    if (m->n_cons == 0) return true;
    double *slack = nullptr;
    if (DoubleMalloc(&slack, (uint64_t)m->n_cons, __FILE__, __LINE__) != 0) return false;
    bool ok = KXcalSlacks(m, x, slack, nullptr, 0, 0) == 0;
    for (int i = 0; ok && i < m->n_cons; ++i) {
        char t = m->con_type ? m->con_type[i] : 'E';
        double s = slack[i];
        if (t == 'L')
            ok = s >= -tol;
        else if (t == 'G')
            ok = s <= tol;
        else if (t == 'E')
            ok = fabs(s) <= tol;
    }
    KXI_Free(&slack);
    return ok;
}

double bound_to_beat(KXmodel m) {
    const MIPSolution *s = m->mipsol;
    return s->MIPstatus != kMipFeasible ? 1e30 : m->obj_sense * s->mip_obj;
}

void poll_mip_hooks(KXmodel m) {
    MIPSolution *s = m->mipsol;
    if (!s) return;
    if (m->mip_insobj_callback) {
        double v = 0, v2 = 0;
        if (m->mip_insobj_callback(m, m->mip_insobj_data, &v, &v2) && bound_to_beat(m) > m->obj_sense * v) {
            s->insObjStatus = kMipFeasible;
            s->insObjValue = v;
            s->insObjValue2 = v2;
        }
    }
    if (!m->SplexPam->mip_mode || !m->mip_inssol_callback || m->n_vars <= 0) return;
    /* The work vector follows the column count: a model that gained columns
     * since the last poll gets a larger, zero-filled one. */
    if (!m->ins_mip_sol_work || m->ins_mip_sol_len < m->n_vars) {
        KXI_Free(&m->ins_mip_sol_work);
        m->ins_mip_sol_len = 0;
        if (DoubleCalloc(&m->ins_mip_sol_work, (uint64_t)m->n_vars, __FILE__, __LINE__) != 0) return;
        m->ins_mip_sol_len = m->n_vars;
    }
    double *x = m->ins_mip_sol_work;
    double bound = bound_to_beat(m);
    if (!m->mip_inssol_callback(m, m->mip_inssol_data, x, bound)) return;
    int err = 0;
    double obj = KXcalObjective(m, x, &err);
    if (err != 0 || !point_is_feasible(m, x) || !(bound > m->obj_sense * obj)) return;
    if (s->x_len < m->n_vars) {
        if (DoubleRealloc(&s->x, (uint64_t)m->n_vars, __FILE__, __LINE__) != 0) {
            s->x_len = 0;
            return;
        }
        s->x_len = m->n_vars;
    }
    for (int j = 0; j < m->n_vars; ++j) s->x[j] = x[j];
    s->MIPstatus = kMipFeasible;
    s->mip_obj = obj;
}

int check(KXmodel m, lt_time start, int location, int force, double limit, bool full) {
    const SplexPam *p = m->SplexPam;
    bool time_up = false;
    if (limit >= 0) {
        lt_time now = lt_get_cputime();
        time_up = lt_get_dsec(lt_diff_time(&now, &start)) >= limit;
    }
    int stop = 0;
    const bool in_mip = full && p && p->mip_mode;
    bool due;
    if (!p || p->callbackfreq < 0) {
        due = force != 0;
    } else {
        lt_time now = lt_get_cputime2();
        due = force != 0 || lt_get_dsec(lt_diff_time(&now, &m->last_check)) >= p->callbackfreq;
    }
    if (!full && !m->callback) due = false;
    if (due) {
        if (!(location == KXLOC_EXIT_SOLVER && in_mip)) {
            m->busy = m->cbQueryMode;
            kxi_model_mark_callback(m, 1);
            if (m->callback) {
                int r = m->callback(m, location, m->callback_data);
                if (r != 0) {
                    stop = r < 0 ? r : -r;
                    time_up = false;
                }
            }
            if (full) {
                if (m->parent) {
                    if (m->parent->aux_callback)
                        (void)m->parent->aux_callback(m->parent, location, m->parent->callback_data);
                } else if (m->aux_callback) {
                    (void)m->aux_callback(m, location, m->callback_data);
                }
            }
            kxi_model_mark_callback(m, -1);
            m->busy = 0;
            m->last_check = lt_get_cputime2();
        }
    }
    if (in_mip) poll_mip_hooks(m);
    if (time_up) return 1;
    if (stop != 0) return stop;
    if (p && p->allow_cntrlbreak && KXcheckctrlc()) {
        KXresetctrlc();
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" {

int timelapsed(KXmodel m, lt_time start, int location, int force, double limit) {
    if (!m) return 0;
    return check(m, start, location, force, limit, true);
}

int timelapsed0(KXmodel m, lt_time start, int location, int force, double limit) {
    if (!m) return 0;
    return check(m, start, location, force, limit, false);
}

}  // extern "C"
