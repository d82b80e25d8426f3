#include "simplex/vec_norms.h"

#include <cmath>
#include <cstring>

namespace {

/* 1 int, 2 double, 0 other. */
int kind_of(const char *type)
{
    if (!type) return 0;
    if (std::strcmp(type, "int") == 0) return 1;
    if (std::strcmp(type, "double") == 0) return 2;
    return 0;
}

inline double elem(const void *v, int kind, int i)
{
    return kind == 1 ? static_cast<double>(static_cast<const int *>(v)[i]) : static_cast<const double *>(v)[i];
}

} // namespace

extern "C" {

double vec_normp(const void *v, int n, const char *type, double p)
{
    const int k = kind_of(type);
    double sum = 0.0;
    if (k && v)
        for (int i = 0; i < n; ++i) sum += std::pow(elem(v, k, i), p);
    return std::pow(sum, 1.0 / p);
}

double vec_absmax(const void *v, int n, const char *type, int skipzero)
{
    const int k = kind_of(type);
    double best = -1e50;
    if (k && v)
        for (int i = 0; i < n; ++i) {
            const double x = elem(v, k, i);
            if (skipzero && x == 0.0) continue;
            if (std::fabs(x) > best) best = std::fabs(x);
        }
    return best;
}

double vec_absmin(const void *v, int n, const char *type, int skipzero)
{
    const int k = kind_of(type);
    double best = 1e50;
    if (k && v)
        for (int i = 0; i < n; ++i) {
            const double x = elem(v, k, i);
            if (skipzero && x == 0.0) continue;
            if (std::fabs(x) < best) best = std::fabs(x);
        }
    return best;
}

double kxi_spvec_norm2(const sparsv *v, int d)
{
    if (!v || !v->val || v->nnz == 0) return 0.0;
    const int cnt = v->nnz < 0 ? d : v->nnz;
    double s = 0.0;
    for (int i = 0; i < cnt; ++i) s += v->val[i] * v->val[i];
    return std::sqrt(s);
}

} // extern "C"
