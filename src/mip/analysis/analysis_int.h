/* Shared internals of the root analyses: the flags they write in the
 * working data and a column's bounds as the row activity data count them. */
#ifndef KORVA_MIP_ANALYSIS_ANALYSIS_INT_H
#define KORVA_MIP_ANALYSIS_ANALYSIS_INT_H

#include "mip/bnb/bnb.h"

/* Row flags of the analyses (lpdata rflag). */
enum {
    ANA_RF_ROUND_SAFE = 0x2000,     /* no rounding of binaries can violate the row */
    ANA_RF_SWITCH_FLOW = 0x20000,   /* the row forces a switched flow */
    ANA_RF_VUB_ROW = 0x100000,      /* the row defines a variable-bound relation */
    ANA_RF_ONE_SLACK = 0x200000,    /* equality row with a single slack-like column */
    ANA_RF_ZERO_HOLDS = 0x400000    /* the row holds with every column nearest zero */
};

/* Column flags of the analyses (lpdata cflag). */
enum {
    ANA_CF_TRANSPORT = 0x8,         /* continuous column of a transport problem, integral */
    ANA_CF_SWITCHED_INT = 0x8000,   /* general integer limited only by switched rows */
    ANA_CF_VUB_SWITCH = 0x100000    /* binary switch of some column */
};

namespace ana {

struct Bnd {
    double l, u;
    bool lfin, ufin;
};

/* Bounds of column j as the activity data count them: the integer bounds
 * of an integer column, else col_lb / col_ub. */
inline Bnd col_bounds(const bnb *b, int j)
{
    Bnd r;
    const int e = b->ipdata.col2int ? b->ipdata.col2int[j] : -1;
    if (e >= 0) {
        r.l = static_cast<double>(b->ipdata.ilb[e]);
        r.u = static_cast<double>(b->ipdata.iub[e]);
        r.lfin = b->ipdata.ilb[e] >= LPD_INT_LB_INF;
        r.ufin = b->ipdata.iub[e] < LPD_INT_UB_INF;
    } else {
        r.l = b->col_lb[j];
        r.u = b->col_ub[j];
        r.lfin = r.l > -LPD_REAL_INF;
        r.ufin = r.u < LPD_REAL_INF;
    }
    return r;
}

/* 1 when column j is an integer column with integer bounds 0 and 1. */
inline bool is_binary(const bnb *b, int j)
{
    const int e = b->ipdata.col2int ? b->ipdata.col2int[j] : -1;
    return e >= 0 && b->ipdata.ilb[e] == 0 && b->ipdata.iub[e] == 1;
}

/* Integer range of column j (-1 for a continuous column). */
inline long long int_range(const bnb *b, int j)
{
    const int e = b->ipdata.col2int ? b->ipdata.col2int[j] : -1;
    if (e < 0) return -1;
    return static_cast<long long>(b->ipdata.iub[e]) - b->ipdata.ilb[e];
}

}  // namespace ana

#endif
