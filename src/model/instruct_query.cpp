/* Queries of a model loaded as an instruction list. */
#include <cstring>

#include "model/info_sources.h"
#include "model/model.h"
#include "nlp/instruction_data.h"

int kxi_instruction_item(KXmodel model, int id, int *value)
{
    const InstructionData *d = model->inst;
    const bool code = model->nlpcode_mark != 0;
    switch (id) {
    case 11221:
    case 11222:
    case 11223:
        if (!code || !d) return 2009;
        *value = id == 11221 ? d->n_funcalc : id == 11222 ? d->n_gradcalc : d->n_hesscalc;
        return 0;
    case 11057:
        if (!(code || model->inst_loaded) || !d) return 2009;
        *value = d->con_eq.ncode + d->obj_eq.ncode;
        return 0;
    default: /* 11058 */
        if (!(code || model->inst_loaded) || !d) return 2009;
        *value = d->numbers.count;
        return 0;
    }
}

int KXgetInstruct(KXmodel model, int *obj_sense, char *con_type, char *var_type, int *code, double *num_val,
                  double *var_val, int *objs_beg, int *objs_len, int *cons_beg, int *cons_len, double *lower,
                  double *upper)
{
    if (!model) return 2010;
    const InstructionData *d = model->inst;
    if (!model->inst_loaded || !d) return 2009;
    const Equation &o = d->obj_eq, &c = d->con_eq;
    const int obj_len = o.nrows > 0 ? o.len[0] : 0;
    if (obj_sense) *obj_sense = (o.nrows > 0 && o.type && o.type[0] == 'G') ? -1 : 1;
    if (con_type && c.nrows > 0) std::memcpy(con_type, c.type, static_cast<size_t>(c.nrows));
    const int nv = d->vars.count;
    if (var_type && nv > 0) std::memcpy(var_type, d->vars.vtype, static_cast<size_t>(nv));
    if (num_val && d->numbers.count > 0)
        std::memcpy(num_val, d->numbers.values, sizeof(double) * static_cast<size_t>(d->numbers.count));
    if (var_val && nv > 0) std::memcpy(var_val, d->vars.x, sizeof(double) * static_cast<size_t>(nv));
    if (lower && nv > 0) std::memcpy(lower, d->vars.lb, sizeof(double) * static_cast<size_t>(nv));
    if (upper && nv > 0) std::memcpy(upper, d->vars.ub, sizeof(double) * static_cast<size_t>(nv));
    if (code) {
        /* row by row: a store may hold room between its rows */
        if (obj_len > 0) std::memcpy(code, o.code + o.beg[0], sizeof(int) * static_cast<size_t>(obj_len));
        int at = obj_len;
        for (int i = 0; i < c.nrows; ++i) {
            if (c.len[i] > 0) std::memcpy(code + at, c.code + c.beg[i], sizeof(int) * static_cast<size_t>(c.len[i]));
            at += c.len[i];
        }
    }
    if (objs_beg) *objs_beg = 0;
    if (objs_len) *objs_len = obj_len;
    int pos = obj_len;
    for (int i = 0; i < c.nrows; ++i) {
        if (cons_len) cons_len[i] = c.len[i];
        if (cons_beg) cons_beg[i] = pos;
        pos += c.len[i];
    }
    return 0;
}

int KXgetConstraintProperty(KXmodel model, int row, int *property)
{
    if (!model || !property) return 2010;
    const InstructionData *d = model->inst;
    if (!d) return 2010;
    if (row >= model->n_cons || row < -1) return 2012;
    const Equation &e = row < 0 ? d->obj_eq : d->con_eq;
    if (!e.code || !e.prop) return 2010;
    *property = e.prop[row < 0 ? 0 : row];
    return 0;
}

int KXgetGOPVariablePriority(KXmodel model, int col, int *priority)
{
    if (!model || !priority) return 2010;
    const InstructionData *d = model->inst;
    if (!d) return 2010;
    if (col < 0 || col >= d->vars.count) return 2012;
    *priority = d->vars.gop_prio ? d->vars.gop_prio[col] : 0;
    return 0;
}
