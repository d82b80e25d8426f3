/* Checks of the solutions a model holds before a MIP solve: the MIP
 * solution of an earlier solve and the start points.  An accepted point
 * becomes the incumbent and the cutoff of the solve. */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "nlp/nlp_pam.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"

namespace {

bool nonlinear_rows(KXmodel m) { return m->nlp_nnz > 0; }

double sense_of(KXmodel m) { return m->obj_sense < 0 ? -1.0 : 1.0; }

bool usable(int st) { return st == 1 || st == 5 || st == 8; }

/* Cutoff in force, or none. */
bool beats_cutoff(KXmodel m, double obj)
{
    const BandBPam *bb = m->BandBPam;
    if (!bb->usecutoffobj) return true;
    return sense_of(m) * obj < sense_of(m) * bb->cutoffobj;
}

void take_as_incumbent(KXmodel m, double obj, double p, double q)
{
    MIPSolution *mip = m->mipsol;
    mip->MIPstatus = 5;
    mip->mip_obj = obj;
    mip->pfeas = p;
    mip->int_pfeas = q;
    KXsetModelDouParameter(m, KX_DPARAM_MIP_CUTOFFOBJ, obj);
    m->BandBPam->usecutoffobj = 2;
}

void log_point(KXmodel m, const char *indent, const char *what, double obj, double p, double q)
{
    KXlogmod(m, 1, "\n%sObjvalue                         : %e  (%s)", indent, obj * m->obj_print_mul, what);
    KXlogmod(m, 1, "\n%sInfeasibility of solution        : %2.1e", indent, p);
    KXlogmod(m, 1, "\n%sInteger infeasibility of solution: %2.1e\n\n", indent, q);
}

/* Evaluation of the record's point: p, q and the count of failed
 * evaluations; false when it did not run. */
bool evaluate(KXmodel m, double *p, double *q, int *nerr)
{
    *p = *q = 0;
    *nerr = 0;
    return mip_check_feas_omodel(m, p, q, nerr, 0, nullptr, nullptr) == 1;
}

double ptol_accept(KXmodel m)
{
    if (!nonlinear_rows(m)) return kxi_mip_feas_tol(m);
    double ntol = 1e-6;
    KXgetModelDouParameter(m, KX_DPARAM_NLP_FEASTOL, &ntol);
    return std::min(0.001, ntol);
}

} // namespace

extern "C" {

int check_mip_solution(KXmodel model, char *, int *found, int print_level)
{
    MIPSolution *mip = model->mipsol;
    if (!mip || !mip->x || (mip->MIPstatus != 1 && mip->MIPstatus != 5)) return 0;
    const double obj = mip->mip_obj;
    mip->MIPstatus = 12;
    double p = 0, q = 0;
    int nerr = 0;
    const bool ran = evaluate(model, &p, &q, &nerr);
    mip->mip_obj = obj;
    const double ftol = kxi_mip_feas_tol(model);
    const double ptol = nonlinear_rows(model) ? std::min(0.001, 10000 * ftol) : ftol;
    if (ran && p < ptol && q < model->BandBPam->inttol && nerr == 0 && beats_cutoff(model, obj)) {
        take_as_incumbent(model, obj, p, q);
        if (found) *found = 1;
        kxi_mip_call_callback(model, obj, mip->x);
        if (print_level > 0) log_point(model, "", "current solution", obj, p, q);
    }
    return 0;
}

int check_start_point(KXmodel model, char *, int *found, int print_level, const double *start)
{
    MIPSolution *mip = model->mipsol;
    const int n = model->n_vars;
    if (!mip || !mip->x || !start) return 0;
    const int kept_status = mip->MIPstatus;
    const bool have_kept = usable(kept_status);
    const double kept_obj = mip->mip_obj;
    double *kept_x = nullptr;
    if (DoubleMalloc(&kept_x, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    std::copy(mip->x, mip->x + n, kept_x);
    const double s = sense_of(model);
    const double ftol = kxi_mip_feas_tol(model), itol = model->BandBPam->inttol;
    const auto acceptable = [&](double obj, double p, double q, int nerr) {
        return nerr == 0 && p < ptol_accept(model) && q < itol && beats_cutoff(model, obj) &&
               (!have_kept || s * obj < s * kept_obj);
    };

    std::copy(start, start + n, mip->x);
    int err = 0;
    double obj = KXcalObjective(model, mip->x, &err);
    mip->mip_obj = obj;
    double p = 0, q = 0;
    int nerr = 0;
    bool ran = evaluate(model, &p, &q, &nerr);
    int rc = 0;
    if (ran && nerr == 0 && (p >= ftol || q >= itol) && q < std::min(1000 * itol, 0.01) &&
        p < std::min(1000 * ftol, 0.001)) {
        double robj = 0, rviol = 0;
        int rstatus = 0;
        const int rr = KXgetRoundMIPsolution(model, mip->x, mip->x, &robj, &rviol, &rstatus, 0, 2);
        if (rr == KXERR_USER_INTERRUPT) rc = rr;
        if (rr == 0 && rviol <= ftol) {
            obj = robj;
            mip->mip_obj = obj;
            ran = evaluate(model, &p, &q, &nerr);
        }
    }
    bool accepted = false;
    if (rc == 0 && ran && acceptable(obj, p, q, nerr)) {
        accepted = true;
        take_as_incumbent(model, obj, p, q);
        if (found) *found = 1;
        kxi_mip_call_callback(model, obj, mip->x);
        if (print_level > 0) {
            KXlogmod(model, 1, "\nStartpoint info (*):");
            log_point(model, "", "startpoint", obj, p, q);
        }
    } else if (rc == 0 && ran) {
        if (print_level > 0) {
            KXlogmod(model, 1, "\nStartpoint info (not feasible):");
            log_point(model, "  ", "startpoint", obj, p, q);
        }
        if (q < std::min(1000 * itol, 0.01)) {
            double robj = 0, rviol = 0;
            int rstatus = 0;
            const int rr = KXgetRoundMIPsolution(model, mip->x, mip->x, &robj, &rviol, &rstatus, 1, 1);
            if (rr == 0 && (rstatus == 1 || rstatus == 2 || rstatus == 5 || rstatus == 7 || rstatus == 8) &&
                rviol <= ftol) {
                mip->mip_obj = robj;
                if (evaluate(model, &p, &q, &nerr) && acceptable(robj, p, q, nerr)) {
                    accepted = true;
                    take_as_incumbent(model, robj, p, q);
                    if (found) *found = 1;
                    kxi_mip_call_callback(model, robj, mip->x);
                }
            }
        }
    }
    if (!accepted) {
        std::copy(kept_x, kept_x + n, mip->x);
        mip->mip_obj = have_kept ? kept_obj : 0.0;
        mip->MIPstatus = kept_status;
    }
    KXI_Free(&kept_x);
    return rc;
}

} // extern "C"
