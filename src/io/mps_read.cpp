// MPS reader: driver, section state machine, LP sections and assembly.
#include "io/mps_read_int.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "env/env.h"
#include "env/memory.h"
#include "env/strings.h"
#include "env/timer.h"
#include "io/file_util.h"
#include "io/mps.h"
#include "io/vector.h"
#include "model/model_lifecycle.h"
#include "model/model_stats.h"
#include "model/ranged_rows.h"

bool mps_kw(const char *text, const char *word) {
    return text != nullptr && std::strncmp(text, word, std::strlen(word)) == 0;
}

bool mps_quad_header(const char *t) {
    return mps_kw(t, "QMATRIX") || mps_kw(t, "QSECTION") || mps_kw(t, "QCMATRIX") || mps_kw(t, "QUADS") ||
           mps_kw(t, "QUADOBJ");
}

int mps_number(const char *text, double *value) {
    if (text == nullptr || KXI_IsNumber(text) != 0) return KXERR_BAD_MODEL_FILE;
    while (*text == ' ') ++text;
    char buf[MPS_LINE_MAX + 1];
    size_t n = 0;
    for (; text[n] != '\0' && n < MPS_LINE_MAX; ++n) buf[n] = (text[n] == 'd' || text[n] == 'D') ? 'e' : text[n];
    buf[n] = '\0';
    if (n == 0) return KXERR_BAD_MODEL_FILE;
    char *end = nullptr;
    const double v = std::strtod(buf, &end);
    if (end == buf || *end != '\0') return KXERR_BAD_MODEL_FILE;
    *value = v;
    return 0;
}

int MpsNames::init(unsigned expected) {
    KXclearHashTable(&tab);
    ready = true;
    return HashTable_Initialize(&tab, &names, &pool, expected);
}

void MpsNames::release() {
    HashTable_Delete(&tab);
    KXI_Free(&names);
    KXI_Free(&pool);
    KXclearHashTable(&tab);
    ready = false;
}

MpsReader::~MpsReader() {
    rows.release();
    cols.release();
    cones.release();
    dropped.release();
    if (indList != nullptr) {
        for (int k = 0; k < vector_len(indList); ++k) std::free(vector_get(indList, k));
        vector_free(&indList);
    }
    mps_chunk_free(&chunk);
    if (stream != nullptr) kxs_fclose(env, stream);
    if (file != nullptr) std::fclose(file);
}

void MpsReader::dlog(const char *fmt, ...) {
    if (m->log_relay == nullptr) return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    m->log_relay(m, buf, m->log_data);
}

void MpsReader::record_error_line() {
    KXI_Free(&m->file_err_text);
    m->file_err_line = chunk.lines;
    const int64_t len = line.length < MPS_LINE_MAX ? line.length : MPS_LINE_MAX;
    char *text = nullptr;
    if (CharMalloc(&text, static_cast<uint64_t>(len) + 1, __FILE__, __LINE__) != 0) return;
    if (line.origin != nullptr && len > 0) std::memcpy(text, line.origin, static_cast<size_t>(len));
    text[len] = '\0';
    m->file_err_text = text;
    if (printlevel >= 200) dlog("\nMPS Reader: Last line processed: %s", text);
}

int MpsReader::open_file() {
    const size_t len = std::strlen(path);
    const bool gz = len >= 4 && path[len - 3] == '.' && (path[len - 2] == 'g' || path[len - 2] == 'G') &&
                    (path[len - 1] == 'z' || path[len - 1] == 'Z');
    if (gz) stream = kxs_fopen(env, path, "r");
    else file = std::fopen(path, "r");
    if (stream == nullptr && file == nullptr) return KXERR_CANNOT_OPEN_FILE;
    return mps_chunk_init(&chunk);
}

/* Reads the next significant line; 0 with chunk.next NULL at the end. */
int MpsReader::next_line() {
    const int r = stream != nullptr ? KXI_GetLineGz(env, stream, &chunk, &line) : KXI_GetLine(file, &chunk, &line);
    if (r != 0) return KXERR_CANNOT_OPEN_FILE;
    if (chunk.next != nullptr && line.length > MPS_LINE_MAX) return KXERR_BAD_MODEL_FILE;
    return 0;
}

int MpsReader::fields() {
    if (!freeform) {
        KXI_GetFormattedFields(&line);
        return 0;
    }
    return KXI_GetUnformattedTokens(&line, state);
}

namespace {
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/* The row type of a ROWS line: field 1's first character, or its second
 * when the first is a blank. */
char row_type_of(const char *f1) {
    if (f1 == nullptr) return '\0';
    char t = f1[0] == ' ' ? f1[1] : f1[0];
    if (t >= 'a' && t <= 'z') t = static_cast<char>(t - 'a' + 'A');
    return t;
}
} // namespace

int MpsReader::pool_entry_from_line() {
    MpsPoolEntry e;
    e.rowpos = rowLines;
    double v = 0;
    char **f = line.field;
    if (mps_number(f[2], &v) != 0) return KXERR_BAD_MODEL_FILE;
    e.rank = static_cast<int>(v);
    if (f[3] != nullptr) {
        if (mps_number(f[3], &e.weight) != 0) return KXERR_BAD_MODEL_FILE;
    }
    if (f[4] != nullptr) {
        if (mps_number(f[4], &e.abstol) != 0) return KXERR_BAD_MODEL_FILE;
    }
    if (f[5] != nullptr) {
        if (mps_number(f[5], &e.reltol) != 0) return KXERR_BAD_MODEL_FILE;
    }
    if (freeform && f[6] != nullptr) {
        if (mps_number(f[6], &v) != 0) return KXERR_BAD_MODEL_FILE;
        e.sense = static_cast<int>(v);
    }
    poolList.push_back(std::move(e));
    return 0;
}

int MpsReader::first_pass() {
    state = MPS_S_NAME;
    int openSets = 0;
    std::string prev;
    bool hasPrev = false;
    for (;;) {
        int rc = next_line();
        if (rc != 0) return rc;
        if (chunk.next == nullptr) return 0;
        fields(); /* token errors are reported by the second pass */
        char **f = line.field;
        const bool header = is_letter(line.text[0]);
        const char *f1 = f[0];
        if (state == MPS_S_ROWS && !mps_kw(f1, "COLUMNS")) {
            const char t = row_type_of(f1);
            if (t == 'N' && f[2] != nullptr) {
                rc = pool_entry_from_line();
                if (rc != 0) return rc;
            }
            cRows++;
            rowLines++;
            continue;
        }
        if (header) {
            if (mps_kw(f1, "NAME")) state = MPS_S_AFTERNAME;
            else if (mps_kw(f1, "OBJSENSE")) state = MPS_S_OBJSENSE;
            else if (mps_kw(f1, "ROWS")) state = MPS_S_ROWS;
            else if (mps_kw(f1, "COLUMNS")) state = MPS_S_COLUMNS;
            else if (mps_kw(f1, "RHS")) state = MPS_S_RHS;
            else if (mps_kw(f1, "RANGES")) state = MPS_S_RANGES;
            else if (mps_kw(f1, "BOUNDS")) state = MPS_S_BOUNDS;
            else if (mps_quad_header(f1)) state = MPS_S_QUAD;
            else if (mps_kw(f1, "CSECTION")) {
                state = MPS_S_CSECTION;
                cCones++;
            } else if (mps_kw(f1, "INDICATORS")) state = MPS_S_INDICATORS;
            else if (mps_kw(f1, "ENDATA")) return 0;
            continue;
        }
        switch (state) {
        case MPS_S_COLUMNS:
            if (mps_kw(f[2], "'MARKER'")) {
                const bool s12 = mps_kw(f1, "S1") || mps_kw(f1, "S2");
                if (mps_kw(f[4], "'SOSEND'")) {
                    if (openSets == 0) return KXERR_BAD_MODEL_FILE;
                    openSets--;
                } else if (mps_kw(f[4], "'SOSORG'") || s12) {
                    cSets++;
                    openSets++;
                }
            } else if (f[1] != nullptr) {
                if (!hasPrev || prev != f[1]) {
                    cCols++;
                    prev = f[1];
                    hasPrev = true;
                    cSetNnz += openSets;
                }
                cNnz += (f[3] != nullptr) + (f[5] != nullptr);
            }
            break;
        case MPS_S_CSECTION: cConeNnz++; break;
        case MPS_S_QUAD: cQuad++; break;
        default: break;
        }
    }
}

int MpsReader::run() {
    int rc = open_file();
    if (rc != 0) return rc;
    rc = first_pass();
    if (rc != 0) return rc;
    if (printlevel >= 200) {
        lt_time now = lt_get_realtime();
        dlog("\nMPS Reader: Initial pass completed in %.2f secs.", lt_get_dsec(lt_diff_time(&now, &start)));
        dlog("\nMPS Reader: Found %u rows, %u columns, %u nonzs", cRows, cCols, cNnz);
        if (cCones > 0) dlog("\nMPS Reader: Found %u cones, %u cone nonzs", cCones, cConeNnz);
        if (cSets > 0) dlog("\nMPS Reader: Found %u sets, %u set nonzs", cSets, cSetNnz);
        if (!poolList.empty()) KXlogmod(m, 1, "\nMPS Reader: Found %u objectives", static_cast<unsigned>(poolList.size()));
        dlog("\nMPS Reader:");
    }
    /* between the passes */
    if (stream != nullptr) kxs_rewind(stream);
    else std::rewind(file);
    mps_chunk_reset(&chunk);
    if ((rc = dropped.init(10)) != 0) return rc;
    if ((rc = rows.init(static_cast<unsigned>(cRows))) != 0) return rc;
    if (cCones > 0 && (rc = cones.init(static_cast<unsigned>(cCones))) != 0) return rc;
    rowType.reserve(static_cast<size_t>(cRows));
    rngCount.assign(static_cast<size_t>(cRows) + 1, 0);
    coneBeg.push_back(0);
    coneCols.reserve(static_cast<size_t>(cConeNnz));
    coneType.reserve(static_cast<size_t>(cCones));
    setType.reserve(static_cast<size_t>(cSets));
    setMembers.reserve(static_cast<size_t>(cSetNnz));
    rowLines = 0;
    inPass2 = true;
    return second_pass();
}

int MpsReader::second_pass() {
    state = MPS_S_NAME;
    for (;;) {
        int rc = next_line();
        if (rc != 0) return rc;
        if (chunk.next == nullptr) {
            if (printlevel >= 200) dlog("\nMPS Reader: Unexpected end of file. ENDATA section missing.");
            return KXERR_BAD_MODEL_FILE;
        }
        rc = fields();
        if (rc == 0) {
            if (printlevel > 200) {
                char echo[1024];
                int at = std::snprintf(echo, sizeof(echo), "\nline%07d:", chunk.lines);
                for (int k = 0; k < 7 && at < 900; ++k)
                    if (line.field[k]) at += std::snprintf(echo + at, sizeof(echo) - static_cast<size_t>(at), "%s ", line.field[k]);
                dlog("%s", echo);
            }
            rc = handle_line();
        }
        linesDone++;
        if (rc != 0) return rc;
        if (printlevel > 200 && linesDone % 5000 == 0) {
            lt_time now = lt_get_realtime();
            dlog("\nMPS Reader: processed %8u lines (state %u) in %.2f secs", linesDone, state,
                 lt_get_dsec(lt_diff_time(&now, &start)));
        }
        if (state == MPS_S_ENDATA) return assemble();
    }
}

int MpsReader::handle_line() {
    char **f = line.field;
    switch (state) {
    case MPS_S_NAME:
        if (!mps_kw(f[0], "NAME")) return KXERR_BAD_MODEL_FILE;
        if (f[2] != nullptr) {
            title = f[2];
            haveTitle = true;
        }
        state = MPS_S_AFTERNAME;
        return 0;
    case MPS_S_AFTERNAME:
        if (mps_kw(f[0], "ROWS")) {
            sense = 1;
            state = MPS_S_ROWS;
        } else if (mps_kw(f[0], "OBJSENSE")) {
            state = MPS_S_OBJSENSE;
            return sense_on_header();
        } else {
            return KXERR_BAD_MODEL_FILE;
        }
        return 0;
    case MPS_S_OBJSENSE:
        if (mps_kw(f[0], "ROWS")) {
            state = MPS_S_ROWS;
            return 0;
        }
        if (mps_kw(f[1], "MAX")) sense = -1;
        else if (mps_kw(f[1], "MIN")) sense = 1;
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    case MPS_S_ROWS: return state_rows();
    case MPS_S_COLUMNS: return state_columns();
    case MPS_S_RHS: return state_rhs();
    case MPS_S_RANGES: return state_ranges();
    case MPS_S_BOUNDS: return state_bounds();
    case MPS_S_QUAD: return state_quad();
    case MPS_S_CSECTION: return state_csection();
    case MPS_S_INDICATORS: return state_indicators();
    default: return KXERR_INTERNAL_ERROR;
    }
}

/* "OBJSENSE MAX" (or MAXIMIZE, MIN, MINIMIZE) on the header line gives the
 * sense as a following "MAX" or "MIN" line would; a later line still may. */
int MpsReader::sense_on_header() {
    const char *word = nullptr;
    if (freeform) {
        word = line.field[1];
    } else {
        /* the fixed-form header is one field up to column 22 */
        word = line.field[0] + 8;
        while (*word && !(*word == ' ' || *word == '\t')) ++word;
        while (*word == ' ' || *word == '\t') ++word;
        if (*word == '\0') word = nullptr;
    }
    if (word == nullptr) return 0;
    if (mps_kw(word, "MAX")) sense = -1;
    else if (mps_kw(word, "MIN")) sense = 1;
    else return KXERR_BAD_MODEL_FILE;
    return 0;
}

int MpsReader::state_rows() {
    char **f = line.field;
    if (mps_kw(f[0], "COLUMNS")) {
        const size_t nr = rowType.size();
        rhs.assign(nr, 0.0);
        rng.assign(nr, 0.0);
        rowIdx.reserve(static_cast<size_t>(cNnz));
        vals.reserve(static_cast<size_t>(cNnz));
        colBeg.reserve(static_cast<size_t>(cCols) + 1);
        obj.reserve(static_cast<size_t>(cCols));
        colType.reserve(static_cast<size_t>(cCols));
        for (auto &e : poolList) e.coef.reserve(static_cast<size_t>(cCols));
        const int rc = cols.init(static_cast<unsigned>(cCols));
        if (rc != 0) return rc;
        state = MPS_S_COLUMNS;
        return 0;
    }
    if (f[0] == nullptr || f[1] == nullptr) return KXERR_BAD_MODEL_FILE;
    const char t = row_type_of(f[0]);
    const int pos = rowLines++;
    if (t == 'E' || t == 'G' || t == 'L') {
        const int r = rows.insert(f[1], 0);
        if (r == HASH_INSERT_NOMEM) return KXERR_OUT_OF_MEMORY;
        if (r < 0) return KXERR_BAD_MODEL_FILE;
        rowType.push_back(t);
        return 0;
    }
    if (t != 'N') return KXERR_BAD_MODEL_FILE;
    const int which = nN++;
    if (!haveObj && which == objIndex) {
        objName = f[1];
        haveObj = true;
        return 0;
    }
    if (keep) {
        const int r = rows.insert(f[1], 0);
        if (r == HASH_INSERT_NOMEM) return KXERR_OUT_OF_MEMORY;
        if (r < 0) return KXERR_BAD_MODEL_FILE;
        rowType.push_back('N');
        return 0;
    }
    int entry = -1;
    for (size_t k = 0; k < poolList.size(); ++k)
        if (poolList[k].rowpos == pos) entry = static_cast<int>(k);
    const int r = dropped.insert(f[1], entry);
    if (r == HASH_INSERT_NOMEM) return KXERR_OUT_OF_MEMORY;
    if (r < 0) return KXERR_BAD_MODEL_FILE;
    return 0;
}

int MpsReader::add_column(const char *name) {
    const int j = ncols();
    const int r = cols.insert(name, j);
    if (r == HASH_INSERT_NOMEM) return KXERR_OUT_OF_MEMORY;
    if (r < 0) return KXERR_BAD_MODEL_FILE;
    colBeg.push_back(static_cast<int>(vals.size()));
    obj.push_back(0.0);
    colType.push_back(intState == 0 ? 'C' : (intState == 1 ? 'I' : 'Z'));
    for (auto &e : poolList) e.coef.push_back(0.0);
    if (columnsDone) {
        lower.push_back(0.0);
        upper.push_back(KXI_INF);
        colType.back() = 'C';
    }
    return 0;
}

int MpsReader::state_columns() {
    char **f = line.field;
    const bool header = is_letter(line.text[0]);
    if (f[0] != nullptr && !header) {
        const bool s12 = mps_kw(f[0], "S1") || mps_kw(f[0], "S2");
        if (s12 && mps_kw(f[2], "'MARKER'") && mps_kw(f[4], "'SOSORG'")) {
            if (openSet < 0) {
                setType.push_back(static_cast<char>(f[0][1] - '0'));
                openSet = static_cast<int>(setType.size()) - 1;
            }
            return 0;
        }
        if (s12 && mps_kw(f[2], "'MARKER'") && mps_kw(f[4], "'SOSEND'")) {
            openSet = -1;
            return 0;
        }
        return KXERR_BAD_MODEL_FILE;
    }
    if (f[0] != nullptr) {
        int rc = 0;
        if (mps_kw(f[0], "RHS")) state = MPS_S_RHS;
        else if (mps_quad_header(f[0])) {
            state = MPS_S_QUAD;
            rc = finish_columns();
            return rc != 0 ? rc : check_qmatrix();
        } else if (mps_kw(f[0], "CSECTION")) {
            state = MPS_S_CSECTION;
            rc = finish_columns();
            return rc != 0 ? rc : check_csection();
        } else return KXERR_BAD_MODEL_FILE;
        return finish_columns();
    }
    if (f[2] == nullptr) return KXERR_BAD_MODEL_FILE;
    if (mps_kw(f[2], "'MARKER'")) {
        if (mps_kw(f[4], "'SOSEND'")) {
            openSet = -1;
        } else if (mps_kw(f[4], "'SOSORG'")) {
            if (openSet < 0) {
                setType.push_back(static_cast<char>(bindef ? 1 : 3));
                openSet = static_cast<int>(setType.size()) - 1;
            }
        } else if (mps_kw(f[4], "'INTORG'")) {
            intState = bindef ? 2 : 1;
        } else {
            intState = 0;
        }
        return 0;
    }
    if (f[1] == nullptr || f[3] == nullptr) return KXERR_BAD_MODEL_FILE;
    double v1 = 0, v2 = 0;
    if (mps_number(f[3], &v1) != 0) return KXERR_BAD_MODEL_FILE;
    if (!havePrev || prevCol != f[1]) {
        const int rc = add_column(f[1]);
        if (rc != 0) return rc;
        prevCol = f[1];
        havePrev = true;
        if (openSet >= 0) setMembers.emplace_back(ncols() - 1, openSet);
    }
    if (f[5] != nullptr && mps_number(f[5], &v2) != 0) return KXERR_BAD_MODEL_FILE;
    if ((f[4] == nullptr) != (f[5] == nullptr)) return KXERR_BAD_MODEL_FILE;
    const int j = ncols() - 1;
    const char *rowsOf[2] = {f[2], f[4]};
    const double valsOf[2] = {v1, v2};
    for (int k = 0; k < 2; ++k) {
        const char *rn = rowsOf[k];
        if (rn == nullptr) continue;
        int value = 0;
        const int i = rows.find(rn);
        if (i >= 0) {
            rowIdx.push_back(i);
            vals.push_back(valsOf[k]);
        } else if (haveObj && objName == rn) {
            obj[static_cast<size_t>(j)] = valsOf[k];
        } else if (dropped.find(rn, &value) >= 0) {
            if (value >= 0) poolList[static_cast<size_t>(value)].coef[static_cast<size_t>(j)] = valsOf[k];
        } else {
            return KXERR_BAD_MODEL_FILE;
        }
    }
    return 0;
}

int MpsReader::finish_columns() {
    if (columnsDone) return 0;
    columnsDone = true;
    const size_t n = colType.size();
    lower.assign(n, 0.0);
    upper.resize(n);
    for (size_t j = 0; j < n; ++j) upper[j] = colType[j] == 'Z' ? 1.0 : KXI_INF;
    return 0;
}

/* The set-name rule of RHS, RANGES and BOUNDS: true when the line is skipped. */
bool MpsReader::set_name_skips(std::string &stored, bool &have) {
    const char *f2 = line.field[1];
    if (!have) {
        stored = f2 != nullptr ? f2 : "        ";
        have = true;
        return false;
    }
    if (f2 != nullptr) return stored != f2;
    return stored.find_first_not_of(' ') != std::string::npos;
}

int MpsReader::rhs_value(const char *row, const char *value) {
    double v = 0;
    const int i = rows.find(row);
    if (i >= 0) {
        if (mps_number(value, &v) != 0) return KXERR_BAD_MODEL_FILE;
        rhs[static_cast<size_t>(i)] = v;
        return 0;
    }
    if (dropped.find(row) >= 0) return 0;
    if (haveObj && objName == row) {
        if (mps_number(value, &v) != 0) return KXERR_BAD_MODEL_FILE;
        objConst = 0.0 - v; /* an RHS of 0 gives +0, not -0 */
        if (printlevel > 0)
            dlog("\nMPS Warning: Objective function has a constant term of %g\nMPS Warning: KORVA API accounts for "
                 "this term when reporting the objective value.\nMPS Warning: Third-party solvers may ignore such "
                 "constant terms.\n",
                 -v);
        return 0;
    }
    return KXERR_BAD_MODEL_FILE;
}

int MpsReader::state_rhs() {
    char **f = line.field;
    if (f[0] != nullptr) {
        if (mps_kw(f[0], "RANGES")) state = MPS_S_RANGES;
        else if (mps_kw(f[0], "INDICATORS")) state = MPS_S_INDICATORS;
        else if (mps_kw(f[0], "BOUNDS")) state = MPS_S_BOUNDS;
        else if (mps_quad_header(f[0])) {
            if (quadDone) return KXERR_BAD_MODEL_FILE;
            state = MPS_S_QUAD;
            return check_qmatrix();
        } else if (mps_kw(f[0], "CSECTION")) {
            state = MPS_S_CSECTION;
            return check_csection();
        } else if (mps_kw(f[0], "ENDATA")) state = MPS_S_ENDATA;
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    }
    if (f[2] == nullptr || f[3] == nullptr) return KXERR_BAD_MODEL_FILE;
    if ((f[4] == nullptr) != (f[5] == nullptr)) return KXERR_BAD_MODEL_FILE;
    if (set_name_skips(rhsSet, haveRhsSet)) return 0;
    int rc = rhs_value(f[2], f[3]);
    if (rc == 0 && f[4] != nullptr) rc = rhs_value(f[4], f[5]);
    return rc;
}

int MpsReader::state_ranges() {
    char **f = line.field;
    if (f[2] == nullptr || f[3] == nullptr || is_letter(line.text[0])) {
        const char *k = f[0];
        if (mps_kw(k, "BOUNDS")) state = MPS_S_BOUNDS;
        else if (mps_kw(k, "QSECTION") || mps_kw(k, "QMATRIX") || mps_kw(k, "QUADOBJ") || mps_kw(k, "QCMATRIX") ||
                 mps_kw(k, "QUADS")) {
            if (quadDone) return KXERR_BAD_MODEL_FILE;
            state = MPS_S_QUAD;
            return check_qmatrix();
        } else if (mps_kw(k, "CSECTION")) {
            state = MPS_S_CSECTION;
            return check_csection();
        } else if (mps_kw(k, "INDICATORS")) state = MPS_S_INDICATORS;
        else if (mps_kw(k, "ENDATA")) state = MPS_S_ENDATA;
        return 0;
    }
    if ((f[4] == nullptr) != (f[5] == nullptr)) return KXERR_BAD_MODEL_FILE;
    if (set_name_skips(rngSet, haveRngSet)) return 0;
    const char *rn[2] = {f[2], f[4]};
    const char *vt[2] = {f[3], f[5]};
    for (int k = 0; k < 2; ++k) {
        if (rn[k] == nullptr) continue;
        const int i = rows.find(rn[k]);
        double v = 0;
        if (i < 0 || rowType[static_cast<size_t>(i)] == 'N' || mps_number(vt[k], &v) != 0)
            return KXERR_BAD_MODEL_FILE; /* no ranges on free rows */
        rng[static_cast<size_t>(i)] = v;
        rngCount[static_cast<size_t>(i)]++;
    }
    return 0;
}

int MpsReader::state_bounds() {
    char **f = line.field;
    if (!(f[0] != nullptr && f[2] != nullptr && !is_letter(line.text[0]))) {
        const char *k = f[0];
        if (mps_quad_header(k)) {
            if (quadDone) return KXERR_BAD_MODEL_FILE;
            state = MPS_S_QUAD;
            return check_qmatrix();
        }
        if (mps_kw(k, "CSECTION")) {
            state = MPS_S_CSECTION;
            return check_csection();
        }
        if (mps_kw(k, "INDICATORS")) state = MPS_S_INDICATORS;
        else if (mps_kw(k, "ENDATA")) state = MPS_S_ENDATA;
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    }
    if (set_name_skips(bndSet, haveBndSet)) return 0;
    int j = cols.find(f[2]);
    if (j < 0) {
        const int rc = add_column(f[2]);
        if (rc != 0) return rc;
        j = ncols() - 1;
    }
    const size_t J = static_cast<size_t>(j);
    double v = 0;
    if (f[3] != nullptr && mps_number(f[3], &v) != 0) return KXERR_BAD_MODEL_FILE;
    const bool isSc = haveSc && J < scIndex.size() && scIndex[J] > 0;
    const double inf = env->envInfinity;
    const char *bt = f[0];
    auto is = [&](const char *w) { return std::strcmp(bt, w) == 0; };
    if (is("SC")) {
        if (f[3] == nullptr || v == 0.0) {
            lower[J] = upper[J] = 0.0;
            return 0;
        }
        if (v < 0) return KXERR_BAD_MODEL_FILE;
        if (!haveSc) haveSc = true;
        if (scIndex.size() < colType.size()) {
            scIndex.resize(colType.size(), 0);
            scLower.resize(colType.size(), 0.0);
        }
        const double lo = std::min(std::min(lower[J], v), 1.0);
        if (scIndex[J] == 0) {
            scList.push_back(j);
            scIndex[J] = static_cast<int>(scList.size());
        }
        upper[J] = v;
        scLower[J] = lo;
        lower[J] = 0.0;
        return 0;
    }
    if (isSc && (is("UP") || is("FX") || is("FR") || is("MI") || is("PL") || is("BV") || is("UI")))
        return KXERR_BAD_MODEL_FILE;
    bool general = false;
    if (is("LO")) {
        if (isSc) {
            if (v < 0) return KXERR_BAD_MODEL_FILE;
            scLower[J] = v;
        } else lower[J] = v;
        general = true;
    } else if (is("UP")) {
        upper[J] = v > 1e28 ? KXI_INF : v;
        if (v < 0 && lower[J] == 0.0 && printlevel > 0)
            KXlogmod(m, 1, "\nMPS Warning: negative upper bound %g on column '%s' leaves its lower bound 0", v, f[2]);
        general = true;
    } else if (is("FX")) {
        lower[J] = upper[J] = v;
        general = true;
    } else if (is("FR")) {
        lower[J] = -inf;
        upper[J] = inf;
        general = true;
    } else if (is("MI")) {
        lower[J] = -inf;
        general = true;
    } else if (is("PL")) {
        upper[J] = inf;
        general = true;
    } else if (is("BV")) {
        lower[J] = 0.0;
        upper[J] = 1.0;
        colType[J] = 'B';
    } else if (is("LI")) {
        const double r = v - std::floor(v) >= 1e-15 ? std::floor(v) : v;
        if (isSc) {
            if (r < 0) return KXERR_BAD_MODEL_FILE;
            scLower[J] = r;
        } else lower[J] = r;
        colType[J] = 'I';
    } else if (is("UI")) {
        double r = v;
        if (v - std::floor(v) >= 1e-15) r = std::ceil(v);
        upper[J] = r;
        colType[J] = 'I';
    }
    if (general && colType[J] == 'Z') colType[J] = 'I';
    return 0;
}

int MpsReader::assemble() {
    const int n = ncols();
    const int mrows = static_cast<int>(rowType.size());
    finish_columns();
    /* repeated rows of a column: the first entry stays */
    std::vector<int> colLen(static_cast<size_t>(n) + 64, 0);
    colBeg.push_back(static_cast<int>(vals.size()));
    {
        std::vector<int> mark(static_cast<size_t>(mrows) + 1, -1);
        for (int j = 0; j < n; ++j) {
            int w = colBeg[static_cast<size_t>(j)];
            for (int p = colBeg[static_cast<size_t>(j)]; p < colBeg[static_cast<size_t>(j) + 1]; ++p) {
                const int i = rowIdx[static_cast<size_t>(p)];
                if (mark[static_cast<size_t>(i)] == j) continue;
                mark[static_cast<size_t>(i)] = j;
                rowIdx[static_cast<size_t>(w)] = i;
                vals[static_cast<size_t>(w)] = vals[static_cast<size_t>(p)];
                ++w;
            }
            colLen[static_cast<size_t>(j)] = w - colBeg[static_cast<size_t>(j)];
        }
    }
    for (int j = 0; j < n; ++j)
        if (colType[static_cast<size_t>(j)] == 'Z')
            colType[static_cast<size_t>(j)] =
                (lower[static_cast<size_t>(j)] == 0.0 && upper[static_cast<size_t>(j)] == 1.0) ? 'B' : 'I';
    colBeg.pop_back();
    const int ntot = static_cast<int>(colBeg.size());
    colBeg.push_back(static_cast<int>(vals.size()));
    colLen.resize(static_cast<size_t>(ntot) + 1);
    int nnz = 0;
    for (int j = 0; j < ntot; ++j) nnz += colLen[static_cast<size_t>(j)];
    rowType.push_back('\0');
    rhs.resize(static_cast<size_t>(mrows) + 1);
    if (vals.empty()) {
        vals.push_back(0.0);
        rowIdx.push_back(0);
    }
    int rc = KXloadLPData(m, mrows, ntot, sense, objConst, obj.data(), rhs.data(), rowType.data(), nnz, colBeg.data(),
                          colLen.data(), vals.data(), rowIdx.data(), lower.data(), upper.data());
    if (rc != 0) return rc;
    /* column types */
    bool anyInt = false;
    for (char t : colType) anyInt = anyInt || t != 'C';
    if (anyInt) {
        if (CharMalloc(&m->var_type, static_cast<uint64_t>(m->n_vars_cap) + 1, __FILE__, __LINE__) != 0)
            return KXERR_OUT_OF_MEMORY;
        std::memcpy(m->var_type, colType.data(), static_cast<size_t>(ntot));
        m->var_type[ntot] = '\0';
    }
    /* sets, grouped by set in file order */
    if (!setType.empty() && !setMembers.empty()) {
        const int ns = static_cast<int>(setType.size());
        const int nm = static_cast<int>(setMembers.size());
        if (CharMalloc(&m->set_type, static_cast<uint64_t>(ns), __FILE__, __LINE__) ||
            IntCalloc(&m->set_beg, static_cast<uint64_t>(ns) + 1, __FILE__, __LINE__) ||
            IntCalloc(&m->set_len, static_cast<uint64_t>(ns), __FILE__, __LINE__) ||
            IntMalloc(&m->set_cols, static_cast<uint64_t>(nm), __FILE__, __LINE__) ||
            IntCalloc(&m->set_card, static_cast<uint64_t>(ns), __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        std::memcpy(m->set_type, setType.data(), static_cast<size_t>(ns));
        for (const auto &pr : setMembers) m->set_len[pr.second]++;
        for (int s = 0; s < ns; ++s) m->set_beg[s + 1] = m->set_beg[s] + m->set_len[s];
        std::vector<int> fill(m->set_beg, m->set_beg + ns);
        for (const auto &pr : setMembers) m->set_cols[fill[static_cast<size_t>(pr.second)]++] = pr.first;
        for (int s = 0; s < ns; ++s) m->set_card[s] = m->set_len[s];
        m->n_sets = m->n_sets_alloc = ns;
        m->set_nnz = m->set_nnz_alloc = nm;
    }
    /* semicontinuous columns: the reader keeps their lower values by column,
     * the model by entry of its list */
    if (!scList.empty()) {
        const int ns = static_cast<int>(scList.size());
        scIndex.resize(static_cast<size_t>(ntot), 0);
        if (IntMalloc(&m->sc_cols, static_cast<uint64_t>(ns), __FILE__, __LINE__) ||
            IntCalloc(&m->sc_pos, static_cast<uint64_t>(std::max(m->n_vars_cap, ntot)) + 1, __FILE__, __LINE__) ||
            DoubleMalloc(&m->sc_lower, static_cast<uint64_t>(ns), __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        for (int k = 0; k < ns; ++k) {
            m->sc_cols[k] = scList[static_cast<size_t>(k)];
            m->sc_lower[k] = scLower[static_cast<size_t>(scList[static_cast<size_t>(k)])];
        }
        std::memcpy(m->sc_pos, scIndex.data(), sizeof(int) * static_cast<size_t>(ntot));
        m->n_sc = ns;
    }
    /* names (those of the cones come with the cones) */
    std::vector<char *> colNames(static_cast<size_t>(ntot));
    for (int j = 0; j < n; ++j) colNames[static_cast<size_t>(j)] = cols.names[j];
    std::vector<char *> rowNames(static_cast<size_t>(mrows) + 1, nullptr);
    for (int i = 0; i < mrows; ++i) rowNames[static_cast<size_t>(i)] = rows.names[i];
    rc = KXloadNameData(m, haveTitle ? title.c_str() : nullptr, haveObj ? objName.c_str() : nullptr,
                        haveRhsSet ? rhsSet.c_str() : nullptr, haveRngSet ? rngSet.c_str() : nullptr,
                        haveBndSet ? bndSet.c_str() : nullptr, mrows > 0 ? rowNames.data() : nullptr,
                        ntot > 0 ? colNames.data() : nullptr, nullptr);
    if (rc != 0) return rc;
    rc = incorporate_ranges();
    if (rc != 0) return rc;
    return load_extras();
}

/* Ranged rows become equality rows with a slack column each; the range
 * values stay in the model. */
int MpsReader::incorporate_ranges() {
    const size_t mrows = rowType.size() - 1; /* behind the terminator */
    bool given = false;
    for (size_t i = 0; i < mrows; ++i) given = given || rngCount[i] > 0;
    if (!given) {
        if (m->stats) m->stats->n_ranged_rows = 0;
        return 0;
    }
    const uint64_t cap = static_cast<uint64_t>(std::max(m->n_cons_cap, m->n_cons)) + 1;
    KXI_Free(&m->row_range);
    if (DoubleCalloc(&m->row_range, cap, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    std::vector<int> flags(mrows + 1, 0);
    for (size_t i = 0; i < mrows; ++i) {
        m->row_range[i] = rng[i];
        flags[i] = rngCount[i];
    }
    const int rc = KXincorporateRanges(m, flags.data());
    if (rc != 0) return rc;
    /* objective-pool vectors cover the slack columns with zeros */
    for (auto &e : poolList) e.coef.resize(static_cast<size_t>(m->n_vars), 0.0);
    return 0;
}
