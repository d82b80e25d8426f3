#include "simplex/dual_rhscnd.h"

#include <climits>
#include <cmath>

extern "C" int kxi_init_rhscndmax(glp *g)
{
    const double v = std::pow(static_cast<double>(g->m), g->mergefact);
    if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
    const int k = static_cast<int>(v);
    return k > 20 ? k : 20;
}
