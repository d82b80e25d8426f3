/* The sampler record and its place in the environment's sampler list. */
#ifndef KORVA_STOCH_SAMPLER_H
#define KORVA_STOCH_SAMPLER_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

struct KXsampleRec {
    KXenv env;          /* owning environment */
    void **handles;     /* 100 host handles, NULL until the first store */
};
typedef struct KXsampleRec *KXsample;

/* Unlinks the sampler from its environment's samplerList, frees it and
 * stores NULL; 0 for a NULL address or reference, 2015 when the sampler is
 * not in the list. */
int KXsampDelete(KXsample *pSample);

/* Creates an empty sampler at the end of the environment's samplerList;
 * NULL with 2010 or 2001 in *pnErrorcode on failure. */
KXsample kxi_sampler_create(KXenv env, int *pnErrorcode);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_STOCH_SAMPLER_H */
