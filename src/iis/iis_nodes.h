/* Column and row nodes of the IIS and IUS searches, with the tree
 * callbacks and the array comparators that order them. */
#ifndef KORVA_IIS_IIS_NODES_H
#define KORVA_IIS_IIS_NODES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Column node: column index first. */
typedef struct iis_cnode {
    int index;
    int priority;
    int status;
} iis_cnode;

/* Row node of the binary-search filters (32 bytes). */
typedef struct iis_rnode {
    int index;
    int status;
    int col1;     /* first elastic column n + r */
    int col2;     /* second elastic column of an 'E' row, else -1 */
    double merit;
    int rank;
    int spare;
} iis_rnode;

/* Entry of the priority lists: index, priority, status. */
typedef struct iis_vec_info {
    int index;
    int priority;
    int status;
} iis_vec_info;

/* Tree comparators: the larger key compares first. */
int fn_comp_cnode_index(const void *a, const void *b);
const void *fn_get_cnode_idx(const void *node);
int fn_comp_rnode_index(const void *a, const void *b);
int fn_comp_rnode_merit(const void *a, const void *b);
int fn_comp_rnode_rank(const void *a, const void *b);

/* Item callbacks of the IIS trees. */
void *fn_copy_cnode(const void *source);
void *fn_read_cnode(void *destination, const void *item);
void *fn_copy_rnode(const void *source);
void *fn_read_rnode(void *destination, const void *item);
const void *fn_get_rnode_ptr(const void *item);
void *fn_malloc(size_t size);
void fn_free(void *p);

/* Array comparators for qsort and bsearch. */
int fn_comp_vec_info_prior(const void *a, const void *b);
int fn_comp_vec_info_index(const void *a, const void *b);
int fn_comp_int(const void *a, const void *b);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_IIS_NODES_H */
