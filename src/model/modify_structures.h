/* Removal of cones and sets from a loaded model, shared by their deleting
 * calls and by column deletion, which prepares its work memory first so
 * that the removal itself cannot fail. */
#ifndef KORVA_MODEL_MODIFY_STRUCTURES_H
#define KORVA_MODEL_MODIFY_STRUCTURES_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes a fresh cone-name pool needs to hold the names of the kept cones
 * (0 when the model keeps no cone names). */
uint64_t kxi_cone_name_bytes(KXmodel model);

/* Removes the cones with mark[c] != 0 (count of them given): cones before
 * the first removed one keep their slots, later ones are packed; names go
 * into names (a pool of kxi_cone_name_bytes bytes, taken over, or NULL
 * when the model keeps no names).  Then the status updates of cone
 * deletion run; the quadratic statistics loader's code is returned. */
int kxi_remove_cones(KXmodel model, const int *mark, int count, char *names);

/* Removes the sets with mark[s] != 0 the same way, then the status
 * updates of set deletion; the set statistics loader's code is returned. */
int kxi_remove_sets(KXmodel model, const int *mark, int count);

#ifdef __cplusplus
}
#endif

#endif
