/* Vector kernels of the supernodal factorisation (on BLAS level 1) and the
 * one-based counting transpose. */
#include <cmath>

#include "linalg/xsf/xsf.h"

extern "C" {
void daxpy_(const int *n, const double *a, const double *x, const int *incx, double *y,
            const int *incy);
void dscal_(const int *n, const double *a, double *x, const int *incx);
int idamax_(const int *n, const double *x, const int *incx);
}

void xsf_daxpy_neg(double *y, const double *x, int n, double a)
{
    if (n <= 0) return;
    const double alpha = -a;
    const int one = 1;
    daxpy_(&n, &alpha, x, &one, y, &one);
}

void xsf_dscal_self(double *x, int n, double a)
{
    if (n <= 0) return;
    const int one = 1;
    dscal_(&n, &a, x, &one);
}

void xsf_make_zero(double *x, int n)
{
    for (int i = 0; i < n; ++i) x[i] = 0.0;
}

double xsf_norm_inf(const double *x, int n)
{
    if (n <= 0) return 0.0;
    const int one = 1;
    const int k = idamax_(&n, x, &one);
    return k > 0 ? std::fabs(x[k - 1]) : 0.0;
}

int ZeroIntegerDenseVector(int *v, const int *n)
{
    for (int i = 0; i < *n; ++i) v[i] = 0;
    return 0;
}

int TransposeSparseRealMatrix(const double *values, const int *colbeg1, const int *colend1,
                              const int *rowind1, double *valuesT, int *rowbeg1, int *rowend1,
                              int *colind1, const int *nrows, const int *ncols)
{
    const int nr = *nrows, nc = *ncols;
    for (int r = 0; r < nr; ++r) rowend1[r] = 0;
    for (int j = 0; j < nc; ++j)
        for (int p = colbeg1[j]; p <= colend1[j]; ++p) ++rowend1[rowind1[p - 1] - 1];
    for (int r = 1; r < nr; ++r) rowend1[r] += rowend1[r - 1];
    if (nr > 0) rowbeg1[0] = 0;
    for (int r = 1; r < nr; ++r) rowbeg1[r] = rowend1[r - 1];
    for (int j = 0; j < nc; ++j) {
        for (int p = colbeg1[j]; p <= colend1[j]; ++p) {
            const int r = rowind1[p - 1];
            const int q = rowbeg1[r - 1] + 1;
            rowbeg1[r - 1] = q;
            colind1[q - 1] = j + 1;
            valuesT[q - 1] = values[p - 1];
        }
    }
    if (nr > 0) rowbeg1[0] = 1;
    for (int r = 1; r < nr; ++r) rowbeg1[r] = rowend1[r - 1] + 1;
    return 0;
}
