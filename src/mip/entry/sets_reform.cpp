/* Reformulation of sets and semicontinuous columns into binary columns and
 * linear rows, appended at the end of the model, and its removal; the
 * values of the added binaries in the model's start point; the exported
 * writer of the reformulated model. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "env/env.h"
#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/modify_indicators.h"
#include "model/prep_model.h"
#include "mip/entry/gray_code.h"
#include "mip/entry/sets_reform_build.h"

using namespace kxi_reform;

namespace {

constexpr double kBigMCap = 1.0000000000000001e+29;
constexpr double kEps = 2.220446049250313e-16;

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

/* Gray-code tables of one reformulation (none unless asked for). */
struct Gray {
    char **gray = nullptr, **bin = nullptr;
    int W = 0;
    ~Gray() { kxi_gcode_free_tables(&gray, &bin); }
    bool on() const { return gray != nullptr; }
};

/* One SOS2 set through the Gray encoding, in the given mode. */
void gray_set(const Gray &g, gcode_ctx &ctx, const Set &s)
{
    ctx.members = s.cols;
    kxi_gcode_process(&ctx, g.gray, g.bin, 0, s.n - 1, g.W, kxi_gcode_width(static_cast<unsigned>(s.n)), 0);
}

Counts count_items(KXmodel m, const Gray &g, int ad_method)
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
        } else if (f == 2 && g.on()) {
            int nr = 0, nc = 0, na = 0, nb = 0;
            gcode_ctx ctx{};
            ctx.mode = 1, ctx.nrows = &nr, ctx.ncols = &nc, ctx.nrnz = &na, ctx.ncnz = &nb;
            gray_set(g, ctx, s);
            c.nR += nr, c.nC += nc, c.nA += na, c.nB += nb;
            c.s2++;
        } else if (f == 2) {
            c.nR += n + 1, c.nC += n - 1, c.nA += n, c.nB += 3 * n - 3;
            c.s2++;
        } else if (f == 3) {
            c.nR += 1, c.nA += n;
            c.s3++;
            c.saved += s.n;
        }
    }
    for (int i = 0; i < m->n_sc; ++i) {
        if (!(m->sc_lower[i] > 0)) continue;
        c.nR += 2, c.nC += 1, c.nA += 2, c.nB += 2;
        c.sc++;
    }
    alldiff_count(m, ad_method, c);
    return c;
}

int print_level(KXmodel m) { return m->BandBPam ? m->BandBPam->printlevel : 0; }
double feas_tol(KXmodel m) { return m->BandBPam ? m->BandBPam->feas_tol : 1e-7; }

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

/* An SOS2 set through the Gray encoding: the bounds it uses are those of
 * the default encoding, with the same notice when capped. */
void build_gray(KXmodel m, Build &bd, const Gray &g, const Set &s)
{
    for (int k = 0; k < s.n; ++k) {
        const int j = s.cols[k];
        if (bd.best_up[j] < 0) lo_of(m, bd, j);
        else up_of(m, bd, j);
    }
    gcode_ctx ctx{};
    ctx.mode = 2;
    ctx.nrows = &bd.p, ctx.ncols = &bd.q, ctx.nrnz = &bd.ra, ctx.ncnz = &bd.cb;
    ctx.sense = bd.sense.data(), ctx.rbeg = bd.rbeg.data(), ctx.rcols = bd.rcols.data();
    ctx.rvals = bd.rvals.data(), ctx.rhs = bd.rhs.data();
    ctx.types = bd.types.data(), ctx.cbeg = bd.cbeg.data(), ctx.crows = bd.crows.data();
    ctx.cvals = bd.cvals.data(), ctx.obj = bd.obj.data(), ctx.lo = bd.lo.data(), ctx.up = bd.up.data();
    ctx.best_lo = bd.best_lo.data(), ctx.best_up = bd.best_up.data();
    ctx.M = bd.M, ctx.m = bd.m, ctx.n = bd.n;
    gray_set(g, ctx, s);
}

/* Entries of the partial MIP start that name reformulated semicontinuous
 * columns, redirected to their binaries in a copy of the list. */
struct Partial {
    std::vector<int> pos; /* column -> position + 1 */
    int count = 0;
    int *ndx = nullptr;
    double *val = nullptr;
    bool redirected = false;
    ~Partial()
    {
        KXI_Free(&ndx);
        KXI_Free(&val);
    }
    /* a failure leaves no map: nothing is redirected then */
    void prepare(KXmodel m)
    {
        const int k = m->n_mip_start_part;
        if (k <= 0 || !m->mip_start_part_ndx || !m->mip_start_part_val) return;
        try {
            pos.assign(m->n_vars, 0);
        } catch (...) {
            return;
        }
        if (IntCalloc(&ndx, k, __FILE__, __LINE__) || DoubleCalloc(&val, k, __FILE__, __LINE__)) {
            KXI_Free(&ndx);
            KXI_Free(&val);
            pos.clear();
            return;
        }
        count = k;
        std::copy(m->mip_start_part_ndx, m->mip_start_part_ndx + k, ndx);
        std::copy(m->mip_start_part_val, m->mip_start_part_val + k, val);
        for (int t = 0; t < k; ++t)
            if (ndx[t] >= 0 && ndx[t] < m->n_vars) pos[ndx[t]] = t + 1;
    }
    void redirect(int j, int binary)
    {
        if (pos.empty() || pos[j] == 0) return;
        const int t = pos[j] - 1;
        ndx[t] = binary;
        val[t] = val[t] != 0 ? 1.0 : 0.0;
        redirected = true;
    }
};

/* Values of the added binaries at v (n user columns then the new ones). */
void binary_values(KXmodel m, double *v, int n, const Gray &g, const Build &bd)
{
    const double tol = feas_tol(m);
    int q = n;
    for (int k = 0; k < m->n_sets; ++k) {
        if (!set_active(m, k)) continue;
        const Set s = set_of(m, k);
        const int f = formulation(s);
        if (f == 1) {
            for (int t = 0; t < s.n; ++t) v[q++] = v[s.cols[t]] > tol ? 1.0 : 0.0;
        } else if (f == 2 && g.on()) {
            int rows = 0, cols = q - n;
            gcode_ctx ctx{};
            ctx.mode = 3, ctx.nrows = &rows, ctx.ncols = &cols;
            ctx.best_lo = bd.best_lo.data(), ctx.best_up = bd.best_up.data();
            ctx.M = bd.M, ctx.m = bd.m, ctx.n = n, ctx.values = v, ctx.tol = tol;
            gray_set(g, ctx, s);
            q = n + cols;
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
    /* the binaries of all-different constraints stay 0 */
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

/* The model's solution record and start points, kept out of the
 * insertion and the removal, which would otherwise drop the starts of a
 * model outside a MIP run. */
struct Held {
    explicit Held(KXmodel m) : m_(m)
    {
        mipsol = std::exchange(m->mipsol, nullptr);
        start = std::exchange(m->start_x, nullptr);
        mipstart = std::exchange(m->mip_start_x, nullptr);
        n_part = std::exchange(m->n_start_part, 0);
        part_ndx = std::exchange(m->start_part_ndx, nullptr);
        part_val = std::exchange(m->start_part_val, nullptr);
        n_mip_part = std::exchange(m->n_mip_start_part, 0);
        mip_part_ndx = std::exchange(m->mip_start_part_ndx, nullptr);
        mip_part_val = std::exchange(m->mip_start_part_val, nullptr);
    }
    void give_back()
    {
        KXI_Free(&m_->mip_start_x), KXI_Free(&m_->start_part_ndx), KXI_Free(&m_->start_part_val);
        KXI_Free(&m_->mip_start_part_ndx), KXI_Free(&m_->mip_start_part_val);
        m_->mipsol = mipsol;
        m_->start_x = start;
        m_->mip_start_x = mipstart;
        m_->n_start_part = n_part, m_->start_part_ndx = part_ndx, m_->start_part_val = part_val;
        m_->n_mip_start_part = n_mip_part, m_->mip_start_part_ndx = mip_part_ndx;
        m_->mip_start_part_val = mip_part_val;
    }

private:
    KXmodel m_;
    MIPSolution *mipsol;
    double *start, *mipstart;
    int n_part, n_mip_part;
    int *part_ndx, *mip_part_ndx;
    double *part_val, *mip_part_val;
};

/* Frees the removal's record, with a partial start it still holds. */
void free_undo(KXmodel m)
{
    if (auto *undo = static_cast<SetsUndo *>(m->sets_undo)) {
        KXI_Free(&undo->part_ndx);
        KXI_Free(&undo->part_val);
    }
    KXI_Free(&m->sets_undo);
}

SetsUndo *make_undo(KXmodel m, int64_t saved, int del_cap)
{
    const size_t bytes = sizeof(SetsUndo) + (sizeof(int) + 2 * sizeof(double) + 1) * static_cast<size_t>(saved) +
                         sizeof(int) * static_cast<size_t>(del_cap) + 16;
    SetsUndo *undo = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&undo), bytes, __FILE__, __LINE__)) return nullptr;
    char *p = reinterpret_cast<char *>(undo + 1);
    undo->del_cap = del_cap;
    undo->saved_lb = reinterpret_cast<double *>(p);
    undo->saved_ub = undo->saved_lb + saved;
    undo->saved_cols = reinterpret_cast<int *>(undo->saved_ub + saved);
    undo->del_list = undo->saved_cols + saved;
    undo->saved_type = reinterpret_cast<char *>(undo->del_list + del_cap);
    free_undo(m);
    m->sets_undo = undo;
    return undo;
}

void build_sos3(KXmodel model, Build &bd, SetsUndo *undo, const Set &s)
{
    for (int t = 0; t < s.n; ++t) {
        const int j = s.cols[t];
        save_column(model, undo, j);
        const double zero = 0.0, one = 1.0;
        const char bin = 'B';
        if (model->lower[j] != 0) KXmodifyLowerBounds(model, 1, &j, &zero);
        if (model->upper[j] != 1) KXmodifyUpperBounds(model, 1, &j, &one);
        if (!model->var_type || (model->var_type[j] != 'B' && model->var_type[j] != 'I'))
            KXmodifyVariableType(model, 1, &j, &bin);
        bd.row_entry(j, 1.0);
    }
    bd.row('E', 1.0);
}

/* Build pass, in the order of the counting pass. */
int build_all(KXmodel model, Build &bd, const Gray &g, SetsUndo *undo, Partial &part, int ad_method)
{
    for (int k = 0; k < model->n_sets; ++k) {
        if (!set_active(model, k)) continue;
        const Set s = set_of(model, k);
        switch (formulation(s)) {
        case 1: build_sos1(model, bd, s); break;
        case 2:
            if (g.on()) build_gray(model, bd, g, s);
            else build_sos2(model, bd, s);
            break;
        case 3: build_sos3(model, bd, undo, s); break;
        default: break;
        }
    }
    for (int i = 0; i < model->n_sc; ++i) {
        if (!(model->sc_lower[i] > 0)) continue;
        part.redirect(model->sc_cols[i], bd.n + bd.q);
        build_sc(model, bd, model->sc_cols[i], model->sc_lower[i]);
    }
    return alldiff_build(model, ad_method, bd, undo);
}

/* The grown model's vectors get their new entries (the caller's vector
 * when one was passed, else the held records). */
int transfer_values(KXmodel model, void *solution, int n, const Gray &g, const Build &bd)
{
    const int cap = std::max(model->n_vars_cap, model->n_vars);
    if (solution) {
        double **vec = static_cast<double **>(solution);
        double *grown = nullptr;
        if (DoubleCalloc(&grown, static_cast<uint64_t>(model->n_vars) + 1, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        if (*vec) std::copy(*vec, *vec + n, grown);
        binary_values(model, grown, n, g, bd);
        KXI_Free(vec);
        *vec = grown;
        return 0;
    }
    if (model->mipsol && KXmipreallocateSolution(model) == 0) {
        model->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
        model->mipsol->mip_obj = 1e30;
    }
    if (model->start_x && grow_vector(&model->start_x, n, cap)) binary_values(model, model->start_x, n, g, bd);
    if (model->mip_start_x) grow_vector(&model->mip_start_x, n, cap);
    return 0;
}

} // namespace

namespace kxi_reform {

void save_column(KXmodel m, SetsUndo *undo, int j)
{
    const int at = undo->n_saved++;
    undo->saved_cols[at] = j;
    undo->saved_lb[at] = m->lower[j];
    undo->saved_ub[at] = m->upper[j];
    undo->saved_type[at] = m->var_type ? m->var_type[j] : 'C';
}

} // namespace kxi_reform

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
    Partial part;
    part.prepare(model);
    Gray g;
    if (gmode & 128) {
        KXlogmod(model, pl > 8, "\nSwitching to gray-encoding of SOS2 variables..");
        int N = 0;
        for (int k = 0; k < model->n_sets; ++k)
            if (set_active(model, k) && formulation(set_of(model, k)) == 2) N = std::max(N, set_of(model, k).n);
        if (N > 0) {
            g.W = kxi_gcode_width(static_cast<unsigned>(N));
            if (kxi_gcode_tables(N, g.W, &g.gray, &g.bin)) return KXERR_OUT_OF_MEMORY;
            std::vector<char> scratch(g.W + 1);
            kxi_gcode_pop_arr(g.gray, g.bin, 0, N - 1, g.W, 0, scratch.data());
        }
    }
    const int ad_method = model->n_alldiff > 0 ? alldiff_method(model) : -1;
    const Counts c = count_items(model, g, ad_method);
    const unsigned items = c.s1 + c.s2 + c.s3 + c.card + c.sc + c.ad;
    if (pl >= 1 && model->log_func && !solution && numind + items > 0) {
        char line[256];
        snprintf(line, sizeof line,
                 "\nInserting { Sets (s1,s2,s3,card), SC, ALLDIFF, IND } = {(%5u,%5u,%5u,%5u), %6u, %6u, %6u} ",
                 c.s1, c.s2, c.s3, c.card, c.sc, c.ad, static_cast<unsigned>(numind));
        model->log_func(model, line, model->log_data);
    }
    if (items == 0) return result;
    if (c.nR + model->n_cons >= INT32_MAX || c.nC + model->n_vars >= INT32_MAX ||
        c.nA + c.nB + model->n_nonz >= INT32_MAX || c.saved >= INT32_MAX)
        return KXERR_OUT_OF_MEMORY;
    const int m = model->n_cons, n = model->n_vars;
    const int nR = static_cast<int>(c.nR), nC = static_cast<int>(c.nC);

    /* 10: the records stay out of the insertion */
    Held held(model);

    int rc = 0;
    double restore_M = -1;
    Build bd;
    bd.m = m, bd.n = n, bd.M = M;
    SetsUndo *undo = nullptr;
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
    if (rc == 0 && !(undo = make_undo(model, c.saved, std::max(nR, nC)))) rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) rc = KXgetBestBounds(model, bd.best_lo.data(), bd.best_up.data());
    if (rc == 0) rc = big_m_rule(model, bd, env_M, &restore_M);
    if (rc == 0) rc = build_all(model, bd, g, undo, part, ad_method);
    if (rc == 0) {
        /* 14: one growth, one insertion of rows, one of columns, of what
         * was built (the all-different counts are upper limits) */
        const int rows = bd.p, cols = bd.q;
        rc = KXsetProbAllocSizes(model, n + cols, m + rows, -1, model->n_nonz + bd.ra + bd.cb, -1, -1);
        if (rc == 0 && rows > 0) {
            bd.sense[rows] = 0;
            rc = KXaddConstraints(model, rows, bd.sense.data(), nullptr, bd.rbeg.data(), bd.rvals.data(),
                                  bd.rcols.data(), bd.rhs.data());
        }
        if (rc == 0 && cols > 0) {
            bd.types[cols] = 0;
            rc = KXaddVariables(model, cols, bd.types.data(), nullptr, bd.cbeg.data(), nullptr, bd.cvals.data(),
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
    held.give_back();
    if (rc == 0) rc = transfer_values(model, solution, n, g, bd);
    if (rc == 0 && part.redirected) {
        /* the partial start names the binaries while reformulated */
        undo->part_n = model->n_mip_start_part;
        undo->part_ndx = model->mip_start_part_ndx;
        undo->part_val = model->mip_start_part_val;
        model->mip_start_part_ndx = part.ndx;
        model->mip_start_part_val = part.val;
        part.ndx = nullptr;
        part.val = nullptr;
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
    SetsUndo *undo = static_cast<SetsUndo *>(model->sets_undo);
    if (undo && undo->part_ndx) {
        KXI_Free(&model->mip_start_part_ndx);
        KXI_Free(&model->mip_start_part_val);
        model->n_mip_start_part = undo->part_n;
        model->mip_start_part_ndx = undo->part_ndx;
        model->mip_start_part_val = undo->part_val;
        undo->part_ndx = nullptr;
        undo->part_val = nullptr;
    }
    if (model->indApplied) KXIundoApplyIndic(model, 0);
    const int nR = model->sets_rows_added, nC = model->sets_cols_added;
    if (nR > 0 || nC > 0) {
        Held held(model);
        if (undo && nC > 0) {
            for (int k = 0; k < nC; ++k) undo->del_list[k] = model->n_vars - nC + k;
            KXdeleteVariables(model, nC, undo->del_list);
        }
        if (undo && nR > 0) {
            for (int k = 0; k < nR; ++k) undo->del_list[k] = model->n_cons - nR + k;
            KXdeleteConstraints(model, nR, undo->del_list);
        }
        held.give_back();
        KXlogmod(model, print_level(model) > 8, "\nDeleted sets and aux row/cols.");
    }
    if (undo) {
        /* bounds and types the reformulation gave to set members and
         * all-different columns */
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
        free_undo(model);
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
