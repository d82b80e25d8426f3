/* Reformulation of sets and semicontinuous columns into binary columns and
 * linear rows, appended at the end of the model, and its removal; the
 * values of the added binaries in the model's start point; the exported
 * writer of the reformulated model. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "env/env.h"
#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/modify_indicators.h"
#include "model/prep_model.h"

namespace {

constexpr double kBigMCap = 1.0000000000000001e+29;
constexpr double kEps = 2.220446049250313e-16;

/* What the removal puts back besides the appended rows and columns: the
 * bounds and types given to SOS3 members, and the index list of the
 * deletion, made before anything is appended.  One block. */
struct SetsUndo {
    int n_saved;
    int del_cap;
    int *saved_cols;
    double *saved_lb;
    double *saved_ub;
    char *saved_type;
    int *del_list;
};

struct Set {
    int type, card, n;
    const int *cols;
};

bool set_active(KXmodel m, int k) { return !(m->set_state && m->set_state[k]); }

Set set_of(KXmodel m, int k)
{
    Set s{};
    s.type = m->set_type ? m->set_type[k] : 0;
    s.card = m->set_card ? m->set_card[k] : 0;
    const int b = m->set_beg[k];
    s.n = m->set_len ? m->set_len[k] : m->set_beg[k + 1] - b;
    s.cols = m->set_cols + b;
    return s;
}

/* Kinds of the table: 0 nothing, 1 SOS1/cardinality, 2 SOS2, 3 SOS3. */
int formulation(const Set &s)
{
    switch (s.type) {
    case 1: return s.n > 1 ? 1 : 0;
    case 4: return s.n > 1 || (s.n == 1 && s.card == 0) ? 1 : 0;
    case 2: return s.n > 2 ? 2 : 0;
    case 3: return 3;
    default: return 0;
    }
}

struct Counts {
    int64_t nR = 0, nC = 0, nA = 0, nB = 0;
    unsigned s1 = 0, s2 = 0, s3 = 0, card = 0, sc = 0;
    int sos3_members = 0;
};

Counts count_items(KXmodel m)
{
    Counts c;
    for (int k = 0; k < m->n_sets; ++k) {
        if (!set_active(m, k)) continue;
        const Set s = set_of(m, k);
        const int f = formulation(s);
        const int64_t n = s.n;
        if (f == 1) {
            c.nR += 2 * n + 1, c.nC += n, c.nA += 2 * n, c.nB += 3 * n;
            (s.type == 1 ? c.s1 : c.card)++;
        } else if (f == 2) {
            c.nR += n + 1, c.nC += n - 1, c.nA += n, c.nB += 3 * n - 3;
            c.s2++;
        } else if (f == 3) {
            c.nR += 1, c.nA += n;
            c.s3++;
            c.sos3_members += s.n;
        }
    }
    for (int i = 0; i < m->n_sc; ++i) {
        if (!(m->sc_lower[i] > 0)) continue;
        c.nR += 2, c.nC += 1, c.nA += 2, c.nB += 2;
        c.sc++;
    }
    return c;
}

int print_level(KXmodel m) { return m->BandBPam ? m->BandBPam->printlevel : 0; }
double feas_tol(KXmodel m) { return m->BandBPam ? m->BandBPam->feas_tol : 1e-7; }

/* Work arrays of one build. */
struct Build {
    std::vector<int> rbeg, rcols, cbeg, crows;
    std::vector<double> rhs, rvals, cvals, obj, lo, up, best_lo, best_up;
    std::vector<char> sense, types, warned;
    int m = 0, n = 0;
    double M = 0;
    int p = 0, q = 0; /* rows and columns written */
    int ra = 0;       /* entries of the rows written */

    /* closes row p with the entries given since the last row */
    void row(char t, double b)
    {
        sense[p] = t;
        rhs[p] = b;
        rbeg[++p] = ra;
    }
    void row_entry(int col, double v)
    {
        rcols[ra] = col;
        rvals[ra] = v;
        ++ra;
    }
    /* the entry belongs to the row being written: rows are closed by row() */
    void col_entry(int row_local, double v)
    {
        crows[cbeg[q + 1]] = m + row_local;
        cvals[cbeg[q + 1]] = v;
        ++cbeg[q + 1];
    }
    void close_col()
    {
        ++q;
        if (q < static_cast<int>(cbeg.size()) - 1) cbeg[q + 1] = cbeg[q];
    }
};

void warn_capped(KXmodel m, Build &bd, int j)
{
    if (bd.warned[j] || print_level(m) < 1) return;
    bd.warned[j] = 1;
    KXlogmod(m, 1, "\nWarning: column %d bounded by LBIGM=%g in the reformulation.", j, bd.M);
}

double up_of(KXmodel m, Build &bd, int j)
{
    if (bd.best_up[j] > bd.M) warn_capped(m, bd, j);
    return std::min(std::max(bd.best_up[j], 0.0), bd.M);
}
double lo_of(KXmodel m, Build &bd, int j)
{
    if (-bd.best_lo[j] > bd.M) warn_capped(m, bd, j);
    return std::min(bd.M, std::max(0.0, -bd.best_lo[j]));
}

/* Rows are written first (row-wise entries), the column entries of a
 * row's new binaries are placed once the column is closed: every set's
 * columns are built after its rows, with absolute row numbers. */
void build_sos1(KXmodel m, Build &bd, const Set &s)
{
    const int p0 = bd.p, n = s.n;
    std::vector<double> up(n), lo(n);
    for (int k = 0; k < n; ++k) {
        const int j = s.cols[k];
        up[k] = up_of(m, bd, j);
        lo[k] = lo_of(m, bd, j);
        bd.row_entry(j, 1.0);
        bd.row('L', 0.0);
        bd.row_entry(j, 1.0);
        bd.row('G', 0.0);
    }
    bd.row('L', s.type == 4 ? s.card : 1.0);
    for (int k = 0; k < n; ++k) {
        bd.col_entry(p0 + 2 * k, -up[k]);
        bd.col_entry(p0 + 2 * k + 1, lo[k]);
        bd.col_entry(p0 + 2 * n, 1.0);
        bd.close_col();
    }
}

void build_sos2(KXmodel m, Build &bd, const Set &s)
{
    const int p0 = bd.p, n = s.n;
    std::vector<double> b(n);
    for (int k = 0; k < n; ++k) {
        const int j = s.cols[k];
        const bool neg = bd.best_up[j] < 0;
        b[k] = neg ? lo_of(m, bd, j) : up_of(m, bd, j);
        bd.row_entry(j, neg ? -1.0 : 1.0);
        bd.row('L', 0.0);
    }
    bd.row('L', 1.0);
    for (int k = 0; k < n - 1; ++k) {
        bd.col_entry(p0 + k, -b[k]);
        bd.col_entry(p0 + k + 1, -b[k + 1]);
        bd.col_entry(p0 + n, 1.0);
        bd.close_col();
    }
}

void build_sc(KXmodel m, Build &bd, int j, double L)
{
    const int p0 = bd.p;
    const double U = m->upper[j];
    const bool inf = U >= 1e30;
    if (inf) warn_capped(m, bd, j);
    bd.row_entry(j, inf ? 1e-5 : 1.0);
    bd.row('L', 0.0);
    bd.row_entry(j, 1.0);
    bd.row('G', 0.0);
    bd.col_entry(p0, inf ? -bd.M : -U);
    bd.col_entry(p0 + 1, -L);
    bd.close_col();
}

/* Values of the added binaries at v (n user columns then the new ones). */
void binary_values(KXmodel m, double *v, int n)
{
    const double tol = feas_tol(m);
    int q = n;
    for (int k = 0; k < m->n_sets; ++k) {
        if (!set_active(m, k)) continue;
        const Set s = set_of(m, k);
        const int f = formulation(s);
        if (f == 1) {
            for (int t = 0; t < s.n; ++t) v[q++] = v[s.cols[t]] > tol ? 1.0 : 0.0;
        } else if (f == 2) {
            const int t = s.n;
            double *y = v + q;
            std::fill(y, y + t - 1, 0.0);
            y[0] = v[s.cols[0]] > tol ? 1.0 : 0.0;
            y[t - 2] = v[s.cols[t - 1]] > tol ? 1.0 : 0.0;
            for (int k2 = 1; k2 <= t - 2; ++k2)
                y[k2] = v[s.cols[k2]] > tol && y[k2 - 1] == 0 && (k2 == t - 2 || y[k2 + 1] == 0) ? 1.0 : 0.0;
            q += t - 1;
        }
    }
    for (int i = 0; i < m->n_sc; ++i)
        if (m->sc_lower[i] > 0) v[q++] = v[m->sc_cols[i]] > tol ? 1.0 : 0.0;
}

/* Grows a vector of the model to its column capacity, keeping n values. */
bool grow_vector(double **vec, int n, int cap)
{
    double *grown = nullptr;
    if (DoubleCalloc(&grown, static_cast<uint64_t>(std::max(cap, 1)), __FILE__, __LINE__)) {
        KXI_Free(vec);
        return false;
    }
    std::copy(*vec, *vec + n, grown);
    KXI_Free(vec);
    *vec = grown;
    return true;
}

int big_m_rule(KXmodel m, Build &bd, double env_M, double *restore_M)
{
    if (std::fabs(bd.M - env_M) > kEps) return 0;
    double T = 0;
    for (int j = 0; j < bd.n; ++j) {
        if (bd.best_up[j] > 0 && bd.best_up[j] < 1e30) T = std::max(T, bd.best_up[j]);
        if (bd.best_lo[j] < 0 && bd.best_lo[j] > -1e30) T = std::max(T, -bd.best_lo[j]);
    }
    if (!(10 * T > bd.M)) return 0;
    const int pl = print_level(m);
    KXlogmod(m, pl > 1, "\nWarning: LBIGM=%g is not sufficiently big, threshold ~ max(|best_ub|,|best_lb|)=%g ..",
             bd.M, T);
    *restore_M = bd.M;
    do bd.M *= 10;
    while (10 * T > bd.M && bd.M < kBigMCap);
    bd.M = std::min(bd.M, kBigMCap);
    if (int rc = KXsetModelDouParameter(m, KX_DPARAM_MIP_LBIGM, bd.M)) return rc;
    KXlogmod(m, pl > 1, "\nNew LBIGM=%g %s..", bd.M, bd.M > 1e12 ? "(*** too big ***)" : "");
    return 0;
}

} // namespace

extern "C" {

int KXgetBestBounds(KXmodel model, double *lower, double *upper);

int bnb_add_sets_prob(KXmodel model, void *solution)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    double M = 1e5, env_M = 1e5;
    KXgetModelDouParameter(model, KX_DPARAM_MIP_LBIGM, &M);
    KXgetEnvDouParameter(model->env, KX_DPARAM_MIP_LBIGM, &env_M);
    int gmode = 0;
    if (int rc = KXgetModelIntParameter(model, KX_IPARAM_MIP_GENERAL_MODE, &gmode)) return rc;
    int result = 0, numind = 0;
    if (model->n_ind > 0 && !model->indApplied) {
        /* a failed linearisation ends the call: the model is never solved
         * without its indicator constraints */
        if ((result = KXIapplyIndic(model, 0)) != 0) return result;
        numind = model->n_ind;
    }
    if (model->n_sets == 0 && model->n_sc == 0 && model->n_alldiff == 0 && numind == 0) return result;
    const int pl = print_level(model);
    KXlogmod(model, pl > 8,
             "\nReformulating with sets (numset:%d, numsc:%d, numalldiffs:%d, numind:%d), working LBIGM:%e",
             model->n_sets, model->n_sc, model->n_alldiff, numind, M);
    /* All-different constraints have no formulation here yet: refused
     * rather than solved without them. */
    if (model->n_alldiff > 0) return KXERR_NOT_SUPPORTED;
    const Counts c = count_items(model);
    const unsigned items = c.s1 + c.s2 + c.s3 + c.card + c.sc;
    if (pl >= 1 && model->log_func && !solution && numind + items > 0) {
        char line[256];
        snprintf(line, sizeof line,
                 "\nInserting { Sets (s1,s2,s3,card), SC, ALLDIFF, IND } = {(%5u,%5u,%5u,%5u), %6u, %6u, %6u} ",
                 c.s1, c.s2, c.s3, c.card, c.sc, 0u, static_cast<unsigned>(numind));
        model->log_func(model, line, model->log_data);
    }
    if (items == 0) return result;
    if (c.nR + model->n_cons >= INT32_MAX || c.nC + model->n_vars >= INT32_MAX ||
        c.nA + c.nB + model->n_nonz >= INT32_MAX)
        return KXERR_OUT_OF_MEMORY;
    const int m = model->n_cons, n = model->n_vars;
    const int nR = static_cast<int>(c.nR), nC = static_cast<int>(c.nC);

    /* 10: the records stay out of the insertion */
    MIPSolution *mipsol = model->mipsol;
    double *start = model->start_x, *mipstart = model->mip_start_x;
    model->mipsol = nullptr;
    model->start_x = model->mip_start_x = nullptr;

    int rc = 0;
    double restore_M = -1;
    Build bd;
    bd.m = m, bd.n = n, bd.M = M;
    SetsUndo *undo = nullptr;
    const int del_cap = std::max(nR, nC);
    const size_t undo_bytes = sizeof(SetsUndo) + sizeof(int) * (static_cast<size_t>(c.sos3_members) + del_cap) +
                              sizeof(double) * 2 * static_cast<size_t>(c.sos3_members) + c.sos3_members + 16;
    try {
        bd.rbeg.assign(nR + 1, 0), bd.cbeg.assign(nC + 1, 0);
        bd.rcols.assign(c.nA, 0), bd.rvals.assign(c.nA, 0.0);
        bd.crows.assign(c.nB, 0), bd.cvals.assign(c.nB, 0.0);
        bd.rhs.assign(nR, 0.0), bd.sense.assign(nR + 1, 0);
        bd.obj.assign(nC, 0.0), bd.lo.assign(nC, 0.0), bd.up.assign(nC, 1.0), bd.types.assign(nC + 1, 'B');
        bd.best_lo.assign(n, 0.0), bd.best_up.assign(n, 0.0), bd.warned.assign(n, 0);
    } catch (...) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0 && KXI_BytesCalloc(reinterpret_cast<void **>(&undo), undo_bytes, __FILE__, __LINE__))
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        char *p = reinterpret_cast<char *>(undo + 1);
        undo->del_cap = del_cap;
        undo->saved_lb = reinterpret_cast<double *>(p);
        undo->saved_ub = undo->saved_lb + c.sos3_members;
        undo->saved_cols = reinterpret_cast<int *>(undo->saved_ub + c.sos3_members);
        undo->del_list = undo->saved_cols + c.sos3_members;
        undo->saved_type = reinterpret_cast<char *>(undo->del_list + del_cap);
        KXI_Free(&model->sets_undo);
        model->sets_undo = undo;
    }
    if (rc == 0) rc = KXgetBestBounds(model, bd.best_lo.data(), bd.best_up.data());
    if (rc == 0) rc = big_m_rule(model, bd, env_M, &restore_M);

    if (rc == 0) {
        /* 13: build pass */
        if (nC > 0) bd.cbeg[1] = 0;
        for (int k = 0; k < model->n_sets; ++k) {
            if (!set_active(model, k)) continue;
            const Set s = set_of(model, k);
            switch (formulation(s)) {
            case 1: build_sos1(model, bd, s); break;
            case 2: build_sos2(model, bd, s); break;
            case 3:
                for (int t = 0; t < s.n; ++t) {
                    const int j = s.cols[t];
                    const int at = undo->n_saved++;
                    undo->saved_cols[at] = j;
                    undo->saved_lb[at] = model->lower[j];
                    undo->saved_ub[at] = model->upper[j];
                    undo->saved_type[at] = model->var_type ? model->var_type[j] : 'C';
                    const double zero = 0.0, one = 1.0;
                    const char bin = 'B';
                    if (model->lower[j] != 0) KXmodifyLowerBounds(model, 1, &j, &zero);
                    if (model->upper[j] != 1) KXmodifyUpperBounds(model, 1, &j, &one);
                    if (!model->var_type || (model->var_type[j] != 'B' && model->var_type[j] != 'I'))
                        KXmodifyVariableType(model, 1, &j, &bin);
                    bd.row_entry(j, 1.0);
                }
                bd.row('E', 1.0);
                break;
            default: break;
            }
        }
        for (int i = 0; i < model->n_sc; ++i)
            if (model->sc_lower[i] > 0) build_sc(model, bd, model->sc_cols[i], model->sc_lower[i]);

        /* 14: one growth, one insertion of rows, one of columns */
        rc = KXsetProbAllocSizes(model, n + nC, m + nR, -1, model->n_nonz + bd.rbeg[nR] + bd.cbeg[nC], -1, -1);
        if (rc == 0) {
            bd.sense[nR] = 0;
            rc = KXaddConstraints(model, nR, bd.sense.data(), nullptr, bd.rbeg.data(), bd.rvals.data(),
                                  bd.rcols.data(), bd.rhs.data());
        }
        if (rc == 0 && nC > 0) {
            bd.types[nC] = 0;
            rc = KXaddVariables(model, nC, bd.types.data(), nullptr, bd.cbeg.data(), nullptr, bd.cvals.data(),
                                bd.crows.data(), bd.obj.data(), bd.lo.data(), bd.up.data());
        }
        /* whatever was appended is removed again by the removal */
        model->sets_rows_added = model->n_cons - m;
        model->sets_cols_added = model->n_vars - n;
        if (rc == 0) {
            model->setsExpanded = 1;
            model->sc_loading = 1;
        }
    }

    /* 15: the records come back, grown */
    model->mipsol = mipsol;
    model->start_x = start;
    model->mip_start_x = mipstart;
    if (rc == 0) {
        const int cap = std::max(model->n_vars_cap, model->n_vars);
        if (solution) {
            double **vec = static_cast<double **>(solution);
            double *grown = nullptr;
            if (DoubleCalloc(&grown, static_cast<uint64_t>(model->n_vars) + 1, __FILE__, __LINE__)) {
                rc = KXERR_OUT_OF_MEMORY;
            } else {
                if (*vec) std::copy(*vec, *vec + n, grown);
                binary_values(model, grown, n);
                KXI_Free(vec);
                *vec = grown;
            }
        } else {
            if (model->mipsol && KXmipreallocateSolution(model) == 0) {
                model->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
                model->mipsol->mip_obj = 1e30;
            }
            if (model->start_x && grow_vector(&model->start_x, n, cap)) binary_values(model, model->start_x, n);
            if (model->mip_start_x) grow_vector(&model->mip_start_x, n, cap);
        }
    }
    /* 16 */
    KXlogmod(model, pl > 8, "\nEnd of reformulation ..");
    if (restore_M >= 0) {
        KXlogmod(model, pl > 8, "\nRestoring LBIGM to %g ..", restore_M);
        KXsetModelDouParameter(model, KX_DPARAM_MIP_LBIGM, restore_M);
    }
    return rc;
}

int bnb_del_sets_prob(KXmodel model)
{
    if (!model) return 0;
    if (model->indApplied) KXIundoApplyIndic(model, 0);
    const int nR = model->sets_rows_added, nC = model->sets_cols_added;
    SetsUndo *undo = static_cast<SetsUndo *>(model->sets_undo);
    if (nR > 0 || nC > 0) {
        MIPSolution *mipsol = model->mipsol;
        double *start = model->start_x;
        model->mipsol = nullptr;
        model->start_x = nullptr;
        if (undo && nC > 0) {
            for (int k = 0; k < nC; ++k) undo->del_list[k] = model->n_vars - nC + k;
            KXdeleteVariables(model, nC, undo->del_list);
        }
        if (undo && nR > 0) {
            for (int k = 0; k < nR; ++k) undo->del_list[k] = model->n_cons - nR + k;
            KXdeleteConstraints(model, nR, undo->del_list);
        }
        model->mipsol = mipsol;
        model->start_x = start;
        KXlogmod(model, print_level(model) > 8, "\nDeleted sets and aux row/cols.");
    }
    if (undo) {
        /* bounds and types the reformulation gave to set members */
        const int was = model->sc_loading;
        model->sc_loading = 1;
        for (int k = undo->n_saved - 1; k >= 0; --k) {
            const int j = undo->saved_cols[k];
            if (model->var_type && model->var_type[j] != undo->saved_type[k])
                KXmodifyVariableType(model, 1, &j, &undo->saved_type[k]);
            KXmodifyLowerBounds(model, 1, &j, &undo->saved_lb[k]);
            KXmodifyUpperBounds(model, 1, &j, &undo->saved_ub[k]);
        }
        model->sc_loading = was;
        KXI_Free(&model->sets_undo);
    }
    model->sets_rows_added = model->sets_cols_added = 0;
    model->setsExpanded = 0;
    model->sc_loading = 0;
    return 0;
}

int KXwriteWithSetsAndSC(KXmodel model, const char *path, int format)
{
    if (!model || !path) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = bnb_add_sets_prob(model, nullptr);
    if (rc == 0) rc = KXwriteMPSFile(model, path, format);
    bnb_del_sets_prob(model);
    return rc;
}

} // extern "C"
