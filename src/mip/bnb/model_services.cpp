/* The search's services on its working model: the node LP solve with its
 * parameters, coefficient changes kept in step with the column copy,
 * column access, the classification of the working data, the estimate of
 * the number of cuts and the log of row classes. */
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/lpdata.h"
#include "model/model.h"

int kxi_optimize(KXmodel model, int method) { return KXoptimize(model, method, nullptr); }

int bnb_set_lp_param(bnb *b, int id, int value) { return bnb_set_model_int_param(b, id, value); }

void init_optimizeLP(bnb *b, int warm, int usebarrier, int *method, int *cold, int noscale)
{
    *method = KX_METHOD_PSIMPLEX;
    bnb_set_lp_param(b, KX_IPARAM_SOLVER_CONCURRENT_OPTMODE, 0);
    bnb_set_lp_param(b, KX_IPARAM_SOLVER_RESTART, 0);
    *cold = 0;
    bnb_set_lp_param(b, KX_IPARAM_LP_PRELEVEL, b->lp_prelevel);

    const auto scaling_off = [b] {
        bnb_set_lp_param(b, KX_IPARAM_LP_SCALE, 0);
        KXfreeSolverMemory(b->model);
    };
    if (b->lp_scale_state == 2) {
        scaling_off();
    } else if ((b->n_lp_calls > 20 ? b->n_lp_calls : 20) < 2 * static_cast<int64_t>(b->n_lp_suspect) ||
               (b->n_lp_calls > 500 ? b->n_lp_calls : 500) < 3 * static_cast<int64_t>(b->n_lp_suspect)) {
        b->lp_scale_state = 2;
        scaling_off();
    } else if (!noscale) {
        bnb_set_lp_param(b, KX_IPARAM_LP_SCALE, b->lp_scale_state == 0 ? 1 : 2);
    } else {
        scaling_off();
    }

    if (b->top_sol_loaded != 0 && b->top_sol_loaded != 5) {
        *cold = 1;
    } else if (warm) {
        *method = KX_METHOD_DSIMPLEX;
        bnb_set_lp_param(b, KX_IPARAM_SOLVER_RESTART, 1);
        warm = 0;
    }
    if (warm) {
        *method = KX_METHOD_DSIMPLEX;
        bnb_set_lp_param(b, KX_IPARAM_SPLEX_DPRICING, -1);
    } else if (*method == KX_METHOD_DSIMPLEX) {
        bnb_set_lp_param(b, KX_IPARAM_SPLEX_DPRICING, -1);
    } else if (*method == KX_METHOD_PSIMPLEX) {
        bnb_set_lp_param(b, KX_IPARAM_SPLEX_PPRICING, -1);
    }
    if (usebarrier) *method = KX_METHOD_BARRIER;
}

namespace {

/* Position of row i in column j of acol from position `from`, -1 when absent. */
int find_in_col(const lmat *acol, int j, int i, int from)
{
    for (int q = from; q < acol->adjlist[j + 1]; ++q)
        if (acol->subs[q] == i) return q;
    return -1;
}

/* Writes values (NULL: zeros) into column j for the listed rows, the scan
 * resuming after each match. */
void set_col_entries(lmat *acol, int j, int count, const int *rows, const double *values)
{
    int from = acol->adjlist[j];
    for (int t = 0; t < count; ++t) {
        const int q = find_in_col(acol, j, rows[t], from);
        if (q < 0) continue;
        acol->vals[q] = values ? values[t] : 0.0;
        from = q + 1;
    }
}

}  // namespace

int bnb_KXmodifyAij(bnb *b, int i, int j, double value)
{
    lpdata &lp = b->lpdata;
    if (lp.acol) {
        const int q = find_in_col(lp.acol, j, i, lp.acol->adjlist[j]);
        if (q >= 0) lp.acol->vals[q] = value;
    }
    /* activity recomputations read the row copy: it changes with the column */
    if (lp.arow && i >= 0 && i < lp.arow->nvec) {
        for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1]; ++q) {
            const int c = lp.arow->subs[q];
            if ((c < 0 ? ~c : c) == j) {
                lp.arow->vals[q] = value;
                break;
            }
        }
    }
    return KXmodifyAj(b->model, j, 1, &i, &value);
}

int bnb_KXmodifyAj(KXmodel model, lmat *acol, int j, int count, const int *rows, const double *values)
{
    if (acol) set_col_entries(acol, j, count, rows, values);
    return KXmodifyAj(model, j, count, rows, values);
}

int bnb_KXmodifyAj(KXmodel model, lmat *acol, int j, const int *row, const double *value)
{
    return bnb_KXmodifyAj(model, acol, j, 1, row, value);
}

int bnb_KXdeleteAj(KXmodel model, lmat *acol, int j, int count, const int *rows)
{
    if (acol) set_col_entries(acol, j, count, rows, nullptr);
    return KXdeleteAj(model, j, count, rows);
}

int bnb_KXdeleteAj(KXmodel model, lmat *acol, int j, const int *row) { return bnb_KXdeleteAj(model, acol, j, 1, row); }

double *m_b_get_acol_valj(bnb *b, int j)
{
    const lmat *acol = b->lpdata.acol;
    if (acol) return acol->vals + acol->adjlist[j];
    return b->model->coef + b->model->col_beg[j];
}

int *m_b_get_acol_subj(bnb *b, int j)
{
    const lmat *acol = b->lpdata.acol;
    if (acol) return acol->subs + acol->adjlist[j];
    return b->model->row_ndx + b->model->col_beg[j];
}

int m_b_get_acol_nnzj(bnb *b, int j)
{
    const lmat *acol = b->lpdata.acol;
    if (acol) return acol->adjlist[j + 1] - acol->adjlist[j];
    return b->model->col_len[j];
}

int bnb_set_rowcla(bnb *b)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m;
    double *dwork = nullptr;
    int *iwork = nullptr;
    if (KX_CALLOC(DoubleCalloc, dwork, 2 * static_cast<int64_t>(n) + m + 1) ||
        KX_CALLOC(IntCalloc, iwork, 4 * static_cast<int64_t>(n) + 2)) {
        KXI_Free(&dwork);
        return KXERR_OUT_OF_MEMORY;
    }
    int rc = 0;
    if (lpdata_setup_rowbounds2(&lp, b->model, dwork, 0, b->col_lb, b->col_ub, ip.col2int, ip.ilb, ip.iub) != 1) {
        rc = KXERR_INTERNAL_ERROR; /* the activity bounds cannot be recomputed */
    } else {
        int infeas = 0;
        int *colmark = iwork, *gubrow = iwork + n + 1, *work = iwork + 2 * n + 2;
        rc = lpdata_rowcla(&lp, b->model, lp.rclass, lp.rtype_chr, &ip.ngubrow, &ip.maxgubnz, b->tol.feas_tol,
                           b->tol.fix_tol, 0, ip.col2int, ip.ilb, ip.iub, ip.nint, colmark, &infeas, b->col_lb,
                           b->col_ub, b->row_rhs, 0, dwork, gubrow);
        if (rc == 0)
            rc = lpdata_colcla(b->model, &lp, lp.colcla, lp.rclass, ip.col2int, nullptr, b->col_lb, b->col_ub, nullptr,
                               b->row_rhs, work, 0, 0);
    }
    KXI_Free(&dwork);
    KXI_Free(&iwork);
    return rc;
}

int bnb_find_nscuts(bnb *b, KXmodel model)
{
    int n = 0, m = 0;
    if (KXgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr))
        return 0;
    lpdata lp{};
    ipdata ip{};
    double *dbl = nullptr;
    int *ints = nullptr;
    int sum = 0;
    bool ok = lpdata_allocate(model, 0, 1, &lp, 0, 0, b->tol.fix_tol, 0, 0, 0) == 0 &&
              ipdata_allocate(model, &lp, 0, 0, 0, &ip, b->tol.fix_tol, b->tol.int_tol, 1, nullptr) == 0 &&
              KX_CALLOC(DoubleCalloc, dbl, 4 * static_cast<int64_t>(n) + 2 * static_cast<int64_t>(m) + 2) == 0 &&
              KX_CALLOC(IntCalloc, ints, 2 * static_cast<int64_t>(n) + 2) == 0;
    double *rhs = dbl, *lb = dbl + m + 1, *ub = lb + n, *work = ub + n;
    ok = ok && KXgetLPData(model, nullptr, nullptr, nullptr, rhs, nullptr, nullptr, nullptr, nullptr, nullptr, lb,
                           ub) == 0;
    ok = ok && lpdata_setup_rowbounds2(&lp, model, work, 0, lb, ub, ip.col2int, ip.ilb, ip.iub) == 1;
    int infeas = 0, ngub = 0, maxgub = 0;
    ok = ok && lpdata_rowcla(&lp, model, lp.rclass, lp.rtype_chr, &ngub, &maxgub, b->tol.feas_tol, b->tol.fix_tol, 0,
                             ip.col2int, ip.ilb, ip.iub, ip.nint, ints, &infeas, lb, ub, rhs, 0, work,
                             ints + n + 1) == 0;
    if (ok) {
        for (int i = 0; i < m; ++i) {
            const int t = lp.rclass[i];
            if (t == 6 || t == 7 || t == 19 || t == 27 || t == 20 || (t == 2 && (lp.rnl[i] & LPD_RNL_CONFLICT)))
                sum += lp.arow->adjlist[i + 1] - lp.arow->adjlist[i] - 2;
        }
    }
    KXI_Free(&dbl);
    KXI_Free(&ints);
    ipdata_delete(&ip);
    lpdata_delete(&lp);
    return ok && sum > 0 ? sum : 0;
}

namespace {

void log_line(KXmodel model, bnb *b, const char *format, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    KXlogmod(model, b->print_level, "%s", buf);
}

}  // namespace

void print_row_classes(KXmodel model, bnb *b)
{
    if (!model || !model->log_func || b->print_level <= 2 || !model->mipsol) return;
    const MIPSolution &s = *model->mipsol;
    log_line(model, b, "\nConstraints stat:");
    log_line(model, b, "\n Num constraints           :%u\n --------------------------:---",
             static_cast<unsigned>(b->lpdata.m));
    log_line(model, b, "\n GUB constraints           :%u", static_cast<unsigned>(s.gubCons));
    log_line(model, b, "\n GLB constraints           :%u", static_cast<unsigned>(s.glbCons));
    log_line(model, b, "\n PLANTLOC constraints      :%u", static_cast<unsigned>(s.plantLocCons));
    log_line(model, b, "\n IKNAP constraints         :%u", static_cast<unsigned>(s.iknapCons));
    log_line(model, b, "\n KNAP constraints          :%u", static_cast<unsigned>(s.knapCons));
    log_line(model, b, "\n DISAGG constraints        :%u", static_cast<unsigned>(s.disaggCons));
    log_line(model, b, "\n SB  constraints           :%u", static_cast<unsigned>(s.sbCons));
    log_line(model, b, "\n GKNAP constraints         :%u", s.gknapCons);
    log_line(model, b, "\n GINVAR constraints        :%u", s.ginvarCons);
    log_line(model, b, "\n MIXED  constraints        :%u", s.mixedCons);
    log_line(model, b, "\n CONT constraints          :%u", static_cast<unsigned>(s.contCons));
    log_line(model, b, "\n NLP constraints           :%u\n", static_cast<unsigned>(s.nlpCons));
    if (s.scVars + s.bigMVars != 0) {
        log_line(model, b, "\nVariables stat:");
        if (s.scVars) log_line(model, b, "\n Semicont vars             :%u\n", s.scVars);
        if (s.bigMVars) log_line(model, b, "\n bigM vars             :%u\n", s.bigMVars);
    }
}
