/* Netlib models for the simplex tests, read with the library's MPS reader
 * and taken out of the model record as plain LP data (ranged rows arrive as
 * equality rows with a bounded slack column, free rows other than the
 * objective are dropped by the reader). */
#ifndef KORVA_TESTS_SIMPLEX_NETLIB_LP_H
#define KORVA_TESTS_SIMPLEX_NETLIB_LP_H

#include <string>

#include "model/model.h"
#include "spx_fixture.h"

inline bool read_lp_mps(const std::string &path, LpData *d)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    if (env == nullptr) return false;
    KXmodel m = KXcreateModel(env, &err);
    bool ok = m != nullptr && KXreadMPSFile(m, path.c_str(), 1) == 0;
    if (ok) {
        d->m = m->n_cons;
        d->n = m->n_vars;
        d->sense = m->obj_sense;
        d->objconst = m->obj_const;
        d->c.assign(m->obj_coef, m->obj_coef + d->n);
        d->b.assign(m->rhs, m->rhs + d->m);
        d->lo.assign(m->lower, m->lower + d->n);
        d->up.assign(m->upper, m->upper + d->n);
        d->types.assign(m->con_type, m->con_type + d->m);
        d->beg.clear();
        d->rows.clear();
        d->val.clear();
        d->len.clear();
        for (int j = 0; j < d->n; ++j) {
            d->beg.push_back(static_cast<int>(d->rows.size()));
            for (int k = m->col_beg[j]; k < m->col_beg[j] + m->col_len[j]; ++k) {
                d->rows.push_back(m->row_ndx[k]);
                d->val.push_back(m->coef[k]);
            }
        }
        d->beg.push_back(static_cast<int>(d->rows.size()));
    }
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
    return ok;
}

#endif
