/* netlib's afiro as simplex-test data. */
#ifndef KORVA_TESTS_SIMPLEX_AFIRO_LP_H
#define KORVA_TESTS_SIMPLEX_AFIRO_LP_H

#include "data/afiro_fixture.h"
#include "spx_fixture.h"

inline LpData afiro_lp()
{
    LpData d;
    d.m = afiro::n_cons;
    d.n = afiro::n_vars;
    d.c.assign(afiro::cost, afiro::cost + d.n);
    d.b.assign(afiro::rhs, afiro::rhs + d.m);
    d.types = afiro::types;
    d.lo.assign(d.n, 0.0);
    d.up.assign(d.n, 1e30);
    d.beg.assign(afiro::starts, afiro::starts + d.n + 1);
    d.rows.assign(afiro::rows, afiro::rows + afiro::n_nonz);
    d.val.assign(afiro::coef, afiro::coef + afiro::n_nonz);
    return d;
}

#endif
