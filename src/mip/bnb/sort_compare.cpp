/* Comparators of the tree search's sorts.  Every one is a strict weak
 * order for qsort: a NaN key goes after every number and compares equal
 * to another NaN. */
#include <cmath>

#include "mip/bnb/bnb_services.h"

namespace {

/* Ascending, NaN last. */
template <typename T>
int asc(T x, T y)
{
    const bool nx = std::isnan(static_cast<double>(x)), ny = std::isnan(static_cast<double>(y));
    if (nx || ny) return nx == ny ? 0 : nx ? 1 : -1;
    return x < y ? -1 : x > y ? 1 : 0;
}

/* Descending, NaN last. */
template <typename T>
int desc(T x, T y)
{
    const bool nx = std::isnan(static_cast<double>(x)), ny = std::isnan(static_cast<double>(y));
    if (nx || ny) return nx == ny ? 0 : nx ? 1 : -1;
    return x > y ? -1 : x < y ? 1 : 0;
}

template <typename R>
const R &rec(const void *p)
{
    return *static_cast<const R *>(p);
}

}  // namespace

int compare_f_sort2(const void *a, const void *b) { return asc(rec<bnb_iw_rec>(a).weight, rec<bnb_iw_rec>(b).weight); }

int compare_w_sort2(const void *a, const void *b) { return asc(rec<bnb_iw_rec>(a).weight, rec<bnb_iw_rec>(b).weight); }

int compare_w_sort_inv(const void *a, const void *b)
{
    return desc(rec<bnb_iw_rec>(a).weight, rec<bnb_iw_rec>(b).weight);
}

int compare_lift_el_i(const void *a, const void *b)
{
    const int x = rec<bnb_lift_rec>(a).key, y = rec<bnb_lift_rec>(b).key;
    return x < y ? -1 : x > y ? 1 : 0;
}

int compare_if_sort(const void *a, const void *b)
{
    const bnb_ikw_rec &x = rec<bnb_ikw_rec>(a), &y = rec<bnb_ikw_rec>(b);
    if (x.key != y.key) return x.key > y.key ? -1 : 1;
    return asc(x.weight, y.weight);
}

int compare_if_sort2(const void *a, const void *b)
{
    const bnb_isw_rec &x = rec<bnb_isw_rec>(a), &y = rec<bnb_isw_rec>(b);
    const bool hx = x.weight > 0.01f, hy = y.weight > 0.01f;
    if (hx != hy) return hx ? -1 : 1;
    const int s = desc(x.score, y.score);
    return s != 0 ? s : desc(x.weight, y.weight);
}

int compare_key_sort(const void *a, const void *b) { return asc(rec<bnb_key_rec>(a).key, rec<bnb_key_rec>(b).key); }

int compare_sortar(const void *a, const void *b)
{
    return asc(rec<bnb_sortar_rec>(a).key, rec<bnb_sortar_rec>(b).key);
}

int compare_mod_cost_sort(const void *a, const void *b)
{
    return desc(std::fabs(rec<bnb_cost_rec>(a).value), std::fabs(rec<bnb_cost_rec>(b).value));
}
