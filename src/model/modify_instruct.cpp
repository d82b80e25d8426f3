/* The instruction list's share of the model-changing calls.  A model that
 * keeps its rows as instruction lists evaluates them from the list, so new
 * columns, bounds, row types and deletions must reach it too. */
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/modify_instruct.h"
#include "model/modify_rules.h"
#include "nlp/gop_pam.h"
#include "nlp/instruction_data.h"
#include "nlp/instruction_list.h"
#include "simplex/splex_pam.h"

namespace {

bool in_global(KXmodel m) { return m->GOPPam && m->GOPPam->gop_active; }
bool in_multistart(KXmodel m) { return m->SplexPam && m->SplexPam->aggr_sub; }
bool has_nonlinear(KXmodel m) { return m->nlp_nnz + m->n_nlp_obj > 0; }

/* One term "number x variable" for a row of a store. */
struct Term {
    int row, number, var;
};

/* Makes room for the terms at the end of their rows (rows keep their
 * order; each row moves up by the room of the rows before it) and writes
 * PUSH_NUM number, PUSH_VAR var, MULTIPLY, PLUS for each.  The code array
 * must already hold ncode + 6 x terms words. */
void append_terms(Equation &e, const std::vector<Term> &terms)
{
    if (terms.empty()) return;
    std::vector<int> shift(static_cast<size_t>(e.nrows) + 1, 0);
    for (const Term &t : terms) shift[static_cast<size_t>(t.row) + 1] += 6;
    for (int r = 0; r < e.nrows; ++r) shift[r + 1] += shift[r];
    for (int r = e.nrows - 1; r >= 0; --r) {
        const int s = shift[r];
        if (s == 0) continue;
        std::memmove(e.code + e.beg[r] + s, e.code + e.beg[r], sizeof(int) * static_cast<size_t>(e.end[r] - e.beg[r]));
        e.beg[r] += s;
        e.end[r] += s;
    }
    for (const Term &t : terms) {
        int *w = e.code + e.end[t.row];
        w[0] = EP_PUSH_NUM;
        w[1] = t.number;
        w[2] = EP_PUSH_VAR;
        w[3] = t.var;
        w[4] = EP_MULTIPLY;
        w[5] = EP_PLUS;
        e.end[t.row] += 6;
    }
    for (int r = 0; r < e.nrows; ++r)
        if (e.len) e.len[r] = e.end[r] - e.beg[r];
    e.ncode += static_cast<int>(6 * terms.size());
    if (e.nrows < e.maxrows) e.beg[e.nrows] = e.ncode;
}

/* Code room for extra words beyond the words in use. */
int reserve_code(Equation &e, size_t extra)
{
    if (extra == 0) return 0;
    const uint64_t used = static_cast<uint64_t>(std::max(e.ncode, 0));
    const uint64_t want = used + extra;
    if (static_cast<uint64_t>(std::max(e.maxcode, 0)) >= want && e.code) return 0;
    if (kxi_resize(&e.code, used, want)) return KXERR_OUT_OF_MEMORY;
    e.maxcode = static_cast<int>(want);
    return 0;
}

template <class T> int grow(T **p, int keep, int cap) { return *p ? kxi_resize(p, static_cast<uint64_t>(keep), static_cast<uint64_t>(cap)) : 0; }

/* Word positions where the instructions of the stretch begin. */
void instruction_starts(const int *code, int beg, int end, std::vector<int> &starts)
{
    starts.clear();
    for (int pos = beg; pos < end; pos += kxi_instruction_length(code, pos, end)) starts.push_back(pos);
}

/* A term times zero added last: PUSH_NUM x, PUSH_NUM 0, MULTIPLY, PLUS. */
bool ends_with_zero_term(const int *code, const std::vector<int> &s, int end)
{
    const size_t n = s.size();
    if (n < 4 || s[n - 4] != end - 6) return false;
    return code[end - 6] == EP_PUSH_NUM && code[end - 4] == EP_PUSH_NUM && code[end - 3] == KXI_INST_ZERO &&
           code[end - 2] == EP_MULTIPLY && code[end - 1] == EP_PLUS;
}

void renumber_code(Equation &e, const int *map, int old_vars)
{
    std::vector<int> starts;
    for (int r = 0; r < e.nrows; ++r) {
        int *code = e.code;
        for (int pos = e.beg[r]; pos < e.end[r];) {
            const int len = kxi_instruction_length(code, pos, e.end[r]);
            if (code[pos] == EP_PUSH_VAR && len == 2) {
                const int x = code[pos + 1];
                if (x >= 0 && x < old_vars) {
                    if (map[x] >= 0) {
                        code[pos + 1] = map[x];
                    } else {
                        code[pos] = EP_PUSH_NUM;
                        code[pos + 1] = KXI_INST_ZERO;
                    }
                }
            } else if (code[pos] == EP_VPUSH_VAR) {
                for (int q = pos + 2; q < pos + len; ++q) {
                    const int x = code[q];
                    if (x < 0 || (x < old_vars && map[x] < 0)) code[q] = KXI_INST_ZERO;
                    else if (x < old_vars) code[q] = map[x];
                }
            }
            pos += len;
        }
        /* trailing zero terms of a longer row go */
        while (e.end[r] - e.beg[r] >= 7) {
            instruction_starts(code, e.beg[r], e.end[r], starts);
            if (!ends_with_zero_term(code, starts, e.end[r])) break;
            std::fill(code + e.end[r] - 6, code + e.end[r], 0);
            e.end[r] -= 6;
        }
        if (e.len) e.len[r] = e.end[r] - e.beg[r];
    }
}

}  // namespace

extern "C" {

int kxi_inst_add_variables(KXmodel m, int nNew, const char *types, const int *colBegin, const int *colLen,
                           const double *coef, const int *rows, const double *cost, const double *lower,
                           const double *upper)
{
    InstructionData *d = m->inst;
    if (m->inst_loaded != 1 || !d || in_global(m) || kxi_mod_in_mip(m) || !has_nonlinear(m) || nNew < 1) return 0;
    VariableTable &v = d->vars;
    const int first = v.count, count = first + nNew;

    /* every allocation first: the table, the code stores, the numbers */
    const int cap = std::max(v.capacity, count);
    if (cap > v.capacity) {
        if (kxi_resize(&v.lb, static_cast<uint64_t>(first), static_cast<uint64_t>(cap)) ||
            kxi_resize(&v.ub, static_cast<uint64_t>(first), static_cast<uint64_t>(cap)) ||
            grow(&v.vtype, first, cap) || grow(&v.varidx, first, cap) || grow(&v.x, first, cap) ||
            grow(&v.lbopt, first, cap) || grow(&v.ubopt, first, cap) || grow(&v.xwork, first, cap) ||
            grow(&v.gop_prio, first, cap))
            return KXERR_OUT_OF_MEMORY;
        v.capacity = cap;
    }
    if (!v.vtype && types) {
        if (kxi_resize(&v.vtype, 0, static_cast<uint64_t>(cap))) return KXERR_OUT_OF_MEMORY;
        std::fill(v.vtype, v.vtype + count, 'C');
    }
    std::vector<Term> obj_terms, row_terms;
    std::vector<double> numbers;
    if (cost && d->obj_eq.nrows > 0)
        for (int i = 0; i < nNew; ++i)
            if (cost[i] != 0.0) {
                obj_terms.push_back({0, 0, first + i});
                numbers.push_back(cost[i]);
            }
    if (colBegin && coef && rows)
        for (int i = 0; i < nNew; ++i) {
            const int len = colLen ? colLen[i] : colBegin[i + 1] - colBegin[i];
            for (int p = colBegin[i]; p < colBegin[i] + len; ++p) {
                if (rows[p] < 0 || rows[p] >= d->con_eq.nrows) continue;
                row_terms.push_back({rows[p], 0, first + i});
                numbers.push_back(coef[p]);
            }
        }
    NumberTable &num = d->numbers;
    const uint64_t nums = static_cast<uint64_t>(num.count) + numbers.size();
    if (nums > static_cast<uint64_t>(std::max(num.capacity, 0))) {
        if (kxi_resize(&num.values, static_cast<uint64_t>(num.count), nums)) return KXERR_OUT_OF_MEMORY;
        num.capacity = static_cast<int>(nums);
    }
    if (reserve_code(d->obj_eq, 6 * obj_terms.size()) || reserve_code(d->con_eq, 6 * row_terms.size()))
        return KXERR_OUT_OF_MEMORY;

    for (int i = 0; i < nNew; ++i) {
        const int q = first + i;
        const double lo = lower ? lower[i] : 0.0, up = upper ? upper[i] : KXI_INST_NO_UPPER;
        v.lb[q] = lo;
        v.ub[q] = up;
        if (v.lbopt) v.lbopt[q] = lo;
        if (v.ubopt) v.ubopt[q] = up;
        const char t = types ? types[i] : 'C';
        if (v.vtype) v.vtype[q] = t;
        if (t == 'B' || t == 'I') ++v.nint;
        if (v.varidx) v.varidx[q] = q;
        if (v.x) v.x[q] = (up >= 1e30 && lo == 0.0) ? 0.0 : (lo + up) / 2;
    }
    size_t k = 0;
    for (auto *terms : {&obj_terms, &row_terms})
        for (Term &t : *terms) {
            t.number = num.count++;
            num.values[t.number] = numbers[k++];
            ++num.added;
        }
    append_terms(d->obj_eq, obj_terms);
    append_terms(d->con_eq, row_terms);
    v.count = count;
    v.nadded += nNew;
    return 0;
}

void kxi_inst_copy_bounds(KXmodel m, int n, const int *cols, const double *values, int lower)
{
    InstructionData *d = m->inst;
    if (!m->inst_loaded || !d || in_global(m) || kxi_mod_in_nlp(m) || kxi_mod_in_mip(m) || in_multistart(m) ||
        !has_nonlinear(m))
        return;
    double *target = lower ? d->vars.lb : d->vars.ub;
    for (int k = 0; target && k < n; ++k)
        if (cols[k] < d->vars.count) target[cols[k]] = values[k];
}

void kxi_inst_copy_row_types(KXmodel m, int n, const int *rows, const char *types)
{
    InstructionData *d = m->inst;
    if (!m->inst_loaded || !d || in_global(m) || kxi_mod_in_mip(m) || !d->con_eq.type) return;
    for (int k = 0; k < n; ++k)
        if (rows[k] < d->con_eq.nrows) d->con_eq.type[rows[k]] = types[k];
}

void kxi_inst_drop_rows(KXmodel m, const int *map, int old_rows)
{
    InstructionData *d = m->inst;
    if (!d || !d->con_eq.beg) return;
    Equation &e = d->con_eq;
    const int tail = e.nrows < e.maxrows ? e.beg[e.nrows] : -1;
    int k = 0;
    for (int r = 0; r < e.nrows; ++r) {
        if (r < old_rows && map[r] < 0) continue;
        e.beg[k] = e.beg[r];
        e.end[k] = e.end[r];
        if (e.len) e.len[k] = e.len[r];
        if (e.type) e.type[k] = e.type[r];
        if (e.prop) e.prop[k] = e.prop[r];
        ++k;
    }
    if (k == e.nrows) return;
    e.nrows = k;
    if (tail >= 0) e.beg[k] = tail;
    /* the dropped rows' code leaves gaps; closing them may fail without harm */
    (void)KXpackInstruct(m, 0);
}

int kxi_inst_delete_columns(KXmodel m, const int *map, int old_vars)
{
    InstructionData *d = m->inst;
    if (!m->inst_loaded || !d || in_global(m) || !has_nonlinear(m)) return -1;
    VariableTable &v = d->vars;
    if (!v.lb || !v.ub) v.count = 0;
    int k = 0, gone = 0;
    for (int q = 0; q < v.count; ++q) {
        if (q < old_vars && map[q] < 0) {
            ++gone;
            if (v.vtype && (v.vtype[q] == 'I' || v.vtype[q] == 'B')) --v.nint;
            continue;
        }
        if (v.vtype) v.vtype[k] = v.vtype[q];
        v.lb[k] = v.lb[q];
        v.ub[k] = v.ub[q];
        if (v.x) v.x[k] = v.x[q];
        if (v.varidx) v.varidx[k] = v.varidx[q];
        if (v.lbopt) v.lbopt[k] = v.lbopt[q];
        if (v.ubopt) v.ubopt[k] = v.ubopt[q];
        if (v.xwork) v.xwork[k] = v.xwork[q];
        if (v.gop_prio) v.gop_prio[k] = v.gop_prio[q];
        ++k;
    }
    v.count = k;
    v.nadded = std::max(v.nadded - gone, 0);
    if (gone > 0) {
        const int cap = std::max(v.capacity - gone, k);
        v.capacity = cap;
        if (grow(&v.xwork, k, cap) || grow(&v.vtype, k, cap) || grow(&v.varidx, k, cap) || grow(&v.x, k, cap) ||
            grow(&v.lb, k, cap) || grow(&v.ub, k, cap) || grow(&v.lbopt, k, cap) || grow(&v.ubopt, k, cap) ||
            grow(&v.gop_prio, k, cap))
            return KXERR_OUT_OF_MEMORY;
    }
    renumber_code(d->obj_eq, map, old_vars);
    renumber_code(d->con_eq, map, old_vars);
    return KXpackInstruct(m, 0);
}

}  // extern "C"
