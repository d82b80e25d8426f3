/* Conflict graph over binary literals: vertex v < ncols is column v at 1,
 * vertex v + ncols column v at 0; an edge forbids both literals at once.
 * Each edge is two half-edges, one in each end's adjacency list (newest
 * first), in slots that deleted edges give back. */
#ifndef KORVA_MIP_CGRAPH_CGRAPH_H
#define KORVA_MIP_CGRAPH_CGRAPH_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct cgraph {
    int ncols;
    int max_edges;    /* capacity in undirected edges */
    int *edge_to;     /* 2 max_edges + 1: far end of each half-edge */
    int *edge_next;   /* 2 max_edges + 1: next slot of the same list, -1 at the end */
    int *first_edge;  /* 2 ncols: first slot of each list, -1 when empty */
    int *free_slots;  /* 2 max_edges + 1: slots given back, top last */
    int nfree;
    int nslots;       /* slots handed out so far */
} cgraph;

/* A graph over n columns with room for m edges; NULL on failure or n <= 0. */
cgraph *cgraph_create(int n, int m);
void cgraph_destroy(cgraph **g);
/* 1 added, 2 already present (with check), 0 refused or out of memory. */
int cgraph_add_edge(cgraph *g, int a, int b, int check, int limit);
/* Removes every edge of v, first of its complement when both is set. */
void cgraph_delete_vertex(cgraph *g, int v, int both);
/* The list of v in place: first slot, next-slot and far-end arrays. */
void cgraph_get_prt_adj_edges(const cgraph *g, int v, int *first, int **next, int **to);

#ifdef __cplusplus
}
#endif

#endif
