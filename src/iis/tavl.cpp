/* Threaded AVL tree: insertion with at most one rotation, deletion along a
 * fixed path of 40 entries, walks that follow the threads. */
#include "iis/tavl.h"

namespace {

constexpr int kPathMax = 40;

tavl_node *&link(tavl_node *n, int dir) { return dir ? n->right : n->left; }
unsigned char &tag(tavl_node *n, int dir) { return dir ? n->has_right : n->has_left; }

bool is_head(const tavl_node *n) { return n->right == n; }

const void *key(const tavl_tree *t, const tavl_node *n) { return t->key_of(n->item); }

/* Rebalances s whose balance is +2 (heavy side 0) or -2 (heavy side 1).
 * Returns the new subtree root; shorter tells whether the height fell. */
tavl_node *rebalance(tavl_node *s, int *shorter)
{
    if (s->balance > -2 && s->balance < 2) {
        if (shorter) *shorter = 0;
        return s;
    }
    const int a = s->balance > 0 ? 0 : 1;
    const int b = 1 - a;
    const int sign = a == 0 ? 1 : -1;
    tavl_node *l = link(s, a);
    const int lb = l->balance * sign;
    if (lb >= 0) {
        if (tag(l, b)) {
            link(s, a) = link(l, b);
        } else {
            tag(s, a) = 0;
            link(s, a) = l;
        }
        link(l, b) = s;
        tag(l, b) = 1;
        if (shorter) *shorter = lb != 0;
        l->balance = static_cast<signed char>((lb - 1) * sign);
        s->balance = static_cast<signed char>((1 - lb) * sign);
        return l;
    }
    tavl_node *g = link(l, b);
    if (tag(g, a)) {
        link(l, b) = link(g, a);
    } else {
        tag(l, b) = 0;
        link(l, b) = g;
    }
    link(g, a) = l;
    tag(g, a) = 1;
    if (tag(g, b)) {
        link(s, a) = link(g, b);
    } else {
        tag(s, a) = 0;
        link(s, a) = g;
    }
    link(g, b) = s;
    tag(g, b) = 1;
    const int gb = g->balance * sign;
    l->balance = static_cast<signed char>(gb == -1 ? sign : 0);
    s->balance = static_cast<signed char>(gb == 1 ? -sign : 0);
    g->balance = 0;
    if (shorter) *shorter = 1;
    return g;
}

void reset_head(tavl_tree *t)
{
    tavl_node *h = t->head;
    h->item = nullptr;
    h->left = h;
    h->right = h;
    h->has_left = 0;
    h->has_right = 1;
    h->balance = 0;
    t->weight = 0;
}

}  // namespace

extern "C" {

tavl_tree *tavl_init(tavl_cmp_fn cmp, tavl_key_fn key_of, tavl_make_fn make_item, tavl_free_fn free_item,
                     tavl_copy_fn copy_item, tavl_alloc_fn alloc, tavl_dealloc_fn dealloc)
{
    if (!cmp || !key_of || !make_item || !free_item || !copy_item || !alloc || !dealloc) return nullptr;
    auto *t = static_cast<tavl_tree *>(alloc(sizeof(tavl_tree)));
    if (!t) return nullptr;
    t->head = static_cast<tavl_node *>(alloc(sizeof(tavl_node)));
    if (!t->head) {
        dealloc(t);
        return nullptr;
    }
    t->cmp = cmp;
    t->key_of = key_of;
    t->make_item = make_item;
    t->free_item = free_item;
    t->copy_item = copy_item;
    t->alloc = alloc;
    t->dealloc = dealloc;
    reset_head(t);
    return t;
}

tavl_node *tavl_find(tavl_tree *tree, const void *k)
{
    if (!tree || !tree->head->has_left) return nullptr;
    tavl_node *p = tree->head->left;
    for (;;) {
        const int c = tree->cmp(k, key(tree, p));
        if (c == 0) return p;
        const int dir = c > 0;
        if (!tag(p, dir)) return nullptr;
        p = link(p, dir);
    }
}

tavl_node *tavl_insert(tavl_tree *tree, const void *source, int replace)
{
    if (!tree || !source) return nullptr;
    tavl_node *h = tree->head;
    const void *k = tree->key_of(source);
    tavl_node *p = h;
    int dir = 0;
    tavl_node *z = h, *y = nullptr; /* y: deepest node of nonzero balance, z its parent */
    if (h->has_left) {
        tavl_node *q = h;
        y = h->left;
        for (p = h->left;; q = p, p = link(p, dir)) {
            const int c = tree->cmp(k, key(tree, p));
            if (c == 0) {
                if (!replace) return p;
                void *item = tree->make_item(source);
                if (!item) return nullptr;
                tree->free_item(p->item);
                p->item = item;
                return p;
            }
            if (p->balance != 0) {
                z = q;
                y = p;
            }
            dir = c > 0;
            if (!tag(p, dir)) break;
        }
    }
    auto *n = static_cast<tavl_node *>(tree->alloc(sizeof(tavl_node)));
    if (!n) return nullptr;
    n->item = tree->make_item(source);
    if (!n->item) {
        tree->dealloc(n);
        return nullptr;
    }
    n->balance = 0;
    n->has_left = 0;
    n->has_right = 0;
    link(n, dir) = link(p, dir);
    link(n, 1 - dir) = p;
    link(p, dir) = n;
    tag(p, dir) = 1;
    tree->weight++;
    if (!y) return n; /* first node */
    /* Balances from y down to the new node. */
    for (tavl_node *w = y; w != n;) {
        const int d = tree->cmp(k, key(tree, w)) > 0;
        w->balance = static_cast<signed char>(w->balance + (d ? -1 : 1));
        w = link(w, d);
    }
    h->balance = 0;
    if (y->balance == 2 || y->balance == -2) {
        tavl_node *w = rebalance(y, nullptr);
        const int side = (z == h || link(z, 0) == y) ? 0 : 1;
        if (z == h)
            h->left = w;
        else
            link(z, side) = w;
    }
    return n;
}

int tavl_delete(tavl_tree *tree, const void *k)
{
    if (!tree) return 0;
    tavl_node *h = tree->head;
    if (!h->has_left) {
        h->balance = 0;
        return 0;
    }
    tavl_node *pa[kPathMax];
    int da[kPathMax];
    int depth = 0;
    pa[depth] = h;
    da[depth++] = 0;
    tavl_node *p = h->left;
    for (;;) {
        const int c = tree->cmp(k, key(tree, p));
        if (c == 0) break;
        const int dir = c > 0;
        if (!tag(p, dir)) return 0;
        if (depth >= kPathMax) return 0;
        pa[depth] = p;
        da[depth++] = dir;
        p = link(p, dir);
    }
    tree->free_item(p->item);
    p->item = nullptr;
    tavl_node *q = p; /* the node that leaves the tree */
    if (p->has_left && p->has_right) {
        /* Take the item of the neighbour on the higher side. */
        const int side = p->balance > 0 ? 0 : 1;
        pa[depth] = p;
        da[depth++] = side;
        q = link(p, side);
        while (tag(q, 1 - side)) {
            pa[depth] = q;
            da[depth++] = 1 - side;
            q = link(q, 1 - side);
        }
        p->item = q->item;
        q->item = nullptr;
    }
    /* q has at most one child. */
    tavl_node *parent = pa[depth - 1];
    const int pd = da[depth - 1];
    tavl_node *repl;
    if (!q->has_left && !q->has_right) {
        repl = link(q, pd);
        link(parent, pd) = repl;
        if (parent == h && pd == 0) {
            h->left = h;
            h->has_left = 0;
        } else {
            tag(parent, pd) = 0;
        }
    } else {
        const int cd = q->has_left ? 0 : 1;
        repl = link(q, cd);
        /* The extreme node of the child's subtree threads past q. */
        tavl_node *t = repl;
        while (tag(t, 1 - cd)) t = link(t, 1 - cd);
        link(t, 1 - cd) = link(q, 1 - cd);
        link(parent, pd) = repl;
    }
    tree->dealloc(q);
    tree->weight--;
    /* Rebalance upward while the subtree got shorter. */
    for (int i = depth - 1; i > 0; --i) {
        tavl_node *y = pa[i];
        const int d = da[i];
        y->balance = static_cast<signed char>(y->balance + (d == 0 ? -1 : 1));
        if (y->balance == 1 || y->balance == -1) break;
        if (y->balance == 0) continue;
        int shorter = 0;
        tavl_node *w = rebalance(y, &shorter);
        link(pa[i - 1], da[i - 1]) = w;
        if (!shorter) break;
    }
    h->balance = 0;
    return 1;
}

tavl_node *tavl_reset(tavl_tree *tree) { return tree ? tree->head : nullptr; }

tavl_node *tavl_succ(tavl_node *node)
{
    if (!node) return nullptr;
    tavl_node *x = node->right;
    if (node->has_right)
        while (x->has_left) x = x->left;
    return is_head(x) ? nullptr : x;
}

tavl_node *tavl_pred(tavl_node *node)
{
    if (!node) return nullptr;
    tavl_node *x = node->left;
    if (node->has_left)
        while (x->has_right && !is_head(x)) x = x->right;
    return is_head(x) ? nullptr : x;
}

void *tavl_getdata(tavl_tree *tree, tavl_node *node, void *destination)
{
    if (!tree || !node || !node->item) return nullptr;
    return tree->copy_item(destination, node->item);
}

int tavl_setdata(tavl_tree *tree, tavl_node *node, const void *source)
{
    if (!tree || !node || !source || is_head(node) || !node->item) return 2;
    if (tree->cmp(tree->key_of(source), key(tree, node)) != 0) return 2;
    void *item = tree->make_item(source);
    if (!item) return 1;
    tree->free_item(node->item);
    node->item = item;
    return 0;
}

int tavl_get_weight(const tavl_tree *tree) { return tree ? tree->weight : 0; }

void tavl_delete_all(tavl_tree *tree)
{
    if (!tree) return;
    tavl_node *n = tavl_succ(tree->head);
    while (n) {
        tavl_node *next = tavl_succ(n);
        tree->free_item(n->item);
        tree->dealloc(n);
        n = next;
    }
    reset_head(tree);
}

void tavl_destroy(tavl_tree *tree)
{
    if (!tree) return;
    tavl_delete_all(tree);
    tree->dealloc(tree->head);
    tree->dealloc(tree);
}

}  // extern "C"
