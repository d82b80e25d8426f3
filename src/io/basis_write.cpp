// Basis files: the status table, the basis matrix in coordinate form and
// the basis as a fixed-form MPS model, with an optional dump of its LU
// factors.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/mps.h"
#include "korva.h"
#include "lu/lu_dispatch.h"
#include "model/load_basis.h"
#include "model/model.h"

namespace {

constexpr int kDumpBit = 1 << 25;

/* Checks shared by the table and the matrix writer: 2010, 2009, 2015 for a
 * model that is not linear or mixed-integer. */
int table_checks(KXmodel m) {
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->sol == nullptr || m->sol->col_status == nullptr || m->sol->row_status == nullptr)
        return KXERR_INFO_NOT_AVAILABLE;
    int n = 0, rows = 0, cones = 0, nnz = 0, qc = 0, conennz = 0, nlp = 0, nlpobj = 0;
    if (KXgetDimensions(m, &n, &rows, &cones, &nnz, &qc, &conennz, &nlp, &nlpobj, nullptr, nullptr, nullptr) != 0)
        return KXERR_INTERNAL_ERROR;
    int count = 0;
    if (KXgetInfo(m, KX_IINFO_NUM_CONT, &count) != 0 || KXgetInfo(m, KX_IINFO_NUM_BIN, &count) != 0 ||
        KXgetInfo(m, KX_IINFO_NUM_INT, &count) != 0)
        return KXERR_INTERNAL_ERROR;
    if (qc > 0 || conennz > 0 || nlp > 0 || nlpobj > 0) return KXERR_INTERNAL_ERROR;
    return 0;
}

const char *keyword(int status) {
    if (status >= 0) return "KX_BASTYPE_BAS ";
    switch (status) {
    case -1: return "KX_BASTYPE_ATLO";
    case -2: return "KX_BASTYPE_ATUP";
    case -3: return "KX_BASTYPE_FNUL";
    case -4: return "KX_BASTYPE_SBAS";
    default: return nullptr;
    }
}

/* The stored name, or "" when it cannot be read; buf holds the longest. */
std::string name_of(KXmodel m, int k, bool column, std::vector<char> &buf) {
    buf[0] = '\0';
    const int rc = column ? KXgetVariableNamej(m, k, buf.data()) : KXgetConstraintNamei(m, k, buf.data());
    return rc == 0 ? std::string(buf.data()) : std::string();
}

} // namespace

extern "C" int KXIwriteBasTxtFile(KXmodel m, const char *path) {
    if (int rc = table_checks(m)) return rc;
    const int *cs = m->sol->col_status, *rs = m->sol->row_status;
    /* a status without a keyword is refused before the file exists */
    for (int j = 0; j < m->n_vars; ++j)
        if (keyword(cs[j]) == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    for (int i = 0; i < m->n_cons; ++i)
        if (keyword(rs[i]) == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    std::vector<std::string> cn(static_cast<size_t>(m->n_vars)), rn(static_cast<size_t>(m->n_cons));
    int vlen = 0, clen = 0;
    KXgetDimensions(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &vlen, &clen, nullptr);
    std::vector<char> buf(static_cast<size_t>(std::max(vlen, clen)) + 256);
    size_t w = 8;
    char gen[32];
    for (int j = 0; j < m->n_vars; ++j) {
        std::string s = name_of(m, j, true, buf);
        if (s.empty()) {
            std::snprintf(gen, sizeof gen, "  C%-7d", j + 1);
            s = gen;
        } else
            w = std::max(w, s.size());
        cn[static_cast<size_t>(j)] = s;
    }
    for (int i = 0; i < m->n_cons; ++i) {
        std::string s = name_of(m, i, false, buf);
        if (s.empty()) {
            std::snprintf(gen, sizeof gen, "R%-7d", i + 2);
            s = gen;
        } else
            w = std::max(w, s.size());
        rn[static_cast<size_t>(i)] = s;
    }
    w += 5;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    const int width = static_cast<int>(w);
    for (int j = 0; j < m->n_vars; ++j)
        std::fprintf(f, "  %-*s    %22s\n", width, cn[static_cast<size_t>(j)].c_str(), keyword(cs[j]));
    for (int i = 0; i < m->n_cons; ++i)
        std::fprintf(f, "  %-*s    %22s\n", width, rn[static_cast<size_t>(i)].c_str(), keyword(rs[i]));
    return std::fclose(f) == 0 ? 0 : KXERR_CANNOT_OPEN_FILE;
}

extern "C" int KXIwriteBasMtxFile(KXmodel m, const char *path) {
    if (int rc = table_checks(m)) return rc;
    const int *cs = m->sol->col_status, *rs = m->sol->row_status;
    long long nnz = 0;
    for (int j = 0; j < m->n_vars; ++j)
        if (cs[j] >= 0) nnz += m->col_len[j];
    for (int i = 0; i < m->n_cons; ++i)
        if (rs[i] >= 0) ++nnz;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    std::fprintf(f, "%12d %12d %12lld\n", m->n_cons, m->n_cons, nnz);
    int pos = 0;
    for (int j = 0; j < m->n_vars; ++j) {
        if (cs[j] < 0) continue;
        ++pos;
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            std::fprintf(f, "%12d %12d %26.16e\n", m->row_ndx[p] + 1, pos, m->coef[p]);
    }
    for (int i = 0; i < m->n_cons; ++i) {
        if (rs[i] < 0) continue;
        ++pos;
        std::fprintf(f, "%12d %12d %26.16e\n", i + 1, pos, m->con_type[i] == 'L' ? 1.0 : -1.0);
    }
    if (std::fclose(f) != 0) return KXERR_CANNOT_OPEN_FILE;
    return pos == m->n_cons ? 0 : KXERR_INVALID_BASIS;
}

namespace {

bool blank_name(const char *s) { return s == nullptr || s[strspn(s, " \t")] == '\0'; }

/* Basic columns and rows in fixed-form MPS names (given or generated); 2029
 * with a log line for a name the fixed form cannot hold. */
struct BasisNames {
    std::vector<std::string> row, col;
    std::string obj, title;
};

int basis_names(KXmodel m, BasisNames &bn) {
    int useNames = 1;
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &useNames);
    const bool rows = useNames != 0 && m->con_names != nullptr && m->con_name_pos != nullptr;
    const bool cols = useNames != 0 && m->var_names != nullptr && m->var_name_pos != nullptr;
    char gen[32];
    auto fits = [m](const std::string &s) {
        if (s.size() <= 8) return true;
        KXlogmod(m, 1, "\nBasis writer: name '%s' is longer than 8 characters", s.c_str());
        return false;
    };
    bn.obj = useNames != 0 && !blank_name(m->obj_name) ? m->obj_name : "OBJ";
    bn.title = useNames != 0 && !blank_name(m->title) ? m->title : "NO_TITLE";
    if (!fits(bn.obj)) return KXERR_NOT_SUPPORTED;
    bn.row.resize(static_cast<size_t>(m->n_cons));
    for (int i = 0; i < m->n_cons; ++i) {
        const char *own = rows ? m->con_names + m->con_name_pos[i] : nullptr;
        std::snprintf(gen, sizeof gen, "R%07d", i);
        bn.row[static_cast<size_t>(i)] = blank_name(own) ? gen : own;
        if (!fits(bn.row[static_cast<size_t>(i)])) return KXERR_NOT_SUPPORTED;
    }
    bn.col.resize(static_cast<size_t>(m->n_vars));
    const int *cs = m->sol != nullptr ? m->sol->col_status : nullptr;
    for (int j = 0; j < m->n_vars; ++j) {
        const char *own = cols ? m->var_names + m->var_name_pos[j] : nullptr;
        std::snprintf(gen, sizeof gen, "%c%07d", kxi_vtype(m, j), j);
        bn.col[static_cast<size_t>(j)] = blank_name(own) ? gen : own;
        if ((cs == nullptr || cs[j] >= 0) && !fits(bn.col[static_cast<size_t>(j)])) return KXERR_NOT_SUPPORTED;
    }
    return 0;
}

/* Dumps the LU factors of the basis beside path.  Without a simplex
 * instance an optimal model is solved again as a copy, so that its own
 * solution and parameters stay as they are. */
int dump_factors(KXmodel m, const char *path) {
    int core = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LU_CORE, &core);
    std::vector<char> name(std::strlen(path) + 8);
    kxi_strcpy_newext(name.data(), path, core == 4 ? ".slu" : core == 3 ? ".clu" : ".xlu");
    if (m->glp != nullptr) {
        KXI_lu_dump(m->glp, name.data());
        return 0;
    }
    int status = 0;
    if (KXgetInfo(m, KX_IINFO_MODEL_STATUS, &status) != 0 || status != 2) return KXERR_INFO_NOT_AVAILABLE;
    KXlogmod(m, 1, "\nDBG| Warning: glp structure not available. Constructing optimal basis..\n");
    int rc = 0;
    KXmodel copy = KXcopyModel(m, &rc);
    if (copy == nullptr) return rc != 0 ? rc : KXERR_OUT_OF_MEMORY;
    KXsetModelIntParameter(copy, KX_IPARAM_LP_PRELEVEL, 0);
    KXsetModelIntParameter(copy, KX_IPARAM_DECOMPOSITION_TYPE, 1);
    KXsetModelIntParameter(copy, KX_IPARAM_NUM_THREADS, 1);
    int solved = 0;
    KXoptimize(copy, KX_METHOD_FREE, &solved);
    if (copy->glp != nullptr) KXI_lu_dump(copy->glp, name.data());
    KXdeleteModel(&copy);
    return 0;
}

} // namespace

extern "C" int KXIwriteBasMPSFile(KXmodel m, const char *path) {
    if (m == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    BasisNames bn;
    if (int rc = basis_names(m, bn)) return rc;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    std::fprintf(f, "NAME          %8s\nROWS\n N  %8s\n", bn.title.c_str(), bn.obj.c_str());
    for (int i = 0; i < m->n_cons; ++i) {
        const char t = m->con_type[i];
        if (t != 'E' && t != 'G' && t != 'L' && t != 'R') {
            std::fclose(f);
            return KXERR_INCONSISTENT_MODEL;
        }
        std::fprintf(f, " E  %8s\n", bn.row[static_cast<size_t>(i)].c_str());
    }
    if (m->sol == nullptr || m->model_state == 13 || m->sol->col_status == nullptr ||
        (m->n_cons > 0 && m->sol->row_status == nullptr)) {
        std::fclose(f);
        return KXERR_INCONSISTENT_MODEL;
    }
    const int *cs = m->sol->col_status, *rs = m->sol->row_status;
    int lost = 0;
    char a[64], b[64], slack[32];
    auto num = [&lost](char *buf, double v) { return kxi_mps_number(buf, v == 0.0 ? 0.0 : v, 12, &lost); };
    std::fprintf(f, "COLUMNS\n");
    for (int j = 0; j < m->n_vars; ++j) {
        if (cs[j] < 0) continue;
        const char *cn = bn.col[static_cast<size_t>(j)].c_str();
        if (m->obj_coef[j] != 0.0)
            std::fprintf(f, "    %8s  %8s  %12s\n", cn, bn.obj.c_str(), num(a, m->obj_coef[j]));
        else if (m->col_len[j] == 0)
            std::fprintf(f, "    %8s\n", cn);
        int p = m->col_beg[j];
        const int end = p + m->col_len[j];
        for (; end - p >= 2; p += 2)
            std::fprintf(f, "    %8s  %8s  %12s   %8s  %12s\n", cn, bn.row[static_cast<size_t>(m->row_ndx[p])].c_str(),
                         num(a, m->coef[p]), bn.row[static_cast<size_t>(m->row_ndx[p + 1])].c_str(),
                         num(b, m->coef[p + 1]));
        if (p < end)
            std::fprintf(f, "    %8s  %8s  %12s\n", cn, bn.row[static_cast<size_t>(m->row_ndx[p])].c_str(),
                         num(a, m->coef[p]));
    }
    for (int i = 0; i < m->n_cons; ++i) {
        if (rs[i] < 0) continue;
        std::snprintf(slack, sizeof slack, "A%07d", i);
        std::fprintf(f, "    %8s  %8s  %12s\n", slack, bn.row[static_cast<size_t>(i)].c_str(), num(a, 1.0));
    }
    std::fprintf(f, "RHS\nBOUNDS\n");
    for (int j = 0; j < m->n_vars; ++j)
        if (cs[j] >= 0) std::fprintf(f, " FR BND1      %8s\n", bn.col[static_cast<size_t>(j)].c_str());
    for (int i = 0; i < m->n_cons; ++i)
        if (rs[i] >= 0) std::fprintf(f, " FR BND1      A%07d\n", i);
    std::fprintf(f, "ENDATA\n");
    const bool ok = std::fflush(f) == 0;
    if (std::fclose(f) != 0 || !ok) return KXERR_CANNOT_OPEN_FILE;
    if (lost)
        KXlogmod(m, 1, "\nBasis writer: numbers without an exact 12-character text were rounded in %s", path);
    int flags = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRTFG, &flags);
    return (flags & kDumpBit) != 0 ? dump_factors(m, path) : 0;
}
