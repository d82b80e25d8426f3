/* Packing of a model's instruction-list code stores. */
#ifndef KORVA_NLP_INSTRUCTION_LIST_H
#define KORVA_NLP_INSTRUCTION_LIST_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rewrites both code stores contiguously without their erased (zero)
 * instruction words and rebuilds the rows' begins, ends and lengths.
 * 0, 2010 for a NULL model, or 2001. */
int KXpackInstruct(KXmodel model, int flags);

#ifdef __cplusplus
}
#endif

#endif
