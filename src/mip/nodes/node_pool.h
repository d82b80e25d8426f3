/* Tree nodes of the branch and bound: the node record, the binary-fixing
 * entries that hang from a node in a chain, and the pool that holds both.
 * Nodes and entries are always named by int32 index into the pool (-1 for
 * none); the arrays move when they grow, so never keep a pointer to a
 * record across a call that can hand one out. */
#ifndef KORVA_MIP_NODES_NODE_POOL_H
#define KORVA_MIP_NODES_NODE_POOL_H

#include <stdint.h>

#include "korva.h"

struct bnb;

/* Bits of node::flags.  A node that is open carries neither NODE_CLOSED
 * nor NODE_CONTRA's meaning of "closed": NODE_CLOSED is the node loop's
 * mark for a solved node kept out of scanning, NODE_CONTRA only says the
 * node's change was not chosen by branching on a fractional column. */
enum {
    NODE_IN_LIST = 0x01,   /* in child_list or delay_list of the search */
    NODE_IN_HEAP = 0x02,   /* in a heap or its delay pool */
    NODE_BENIGN = 0x04,    /* back in the heap after a failed LP */
    NODE_CLOSED = 0x08,    /* solved and out of the open set */
    NODE_CONTRA = 0x20,    /* inserted, trial or contra node */
    NODE_HAS_LEFT = 0x40,  /* left is valid */
    NODE_HAS_RIGHT = 0x80  /* right is valid */
};

/* Bits of node::marks. */
enum {
    NODE_MARK_INTBRANCH = 0x2, /* both children of a branching on an integer column */
    NODE_MARK_DRIVER = 0x4     /* the driver's mark */
};

/* Modification kinds (node::mod_kind); 4, 13, 14 and codes above 16 do nothing. */
enum {
    MOD_NONE = 0,
    MOD_UB = 1,       /* the down branch: upper bound of an integer column */
    MOD_LB = 2,       /* the up branch: lower bound of an integer column */
    MOD_RHS = 3,
    MOD_GUB = 5,
    MOD_GUB_FIX = 6,
    MOD_ROWTYPE = 7,
    MOD_UB_CONT = 8,  /* continuous bounds and coefficients keep doubles */
    MOD_LB_CONT = 9,
    MOD_CUT_LE = 10,
    MOD_CUT_GE = 11,
    MOD_CUT_EQ = 12,
    MOD_COEF_GE = 15,
    MOD_COEF_LE = 16
};

/* One word of a node's modification: int32 for the integer kinds, double
 * for continuous bounds and coefficients (kinds 8, 9, 15, 16). */
union mod_word {
    int32_t i;
    double d;
};

/* One tree node (a plain record: the pool allocates, moves and recycles
 * these as raw memory). */
struct node {
    int32_t parent;       /* -1 root, -2 free-standing trial node; next free record while freed */
    int32_t left;         /* valid under NODE_HAS_LEFT */
    int32_t right;        /* valid under NODE_HAS_RIGHT */
    int32_t depth;
    double bound;         /* lower bound of the subproblem, internal sense */
    float frac;           /* recorded branch distance; 0.5 for a contra node */
    float estimate;
    mod_word mod_old;
    mod_word mod_new;
    int32_t mod_index;    /* column or row of the modification */
    union {               /* heap position while in a heap (~slot in the delay pool), */
        int32_t heap_pos; /* else word 3 of the modification */
        int32_t mod_aux;
    };
    int32_t basis;        /* basis-pool slot, -1 none */
    int32_t bin_list;     /* first binary-fixing entry, -1 none */
    uint32_t marks;
    int16_t nfrac;        /* fractional columns of the LP that made the node, capped at 32767 */
    uint8_t mod_kind;
    uint8_t flags;
    uint8_t lp_code;
};

/* code j >= 0: lower bound of column j raised to 1; ~j: upper bound of
 * column j lowered to 0.  j at or beyond the column count names the slack
 * of row j - n. */
struct bin_node {
    int32_t code;
    int32_t next; /* next entry of the chain, -1 ends; next free entry while freed */
};

struct node_pool {
    int32_t used = 0;       /* records handed out so far */
    int32_t capacity = 0;
    node *nodes = nullptr;
    int32_t free_head = 0;  /* linked through parent */
    int32_t branch_dir = 0; /* KX_IPARAM_MIP_BRANCHDIR */
    const int *int_index = nullptr; /* the search's column-to-integer map (shared) */
    int32_t nbin_hint = 0;
    int32_t nfree = 0;
    int32_t print_level = 0;
    KXmodel model = nullptr;
    double ref_bound = 0.0;
    int32_t bin_used = 0;
    int32_t bin_capacity = 0;
    int32_t bin_nfree = 0;
    int32_t bin_free_head = 0;  /* linked through next */
    bin_node *bins = nullptr;
    bnb *owner = nullptr;
};

/* Creates the pool: capacity records (none for 0) and the bin store
 * (capacity entries when nbin_hint > 3, else 100; a failed bin store
 * allocation leaves it empty).  0 or 2001. */
int node_create_NodePool(node_pool *pool, int capacity, int print_level, int branch_dir, int nbin_hint,
                         KXmodel model);
void node_destroy_NodePool(node_pool *pool);
/* The record at index, NULL for -1. */
node *node_get_pool_node(node_pool *pool, int index);
/* Hands out a record (free list first); only bin_list (-1) and marks (0)
 * are reset.  0 or 2001. */
int node_get_freeNode(node_pool *pool, int *index);
/* Releases the record's binary-fixing chain and puts it on the free list. */
void node_free_Node(node_pool *pool, int index);
int node_get_freebinNode(node_pool *pool, int *index);
void node_free_binNode(node_pool *pool, int index);
/* Grow a store to count records or entries; 0 or 2001 (store unchanged). */
int node_resize_NodePool(node_pool *pool, int count);
int node_resize_binNodePool(node_pool *pool, int count);
/* Initialises record index as a child of parent (-1: as a root). */
node *node_initialize(int index, int parent, int depth, node_pool *pool);
/* Appends the chain of from to the chain of to. */
void node_transfer_bin_node(int from, int to, bnb *b);
/* Unlinks p from its parent, handing its children to the parent; 1 done,
 * 0 nothing changed. */
int node_delete_from_tree(int p, bnb *b);
void node_switch_children(int from, int to, bnb *b);

#endif
