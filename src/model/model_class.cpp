/* Model class from the information items, and the counters of the last
 * solves. */
#include "model/model_class.h"

#include <cstdio>

int KXI_get_model_type(KXmodel model, int *type)
{
    if (!model || !type) return 2010;
    *type = 0;
    /* Statistics computed on the way must log nothing. */
    KXI_LogRelay saved_relay = model->log_relay;
    KXmodelLogFunc saved_func = model->log_func;
    model->log_relay = nullptr;
    model->log_func = nullptr;
    const int ids[7] = {KX_IINFO_NUM_BIN,      KX_IINFO_NUM_INT,       KX_IINFO_NUM_QC_NONZ, KX_IINFO_NUM_NLP_NONZ,
                        KX_IINFO_NUM_NLPOBJ_NONZ, KX_IINFO_NUM_CONE_NONZ, KX_IINFO_NUM_POSDS};
    int val[7] = {0};
    int rc = 0;
    for (int k = 0; k < 7; ++k) {
        rc = KXgetInfo(model, ids[k], &val[k]);
        if (rc != 0 && rc != 2009) break;
    }
    if (rc == 0 || rc == 2009) {
        int n = 0;
        rc = KXgetInfo(model, KX_IINFO_NUM_VARS, &n);
        if (rc == 0) rc = KXgetInfo(model, KX_IINFO_NUM_CONS, &n);
    }
    if (rc == 0) {
        const bool mi = val[0] + val[1] > 0;
        const bool qc = val[2] > 0, nl = val[3] + val[4] > 0, co = val[5] + val[6] > 0;
        const int base = mi ? 15 : 10;
        int t = base;
        if (qc) t = base + 1;
        if (co) t = base + 2;
        if (nl) t = base + 4;
        *type = t;
    }
    /* Put the log hooks back on every exit. */
    model->log_relay = saved_relay;
    model->log_func = saved_func;
    return rc;
}

const char *KXI_model_type_str(KXmodel model)
{
    if (!model) return nullptr;
    int n_cont = 0, n_vars = 0;
    KXgetInfo(model, KX_IINFO_NUM_CONT, &n_cont);
    KXgetInfo(model, KX_IINFO_NUM_VARS, &n_vars);
    const char *pre = n_cont != n_vars ? "MI" : "";
    const bool nl = model->nlp_nnz + model->n_nlp_obj != 0;
    const char *base = nullptr;
    if (nl && model->nPOSD != 0) base = "SDP";
    else if (nl) base = "NLP";
    else if (model->nPOSD != 0) base = "SDP";
    else if (model->cone_nnz != 0) base = "CONIC";
    else if (model->qc_nnz != 0) {
        bool obj = false, rows = false;
        for (int k = 0; model->qc_row_ndx && k < model->n_qc_rows && !(obj && rows); ++k) {
            if (model->qc_row_ndx[k] < 0) obj = true;
            else rows = true;
        }
        if (obj && rows) base = "QCQP";
        else if (obj) base = "QP";
        else if (rows) base = "QCP";
    } else {
        base = "LP";
    }
    if (base) std::snprintf(model->model_class, sizeof(model->model_class), "%s%s", pre, base);
    return model->model_class;
}

int KXgetCutCount(KXmodel model, int cut_item, int *count)
{
    if (!model || !count) return 2010;
    if (!model->mipsol || model->model_state == 13) return 2009;
    const MIPSolution *c = model->mipsol;
    int contra = 0, obj = 0, gub = 0, lift = 0, flow = 0, gomory = 0, gcd = 0, clique = 0, disagg = 0, planloc = 0,
        lattice = 0, coef = 0;
    const int rc = KXgetCurrentMIPSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &contra, &obj,
                                               &gub, &lift, &flow, &gomory, &gcd, &clique, &disagg, &planloc,
                                               &lattice, &coef);
    if (rc) return rc;
    const int knap = c->knapCoverCuts, cardgub = c->cardGubCuts, soft = c->softKnapCuts, lpround = c->lpRoundCuts,
              persp = c->perspectiveCuts;
    *count = 0;
    switch (cut_item) {
    case 11313: *count = gub; break;
    case 11314: *count = flow; break;
    case 11315: *count = lift; break;
    case 11316: *count = planloc; break;
    case 11317: *count = disagg; break;
    case 11318: *count = knap; break;
    case 11319: *count = lattice; break;
    case 11320: *count = gomory; break;
    case 11321: *count = coef; break;
    case 11322: *count = gcd; break;
    case 11323: *count = obj; break;
    case 11324: *count = 0; break;
    case 11325: *count = cardgub; break;
    case 11326: *count = clique; break;
    case 11327: *count = contra; break;
    case 11371: *count = soft; break;
    case 11372: *count = lpround; break;
    case 11373: *count = persp; break;
    default:
        *count = gub + flow + lift + planloc + disagg + knap + lattice + gomory + coef + gcd + obj + cardgub + clique +
                 contra + soft + lpround + persp;
    }
    return 0;
}

int KXgetIterCount(KXmodel model, int *sim_iter, int *bar_iter, int *nlp_iter)
{
    if (!model) return 2010;
    return KXgetSolutionInfo(model, nullptr, nullptr, sim_iter, bar_iter, nlp_iter, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

int KXgetMIPIterCount(KXmodel model, double *sim_iter, double *bar_iter, double *nlp_iter)
{
    if (!model) return 2010;
    return KXgetCurrentMIPSolutionInfo(model, nullptr, nullptr, nullptr, sim_iter, bar_iter, nlp_iter, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
}

int KXgetBranchCount(KXmodel model, int *branches)
{
    if (!model) return 2010;
    return KXgetCurrentMIPSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, branches,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
}

int KXgetLPCount(KXmodel model, int *lp_count)
{
    if (!model) return 2010;
    return KXgetCurrentMIPSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lp_count, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
}
