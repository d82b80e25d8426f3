/* The solution pool lives with the optimisation services; this header
 * stays for the model layer's includes. */
#ifndef KORVA_MODEL_KKT_POOL_H
#define KORVA_MODEL_KKT_POOL_H

#include "optimize/kkt_pool.h"

#endif
