// The explicit LP dual of a loaded model, built into another (empty) model
// of the same environment, with names and, when the primal was solved, a
// starting basis mapped from the primal's.
//
// Minimising primal  min c'x + k, Ax ~ b, l <= x <= u, gives
//   max b'y + sum l_j yl_j + sum u_j yu_j + k,
//   A'y + yl + yu (~) c  (row type by the column's bounds),
// with y's signs by the row types; a maximising primal mirrors the bounds
// of every dual column and swaps 'L' and 'G' rows.
#include "optimize/dual/dual.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "env/memory.h"
#include "model/model_copy.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;

bool lo_inf(double v) { return v <= -kInf; }
bool up_inf(double v) { return v >= kInf; }

// Bound case of a primal column; finite means finite and non-zero.
enum class Case { Plus, Minus, Free, Zero, ZeroFin, FinZero, FinPlus, MinusFin, FinFin };

Case bound_case(double l, double u)
{
    const bool l0 = l == 0.0, u0 = u == 0.0;
    if (l0 && up_inf(u)) return Case::Plus;
    if (lo_inf(l) && u0) return Case::Minus;
    if (lo_inf(l) && up_inf(u)) return Case::Free;
    if (l0 && u0) return Case::Zero;
    if (l0) return Case::ZeroFin;
    if (u0) return Case::FinZero;
    if (up_inf(u)) return Case::FinPlus;
    if (lo_inf(l)) return Case::MinusFin;
    return Case::FinFin;
}

char row_type_of(Case c)
{
    switch (c) {
    case Case::Plus: case Case::ZeroFin: return 'L';
    case Case::Minus: case Case::FinZero: return 'G';
    default: return 'E';
    }
}

bool has_yl(Case c) { return c == Case::Zero || c == Case::FinZero || c == Case::FinPlus || c == Case::FinFin; }
bool has_yu(Case c) { return c == Case::Zero || c == Case::ZeroFin || c == Case::MinusFin || c == Case::FinFin; }

bool nonlinear(KXmodel m)
{
    return m->qc_nnz > 0 || m->n_cones > 0 || m->nPOSD > 0 || m->nlp_nnz > 0 || m->n_nlp_obj > 0 || m->inst_loaded;
}

// The work arrays of one construction; freed on every path.
struct Work {
    double *cost = nullptr, *rhs = nullptr, *lo = nullptr, *up = nullptr, *val = nullptr;
    int *beg = nullptr, *ndx = nullptr;
    int *yl_of = nullptr, *yu_of = nullptr; /* n: dual column of each bound, -1 none */
    char *type = nullptr;
    ~Work()
    {
        KXI_Free(&yl_of);
        KXI_Free(&yu_of);
        KXI_Free(&cost);
        KXI_Free(&rhs);
        KXI_Free(&lo);
        KXI_Free(&up);
        KXI_Free(&val);
        KXI_Free(&beg);
        KXI_Free(&ndx);
        KXI_Free(&type);
    }
};

// Maps the primal's basis into the dual's solution record (which exists).
void map_basis(KXmodel p, KXmodel d, const int *yl_of, const int *yu_of)
{
    const int m = p->n_cons, n = p->n_vars;
    const ModelSolution *ps = p->sol;
    ModelSolution *ds = d->sol;
    int *dcol = ds->col_status, *drow = ds->row_status;
    for (int j = 0; j < d->n_vars; ++j) dcol[j] = -5;
    for (int i = 0; i < d->n_cons; ++i) drow[i] = -5;
    double opttol = 1e-7;
    (void)KXgetModelDouParameter(p, KX_DPARAM_SOLVER_OPTTOL, &opttol);
    const double sense = p->obj_sense == -1 ? -1.0 : 1.0;

    for (int j = 0; j < n; ++j) {
        const int s = ps->col_status[j];
        const bool basic = s >= 0;
        int R = -5, YL = -5, YU = -5;
        switch (bound_case(p->lower[j], p->upper[j])) {
        case Case::Plus: R = basic ? -1 : (s == -1 || s == -4 ? 0 : -5); break;
        case Case::Minus: R = basic ? -1 : (s == -2 ? 0 : -5); break;
        case Case::Free: R = basic ? -1 : 0; break;
        case Case::Zero:
            R = -1;
            if (basic) {
                YL = -1;
                YU = -2;
            } else if (s == -1 || s == -2 || s == -4) {
                // the reduced cost in the minimising form decides the side
                const double dj = ps->dj ? sense * ps->dj[j] : 0.0;
                if (dj > -opttol / 10) {
                    YL = 0;
                    YU = -2;
                } else {
                    YL = -1;
                    YU = 0;
                }
            } else {
                R = -5;
            }
            break;
        case Case::ZeroFin:
            if (s == -1) { R = 0; YU = -2; }
            else if (s == -2) { R = -1; YU = 0; }
            else if (basic) { R = -1; YU = -2; }
            break;
        case Case::FinZero:
            if (s == -2) { R = 0; YL = -1; }
            else if (s == -1) { R = -1; YL = 0; }
            else if (basic) { R = -1; YL = -1; }
            break;
        case Case::FinPlus:
            if (s == -1) { R = -1; YL = 0; }
            else if (basic) { R = -1; YL = -1; }
            break;
        case Case::MinusFin:
            if (s == -2) { R = -1; YU = 0; }
            else if (basic) { R = -1; YU = -2; }
            break;
        case Case::FinFin:
            if (s == -1) { R = -1; YL = 0; YU = -2; }
            else if (s == -2) { R = -1; YL = -1; YU = 0; }
            else if (basic) { R = -1; YL = -1; YU = -2; }
            break;
        }
        drow[j] = R;
        if (yl_of[j] >= 0) dcol[yl_of[j]] = YL;
        if (yu_of[j] >= 0) dcol[yu_of[j]] = YU;
    }
    for (int i = 0; i < m; ++i) {
        const int r = ps->row_status[i];
        switch (p->con_type[i]) {
        case 'N': dcol[i] = -1; break;
        default:
            if (r == -1) dcol[i] = 0;
            else dcol[i] = p->con_type[i] == 'G' ? -1 : p->con_type[i] == 'L' ? -2 : -3;
        }
    }
    // A maximising primal mirrored the dual columns' bounds.
    if (p->obj_sense == -1)
        for (int j = 0; j < d->n_vars; ++j) {
            if (dcol[j] == -1) dcol[j] = -2;
            else if (dcol[j] == -2) dcol[j] = -1;
        }
    ds->basic_status = KXI_STATUS_LOADED;
}

bool talk(KXmodel m)
{
    return m->log_relay && m->SplexPam && m->SplexPam->lp_printlevel > 0;
}

}  // namespace

extern "C" {

int makeAt(int m, int n, int, const int *colBeg, const int *colLen, const int *rowNdx, const double *val,
           int *rowBeg, int *colNdx, double *rowVal)
{
    if (m <= 0) {
        rowBeg[0] = 0;
        return 0;
    }
    int *next = nullptr;
    if (IntCalloc(&next, static_cast<uint64_t>(m), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    for (int j = 0; j < n; ++j) {
        const int end = colLen ? colBeg[j] + colLen[j] : colBeg[j + 1];
        for (int p = colBeg[j]; p < end; ++p) ++next[rowNdx[p]];
    }
    rowBeg[0] = 0;
    for (int i = 0; i < m; ++i) {
        rowBeg[i + 1] = rowBeg[i] + next[i];
        next[i] = rowBeg[i];
    }
    for (int j = 0; j < n; ++j) {
        const int end = colLen ? colBeg[j] + colLen[j] : colBeg[j + 1];
        for (int p = colBeg[j]; p < end; ++p) {
            const int at = next[rowNdx[p]]++;
            colNdx[at] = j;
            rowVal[at] = val[p];
        }
    }
    KXI_Free(&next);
    return 0;
}

void dual_name_add(char *buf, size_t size, const char *prefix, const char *colName, int j)
{
    if (colName && colName[0])
        std::snprintf(buf, size, "%s%s", prefix, colName);
    else
        std::snprintf(buf, size, "%sX%07d", prefix, j);
}

int KXgetDualModel(KXmodel p, KXmodel d)
{
    if (!p || !d) return KXERR_ILLEGAL_NULL_POINTER;
    if (p->model_state == KXI_STATUS_UNLOADED || p->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    if (nonlinear(p)) return KXERR_NOT_SUPPORTED;
    if (talk(p)) KXlogmod(p, 1, "\nConstructing the explicit dual model...");

    const int m = p->n_cons, n = p->n_vars;
    uint64_t nnz = 0;
    for (int j = 0; j < n; ++j) nnz += static_cast<uint64_t>(p->col_len[j]);
    const uint64_t max_cols = static_cast<uint64_t>(m) + 2ull * static_cast<uint64_t>(n);
    const uint64_t max_nnz = nnz + 2ull * static_cast<uint64_t>(n);
    if (max_cols > 2147483647ull || max_nnz > 2147483647ull) return KXERR_NOT_SUPPORTED;

    Work w;
    if (DoubleMalloc(&w.cost, max_cols + 1, __FILE__, __LINE__) || DoubleMalloc(&w.lo, max_cols + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&w.up, max_cols + 1, __FILE__, __LINE__) || IntMalloc(&w.beg, max_cols + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&w.val, max_nnz + 1, __FILE__, __LINE__) || IntMalloc(&w.ndx, max_nnz + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&w.rhs, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        CharMalloc(&w.type, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        IntMalloc(&w.yl_of, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        IntMalloc(&w.yu_of, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;

    for (int i = 0; i < m; ++i) w.cost[i] = p->rhs[i];
    for (int j = 0; j < n; ++j) w.rhs[j] = p->obj_coef[j];
    if (int rc = makeAt(m, n, static_cast<int>(nnz), p->col_beg, p->col_len, p->row_ndx, p->coef, w.beg, w.ndx, w.val))
        return rc;

    // Names: dual rows take the column names; dual columns exist only when
    // the primal has row names.
    const bool row_names = p->con_name_pos && p->con_names;
    const bool col_names = p->var_name_pos && p->var_names;
    std::vector<std::string> cnames;
    int *yl_of = w.yl_of, *yu_of = w.yu_of;
    for (int j = 0; j < n; ++j) yl_of[j] = yu_of[j] = -1;
    try {
        if (row_names) {
            cnames.reserve(static_cast<size_t>(m));
            for (int i = 0; i < m; ++i) cnames.emplace_back(p->con_names + p->con_name_pos[i]);
        }
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }

    int k = m;
    int at = w.beg[m];
    char buf[300];
    for (int j = 0; j < n; ++j) {
        const double l = p->lower[j], u = p->upper[j];
        const Case c = bound_case(l, u);
        w.type[j] = row_type_of(c);
        const char *cn = col_names ? p->var_names + p->var_name_pos[j] : nullptr;
        for (int side = 0; side < 2; ++side) {
            if (side == 0 ? !has_yl(c) : !has_yu(c)) continue;
            w.cost[k] = side == 0 ? l : u;
            w.lo[k] = side == 0 ? 0.0 : -kInf;
            w.up[k] = side == 0 ? kInf : 0.0;
            w.beg[k] = at;
            w.ndx[at] = j;
            w.val[at] = 1.0;
            ++at;
            (side == 0 ? yl_of : yu_of)[j] = k;
            if (row_names) {
                dual_name_add(buf, sizeof buf, side == 0 ? "YL_" : "YU_", cn, j);
                try {
                    cnames.emplace_back(buf);
                } catch (...) {
                    return KXERR_OUT_OF_MEMORY;
                }
            }
            ++k;
        }
    }
    w.beg[k] = at;
    for (int i = 0; i < m; ++i) {
        switch (p->con_type[i]) {
        case 'L': w.lo[i] = -kInf; w.up[i] = 0.0; break;
        case 'G': w.lo[i] = 0.0; w.up[i] = kInf; break;
        case 'N': w.lo[i] = 0.0; w.up[i] = 0.0; break;  // a free row binds nothing
        default: w.lo[i] = -kInf; w.up[i] = kInf; break;
        }
    }
    if (p->obj_sense == -1) {
        for (int j = 0; j < n; ++j)
            if (w.type[j] == 'L') w.type[j] = 'G';
            else if (w.type[j] == 'G') w.type[j] = 'L';
        for (int j = 0; j < k; ++j) {
            const double lo = w.lo[j];
            w.lo[j] = w.up[j] >= kInf ? -kInf : -w.up[j];
            w.up[j] = lo <= -kInf ? kInf : -lo;
            if (w.lo[j] == 0.0) w.lo[j] = 0.0;  // no negative zeros
            if (w.up[j] == 0.0) w.up[j] = 0.0;
        }
    }

    // The dual shares the primal's callbacks, handle and parameters, and is
    // solved directly.
    d->callback = p->callback;
    d->callback_data = p->callback_data;
    d->log_relay = p->log_relay;
    d->log_func = p->log_func;
    d->log_data = p->log_data;
    if (p->java_handle) {
        if (!d->java_handle && KXI_BytesCalloc(reinterpret_cast<void **>(&d->java_handle), sizeof(JavaHandle), __FILE__,
                                               __LINE__))
            return KXERR_OUT_OF_MEMORY;
        *d->java_handle = *p->java_handle;
    }
    if (int rc = XSP_memCopyPam(d, p)) return rc;
    (void)KXsetModelIntParameter(d, KX_IPARAM_PROB_TO_SOLVE, 1);

    if (int rc = KXloadLPData(d, n, k, -p->obj_sense, p->obj_const, w.cost, w.rhs, w.type, at, w.beg, nullptr, w.val,
                              w.ndx, w.lo, w.up))
        return rc;
    {
        std::vector<char *> rn, cn;
        try {
            if (col_names) {
                rn.resize(static_cast<size_t>(n));
                for (int j = 0; j < n; ++j) rn[static_cast<size_t>(j)] = p->var_names + p->var_name_pos[j];
            }
            if (row_names) {
                cn.resize(cnames.size());
                for (size_t j = 0; j < cnames.size(); ++j) cn[j] = cnames[j].data();
            }
        } catch (...) {
            return KXERR_OUT_OF_MEMORY;
        }
        (void)KXloadNameData(d, p->title, nullptr, nullptr, nullptr, nullptr, col_names ? rn.data() : nullptr,
                             row_names ? cn.data() : nullptr, nullptr);
    }
    {
        char *vt = nullptr;
        if (CharMalloc(&vt, static_cast<uint64_t>(k) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        std::memset(vt, 'C', static_cast<size_t>(k));
        vt[k] = '\0';
        const int rc = k > 0 ? KXloadVarType(d, vt) : 0;
        KXI_Free(&vt);
        if (rc) return rc;
    }

    const ModelSolution *ps = p->sol;
    if (ps && ps->col_status && ps->row_status &&
        (ps->basic_status == 2 || ps->basic_status == 3 || ps->basic_status == 4 || ps->basic_status == 5 ||
         ps->basic_status == KXI_STATUS_LOADED)) {
        if (!d->sol)
            if (int rc = KXallocateSolution(d)) return rc;
        map_basis(p, d, yl_of, yu_of);
        if (talk(p)) KXlogmod(p, 1, "\nComputed a dual basis from the primal basis...\n");
    }
    return 0;
}

}  // extern "C"
