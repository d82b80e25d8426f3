/* Red-black dictionary of intrusive nodes. */
#include "common/dict.h"

#include <cassert>
#include <cstddef>

#include "env/memory.h"

#define dict_root(D) ((D)->dict_nilnode.dict_left)
#define dict_nil(D) (&(D)->dict_nilnode)

namespace {

void rotate_left(dnode_t *upper) {
    dnode_t *lower = upper->dict_right;
    dnode_t *lowleft = lower->dict_left;
    upper->dict_right = lowleft;
    lowleft->dict_parent = upper;
    dnode_t *upparent = upper->dict_parent;
    lower->dict_parent = upparent;
    if (upper == upparent->dict_left) {
        upparent->dict_left = lower;
    } else {
        assert(upper == upparent->dict_right);
        upparent->dict_right = lower;
    }
    lower->dict_left = upper;
    upper->dict_parent = lower;
}

void rotate_right(dnode_t *upper) {
    dnode_t *lower = upper->dict_left;
    dnode_t *lowright = lower->dict_right;
    upper->dict_left = lowright;
    lowright->dict_parent = upper;
    dnode_t *upparent = upper->dict_parent;
    lower->dict_parent = upparent;
    if (upper == upparent->dict_right) {
        upparent->dict_right = lower;
    } else {
        assert(upper == upparent->dict_left);
        upparent->dict_left = lower;
    }
    lower->dict_right = upper;
    upper->dict_parent = lower;
}

void free_nodes(dict_t *dict, dnode_t *node, dnode_t *nil) {
    if (node == nil) return;
    free_nodes(dict, node->dict_left, nil);
    free_nodes(dict, node->dict_right, nil);
    dict->dict_freenode(node, dict->dict_context);
}

int verify_bintree(dict_t *dict) {
    dnode_t *first = dict_first(dict);
    if (first == nullptr) return 1;
    dnode_t *next = dict_next(dict, first);
    while (next != nullptr) {
        int r = dict->dict_compare(first->dict_key, next->dict_key);
        if (dict->dict_dupes ? r > 0 : r >= 0) return 0;
        first = next;
        next = dict_next(dict, next);
    }
    return 1;
}

/* Black height of the subtree, or 0 when it violates the red-black rules. */
unsigned verify_redblack(dnode_t *nil, dnode_t *root) {
    if (root == nil) return 1;
    unsigned hl = verify_redblack(nil, root->dict_left);
    unsigned hr = verify_redblack(nil, root->dict_right);
    if (hl == 0 || hr == 0 || hl != hr) return 0;
    if (root->dict_color == dnode_red) {
        if (root->dict_left->dict_color != dnode_black) return 0;
        if (root->dict_right->dict_color != dnode_black) return 0;
        return hl;
    }
    if (root->dict_color != dnode_black) return 0;
    return hl + 1;
}

uint64_t verify_node_count(dnode_t *nil, dnode_t *root) {
    if (root == nil) return 0;
    return 1 + verify_node_count(nil, root->dict_left) + verify_node_count(nil, root->dict_right);
}

int verify_dict_has_node(dnode_t *nil, dnode_t *root, dnode_t *node) {
    if (root == nil) return 0;
    return root == node || verify_dict_has_node(nil, root->dict_left, node) ||
           verify_dict_has_node(nil, root->dict_right, node);
}

} // namespace

dnode_t *dnode_alloc(void *) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(dnode_t), __FILE__, __LINE__) != 0) return nullptr;
    return static_cast<dnode_t *>(p);
}

void dnode_free(dnode_t *node, void *) {
    if (node != nullptr) KXI_Free(&node);
}

dict_t *dict_create(uint64_t maxcount, dict_comp_t compare) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(dict_t), __FILE__, __LINE__) != 0) return nullptr;
    return dict_init(static_cast<dict_t *>(p), maxcount, compare);
}

dict_t *dict_init(dict_t *dict, uint64_t maxcount, dict_comp_t compare) {
    dict->dict_compare = compare;
    dict->dict_allocnode = dnode_alloc;
    dict->dict_freenode = dnode_free;
    dict->dict_context = nullptr;
    dict->dict_nodecount = 0;
    dict->dict_maxcount = maxcount;
    dict->dict_nilnode.dict_left = dict_nil(dict);
    dict->dict_nilnode.dict_right = dict_nil(dict);
    dict->dict_nilnode.dict_parent = dict_nil(dict);
    dict->dict_nilnode.dict_color = dnode_black;
    dict->dict_nilnode.dict_key = nullptr;
    dict->dict_nilnode.dict_data = nullptr;
    dict->dict_dupes = 0;
    return dict;
}

void dict_init_like(dict_t *dict, const dict_t *templ) {
    dict_init(dict, templ->dict_maxcount, templ->dict_compare);
    dict->dict_allocnode = templ->dict_allocnode;
    dict->dict_freenode = templ->dict_freenode;
    dict->dict_context = templ->dict_context;
    dict->dict_dupes = templ->dict_dupes;
}

void dict_set_allocator(dict_t *dict, dnode_alloc_t al, dnode_free_t fr, void *context) {
    assert(dict->dict_nodecount == 0);
    assert((al == nullptr && fr == nullptr) || (al != nullptr && fr != nullptr));
    dict->dict_allocnode = al ? al : dnode_alloc;
    dict->dict_freenode = fr ? fr : dnode_free;
    dict->dict_context = context;
}

void dict_allow_dupes(dict_t *dict) { dict->dict_dupes = 1; }

void dict_destroy(dict_t *dict) {
    assert(dict->dict_nodecount == 0);
    KXI_Free(&dict);
}

void dict_free_nodes(dict_t *dict) {
    dnode_t *nil = dict_nil(dict);
    free_nodes(dict, dict_root(dict), nil);
    dict->dict_nodecount = 0;
    dict->dict_nilnode.dict_left = nil;
    dict->dict_nilnode.dict_right = nil;
    dict->dict_nilnode.dict_parent = nil;
}

void dict_free(dict_t *dict) { dict_free_nodes(dict); }

int dict_verify(dict_t *dict) {
    dnode_t *nil = dict_nil(dict), *root = dict_root(dict);
    if (root->dict_color != dnode_black) return 0;
    if (nil->dict_color != dnode_black) return 0;
    if (nil->dict_right != nil) return 0;
    if (root->dict_parent != nil) return 0;
    if (!verify_bintree(dict)) return 0;
    if (!verify_redblack(nil, root)) return 0;
    if (verify_node_count(nil, root) != dict->dict_nodecount) return 0;
    return 1;
}

int dict_similar(const dict_t *left, const dict_t *right) {
    return left->dict_compare == right->dict_compare && left->dict_allocnode == right->dict_allocnode &&
           left->dict_freenode == right->dict_freenode && left->dict_context == right->dict_context &&
           left->dict_dupes == right->dict_dupes;
}

dnode_t *dict_lookup(dict_t *dict, const void *key) {
    dnode_t *root = dict_root(dict), *nil = dict_nil(dict), *saved;
    while (root != nil) {
        int result = dict->dict_compare(key, root->dict_key);
        if (result < 0) {
            root = root->dict_left;
        } else if (result > 0) {
            root = root->dict_right;
        } else {
            if (!dict->dict_dupes) return root;
            do {
                saved = root;
                root = root->dict_left;
                while (root != nil && dict->dict_compare(key, root->dict_key)) root = root->dict_right;
            } while (root != nil);
            return saved;
        }
    }
    return nullptr;
}

dnode_t *dict_lower_bound(dict_t *dict, const void *key) {
    dnode_t *root = dict_root(dict), *nil = dict_nil(dict), *tentative = nullptr;
    while (root != nil) {
        int result = dict->dict_compare(key, root->dict_key);
        if (result > 0) {
            root = root->dict_right;
        } else if (result < 0) {
            tentative = root;
            root = root->dict_left;
        } else {
            if (!dict->dict_dupes) return root;
            tentative = root;
            root = root->dict_left;
        }
    }
    return tentative;
}

dnode_t *dict_upper_bound(dict_t *dict, const void *key) {
    dnode_t *root = dict_root(dict), *nil = dict_nil(dict), *tentative = nullptr;
    while (root != nil) {
        int result = dict->dict_compare(key, root->dict_key);
        if (result < 0) {
            root = root->dict_left;
        } else if (result > 0) {
            tentative = root;
            root = root->dict_right;
        } else {
            if (!dict->dict_dupes) return root;
            tentative = root;
            root = root->dict_right;
        }
    }
    return tentative;
}

dnode_t *dict_first(dict_t *dict) {
    dnode_t *nil = dict_nil(dict), *root = dict_root(dict), *left;
    if (root != nil)
        while ((left = root->dict_left) != nil) root = left;
    return (root == nil) ? nullptr : root;
}

dnode_t *dict_last(dict_t *dict) {
    dnode_t *nil = dict_nil(dict), *root = dict_root(dict), *right;
    if (root != nil)
        while ((right = root->dict_right) != nil) root = right;
    return (root == nil) ? nullptr : root;
}

dnode_t *dict_next(dict_t *dict, dnode_t *curr) {
    dnode_t *nil = dict_nil(dict), *parent, *left;
    if (curr->dict_right != nil) {
        curr = curr->dict_right;
        while ((left = curr->dict_left) != nil) curr = left;
        return curr;
    }
    parent = curr->dict_parent;
    while (parent != nil && curr == parent->dict_right) {
        curr = parent;
        parent = curr->dict_parent;
    }
    return (parent == nil) ? nullptr : parent;
}

dnode_t *dict_prev(dict_t *dict, dnode_t *curr) {
    dnode_t *nil = dict_nil(dict), *parent, *right;
    if (curr->dict_left != nil) {
        curr = curr->dict_left;
        while ((right = curr->dict_right) != nil) curr = right;
        return curr;
    }
    parent = curr->dict_parent;
    while (parent != nil && curr == parent->dict_left) {
        curr = parent;
        parent = curr->dict_parent;
    }
    return (parent == nil) ? nullptr : parent;
}

uint64_t dict_count(const dict_t *dict) { return dict->dict_nodecount; }
int dict_isempty(const dict_t *dict) { return dict->dict_nodecount == 0; }
int dict_isfull(const dict_t *dict) { return dict->dict_nodecount == dict->dict_maxcount; }

int dict_contains(dict_t *dict, dnode_t *node) {
    return verify_dict_has_node(dict_nil(dict), dict_root(dict), node);
}

void dict_insert(dict_t *dict, dnode_t *node, const void *key) {
    dnode_t *where = dict_root(dict), *nil = dict_nil(dict);
    dnode_t *parent = nil, *uncle, *grandpa;
    int result = -1;

    node->dict_key = key;
    assert(!dict_isfull(dict));
    assert(!dict_contains(dict, node));
    assert(!dnode_is_in_a_dict(node));

    while (where != nil) {
        parent = where;
        result = dict->dict_compare(key, where->dict_key);
        assert(dict->dict_dupes || result != 0);
        where = (result < 0) ? where->dict_left : where->dict_right;
    }
    assert(where == nil);

    if (result < 0)
        parent->dict_left = node;
    else
        parent->dict_right = node;
    node->dict_parent = parent;
    node->dict_left = nil;
    node->dict_right = nil;
    dict->dict_nodecount++;

    node->dict_color = dnode_red;
    while (parent->dict_color == dnode_red) {
        grandpa = parent->dict_parent;
        if (parent == grandpa->dict_left) {
            uncle = grandpa->dict_right;
            if (uncle->dict_color == dnode_red) {
                parent->dict_color = dnode_black;
                uncle->dict_color = dnode_black;
                grandpa->dict_color = dnode_red;
                node = grandpa;
                parent = grandpa->dict_parent;
            } else {
                if (node == parent->dict_right) {
                    rotate_left(parent);
                    parent = node;
                    assert(grandpa == parent->dict_parent);
                }
                parent->dict_color = dnode_black;
                grandpa->dict_color = dnode_red;
                rotate_right(grandpa);
                break;
            }
        } else {
            uncle = grandpa->dict_left;
            if (uncle->dict_color == dnode_red) {
                parent->dict_color = dnode_black;
                uncle->dict_color = dnode_black;
                grandpa->dict_color = dnode_red;
                node = grandpa;
                parent = grandpa->dict_parent;
            } else {
                if (node == parent->dict_left) {
                    rotate_right(parent);
                    parent = node;
                    assert(grandpa == parent->dict_parent);
                }
                parent->dict_color = dnode_black;
                grandpa->dict_color = dnode_red;
                rotate_left(grandpa);
                break;
            }
        }
    }
    dict_root(dict)->dict_color = dnode_black;
    /* Rotations may have given the sentinel a parent. */
    nil->dict_parent = nil;
    assert(dict_verify(dict));
}

dnode_t *dict_delete(dict_t *dict, dnode_t *del) {
    dnode_t *nil = dict_nil(dict), *child, *delparent = del->dict_parent;

    assert(!dict_isempty(dict));
    assert(dict_contains(dict, del));

    if (del->dict_left != nil && del->dict_right != nil) {
        dnode_t *next = dict_next(dict, del);
        assert(next);
        dnode_t *nextparent = next->dict_parent;
        dnode_color_t nextcolor = next->dict_color;

        assert(next != nil);
        assert(next->dict_parent != nil);
        assert(next->dict_left == nil);

        /* Splice the successor out, raising its right child. */
        child = next->dict_right;
        child->dict_parent = nextparent;
        if (nextparent->dict_left == next) {
            nextparent->dict_left = child;
        } else {
            assert(nextparent->dict_right == next);
            nextparent->dict_right = child;
        }

        /* Put the successor object itself into the deleted node's place. */
        next->dict_parent = delparent;
        next->dict_left = del->dict_left;
        next->dict_right = del->dict_right;
        next->dict_left->dict_parent = next;
        next->dict_right->dict_parent = next;
        next->dict_color = del->dict_color;
        del->dict_color = nextcolor;

        if (delparent->dict_left == del) {
            delparent->dict_left = next;
        } else {
            assert(delparent->dict_right == del);
            delparent->dict_right = next;
        }
    } else {
        assert(del != nil);
        assert(del->dict_left == nil || del->dict_right == nil);
        child = (del->dict_left != nil) ? del->dict_left : del->dict_right;
        child->dict_parent = delparent = del->dict_parent;
        if (del == delparent->dict_left) {
            delparent->dict_left = child;
        } else {
            assert(del == delparent->dict_right);
            delparent->dict_right = child;
        }
    }

    del->dict_parent = nullptr;
    del->dict_right = nullptr;
    del->dict_left = nullptr;
    dict->dict_nodecount--;
    assert(verify_bintree(dict));

    if (del->dict_color == dnode_black) {
        dnode_t *parent, *sister;
        dict_root(dict)->dict_color = dnode_red;
        while (child->dict_color == dnode_black) {
            parent = child->dict_parent;
            if (child == parent->dict_left) {
                sister = parent->dict_right;
                assert(sister != nil);
                if (sister->dict_color == dnode_red) {
                    sister->dict_color = dnode_black;
                    parent->dict_color = dnode_red;
                    rotate_left(parent);
                    sister = parent->dict_right;
                    assert(sister != nil);
                }
                if (sister->dict_left->dict_color == dnode_black && sister->dict_right->dict_color == dnode_black) {
                    sister->dict_color = dnode_red;
                    child = parent;
                } else {
                    if (sister->dict_right->dict_color == dnode_black) {
                        assert(sister->dict_left->dict_color == dnode_red);
                        sister->dict_left->dict_color = dnode_black;
                        sister->dict_color = dnode_red;
                        rotate_right(sister);
                        sister = parent->dict_right;
                        assert(sister != nil);
                    }
                    sister->dict_color = parent->dict_color;
                    sister->dict_right->dict_color = dnode_black;
                    parent->dict_color = dnode_black;
                    rotate_left(parent);
                    break;
                }
            } else {
                assert(child == parent->dict_right);
                sister = parent->dict_left;
                assert(sister != nil);
                if (sister->dict_color == dnode_red) {
                    sister->dict_color = dnode_black;
                    parent->dict_color = dnode_red;
                    rotate_right(parent);
                    sister = parent->dict_left;
                    assert(sister != nil);
                }
                if (sister->dict_right->dict_color == dnode_black && sister->dict_left->dict_color == dnode_black) {
                    sister->dict_color = dnode_red;
                    child = parent;
                } else {
                    if (sister->dict_left->dict_color == dnode_black) {
                        assert(sister->dict_right->dict_color == dnode_red);
                        sister->dict_right->dict_color = dnode_black;
                        sister->dict_color = dnode_red;
                        rotate_left(sister);
                        sister = parent->dict_left;
                        assert(sister != nil);
                    }
                    sister->dict_color = parent->dict_color;
                    sister->dict_left->dict_color = dnode_black;
                    parent->dict_color = dnode_black;
                    rotate_right(parent);
                    break;
                }
            }
        }
        child->dict_color = dnode_black;
        dict_root(dict)->dict_color = dnode_black;
    }
    /* The sentinel may have been given a parent during rebalancing. */
    nil->dict_parent = nil;
    assert(dict_verify(dict));
    return del;
}

int dict_alloc_insert(dict_t *dict, const void *key, void *data) {
    dnode_t *node = dict->dict_allocnode(dict->dict_context);
    if (node == nullptr) return 0;
    dnode_init(node, data);
    dict_insert(dict, node, key);
    return 1;
}

void dict_delete_free(dict_t *dict, dnode_t *node) {
    dict_delete(dict, node);
    dict->dict_freenode(node, dict->dict_context);
}

void dict_process(dict_t *dict, void *context, dnode_process_t function) {
    dnode_t *node = dict_first(dict), *next;
    while (node != nullptr) {
        assert(dict_contains(dict, node));
        next = dict_next(dict, node);
        function(dict, node, context);
        node = next;
    }
}

/* ---- bulk load ---------------------------------------------------------- */

void dict_load_begin(dict_load_t *load, dict_t *dict) {
    assert(dict_isempty(dict));
    load->load_dict = dict;
    load->load_nilnode.dict_left = &load->load_nilnode;
    load->load_nilnode.dict_right = &load->load_nilnode;
}

void dict_load_next(dict_load_t *load, dnode_t *newnode, const void *key) {
    dict_t *dict = load->load_dict;
    dnode_t *nil = &load->load_nilnode;

    assert(!dnode_is_in_a_dict(newnode));
    assert(dict->dict_nodecount < dict->dict_maxcount);
#ifndef NDEBUG
    if (dict->dict_nodecount > 0) {
        if (dict->dict_dupes)
            assert(dict->dict_compare(nil->dict_left->dict_key, key) <= 0);
        else
            assert(dict->dict_compare(nil->dict_left->dict_key, key) < 0);
    }
#endif
    newnode->dict_key = key;
    nil->dict_right->dict_left = newnode;
    nil->dict_right = newnode;
    newnode->dict_left = nil;
    dict->dict_nodecount++;
}

void dict_load_end(dict_load_t *load) {
    dict_t *dict = load->load_dict;
    dnode_t *tree[64] = {nullptr};
    dnode_t *curr, *dictnil = dict_nil(dict), *loadnil = &load->load_nilnode, *next;
    dnode_t *complete = nullptr;
    uint64_t fullcount = UINT64_MAX, nodecount = dict->dict_nodecount;
    uint64_t botrowcount;
    unsigned baselevel = 0, level = 0, i;

    assert(dnode_red == 0 && dnode_black == 1);

    while (fullcount >= nodecount && fullcount) fullcount >>= 1;
    botrowcount = nodecount - fullcount;

    for (curr = loadnil->dict_left; curr != loadnil; curr = next) {
        next = curr->dict_left;
        if (complete == nullptr && botrowcount-- == 0) {
            assert(baselevel == 0);
            assert(level == 0);
            baselevel = level = 1;
            complete = tree[0];
            if (complete != nullptr) {
                tree[0] = nullptr;
                complete->dict_right = dictnil;
                while (tree[level] != nullptr) {
                    tree[level]->dict_right = complete;
                    complete->dict_parent = tree[level];
                    complete = tree[level];
                    tree[level++] = nullptr;
                }
            }
        }
        if (complete == nullptr) {
            curr->dict_left = dictnil;
            curr->dict_right = dictnil;
            curr->dict_color = static_cast<dnode_color_t>(level % 2);
            complete = curr;
            assert(level == baselevel);
            while (tree[level] != nullptr) {
                tree[level]->dict_right = complete;
                complete->dict_parent = tree[level];
                complete = tree[level];
                tree[level++] = nullptr;
            }
        } else {
            curr->dict_left = complete;
            curr->dict_color = static_cast<dnode_color_t>((level + 1) % 2);
            complete->dict_parent = curr;
            tree[level] = curr;
            complete = nullptr;
            level = baselevel;
        }
    }

    if (complete == nullptr) complete = dictnil;
    for (i = 0; i < 64; i++) {
        if (tree[i] != nullptr) {
            tree[i]->dict_right = complete;
            complete->dict_parent = tree[i];
            complete = tree[i];
        }
    }

    dictnil->dict_color = dnode_black;
    dictnil->dict_right = dictnil;
    complete->dict_parent = dictnil;
    complete->dict_color = dnode_black;
    dict_root(dict) = complete;
    assert(dict_verify(dict));
}

void dict_merge(dict_t *dest, dict_t *source) {
    dict_load_t load;
    dnode_t *leftnode = dict_first(dest), *rightnode = dict_first(source);

    assert(dict_similar(dest, source));
    if (source == dest) return;

    dest->dict_nodecount = 0;
    load.load_dict = dest;
    load.load_nilnode.dict_left = &load.load_nilnode;
    load.load_nilnode.dict_right = &load.load_nilnode;

    for (;;) {
        dnode_t *next;
        if (leftnode != nullptr && rightnode != nullptr) {
            if (dest->dict_compare(leftnode->dict_key, rightnode->dict_key) < 0)
                goto copyleft;
            else
                goto copyright;
        } else if (leftnode != nullptr) {
            goto copyleft;
        } else if (rightnode != nullptr) {
            goto copyright;
        } else {
            assert(leftnode == nullptr && rightnode == nullptr);
            break;
        }
    copyleft:
        next = dict_next(dest, leftnode);
        leftnode->dict_left = nullptr;
        dict_load_next(&load, leftnode, leftnode->dict_key);
        leftnode = next;
        continue;
    copyright:
        next = dict_next(source, rightnode);
        rightnode->dict_left = nullptr;
        dict_load_next(&load, rightnode, rightnode->dict_key);
        rightnode = next;
    }

    dict_init_like(source, source);
    assert(source->dict_nilnode.dict_color == dnode_black);
    dict_load_end(&load);
}

/* ---- nodes -------------------------------------------------------------- */

dnode_t *dnode_create(void *data) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(dnode_t), __FILE__, __LINE__) != 0) return nullptr;
    return dnode_init(static_cast<dnode_t *>(p), data);
}

dnode_t *dnode_init(dnode_t *node, void *data) {
    node->dict_data = data;
    node->dict_parent = nullptr;
    node->dict_left = nullptr;
    node->dict_right = nullptr;
    return node;
}

void dnode_destroy(dnode_t *node) {
    if (node == nullptr) return;
    assert(!dnode_is_in_a_dict(node));
    KXI_Free(&node);
}

void *dnode_get(dnode_t *node) { return node->dict_data; }
const void *dnode_getkey(dnode_t *node) { return node->dict_key; }
void dnode_put(dnode_t *node, void *data) { node->dict_data = data; }
int dnode_is_in_a_dict(dnode_t *node) {
    return node->dict_parent != nullptr && node->dict_left != nullptr && node->dict_right != nullptr;
}
