/* The conflict graph over binary literals: vertex j is column j at 1,
 * vertex j + ncols column j at 0.  Every edge is kept as two half-edges,
 * one in the adjacency list of each end, in a slot store that reuses the
 * slots of deleted edges; a list reads newest first. */
#ifndef KORVA_MIP_BRANCH_CGRAPH_H
#define KORVA_MIP_BRANCH_CGRAPH_H

#include <stdint.h>

struct cgraph {
    int32_t ncols;       /* columns n; vertices 0 .. 2n-1 */
    int32_t max_edges;   /* capacity in undirected edges */
    int32_t *edge_to;    /* per slot: far end; 2 max_edges + 1 */
    int32_t *edge_next;  /* per slot: next slot of the list, -1 ends; 2 max_edges + 1 */
    int32_t *first_edge; /* per vertex: first slot, -1 empty; 2n */
    int32_t *free_slots; /* stack of freed slots, top last; 2 max_edges + 1 */
    int32_t nfree;       /* entries on free_slots */
    int32_t nslots;      /* slots handed out so far */
};

/* A graph over n columns with room for m edges, or NULL (also for n 0). */
cgraph *cgraph_create(int n, int m);
void cgraph_destroy(cgraph **g);
/* 1 done or nothing to do, 0 out of memory (the graph keeps its capacity). */
int cgraph_resize_max_edges(cgraph *g, int m);
/* 1 added, 2 already present (only with check), 0 refused or failed. */
int cgraph_add_edge(cgraph *g, int a, int b, int check, int limit);
/* The vertices adjacent to v, newest first; out may be NULL (count only). */
void cgraph_get_adj_edges(const cgraph *g, int v, int *count, int *out);
/* Removes every edge of v, first of its complement when both is set. */
void cgraph_delete_vertex(cgraph *g, int v, int both);
/* 1 when the list of a holds b. */
int cgraph_exsist_egde(const cgraph *g, int a, int b);
/* Removes the edge {a, b}: 1 deleted, 0 absent. */
int cgraph_delete_egde(cgraph *g, int a, int b);
/* Moves the occupied slots to the front (lists keep their order) and sets
 * the capacity to the edges held: 1, or 0 when the resize fails. */
int cgraph_fit_current_size(cgraph *g);
/* Adds the edges of src to dst: a column stays when map[j] >= 0 (without
 * a map, when it exists in dst) and becomes map[j] with renumber. */
void cgraph_copy(cgraph *dst, const cgraph *src, const int *map, int renumber);
/* Ascending comparison of two ints (qsort). */
int compare_int(const void *a, const void *b);
/* The list of v in place: first slot, next-slot and far-end arrays. */
void cgraph_get_prt_adj_edges(const cgraph *g, int v, int *first, int **next, int **to);

#endif
