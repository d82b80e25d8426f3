/* Indicator constraints as big-M rows: a row that must hold only when its
 * binary column takes a given value is relaxed by M otherwise. */
#include "model/modify_indicators.h"

#include <vector>

#include "mip/bandb_pam.h"
#include "model/modify_rules.h"

namespace {

int mip_print_level(const KXmodel m) { return m->BandBPam ? m->BandBPam->printlevel : 0; }

bool binary_column(const KXmodel m, int z)
{
    if (z < 0 || z >= m->n_vars) return false;
    const char t = m->var_type ? m->var_type[z] : 'C';
    return t != 'C' && m->lower[z] == 0.0 && m->upper[z] == 1.0;
}

}  // namespace

extern "C" {

int KXIapplyIndic(KXmodel m, int unused)
{
    (void)unused;
    if (m->indApplied) return 0;
    double big = 0.0;
    int rc = KXgetModelDouParameter(m, KX_DPARAM_MIP_LBIGM, &big);
    if (rc) return rc;
    const int base = m->n_cons;

    /* Every indicator is checked before anything changes. */
    int n_eq = 0, eq_nnz = 0, bad = 0, longest = m->n_vars;
    for (int k = 0; k < m->n_ind; ++k) {
        if (!binary_column(m, m->ind_cols[k])) ++bad;
        const int r = m->ind_rows[k];
        if (r < 0 || r >= base) return KXERR_INDEX_OUT_OF_RANGE;
        if (m->con_type[r] != 'E') continue;
        int nnz = 0;
        if ((rc = KXgetLPConstraintDatai(m, r, nullptr, nullptr, &nnz, nullptr, nullptr)) != 0) return rc;
        ++n_eq;
        eq_nnz += nnz;
        if (nnz > longest) longest = nnz;
    }
    if (bad) return KXERR_ERROR_IN_INPUT;

    /* Companion 'G' rows of the equality rows, appended as one batch. */
    if (n_eq > 0) {
        int *added = nullptr;
        if (kxi_resize(&added, 0, 2 * static_cast<uint64_t>(n_eq))) return KXERR_OUT_OF_MEMORY;
        KXI_Free(&m->indAddedRow);
        m->indAddedRow = added;
        m->nIndAddedRows = n_eq;
        std::vector<int> beg(static_cast<size_t>(n_eq) + 1, 0), cols, row_cols(static_cast<size_t>(longest) + 1);
        std::vector<double> vals, row_vals(static_cast<size_t>(longest) + 1), rhs(static_cast<size_t>(n_eq));
        cols.reserve(static_cast<size_t>(eq_nnz) + 1);
        vals.reserve(static_cast<size_t>(eq_nnz) + 1);
        std::vector<char> types(static_cast<size_t>(n_eq) + 1, 'G');
        types[static_cast<size_t>(n_eq)] = '\0';
        int t = 0;
        for (int k = 0; k < m->n_ind; ++k) {
            const int r = m->ind_rows[k];
            if (m->con_type[r] != 'E') continue;
            int nnz = 0;
            if ((rc = KXgetLPConstraintDatai(m, r, nullptr, &rhs[static_cast<size_t>(t)], &nnz, row_cols.data(),
                                             row_vals.data())) != 0)
                return rc;
            cols.insert(cols.end(), row_cols.begin(), row_cols.begin() + nnz);
            vals.insert(vals.end(), row_vals.begin(), row_vals.begin() + nnz);
            beg[static_cast<size_t>(t) + 1] = static_cast<int>(cols.size());
            m->indAddedRow[t] = base + t;
            ++t;
        }
        cols.push_back(0);
        vals.push_back(0.0);
        if ((rc = KXaddConstraints(m, n_eq, types.data(), nullptr, beg.data(), vals.data(), cols.data(), rhs.data())) !=
            0)
            return rc;
    }

    /* The rewrite, indicator by indicator. */
    int nle = 0, neq = 0, nge = 0;
    for (int k = 0; k < m->n_ind; ++k) {
        const int r = m->ind_rows[k], z = m->ind_cols[k];
        const char type = m->con_type[r];
        m->ind_rhs[k] = m->rhs[r];
        m->ind_con_type[k] = type;
        const double s = m->ind_vals[k] != 0 ? 1.0 : -1.0;
        if (type == 'E') {
            const int g = base + neq;
            if (s > 0) {
                m->rhs[r] += big;
                m->rhs[g] -= big;
            }
            m->con_type[r] = 'L';
            const int rows[2] = {r, g};
            const double vals[2] = {s * big, -s * big};
            rc = KXmodifyAj(m, z, 2, rows, vals);
            ++neq;
        } else if (type == 'G') {
            if (s > 0) m->rhs[r] -= big;
            rc = KXmodifyAij(m, r, z, -s * big);
            ++nge;
        } else {
            if (s > 0) m->rhs[r] += big;
            rc = KXmodifyAij(m, r, z, s * big);
            ++nle;
        }
        if (rc) return rc;
    }
    m->indApplied = 1;
    if (mip_print_level(m) > 8)
        KXlogmod(m, 1, "\nIndicator rows linearized:%d (nle:%d, neq=%d, nge:%d).", m->n_ind, nle, neq, nge);
    return 0;
}

int KXIundoApplyIndic(KXmodel m, int unused)
{
    (void)unused;
    if (!m->indApplied) return 0;
    int rc = 0;
    if (m->nIndAddedRows != 0 && (rc = KXdeleteConstraints(m, m->nIndAddedRows, m->indAddedRow)) != 0) return rc;
    for (int k = 0; k < m->n_ind; ++k) {
        const int r = m->ind_rows[k];
        m->con_type[r] = m->ind_con_type[k];
        m->rhs[r] = m->ind_rhs[k];
        if ((rc = KXmodifyAij(m, r, m->ind_cols[k], 0.0)) != 0) return rc;
    }
    m->indApplied = 0;
    if (mip_print_level(m) > 8) KXlogmod(m, 1, "\nDeleted indicator linearization.");
    return 0;
}

}  // extern "C"
