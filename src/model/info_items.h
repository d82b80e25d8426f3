/* Information-item vocabulary: item kinds and the item-name table. */
#ifndef KORVA_MODEL_INFO_ITEMS_H
#define KORVA_MODEL_INFO_ITEMS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the id is an integer, double or text item, else 0. */
int int_info_ok(int id);
int dou_info_ok(int id);
int string_info_ok(int id);

/* One row of the item-name table: id and macro name (NUL-padded). */
typedef struct info_key_t {
    int32_t id;
    char name[60];
} info_key_t;

enum { KXI_KEY_LOOKUP_ROWS = 177 };

/* The item rows in their fixed order, then a row with id 0 and an empty
 * name.  Readers walk to the empty row and compare at most 60 characters. */
extern const info_key_t key_lookup[KXI_KEY_LOOKUP_ROWS + 1];

/* Finds a macro name in key_lookup: 1 with *id set, else 0. */
int kxi_key_lookup_id(const char *macro, int *id);

#ifdef __cplusplus
}
#endif

#endif
