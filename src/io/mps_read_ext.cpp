// MPS reader: quadratic sections, cones, indicators, the objective pool,
// and the exported entry points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "env/env.h"
#include "env/memory.h"
#include "env/strings.h"
#include "env/timer.h"
#include "io/mps.h"
#include "io/mps_neighbours.h"
#include "io/mps_read_int.h"
#include "io/vector.h"
#include "model/model_lifecycle.h"
#include "model/model_stats.h"

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct IndRec {
    int row, col, val;
};

/* Copies columns [from, from+width) of a raw line, trimmed, into out. */
void raw_field(const mps_line &l, int from, int width, std::string &out) {
    out.clear();
    for (int k = from; k < from + width && k < l.length; ++k) out.push_back(l.origin[k]);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r')) out.pop_back();
    size_t s = 0;
    while (s < out.size() && out[s] == ' ') ++s;
    out.erase(0, s);
}

} // namespace

int MpsReader::check_qmatrix() {
    if (quadDone && quadSeen) return KXERR_BAD_MODEL_FILE;
    quadDone = false;
    char **f = line.field;
    quadRow = -1;
    if (mps_kw(f[0], "QSECTION") || mps_kw(f[0], "QCMATRIX")) {
        const char *name = nullptr;
        if (freeform) {
            if (line.nfields != 2) return KXERR_BAD_MODEL_FILE;
            name = f[1];
        } else {
            name = f[2];
        }
        if (name == nullptr) return KXERR_BAD_MODEL_FILE;
        const int i = rows.find(name);
        if (i >= 0) quadRow = i;
        else if (haveObj && objName == name) quadRow = -1;
        else if (dropped.find(name) >= 0) quadRow = -2;
        else return KXERR_BAD_MODEL_FILE;
    } else if (mps_kw(f[0], "QMATRIX")) {
        const char *name = freeform ? f[1] : f[2];
        if (name != nullptr) KXlogmod(m, 1, "\nWarning: ignoring QMATRIX row name '%s'", name);
    }
    return 0;
}

void MpsReader::bring_up_columns() {
    /* columns created by quadratic entries and cone members already carry
     * objective 0, bounds 0 and infinity, type C and an empty entry range */
}

int MpsReader::state_quad() {
    char **f = line.field;
    if (is_letter(line.text[0])) {
        const char *k = f[0];
        if (mps_kw(k, "CSECTION")) {
            quadDone = true;
            state = MPS_S_CSECTION;
            return check_csection();
        }
        if (mps_kw(k, "INDICATORS")) {
            quadDone = true;
            state = MPS_S_INDICATORS;
            return 0;
        }
        if (mps_quad_header(k)) return check_qmatrix();
        int next = -1;
        if (mps_kw(k, "RHS")) next = MPS_S_RHS;
        else if (mps_kw(k, "RANGES")) next = MPS_S_RANGES;
        else if (mps_kw(k, "BOUNDS")) next = MPS_S_BOUNDS;
        else if (mps_kw(k, "ENDATA")) next = MPS_S_ENDATA;
        if (next >= 0) {
            quadDone = true;
            state = next;
            bring_up_columns();
        }
        return 0;
    }
    if (f[1] == nullptr) return 0;
    if (f[2] == nullptr) return KXERR_BAD_MODEL_FILE;
    double v = 0;
    if (mps_number(f[3], &v) != 0) return KXERR_BAD_MODEL_FILE;
    int c[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        c[k] = cols.find(f[1 + k]);
        if (c[k] < 0) {
            const int rc = add_column(f[1 + k]);
            if (rc != 0) return rc;
            c[k] = ncols() - 1;
        }
    }
    if (qRows.empty()) {
        const size_t cap = static_cast<size_t>(cQuad) + 1;
        qRows.reserve(cap);
        qC1.reserve(cap);
        qC2.reserve(cap);
        qVals.reserve(cap);
    }
    qRows.push_back(quadRow);
    qC1.push_back(std::max(c[0], c[1]));
    qC2.push_back(std::min(c[0], c[1]));
    qVals.push_back(v);
    quadSeen = true;
    return 0;
}

int MpsReader::close_cone() {
    if (!coneOpen) return 0;
    coneOpen = false;
    const size_t k = coneType.size() - 1;
    const int s = coneBeg[k + 1] - coneBeg[k];
    const char t = coneType[k];
    if ((t == 'Q' && s < 1) || (t == 'R' && s < 2) || ((t == 'E' || t == 'P') && s != 3)) return KXERR_BAD_MODEL_FILE;
    return 0;
}

int MpsReader::check_csection() {
    std::string name, param, type;
    if (freeform) {
        if (line.nfields != 4) return KXERR_BAD_MODEL_FILE;
        name = line.field[1];
        param = line.field[2];
        type = line.field[3];
    } else {
        raw_field(line, 14, 8, name);
        raw_field(line, 25, 12, param);
        raw_field(line, 39, 200, type);
        if (name.empty() || type.empty()) return KXERR_BAD_MODEL_FILE;
        /* a fixed-form name is its field without the blanks that pad it */
        name.assign(line.origin + 14, static_cast<size_t>(std::min<int64_t>(8, line.length - 14)));
        name.erase(name.find_last_not_of(' ') + 1);
    }
    if (!cones.ready && cones.init(10) != 0) return KXERR_OUT_OF_MEMORY;
    const int r = cones.insert(name.c_str(), static_cast<int>(coneType.size()));
    if (r == HASH_INSERT_NOMEM) return KXERR_OUT_OF_MEMORY;
    if (r < 0) return 0;
    char t = 0;
    double alpha = 0;
    const char *ty = type.c_str();
    if (mps_kw(ty, "QUAD")) t = 'Q';
    else if (mps_kw(ty, "RQUAD")) t = 'R';
    else if (mps_kw(ty, "PEXP")) t = 'E';
    else if (mps_kw(ty, "PPOW")) {
        if (mps_number(param.c_str(), &alpha) != 0) return KXERR_BAD_MODEL_FILE;
        t = 'P';
    } else return KXERR_BAD_MODEL_FILE;
    const int rc = close_cone();
    if (rc != 0) return rc;
    coneType.push_back(t);
    coneAlpha.push_back(alpha);
    coneBeg.push_back(coneBeg.back());
    coneOpen = true;
    return 0;
}

int MpsReader::state_csection() {
    char **f = line.field;
    if (is_letter(line.text[0])) {
        const char *k = f[0];
        if (mps_kw(k, "CSECTION")) return check_csection();
        int next = -1;
        if (mps_kw(k, "ENDATA")) next = MPS_S_ENDATA;
        else if (mps_kw(k, "RHS")) next = MPS_S_RHS;
        else if (mps_kw(k, "RANGES")) next = MPS_S_RANGES;
        else if (mps_kw(k, "BOUNDS")) next = MPS_S_BOUNDS;
        if (next < 0) return KXERR_BAD_MODEL_FILE;
        const int rc = close_cone();
        if (rc != 0) return rc;
        state = next;
        bring_up_columns();
        return 0;
    }
    if (line.nfields != 1 || !coneOpen) return KXERR_BAD_MODEL_FILE;
    const char *name = nullptr;
    for (int k = 0; k < 6 && name == nullptr; ++k) name = f[k];
    int j = cols.find(name);
    if (j < 0) {
        const int rc = add_column(name);
        if (rc != 0) return rc;
        j = ncols() - 1;
    }
    coneCols.push_back(j);
    coneBeg.back()++;
    return 0;
}

int MpsReader::state_indicators() {
    char **f = line.field;
    if (indList == nullptr) {
        indList = static_cast<struct vector *>(std::calloc(1, sizeof(struct vector)));
        if (indList == nullptr || vector_init(indList, nullptr) == nullptr) return KXERR_OUT_OF_MEMORY;
    }
    if (is_letter(line.text[0])) {
        const char *k = f[0];
        if (mps_kw(k, "RANGES")) state = MPS_S_RANGES;
        else if (mps_kw(k, "BOUNDS")) state = MPS_S_BOUNDS;
        else if (mps_quad_header(k)) {
            state = MPS_S_QUAD;
            return check_qmatrix();
        } else if (mps_kw(k, "CSECTION")) {
            state = MPS_S_CSECTION;
            return check_csection();
        } else if (mps_kw(k, "ENDATA")) state = MPS_S_ENDATA;
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    }
    if (f[2] == nullptr || f[3] == nullptr) return KXERR_COLUMN_TOKEN_NOT_FOUND;
    if (f[1] == nullptr) return KXERR_ROW_TOKEN_NOT_FOUND;
    const int j = cols.find(f[2]);
    if (j < 0) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
    const int i = rows.find(f[1]);
    if (i < 0) return KXERR_ROW_INDEX_OUT_OF_RANGE;
    double v = 0;
    if (mps_number(f[3], &v) != 0) return KXERR_BAD_MODEL_FILE;
    const double eps = std::ldexp(1.0, -52);
    int iv = 0;
    if (std::fabs(v) <= eps) iv = 0;
    else if (std::fabs(v - 1.0) <= eps) iv = 1;
    else return KXERR_BAD_MODEL_FILE;
    for (int k = 0; k < vector_len(indList); ++k)
        if (static_cast<IndRec *>(vector_get(indList, k))->row == i) return KXERR_INDEX_DUPLICATE;
    IndRec *rec = static_cast<IndRec *>(std::malloc(sizeof(IndRec)));
    if (rec == nullptr) return KXERR_OUT_OF_MEMORY;
    *rec = IndRec{i, j, iv};
    if (vector_add(indList, rec) < 0) {
        std::free(rec);
        return KXERR_OUT_OF_MEMORY;
    }
    return 0;
}

int MpsReader::load_cones(int ntot) {
    const int nc = static_cast<int>(coneType.size());
    const int nnz = coneBeg.back();
    if (CharMalloc(&m->cone_type, static_cast<uint64_t>(nc), __FILE__, __LINE__) ||
        DoubleMalloc(&m->cone_alpha, static_cast<uint64_t>(nc), __FILE__, __LINE__) ||
        IntMalloc(&m->cone_beg, static_cast<uint64_t>(nc) + 1, __FILE__, __LINE__) ||
        IntMalloc(&m->cone_cols, static_cast<uint64_t>(nnz) + 1, __FILE__, __LINE__) ||
        IntMalloc(&m->cone_len, static_cast<uint64_t>(nc), __FILE__, __LINE__) ||
        CharCalloc(&m->cone_count, static_cast<uint64_t>(std::max(m->n_vars_cap, ntot)) + 1, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    std::memcpy(m->cone_type, coneType.data(), static_cast<size_t>(nc));
    std::memcpy(m->cone_alpha, coneAlpha.data(), sizeof(double) * static_cast<size_t>(nc));
    std::memcpy(m->cone_beg, coneBeg.data(), sizeof(int) * (static_cast<size_t>(nc) + 1));
    if (nnz > 0) std::memcpy(m->cone_cols, coneCols.data(), sizeof(int) * static_cast<size_t>(nnz));
    for (int k = 0; k < nc; ++k) m->cone_len[k] = coneBeg[static_cast<size_t>(k) + 1] - coneBeg[static_cast<size_t>(k)];
    m->n_cones = nc;
    m->cone_nnz = nnz;
    m->coneMemberAlloc = nnz;
    for (int p = 0; p < nnz; ++p) {
        const int j = coneCols[static_cast<size_t>(p)];
        if (j < 0 || j >= ntot || m->cone_count[j] != 0) {
            if (printlevel >= 200) dlog("\nMPS Reader: Invalid cone mark.");
            return KXERR_BAD_MODEL_FILE;
        }
        m->cone_count[j] = 1;
    }
    return 0;
}

namespace {

/* Adds the pool objectives of the list; failures are logged, never returned
 * except for a NULL list. */
int kxi_add_objpool_list(KXmodel m, std::vector<MpsPoolEntry> *list, const char *who, int printlevel) {
    if (list == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    for (size_t i = 0; i < list->size(); ++i) {
        MpsPoolEntry &e = (*list)[i];
        if (e.rank < 0) continue;
        const int rc = KXaddObjPool(m, e.coef.data(), e.sense, e.rank, e.reltol);
        if (rc != 0) {
            if (printlevel > 0) {
                KXlogmod(m, 1, "\nWarning: %s failed to add obj %d to pool, error:%d", who, static_cast<int>(i), rc);
                KXfreeObjPool(m);
                KXlogmod(m, 1, "\nWarning: %s removed all objectives in the pool", who);
            }
            return 0;
        }
        int r = KXsetObjPoolParam(m, static_cast<int>(i), 11074, e.weight);
        if (r != 0)
            KXlogmod(m, 1, "\nWarning: %s failed to set Obj[%d].KX_DINFO_OBJWEIGHT=%g, error:%d", who,
                     static_cast<int>(i), e.weight, r);
        r = KXsetObjPoolParam(m, static_cast<int>(i), 11077, e.abstol);
        if (r != 0)
            KXlogmod(m, 1, "\nWarning: %s failed to set Obj[%d].KX_DINFO_OBJABSTOL=%g, error:%d", who,
                     static_cast<int>(i), e.abstol, r);
    }
    return 0;
}

} // namespace

int MpsReader::load_extras() {
    int rc = 0;
    /* quadratic terms; those of dropped N rows are left out */
    size_t w = 0;
    for (size_t k = 0; k < qRows.size(); ++k) {
        if (qRows[k] == -2) continue;
        qRows[w] = qRows[k];
        qC1[w] = qC1[k];
        qC2[w] = qC2[k];
        qVals[w] = qVals[k];
        ++w;
    }
    if (w > 0) {
        rc = KXloadQCData(m, static_cast<int>(w), qRows.data(), qC1.data(), qC2.data(), qVals.data());
        if (rc != 0) return rc;
    }
    const int linear = (m->nlp_nnz == 0 && m->n_nlp_obj == 0) ? 1 : 0;
    rc = KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARITY, linear);
    if (rc != 0) return rc;
    /* cones after the quadratic terms: the quadratic loader refuses a model
     * that holds cones */
    if (!coneType.empty()) {
        rc = load_cones(m->n_vars);
        if (rc != 0) return rc;
        rc = KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cones.names);
        if (rc != 0) return rc;
    }
    if (!poolList.empty()) {
        const int r = kxi_add_objpool_list(m, &poolList, "MPS reader", printlevel);
        if (r != 0) {
            KXlogmod(m, 1, "\nWarning: MPS reader failed to add %d objs to objpool (ierr:%d)..",
                     static_cast<int>(poolList.size()), r);
        } else {
            const MpsPoolEntry &e0 = poolList[0];
            if (m->obj_pool != nullptr) {
                if ((rc = KXsetObjPoolParam(m, 0, 11077, e0.abstol)) != 0) return rc;
                if ((rc = KXsetObjPoolParam(m, 0, 11076, e0.reltol)) != 0) return rc;
                if ((rc = KXsetObjPoolParam(m, 0, 11074, e0.weight)) != 0) return rc;
            }
        }
    }
    if (indList != nullptr) {
        const int ni = vector_len(indList);
        std::vector<int> ir(static_cast<size_t>(ni) + 1), ic(static_cast<size_t>(ni) + 1), iv(static_cast<size_t>(ni) + 1);
        for (int k = 0; k < ni; ++k) {
            const IndRec *r = static_cast<const IndRec *>(vector_get(indList, k));
            ir[static_cast<size_t>(k)] = r->row;
            ic[static_cast<size_t>(k)] = r->col;
            iv[static_cast<size_t>(k)] = r->val;
        }
        rc = KXloadIndData(m, ni, ir.data(), ic.data(), iv.data());
        if (rc != 0) return rc;
    }
    return 0;
}

extern "C" int KXreadMPSFileFR(KXmodel model, const char *path, int fileType, int objIndex, int keepN) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    MpsReader r;
    r.m = model;
    r.env = model->env;
    r.path = path;
    r.freeform = fileType == 0 || fileType == 2;
    r.bindef = fileType == 2 || fileType == 3;
    r.objIndex = objIndex;
    r.keep = keepN;
    r.start = lt_get_realtime();
    const bool formatted = fileType == 1 || fileType == 3;
    KXlogmod(model, KXI_max_printlevel(model), "\nReading %s in MPS format (%s)", path,
             formatted ? "formatted" : "unformatted");
    {
        char folderName[256] = {0}, fileName[1024] = {0}, folderPath[1024] = {0};
        if (std::strlen(path) < sizeof(fileName)) {
            KXbreakPathName(path, folderName, fileName, folderPath);
            std::snprintf(model->modelFileName, sizeof(model->modelFileName), "%.255s", fileName);
            std::snprintf(model->modelSource, sizeof(model->modelSource), "%.255s", folderPath);
        }
    }
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &r.printlevel);
    model->file_err_line = 0;
    KXI_Free(&model->file_err_text);
    const int oldSense = model->obj_sense;
    int rc = 0;
    try {
        rc = r.run();
    } catch (const std::bad_alloc &) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0) {
        if (r.printlevel >= 200) {
            lt_time now = lt_get_realtime();
            r.dlog("\nMPS Reader: Completed successfully... (%.2f secs)\n", lt_get_dsec(lt_diff_time(&now, &r.start)));
        }
        lt_time now = lt_get_realtime();
        KXlogmod(model, KXI_max_printlevel(model), "\nProcessed %d lines in MPS format (%.2f secs).", r.linesDone,
                 lt_get_dsec(lt_diff_time(&now, &r.start)));
        KXI_LoadIntStats(model);
        KXI_LoadQCPStats(model);
        KXI_LoadSETStats(model);
        return KXI_LoadSEMIStats(model);
    }
    if (rc == KXERR_BAD_MODEL_FILE) r.record_error_line();
    char msg[KX_MAX_ERRMSG_LENGTH];
    msg[0] = '\0';
    KXgetErrorMessage(model->env, rc, msg);
    r.dlog("\nMPS Reader: %s", msg);
    if (r.printlevel >= 200) {
        r.dlog("\nMPS Reader:");
        if (r.inPass2) {
            lt_time now = lt_get_realtime();
            r.dlog("\nMPS Reader: processed %8u lines (state %u) in %.2f secs", r.linesDone, r.state,
                   lt_get_dsec(lt_diff_time(&now, &r.start)));
        }
    }
    /* a failed read leaves the model empty; the error line stays */
    const int errLine = model->file_err_line;
    char *errText = model->file_err_text;
    model->file_err_text = nullptr;
    kxi_model_reset(model);
    model->obj_sense = oldSense;
    KXI_Free(&model->file_err_text);
    model->file_err_line = errLine;
    model->file_err_text = errText;
    return rc;
}

extern "C" int KXreadMPSFile(KXmodel model, const char *path, int fileType) {
    return KXreadMPSFileFR(model, path, fileType, 0, 0);
}
