/* Doubly linked lists and node pools. */
#include "common/list.h"

#include <cassert>
#include <cstddef>

#include "env/memory.h"

#define list_nil(L) (&(L)->list_nilnode)
#define list_first_priv(L) ((L)->list_nilnode.lnode_next)
#define list_last_priv(L) ((L)->list_nilnode.lnode_prev)

list_t *list_create(uint64_t maxcount) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(list_t), __FILE__, __LINE__) != 0) return nullptr;
    return list_init(static_cast<list_t *>(p), maxcount);
}

list_t *list_init(list_t *list, uint64_t maxcount) {
    assert(maxcount != 0);
    list->list_nilnode.lnode_next = list_nil(list);
    list->list_nilnode.lnode_prev = list_nil(list);
    list->list_nilnode.lnode_data = nullptr;
    list->list_nodecount = 0;
    list->list_maxcount = maxcount;
    return list;
}

void list_destroy(list_t *list) {
    assert(list->list_nodecount == 0);
    KXI_Free(&list);
}

void list_destroy_nodes(list_t *list) {
    lnode_t *lnode = list_first_priv(list), *nil = list_nil(list), *tmp;
    while (lnode != nil) {
        tmp = lnode->lnode_next;
        lnode->lnode_next = nullptr;
        lnode->lnode_prev = nullptr;
        lnode_destroy(lnode);
        lnode = tmp;
    }
    list_init(list, list->list_maxcount);
}

void list_return_nodes(list_t *list, lnodepool_t *pool) {
    lnode_t *lnode = list_first_priv(list), *nil = list_nil(list), *tmp;
    while (lnode != nil) {
        tmp = lnode->lnode_next;
        lnode->lnode_next = nullptr;
        lnode->lnode_prev = nullptr;
        lnode_return(pool, lnode);
        lnode = tmp;
    }
    list_init(list, list->list_maxcount);
}

uint64_t list_count(const list_t *list) { return list->list_nodecount; }
int list_isempty(const list_t *list) { return list->list_nodecount == 0; }
int list_isfull(const list_t *list) { return list->list_nodecount == list->list_maxcount; }

lnode_t *list_first(list_t *list) {
    return list_isempty(list) ? nullptr : list_first_priv(list);
}

lnode_t *list_last(list_t *list) {
    return list_isempty(list) ? nullptr : list_last_priv(list);
}

lnode_t *list_next(list_t *list, lnode_t *lnode) {
    assert(list_contains(list, lnode));
    return (lnode->lnode_next == list_nil(list)) ? nullptr : lnode->lnode_next;
}

lnode_t *list_prev(list_t *list, lnode_t *lnode) {
    assert(list_contains(list, lnode));
    return (lnode->lnode_prev == list_nil(list)) ? nullptr : lnode->lnode_prev;
}

int list_contains(list_t *list, lnode_t *node) {
    lnode_t *n, *nil = list_nil(list);
    for (n = list_first_priv(list); n != nil; n = n->lnode_next)
        if (node == n) return 1;
    return 0;
}

lnode_t *list_find(list_t *list, const void *key, list_comp_t compare) {
    lnode_t *node, *nil = list_nil(list);
    for (node = list_first_priv(list); node != nil; node = node->lnode_next)
        if (compare(node->lnode_data, key) == 0) return node;
    return nullptr;
}

int list_is_sorted(list_t *list, list_comp_t compare) {
    lnode_t *node, *next, *nil = list_nil(list);
    if (list_isempty(list)) return 1;
    node = list_first_priv(list);
    while ((next = node->lnode_next) != nil) {
        if (compare(node->lnode_data, next->lnode_data) > 0) return 0;
        node = next;
    }
    return 1;
}

int list_verify(list_t *list) {
    lnode_t *node = list_first_priv(list), *nil = list_nil(list);
    uint64_t count = list_count(list);
    if (node->lnode_prev != nil) return 0;
    if (count > list->list_maxcount) return 0;
    while (node != nil && count--) {
        if (node->lnode_next->lnode_prev != node) return 0;
        node = node->lnode_next;
    }
    if (count != 0 || node != nil) return 0;
    return 1;
}

void list_ins_after(list_t *list, lnode_t *newnode, lnode_t *thisnode) {
    lnode_t *that = thisnode->lnode_next;
    assert(newnode != nullptr);
    assert(!list_contains(list, newnode));
    assert(!lnode_is_in_a_list(newnode));
    assert(thisnode == list_nil(list) || list_contains(list, thisnode));
    assert(list->list_nodecount + 1 > list->list_nodecount);
    newnode->lnode_prev = thisnode;
    newnode->lnode_next = that;
    that->lnode_prev = newnode;
    thisnode->lnode_next = newnode;
    list->list_nodecount++;
    assert(list->list_nodecount <= list->list_maxcount);
}

void list_ins_before(list_t *list, lnode_t *newnode, lnode_t *thisnode) {
    lnode_t *that = thisnode->lnode_prev;
    assert(newnode != nullptr);
    assert(!list_contains(list, newnode));
    assert(!lnode_is_in_a_list(newnode));
    assert(thisnode == list_nil(list) || list_contains(list, thisnode));
    assert(list->list_nodecount + 1 > list->list_nodecount);
    newnode->lnode_next = thisnode;
    newnode->lnode_prev = that;
    that->lnode_next = newnode;
    thisnode->lnode_prev = newnode;
    list->list_nodecount++;
    assert(list->list_nodecount <= list->list_maxcount);
}

void list_prepend(list_t *list, lnode_t *node) { list_ins_after(list, node, list_nil(list)); }
void list_append(list_t *list, lnode_t *node) { list_ins_before(list, node, list_nil(list)); }

lnode_t *list_delete(list_t *list, lnode_t *del) {
    assert(list_contains(list, del));
    lnode_t *next = del->lnode_next, *prev = del->lnode_prev;
    prev->lnode_next = next;
    next->lnode_prev = prev;
    list->list_nodecount--;
    del->lnode_next = del->lnode_prev = nullptr;
    return del;
}

lnode_t *list_del_first(list_t *list) { return list_delete(list, list_first_priv(list)); }
lnode_t *list_del_last(list_t *list) { return list_delete(list, list_last_priv(list)); }

void list_process(list_t *list, void *context, lnode_process_t function) {
    lnode_t *node = list_first_priv(list), *next, *nil = list_nil(list);
    while (node != nil) {
        assert(list_contains(list, node));
        next = node->lnode_next;
        function(list, node, context);
        node = next;
    }
}

void list_extract(list_t *dest, list_t *source, lnode_t *first, lnode_t *last) {
    uint64_t moved = 1;
    assert(first == nullptr || list_contains(source, first));
    assert(last == nullptr || list_contains(source, last));
    if (first == nullptr || last == nullptr) return;

    first->lnode_prev->lnode_next = last->lnode_next;
    last->lnode_next->lnode_prev = first->lnode_prev;

    last->lnode_next = list_nil(dest);
    first->lnode_prev = list_last_priv(dest);
    list_last_priv(dest)->lnode_next = first;
    list_last_priv(dest) = last;

    while (first != last) {
        first = first->lnode_next;
        assert(first != list_nil(source));
        moved++;
    }
    assert(source->list_nodecount - moved <= source->list_nodecount);
    assert(dest->list_nodecount + moved >= dest->list_nodecount);
    source->list_nodecount -= moved;
    dest->list_nodecount += moved;
    assert(list_verify(source));
    assert(list_verify(dest));
}

void list_transfer(list_t *dest, list_t *source, lnode_t *first) {
    uint64_t moved = 1;
    lnode_t *last;
    assert(first == nullptr || list_contains(source, first));
    if (first == nullptr) return;

    last = list_last_priv(source);
    list_last_priv(source) = first->lnode_prev;
    list_last_priv(source)->lnode_next = list_nil(source);

    last->lnode_next = list_nil(dest);
    first->lnode_prev = list_last_priv(dest);
    list_last_priv(dest)->lnode_next = first;
    list_last_priv(dest) = last;

    while (first != last) {
        first = first->lnode_next;
        moved++;
    }
    assert(source->list_nodecount - moved <= source->list_nodecount);
    assert(dest->list_nodecount + moved >= dest->list_nodecount);
    source->list_nodecount -= moved;
    dest->list_nodecount += moved;
    assert(list_verify(source));
    assert(list_verify(dest));
}

void list_merge(list_t *dest, list_t *sour, list_comp_t compare) {
    lnode_t *dn, *sn, *tn;
    lnode_t *d_nil = list_nil(dest), *s_nil = list_nil(sour);

    if (dest == sour) return;
    assert(sour->list_nodecount + dest->list_nodecount >= sour->list_nodecount);
    assert(list_is_sorted(sour, compare));
    assert(list_is_sorted(dest, compare));

    dn = list_first_priv(dest);
    sn = list_first_priv(sour);
    while (dn != d_nil && sn != s_nil) {
        if (compare(dn->lnode_data, sn->lnode_data) < 0) {
            dn = dn->lnode_next;
        } else {
            tn = sn->lnode_next;
            /* Unlink from the source and link in before dn, without the
             * membership walks of the checked calls. */
            sn->lnode_prev->lnode_next = tn;
            tn->lnode_prev = sn->lnode_prev;
            sour->list_nodecount--;
            sn->lnode_next = dn;
            sn->lnode_prev = dn->lnode_prev;
            dn->lnode_prev->lnode_next = sn;
            dn->lnode_prev = sn;
            dest->list_nodecount++;
            sn = tn;
        }
    }
    if (dn != d_nil) return;
    if (sn != s_nil) list_transfer(dest, sour, sn);
}

void list_sort(list_t *list, list_comp_t compare) {
    list_t extra;
    uint64_t middle;
    lnode_t *node;

    if (list_count(list) > 1) {
        middle = list_count(list) / 2;
        node = list_first_priv(list);
        list_init(&extra, list_count(list) - middle);
        while (middle--) node = node->lnode_next;
        list_transfer(&extra, list, node);
        list_sort(list, compare);
        list_sort(&extra, compare);
        list_merge(list, &extra, compare);
    }
    assert(list_is_sorted(list, compare));
}

/* ---- nodes and pools ---------------------------------------------------- */

lnode_t *lnode_create(void *data) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(lnode_t), __FILE__, __LINE__) != 0) return nullptr;
    return lnode_init(static_cast<lnode_t *>(p), data);
}

lnode_t *lnode_init(lnode_t *lnode, void *data) {
    lnode->lnode_data = data;
    lnode->lnode_next = nullptr;
    lnode->lnode_prev = nullptr;
    return lnode;
}

void lnode_destroy(lnode_t *lnode) {
    if (lnode == nullptr) return;
    assert(!lnode_is_in_a_list(lnode));
    KXI_Free(&lnode);
}

void *lnode_get(lnode_t *node) { return node->lnode_data; }
void lnode_put(lnode_t *node, void *data) { node->lnode_data = data; }
void lnode_put2(lnode_t *node, void *data) { node->lnode_data = data; }
int lnode_is_in_a_list(lnode_t *node) { return node->lnode_next != nullptr || node->lnode_prev != nullptr; }

lnodepool_t *lnode_pool_init(lnodepool_t *pool, lnode_t *nodes, uint64_t n) {
    assert(n != 0);
    pool->pool_nodes = nodes;
    pool->pool_free = nodes;
    pool->pool_size = n;
    for (uint64_t i = 0; i + 1 < n; i++) {
        nodes[i].lnode_next = nodes + i + 1;
        nodes[i].lnode_prev = nodes;
    }
    nodes[n - 1].lnode_next = nullptr;
    nodes[n - 1].lnode_prev = nodes;
    return pool;
}

lnodepool_t *lnode_pool_create(uint64_t n) {
    assert(n != 0);
    void *p = nullptr, *q = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(lnodepool_t), __FILE__, __LINE__) != 0) return nullptr;
    if (n > UINT64_MAX / sizeof(lnode_t) || KXI_BytesCalloc(&q, n * sizeof(lnode_t), __FILE__, __LINE__) != 0) {
        KXI_Free(&p);
        return nullptr;
    }
    return lnode_pool_init(static_cast<lnodepool_t *>(p), static_cast<lnode_t *>(q), n);
}

void lnode_pool_destroy(lnodepool_t *pool) {
    if (pool == nullptr) return;
    KXI_Free(&pool->pool_nodes);
    KXI_Free(&pool);
}

lnode_t *lnode_borrow(lnodepool_t *pool, void *data) {
    lnode_t *newnode = pool->pool_free;
    if (newnode != nullptr) {
        pool->pool_free = newnode->lnode_next;
        newnode->lnode_data = data;
        newnode->lnode_next = nullptr;
        newnode->lnode_prev = nullptr;
    }
    return newnode;
}

void lnode_return(lnodepool_t *pool, lnode_t *node) {
    assert(lnode_pool_isfrom(pool, node));
    assert(!lnode_is_in_a_list(node));
    node->lnode_next = pool->pool_free;
    node->lnode_prev = node;
    pool->pool_free = node;
}

int lnode_pool_isfrom(lnodepool_t *pool, lnode_t *node) {
    for (uint64_t i = 0; i < pool->pool_size; i++)
        if (pool->pool_nodes + i == node) return 1;
    return 0;
}

int lnode_pool_isempty(lnodepool_t *pool) { return pool->pool_free == nullptr; }
