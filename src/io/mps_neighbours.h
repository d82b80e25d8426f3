/* Calls of neighbouring modules that the MPS reader and writer use.  Those
 * not built yet have stand-ins in mps_standins.cpp. */
#ifndef KORVA_IO_MPS_NEIGHBOURS_H
#define KORVA_IO_MPS_NEIGHBOURS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

int KXgetDualModel(KXmodel model, KXmodel dual);

#ifdef __cplusplus
}
#endif

#endif
