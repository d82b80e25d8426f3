/* Greatest common divisors and the rounding of a value to a non-negative
 * integer combination of two step sizes, shared by the MIP engine.
 *
 * None of them keeps state or allocates.  kxgcdf answers 0 when it finds no
 * common divisor; kxttngp and kxttngp_ge answer v itself when they refuse
 * the search (a negative or NaN argument, two zero steps, too many steps). */
#ifndef KORVA_MIP_UTIL_ARITH_H
#define KORVA_MIP_UTIL_ARITH_H

#ifdef __cplusplus
extern "C" {
#endif

/* Common divisor of two reals within the relative tolerance eps (callers
 * pass 1e-7; eps in [0, 1)), found at a scale of 1, 10, ..., 10000. */
double kxgcdf(double a, double b, double eps);
/* Greatest common divisor of two ints; a number and 0 give its magnitude. */
int kxgcde(int a, int b);
/* Largest i*L + j*s (i, j >= 0 integers; L, s the larger and smaller of a
 * and b) not above v. */
double kxttngp(double a, double b, double v);
/* Smallest i*L + j*s not below v (within (|v| + 1) * 1e-10). */
double kxttngp_ge(double a, double b, double v);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MIP_UTIL_ARITH_H */
