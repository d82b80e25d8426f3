/* Comparators and item callbacks of the IIS node trees and lists. */
#include "iis/iis_nodes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

template <typename T>
int larger_first(T a, T b)
{
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}

}  // namespace

extern "C" {

int fn_comp_cnode_index(const void *a, const void *b)
{
    return larger_first(static_cast<const iis_cnode *>(a)->index, static_cast<const iis_cnode *>(b)->index);
}

const void *fn_get_cnode_idx(const void *node) { return node; }

int fn_comp_rnode_index(const void *a, const void *b)
{
    return larger_first(static_cast<const iis_rnode *>(a)->index, static_cast<const iis_rnode *>(b)->index);
}

int fn_comp_rnode_merit(const void *a, const void *b)
{
    const double x = static_cast<const iis_rnode *>(a)->merit;
    const double y = static_cast<const iis_rnode *>(b)->merit;
    if (std::isnan(x) || std::isnan(y)) return 0;
    return larger_first(x, y);
}

int fn_comp_rnode_rank(const void *a, const void *b)
{
    return larger_first(static_cast<const iis_rnode *>(a)->rank, static_cast<const iis_rnode *>(b)->rank);
}

void *fn_copy_cnode(const void *source)
{
    void *p = std::malloc(sizeof(iis_cnode));
    if (p) std::memcpy(p, source, sizeof(iis_cnode));
    return p;
}

void *fn_read_cnode(void *destination, const void *item)
{
    if (destination) std::memcpy(destination, item, sizeof(iis_cnode));
    return destination;
}

void *fn_copy_rnode(const void *source)
{
    void *p = std::malloc(sizeof(iis_rnode));
    if (p) std::memcpy(p, source, sizeof(iis_rnode));
    return p;
}

void *fn_read_rnode(void *destination, const void *item)
{
    if (destination) std::memcpy(destination, item, sizeof(iis_rnode));
    return destination;
}

const void *fn_get_rnode_ptr(const void *item) { return item; }

void *fn_malloc(size_t size) { return std::malloc(size); }

void fn_free(void *p) { std::free(p); }

int fn_comp_vec_info_prior(const void *a, const void *b)
{
    return larger_first(static_cast<const iis_vec_info *>(a)->priority, static_cast<const iis_vec_info *>(b)->priority);
}

int fn_comp_vec_info_index(const void *a, const void *b)
{
    const int x = static_cast<const iis_vec_info *>(a)->index;
    const int y = static_cast<const iis_vec_info *>(b)->index;
    return (x > y) - (x < y);
}

int fn_comp_int(const void *a, const void *b)
{
    const int x = *static_cast<const int *>(a);
    const int y = *static_cast<const int *>(b);
    return (x > y) - (x < y);
}

}  // extern "C"
