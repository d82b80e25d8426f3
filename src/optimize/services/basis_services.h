/* Services on the final basis of an LP solve: basis solves in the model's
 * own rows and positions, single exchanges, and the shared pieces that
 * ranging and the extreme ray build on. */
#ifndef KORVA_OPTIMIZE_SERVICES_BASIS_SERVICES_H
#define KORVA_OPTIMIZE_SERVICES_BASIS_SERVICES_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when basis solves are possible on the model's current basis, else 0. */
int is_tran_ok(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_SERVICES_BASIS_SERVICES_H */
