/* Copies of a model with its rows and columns permuted. */
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "env/params/param_owner.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "model/model_copy.h"
#include "model/model_load.h"
#include "model/model_stats.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"

namespace {

template <class T> void copy_block(const T *src, T *dst)
{
    if (src && dst) std::memcpy(dst, src, sizeof(T));
}

/* Checks that `order` is a permutation of 0..n-1 and builds its inverse. */
bool invert(const int *order, int n, std::vector<int> &inv)
{
    inv.assign((size_t)n, -1);
    for (int i = 0; i < n; ++i) {
        const int q = order[i];
        if (q < 0 || q >= n || inv[(size_t)q] >= 0) return false;
        inv[(size_t)q] = i;
    }
    return true;
}

/* Full start points follow their columns; partial ones keep their values
 * with the indices moved to the new columns. */
int load_starts(KXmodel src, KXmodel dst, const int *col_order, const std::vector<int> &col_inv)
{
    const int n = src->n_vars;
    std::vector<double> x((size_t)n);
    int rc = 0;
    if (src->start_x) {
        for (int j = 0; j < n; ++j) x[(size_t)j] = src->start_x[col_order[j]];
        if ((rc = KXloadVarStartPoint(dst, x.data()))) return rc;
    }
    if (src->mip_start_x) {
        for (int j = 0; j < n; ++j) x[(size_t)j] = src->mip_start_x[col_order[j]];
        if ((rc = KXloadMIPVarStartPoint(dst, x.data()))) return rc;
    }
    std::vector<int> ndx;
    if (src->n_start_part > 0) {
        ndx.resize((size_t)src->n_start_part);
        for (int k = 0; k < src->n_start_part; ++k) ndx[(size_t)k] = col_inv[(size_t)src->start_part_ndx[k]];
        if ((rc = KXloadVarStartPointPartial(dst, src->n_start_part, ndx.data(), src->start_part_val))) return rc;
    }
    if (src->n_mip_start_part > 0) {
        const int cnt = src->n_mip_start_part;
        ndx.resize((size_t)cnt);
        std::vector<int> val((size_t)cnt);
        for (int k = 0; k < cnt; ++k) {
            ndx[(size_t)k] = col_inv[(size_t)src->mip_start_part_ndx[k]];
            val[(size_t)k] = (int)src->mip_start_part_val[k]; /* stored as doubles, loaded as integers */
        }
        if ((rc = KXloadMIPVarStartPointPartial(dst, cnt, ndx.data(), val.data()))) return rc;
    }
    return 0;
}

int fill(KXmodel src, KXmodel dst, const int *row_order, const int *col_order)
{
    const int m = src->n_cons, n = src->n_vars;
    std::vector<int> row_inv, col_inv;
    if (m > 0 && (!row_order || !invert(row_order, m, row_inv))) return KXERR_ROW_INDEX_OUT_OF_RANGE;
    if (n > 0 && (!col_order || !invert(col_order, n, col_inv))) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;

    std::vector<double> rhs((size_t)m), obj((size_t)n), lo((size_t)n), up((size_t)n), val;
    std::string types((size_t)m, 'E');
    std::vector<int> beg((size_t)n + 1, 0), ndx;
    for (int i = 0; i < m; ++i) {
        rhs[(size_t)i] = src->rhs[row_order[i]];
        types[(size_t)i] = src->con_type[row_order[i]];
    }
    std::vector<std::pair<int, double>> col;
    for (int j = 0; j < n; ++j) {
        const int k = col_order[j];
        obj[(size_t)j] = src->obj_coef[k];
        lo[(size_t)j] = src->lower[k];
        up[(size_t)j] = src->upper[k];
        const int b = src->col_beg[k];
        const int len = src->col_len ? src->col_len[k] : src->col_beg[k + 1] - b;
        col.clear();
        for (int p = b; p < b + len; ++p) col.emplace_back(row_inv[(size_t)src->row_ndx[p]], src->coef[p]);
        std::sort(col.begin(), col.end());
        for (const auto &e : col) {
            ndx.push_back(e.first);
            val.push_back(e.second);
        }
        beg[(size_t)j + 1] = (int)ndx.size();
    }
    if ((int)ndx.size() != kxi_model_live_nonz(src)) return KXERR_INTERNAL_ERROR;

    KXI_LogRelay relay = dst->log_relay;
    dst->log_relay = nullptr;
    int rc = KXloadLPData(dst, m, n, src->obj_sense, src->obj_const, obj.data(), rhs.data(), types.c_str(),
                          (int)ndx.size(), beg.data(), nullptr, val.data(), ndx.data(), lo.data(), up.data());
    dst->log_relay = relay;
    if (rc) return rc;

    if (src->var_type) {
        std::string vt((size_t)n, 'C');
        for (int j = 0; j < n; ++j) vt[(size_t)j] = src->var_type[col_order[j]];
        rc = KXloadVarType(dst, vt.c_str());
        if (rc) return rc;
    }
    if (src->qc_nnz > 0) {
        std::vector<int> r((size_t)src->qc_nnz), c1((size_t)src->qc_nnz), c2((size_t)src->qc_nnz);
        for (int k = 0; k < src->qc_nnz; ++k) {
            const int row = src->qc_rows[k];
            r[(size_t)k] = row < 0 ? row : row_inv[(size_t)row];
            c1[(size_t)k] = col_inv[(size_t)src->qc_cols1[k]];
            c2[(size_t)k] = col_inv[(size_t)src->qc_cols2[k]];
        }
        if ((rc = KXloadQCData(dst, src->qc_nnz, r.data(), c1.data(), c2.data(), src->qc_coef))) return rc;
    }
    if (src->n_cones > 0) {
        std::vector<int> members((size_t)src->cone_nnz);
        for (int k = 0; k < src->cone_nnz; ++k) members[(size_t)k] = col_inv[(size_t)src->cone_cols[k]];
        if ((rc = KXloadConeData(dst, src->n_cones, src->cone_type, src->cone_alpha, src->cone_beg, members.data())))
            return rc;
    }
    const bool rows = src->con_names && src->con_name_pos, cols = src->var_names && src->var_name_pos;
    std::vector<char *> rn, cn;
    for (int i = 0; rows && i < m; ++i) rn.push_back(src->con_names + src->con_name_pos[row_order[i]]);
    for (int j = 0; cols && j < n; ++j) cn.push_back(src->var_names + src->var_name_pos[col_order[j]]);
    /* cone names stay as they are */
    const bool cones = src->cone_names && src->cone_name_pos && src->n_cones > 0;
    std::vector<char *> kn;
    for (int k = 0; cones && k < src->n_cones; ++k) kn.push_back(src->cone_names + src->cone_name_pos[k]);
    if (src->title || src->obj_name || src->rhs_name || src->rng_name || src->bnd_name || rows || cols || cones) {
        rc = KXloadNameData(dst, src->title, src->obj_name, src->rhs_name, src->rng_name, src->bnd_name,
                            rows ? rn.data() : nullptr, cols ? cn.data() : nullptr, cones ? kn.data() : nullptr);
        if (rc) return rc;
    }
    return load_starts(src, dst, col_order, col_inv);
}

} // namespace

extern "C" KXmodel KXcopyPermutedModel(KXmodel src, int with_stoc, const int *row_order, const int *col_order,
                                       int *err, void *sp)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!src || !src->env) return *err = KXERR_ILLEGAL_NULL_POINTER, nullptr;
    int rc = 0;
    KXmodel dst = KXcreateModel(src->env, &rc);
    if (!dst) return *err = rc ? rc : KXERR_OUT_OF_MEMORY, nullptr;
    copy_block(src->SplexPam, dst->SplexPam);
    copy_block(src->BandBPam, dst->BandBPam);
    copy_block(src->NLPPam, dst->NLPPam);
    copy_block(src->GOPPam, dst->GOPPam);
    copy_block(src->IISPam, dst->IISPam);
    /* With stochastic defaults to apply, the data comes from a working copy
     * that takes them; otherwise straight from the source. */
    KXmodel work = nullptr;
    KXmodel from = src;
    if (sp) {
        work = KXcopyModel(src, &rc);
        if (work) rc = XSP_passDefaults2CModel(static_cast<struct SPStocData *>(sp), work);
        from = work;
    }
    if (!rc && from->model_state == KXI_STATUS_LOADED) rc = fill(from, dst, row_order, col_order);
    if (!rc && with_stoc) {
        rc = KXcopyStocTimeData(src, dst, row_order, col_order);
        if (rc == KXERR_INFO_NOT_AVAILABLE) rc = 0; /* nothing stochastic to copy */
    }
    KXdeleteModel(&work);
    if (rc) {
        KXdeleteModel(&dst);
        *err = rc;
        return nullptr;
    }
    XSP_memCopyCback(dst, src);
    dst->aux_callback = src->aux_callback;
    dst->fdecalc = src->fdecalc;
    dst->fdecalc_data = src->fdecalc_data;
    dst->funcalc = src->funcalc;
    dst->funcalc_data = src->funcalc_data;
    dst->gradcalc = src->gradcalc;
    dst->gradcalc_data = src->gradcalc_data;
    dst->hessdccalc = src->hessdccalc;
    dst->hessdccalc_data = src->hessdccalc_data;
    return dst;
}
