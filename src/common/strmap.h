/* String map (a dictionary keyed by text that owns copies of its keys) and
 * the container callbacks shared by the tuner and the script host. */
#ifndef KORVA_COMMON_STRMAP_H
#define KORVA_COMMON_STRMAP_H

#include <stddef.h>
#include <stdint.h>

#include "common/dict.h"
#include "common/list.h"

/* Diagnostics of the map calls go to standard output while this is above 0. */
extern int MAP_LOGLEV;

dict_t *kxz_map_new(uint64_t maxcount);
int kxz_map_set(dict_t *map, const char *key, void *value);
int kxz_map_set_x(dict_t *map, const char *key, const char *text);
void *kxz_map_get(dict_t *map, const char *key);
void kxz_map_free(dict_t **map);
int kxz_map_ptr2str(const void *object, char *buffer, size_t size);
void kxz_map_set_loglev(int level);

/* The map's own node functions and key order. */
int cpi_comp_str(const void *a, const void *b);
dnode_t *cpi_dnode_alloc(void *context);
void cpi_dnode_free(dnode_t *node, void *context);

/* Container callbacks. */
int kxi_strkey_cmp(const void *a, const void *b);
int kxi_hashkey_cmp(const void *a, const void *b);
dnode_t *kxi_dnode_alloc_dict(void *context);
void kxi_dnode_free_dict(dnode_t *node, void *context);
void kxi_dict_free_items(dict_t *dict, dnode_t *node, void *context);
void kxi_lnode_free_str(list_t *list, lnode_t *node, void *context);
void kxi_lnode_free_inst(list_t *list, lnode_t *node, void *context);

#endif /* KORVA_COMMON_STRMAP_H */
