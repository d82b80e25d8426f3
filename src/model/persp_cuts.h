/* Perspective-cut data of a model: per cut a value and three columns (the
 * two continuous columns y and w of the perspective term and the binary z
 * that switches them).  One record on the model, its four arrays owned by
 * it; freed by KXdeletePerspectiveCutsData. */
#ifndef KORVA_MODEL_PERSP_CUTS_H
#define KORVA_MODEL_PERSP_CUTS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PerspectiveCuts {
    int count;
    int capacity; /* entries the arrays hold */
    double *value;
    int *col_y;
    int *col_w;
    int *col_z;
} PerspectiveCuts;

#ifdef __cplusplus
}
#endif

#endif
