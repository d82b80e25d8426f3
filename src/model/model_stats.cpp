/* Model statistics: row and column classes, coefficient ranges, structure
 * counts, their log lines, and rankings by nonzero counts. */
#include "model/model_stats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/model_params.h"
#include "model/model_query.h"
#include "simplex/coef_ranges.h"
#include "stoch/sort.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

bool infinite(double b) { return std::fabs(b) >= KXI_INF; }

double safe_geo(double sum, int count) { return count > 0 ? std::exp(sum / count) : 0.0; }

int base_level(KXmodel m)
{
    int level = 0;
    KXI_get_base_printlevel(m, &level);
    return level;
}

/* Frame shared by the kind routines: 2009 without a record, 0 with
 * *skip set for an unloaded model, else the read's code. */
int kind_frame(KXmodel m, int *level, bool *skip)
{
    *skip = false;
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->stats == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    *level = base_level(m);
    int status = 0;
    const int rc = KXgetInfo(m, KXI_IINFO_MODEL_STATUS, &status);
    if (rc != 0) return rc;
    *skip = status == KX_STATUS_UNLOADED;
    return 0;
}

bool logging(KXmodel m, int level) { return level > 0 && m->log_relay != nullptr; }

void range_line(KXmodel m, const char *label, double lo, double hi, double limit)
{
    const double ratio = hi / lo;
    KXlogmod(m, 1, "\n%s: %s  %s  %s %s", label, KXS_FormatDou(m, 0, 12, 5, lo), KXS_FormatDou(m, 1, 12, 5, hi),
             KXS_FormatDou(m, 2, 12, 5, ratio), KXS_BadScaleMessage(m, 3, ratio, limit));
}

/* Largest and smallest live coefficient magnitude over the column slots. */
void matrix_range(KXmodel m, double *amax, double *amin)
{
    double hi = 0.0, lo = KXI_INF;
    for (int j = 0; j < m->n_vars; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) {
            const double a = std::fabs(m->coef[p]);
            if (a > hi) hi = a;
            if (m->coef[p] != 0.0 && a < lo) lo = a;
        }
    *amax = hi;
    *amin = lo;
}

}  // namespace

extern "C" {

int KXI_DisplayBaseSize(KXmodel m, int on)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (!on || m->log_relay == nullptr || m->stats == nullptr) return 0;
    const ModelStats *s = m->stats;
    const int a = s->stats_valid == 1 ? 0 : m->n_art_cols;
    const int n = m->n_vars, mm = m->n_cons;
    KXlogmod(m, 1, "\n");
    KXlogmod(m, 1, "\nNumber of constraints:%8d    le:%8d, ge:%8d, eq:%8d, rn:%8d (ne:%d)", mm, s->n_le_rows,
             s->n_ge_rows, s->n_eq_rows, s->n_ranged_rows, s->n_n_rows);
    KXlogmod(m, 1, "\nNumber of variables  :%8d    lb:%8d, ub:%8d, fr:%8d, bx:%8d (fx:%d)", n, s->n_lb_cols + a,
             s->n_ub_cols, s->n_free_cols, s->n_boxed_cols, s->n_fixed_cols);
    const double cells = static_cast<double>(n) * static_cast<double>(mm);
    const int nz = s->n_nonzeros + a;
    const double density = cells > 0.0 ? 100.0 * nz / cells : 0.0;
    KXlogmod(m, 1, "\nNumber of nonzeroes  :%8d    density:%8.2g(%%)     , sb:%8d, dir:%s\n", nz, density,
             s->n_sb_cols, m->obj_sense == 1 ? "min" : "max");
    return 0;
}

int KXI_DisplayDataRange(KXmodel m, int on)
{
    if (m == nullptr || !on || m->log_relay == nullptr || m->stats == nullptr) return 0;
    const ModelStats *s = m->stats;
    KXlogmod(m, 1, "\nAbs. Ranges     : %12s  %12s  %12s", "Min.", "Max.", "Condition.");
    range_line(m, "Matrix Coef. (A)", s->a_min, s->a_max, 1e-9);
    range_line(m, "Obj. Vector  (c)", s->c_min, s->c_max, 1e-12);
    range_line(m, "RHS Vector   (b)", s->b_min, s->b_max, 1e-12);
    range_line(m, "Lower Bounds (l)", s->l_min, s->l_max, 1e-12);
    range_line(m, "Upper Bounds (u)", s->u_min, s->u_max, 1e-12);
    KXlogmod(m, 1, "\nBadScale Pre-Measure: %d", s->badscale);
    KXlogmod(m, 1, "\n");
    return 0;
}

int KXI_LoadBaseStats(KXmodel m)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    ModelStats *s = m->stats;
    if (s == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    const double t0 = kxi_model_tic();
    int detail = 0;
    kxi_model_get_iparam(m, KXI_P_LP_PRTFG, &detail);
    const int n = m->n_vars, mm = m->n_cons;
    s->n_lb_cols = s->n_ub_cols = s->n_boxed_cols = s->n_fixed_cols = s->n_free_cols = s->n_sb_cols = 0;
    s->n_le_rows = s->n_eq_rows = s->n_n_rows = s->n_ge_rows = 0;
    s->densest_row = s->densest_col = 0;
    s->geo_row_nnz = s->geo_col_nnz = 0.0;
    s->n_single_cols = s->n_free_pair_cols = s->n_single_rows = s->n_eq_pair_rows = 0;
    if ((mm > 0 && m->con_type == nullptr) || (n > 0 && m->col_len == nullptr)) return KXERR_ILLEGAL_NULL_POINTER;

    if (IntRealloc(&m->row_pos, static_cast<uint64_t>(n) + static_cast<uint64_t>(mm), __FILE__, __LINE__)) {
        m->row_nnz = nullptr;
        m->row_pos_dims[0] = m->row_pos_dims[1] = 0;
        return KXERR_OUT_OF_MEMORY;
    }
    if (m->row_pos) std::memset(m->row_pos, 0, sizeof(int) * (static_cast<size_t>(n) + static_cast<size_t>(mm)));
    m->row_pos_dims[0] = n;
    m->row_pos_dims[1] = mm;
    m->row_nnz = m->row_pos ? m->row_pos + n : nullptr;

    double col_sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const double lo = m->lower[j], up = m->upper[j];
        const bool lo_inf = infinite(lo), up_inf = infinite(up);
        bool free_col = false;
        if (up_inf && lo_inf) {
            ++s->n_free_cols;
            free_col = true;
        } else if (up_inf) {
            if (lo == up) ++s->n_fixed_cols;
            else ++s->n_lb_cols;
        } else if (up == lo) {
            ++s->n_fixed_cols;
        } else if (!lo_inf) {
            ++s->n_boxed_cols;
        } else {
            ++s->n_ub_cols;
        }
        const int len = m->col_len[j];
        for (int p = m->col_beg[j]; p < m->col_beg[j] + len; ++p) ++m->row_nnz[m->row_ndx[p]];
        const bool linear = m->nlp_col_len == nullptr || m->nlp_col_len[j] < 1;
        const bool cost = std::fabs(m->obj_coef[j]) >= kEps;
        if (linear && len <= 1) {
            if (free_col && cost) ++s->n_sb_cols;
            if (len == 1 && cost) ++s->n_single_cols;
        }
        if (len == 2 && linear && free_col) ++s->n_free_pair_cols;
        if (len > s->densest_col) s->densest_col = len;
        if (len > 0) col_sum += std::log(static_cast<double>(len));
    }
    s->geo_col_nnz = safe_geo(col_sum, n);

    double row_sum = 0.0;
    for (int i = 0; i < mm; ++i) {
        switch (m->con_type[i]) {
        case 'E': ++s->n_eq_rows; break;
        case 'L': ++s->n_le_rows; break;
        case 'G': ++s->n_ge_rows; break;
        case 'N': ++s->n_n_rows; break;
        default: return KXERR_INVALID_CONSTRAINT_TYPE;
        }
        const int c = m->row_nnz[i];
        if (c == 1) ++s->n_single_rows;
        if (c == 2 && m->con_type[i] == 'E') ++s->n_eq_pair_rows;
        if (c > s->densest_row) s->densest_row = c;
        if (c > 0) row_sum += std::log(static_cast<double>(c));
    }
    s->geo_row_nnz = safe_geo(row_sum, mm);

    int rc = KXgetInfo(m, KXI_IINFO_NUM_NONZ, &s->n_nonzeros);
    if (rc != 0) return rc;
    const int level = base_level(m);
    if (level > 0 && m->log_relay) {
        if (m->wb.adjvars > 0) {
            KXlogmod(m, 1, "\n");
            KXlogmod(m, 1, "\nIntermediate stats i-list parser:");
            KXlogmod(m, 1, "\nwb.adjvars           :%8d (%d)", m->wb.adjvars, n);
            KXlogmod(m, 1, "\nwb.celcons           :%8d (%d)", m->wb.celcons, mm);
            KXlogmod(m, 1, "\nwb.intervars         :%8d", m->wb.intervars);
            KXlogmod(m, 1, "\nwb.intercons         :%8d", m->wb.intercons);
        }
        if (m->lnz.cons_added > 0 || m->lnz.vars_added != 0) {
            KXlogmod(m, 1, "\nlnz.vars_added       :%8d", m->lnz.vars_added);
            KXlogmod(m, 1, "\nlnz.cons_added       :%8d", m->lnz.cons_added);
            KXlogmod(m, 1, "\nlnz.ints_added       :%8d", m->lnz.ints_added);
        }
    }

    matrix_range(m, &s->a_max, &s->a_min);
    double dummy_a, dummy_b;
    coemax2(n, mm, nullptr, nullptr, m->obj_coef, &dummy_a, &dummy_b, &s->c_max, &s->c_min);
    coemaxv(n, mm, m->rhs, m->lower, m->upper, KXI_INF, &s->b_max, &s->b_min, &s->l_max, &s->l_min, &s->u_max,
            &s->u_min);
    const double ten[10] = {s->a_max, s->a_min, s->b_max, s->b_min, s->c_max,
                            s->c_min, s->u_max, s->u_min, s->l_max, s->l_min};
    std::memcpy(s->scaled_ranges, ten, sizeof ten);
    s->badscale = 0;
    if (s->a_max / s->a_min > 999999999.9999999) s->badscale |= KXI_BADSCALE_A;
    if (s->b_max / s->b_min > 1e12) s->badscale |= KXI_BADSCALE_B;
    if (s->l_max / s->l_min > 1e12) s->badscale |= KXI_BADSCALE_L;
    if (s->u_max / s->u_min > 1e12) s->badscale |= KXI_BADSCALE_U;
    if (s->c_max / s->c_min > 1e12) s->badscale |= KXI_BADSCALE_C;
    s->scaled_badscale = s->badscale;

    KXI_DisplayBaseSize(m, level > 0);

    const bool plain = !is_working_model(m);
    int xmode = 0;
    kxi_model_get_iparam(m, KXI_P_LP_XMODE, &xmode);
    double total = 0.0, row_time = 0.0, col_time = 0.0;
    bool ranked = false;
    if (plain && (xmode & KXI_XMODE_NNZ_RANK)) {
        rc = KXI_LoadNnzData(m, &total, &row_time, &col_time);
        if (rc != 0) return rc;
        ranked = true;
        if (detail != 0 && m->log_relay) {
            KXlogmod(m, detail, "\n\nDensest 5 rows and cols");
            const double nnz = m->n_nonz > 0 ? m->n_nonz : 1;
            for (int i = 1; i <= 5 && i <= mm && i <= n; ++i) {
                const int r = s->rows_by_nnz[mm - i];
                const int c = s->cols_by_nnz[n - i];
                KXlogmod(m, detail, "\nrow[%06d]:%d (%4.1f%%),    col[%06d]:%d (%4.1f%%)", r, m->row_nnz[r],
                         (m->row_nnz[r] + 0.5) / nnz * 100.0, c, m->col_len[c], (m->col_len[c] + 0.5) / nnz * 100.0);
            }
            KXlogmod(m, detail, "\n");
        }
    }
    if (plain && detail != 0 && m->log_relay) {
        KXlogmod(m, detail, "\n");
        KXlogmod(m, detail, "densest row:%6d nzs (%.2f%%)\n", s->densest_row,
                 n > 0 ? s->densest_row * 100.0 / n : 0.0);
        KXlogmod(m, detail, "densest col:%6d nzs (%.2f%%)\n", s->densest_col,
                 mm > 0 ? s->densest_col * 100.0 / mm : 0.0);
        KXlogmod(m, detail, "cols with 1nz:%6d, 2nzs:%6d\n", s->n_single_cols, s->n_free_pair_cols);
        KXlogmod(m, detail, "rows with 1nz:%6d, 2nzs:%6d\n", s->n_single_rows, s->n_eq_pair_rows);
        const double t = kxi_model_tic() - t0;
        if (t > 0.1) {
            const double rt = ranked ? row_time / t * 100.0 : 0.0;
            const double ct = ranked ? col_time / t * 100.0 : 0.0;
            const double tt = ranked ? total / t * 100.0 : 0.0;
            KXlogmod(m, detail, "\nLoaded base stats in %.2f secs (%.2f%%+%.2f%%=%.2f%%)", t, rt, ct, tt);
        }
    }
    KXI_DisplayDataRange(m, level > 0);
    return 0;
}

int KXI_LoadQCPStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    ModelStats *s = m->stats;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_QC_VARS, &s->n_quad_vars)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_QC_CONS, &s->n_quad_rows)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_QC_NONZ, &s->quad_nonzeros)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_CONE_NONZ, &s->cone_nonzeros)) != 0) return rc;
    if (logging(m, level) && (s->quad_nonzeros != 0 || s->cone_nonzeros != 0)) {
        KXlogmod(m, 1, "\nQuadratic variables  :%8d\nQuadratic constraints:%8d", s->n_quad_vars, s->n_quad_rows);
        KXlogmod(m, 1, "\nQuadratic nonzeroes  :%8d\nConic nonzeroes      :%8d\n", s->quad_nonzeros,
                 s->cone_nonzeros);
    }
    return 0;
}

int KXI_LoadPOSDStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_POSD_VARS, &m->stats->n_posd_vars)) != 0) return rc;
    if (logging(m, level) && m->stats->n_posd_vars != 0) KXlogmod(m, 1, "\nPOSD variables  :%8d", m->stats->n_posd_vars);
    return 0;
}

int KXI_LoadALLDIFFStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_ALLDIFF, &m->stats->n_alldiff_rows)) != 0) return rc;
    if (logging(m, level) && m->stats->n_alldiff_rows != 0)
        KXlogmod(m, 1, "\nALLIDFF constraints  :%8d", m->stats->n_alldiff_rows);
    return 0;
}

int KXI_LoadNLPStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    ModelStats *s = m->stats;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_NLP_CONS, &s->n_nlp_rows)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_NLP_VARS, &s->n_nlp_cols)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_NLP_NONZ, &s->nlp_nonzeros)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_NLPOBJ_NONZ, &s->nlp_obj_nonzeros)) != 0) return rc;
    if ((rc = KXgetInfo(m, KXI_IINFO_NUM_NLP_COUNT, &s->n_nlp_ops)) != 0) return rc;
    if (logging(m, level)) {
        if (s->n_nlp_cols != 0) {
            KXlogmod(m, 1, "\nNonlinear variables  :%8d\nNonlinear constraints:%8d", s->n_nlp_cols, s->n_nlp_rows);
            KXlogmod(m, 1, "\nNonlinear nonzeroes  :%8d+%d", s->nlp_nonzeros, s->nlp_obj_nonzeros);
            KXlogmod(m, 1, "\nNonlinear operators  :%8d", s->n_nlp_ops);
        }
        KXlogmod(m, 1, "\n");
    }
    return 0;
}

int KXI_LoadSEMIStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    const int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    m->stats->n_sc_vars = m->n_sc;
    if (logging(m, level) && m->n_sc > 0) KXlogmod(m, 1, "\nSemicont variables   :%8d\n", m->n_sc);
    return 0;
}

int KXI_LoadSETStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    const int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    ModelStats *s = m->stats;
    s->set_count = m->n_sets;
    s->n_sos1_vars = s->n_sos2_vars = s->n_sos3_vars = s->n_card_vars = 0;
    for (int k = 0; m->set_beg && m->set_type && k < m->n_sets; ++k) {
        const int size = m->set_beg[k + 1] - m->set_beg[k];
        switch (m->set_type[k]) {
        case 1: s->n_sos1_vars += size; break;
        case 2: s->n_sos2_vars += size; break;
        case 3: s->n_sos3_vars += size; break;
        case 4: s->n_card_vars += size; break;
        default: break;
        }
    }
    if (logging(m, level)) {
        if (s->n_sos1_vars || s->n_sos2_vars || s->n_sos3_vars)
            KXlogmod(m, 1, "\nSOS variables        : type-1:%d, type-2:%d, type-3:%d", s->n_sos1_vars, s->n_sos2_vars,
                     s->n_sos3_vars);
        if (s->n_card_vars > 0) KXlogmod(m, 1, "\nCardinality variables: %8d\n", s->n_card_vars);
    }
    return 0;
}

int KXI_LoadIntStats(KXmodel m)
{
    int level = 0;
    bool skip = false;
    int rc = kind_frame(m, &level, &skip);
    if (rc != 0 || skip) return rc;
    ModelStats *s = m->stats;
    if ((rc = KXgetVarTypeCountByCons(m, &s->n_cont_rows, &s->n_bin_rows, &s->n_int_rows)) != 0) return rc;
    if ((rc = KXgetVarTypeCount(m, &s->n_cont, &s->n_bin, &s->n_int)) != 0) return rc;
    if (logging(m, level) && s->n_bin + s->n_int > 0) {
        KXlogmod(m, 1, "\nBinary variables     :%8d (in %d constraints)", s->n_bin, s->n_bin_rows);
        KXlogmod(m, 1, "\nInteger variables    :%8d (in %d constraints)\n", s->n_int, s->n_int_rows);
    }
    return 0;
}

int KXI_LoadStocStats(KXmodel m)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return m->stats ? 0 : KXERR_INFO_NOT_AVAILABLE;
}

int KXI_LoadTimeStats(KXmodel m)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return m->stats ? 0 : KXERR_INFO_NOT_AVAILABLE;
}

int KXI_LoadAllStats(KXmodel m)
{
    int (*const steps[])(KXmodel) = {KXI_LoadBaseStats, KXI_LoadIntStats, KXI_LoadSETStats,  KXI_LoadSEMIStats,
                                     KXI_LoadQCPStats,  KXI_LoadNLPStats, KXI_LoadStocStats, KXI_LoadTimeStats};
    for (auto step : steps) {
        const int rc = step(m);
        if (rc != 0) return rc;
    }
    if (!is_working_model(m)) m->stats->stats_valid = 1;
    return 0;
}

int KXI_LoadNnzData(KXmodel m, double *total, double *row_time, double *col_time)
{
    if (m == nullptr || total == nullptr || row_time == nullptr || col_time == nullptr || m->stats == nullptr)
        return KXERR_ILLEGAL_NULL_POINTER;
    ModelStats *s = m->stats;
    const int n = m->n_vars, mm = m->n_cons;
    /* The row counts of the base statistics must describe this model. */
    if (mm > 0 && (m->row_nnz == nullptr || m->row_pos_dims[0] != n || m->row_pos_dims[1] != mm))
        return KXERR_ILLEGAL_NULL_POINTER;
    /* Made again when missing or made for other dimensions: rows or columns
     * added since the last ranking must not run past the arrays. */
    if ((mm > 0 && !s->rows_by_nnz) || (n > 0 && !s->cols_by_nnz) || s->rank_dims[0] != mm ||
        s->rank_dims[1] != n) {
        KXI_Free(&s->rows_by_nnz);
        KXI_Free(&s->cols_by_nnz);
        s->rank_dims[0] = s->rank_dims[1] = 0;
        if ((mm > 0 && IntCalloc(&s->rows_by_nnz, 2 * static_cast<uint64_t>(mm), __FILE__, __LINE__)) ||
            (n > 0 && IntCalloc(&s->cols_by_nnz, 2 * static_cast<uint64_t>(n), __FILE__, __LINE__))) {
            KXI_Free(&s->rows_by_nnz);
            s->row_nnz_rank = s->col_nnz_rank = nullptr;
            return KXERR_OUT_OF_MEMORY;
        }
        s->rank_dims[0] = mm;
        s->rank_dims[1] = n;
    }
    s->row_nnz_rank = s->rows_by_nnz ? s->rows_by_nnz + mm : nullptr;
    s->col_nnz_rank = s->cols_by_nnz ? s->cols_by_nnz + n : nullptr;
    /* The counting range covers every count, also when the densest counts
     * are older than the columns (lengths changed since the base run). */
    int rmax = s->densest_row + 1, cmax = s->densest_col + 1;
    for (int i = 0; i < mm; ++i) rmax = std::max(rmax, m->row_nnz[i] + 1);
    for (int j = 0; j < n; ++j) cmax = std::max(cmax, m->col_len[j] + 1);
    const double t0 = kxi_model_tic();
    int rc = mm > 0 ? XSP_getRank_II(m->row_nnz, mm, s->rows_by_nnz, s->row_nnz_rank, rmax) : 0;
    *row_time = kxi_model_tic() - t0;
    if (rc == 0 && n > 0) rc = XSP_getRank_II(m->col_len, n, s->cols_by_nnz, s->col_nnz_rank, cmax);
    *total = kxi_model_tic() - t0;
    *col_time = *total - *row_time;
    return rc;
}

int KXI_GetRankData(KXmodel m, const int *row_vals, const int *col_vals, double *total, double *row_time,
                    double *col_time, int k, int *top_rows, int *top_cols, const char *context, int verbose)
{
    if (m == nullptr || total == nullptr || row_time == nullptr || col_time == nullptr || m->stats == nullptr)
        return KXERR_ILLEGAL_NULL_POINTER;
    const int n = m->n_vars, mm = m->n_cons;
    int rmax = m->stats->densest_row + 1, cmax = m->stats->densest_col + 1;
    for (int i = 0; i < mm; ++i) rmax = std::max(rmax, row_vals[i] + 1);
    for (int j = 0; j < n; ++j) cmax = std::max(cmax, col_vals[j] + 1);
    int *rows = nullptr, *cols = nullptr;
    if ((mm > 0 && IntCalloc(&rows, 2 * static_cast<uint64_t>(mm), __FILE__, __LINE__)) ||
        (n > 0 && IntCalloc(&cols, 2 * static_cast<uint64_t>(n), __FILE__, __LINE__))) {
        KXI_Free(&rows);
        return KXERR_OUT_OF_MEMORY;
    }
    const double t0 = kxi_model_tic();
    int rc = mm > 0 ? XSP_getRank_II(row_vals, mm, rows, rows + mm, rmax) : 0;
    *row_time = kxi_model_tic() - t0;
    if (rc == 0 && n > 0) rc = XSP_getRank_II(col_vals, n, cols, cols + n, cmax);
    *total = kxi_model_tic() - t0;
    *col_time = *total - *row_time;
    if (rc == 0) {
        const char *ctx = context ? context : "N/A";
        if (verbose) KXlogmod(m, 1, "\n\nTop %d rows and cols, context:%s", k, ctx);
        for (int i = 1; i <= k && i <= mm && i <= n; ++i) {
            const int r = rows[mm - i], c = cols[n - i];
            if (top_rows) top_rows[i - 1] = r;
            if (top_cols) top_cols[i - 1] = c;
            if (verbose)
                KXlogmod(m, 1, "\n%s_row[%06d]:%d,    %s_col[%06d]:%d", ctx, r, row_vals[r], ctx, c, col_vals[c]);
        }
    }
    KXI_Free(&rows);
    KXI_Free(&cols);
    return rc;
}

int comp1_arg_ok(int) { return 0; }
int comp2_arg_ok(int) { return 0; }
int many_arg_ok(int) { return 0; }

int KXI_GetInstKodeCnt(KXmodel m, int row, int opcode, int skip, int *count)
{
    (void)row;
    (void)opcode;
    (void)skip;
    if (m == nullptr || count == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    /* No instruction list can be loaded yet. */
    return KXERR_INSTRUCT_NOT_LOADED;
}

}  // extern "C"
