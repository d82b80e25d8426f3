/* Cumulative F distribution, used by the regression statistics. */
#ifndef KORVA_STOCH_F_DISTRIBUTION_H
#define KORVA_STOCH_F_DISTRIBUTION_H

#ifdef __cplusplus
extern "C" {
#endif

/* *out = P(F <= x) for d1 and d2 degrees of freedom: 0 for x <= 0, 1 at
 * +inf, else the regularised incomplete beta I_z(d1/2, d2/2) with
 * z = d1 x / (d1 x + d2).  2348 (out unwritten) for d1 <= 0 or d2 <= 0,
 * 2010 for a NULL out. */
int KXcalcCdfFDist(double *out, double x, double d1, double d2);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_STOCH_F_DISTRIBUTION_H */
