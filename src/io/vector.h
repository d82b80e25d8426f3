/* Growable array of untyped pointers, in insertion order.
 *
 * The vector never owns its elements.  The record is allocated zeroed by the
 * caller with the standard allocator (vector_free releases it with free()).
 */
#ifndef KORVA_IO_VECTOR_H
#define KORVA_IO_VECTOR_H

#ifdef __cplusplus
extern "C" {
#endif

/* Called with an element and its new index when a deletion moves it. */
typedef void (*vector_move_fn)(void *element, int newIndex);

typedef struct vector {
    void **items;            /* element array, capacity slots */
    int capacity;            /* slots allocated */
    int length;              /* slots in use */
    vector_move_fn on_move;  /* move callback or NULL */
} vector;

/* Capacity 4, length 0; returns the new array, NULL when it cannot be had. */
void **vector_init(vector *v, vector_move_fn on_move);
int vector_len(const vector *v);
/* Appends; returns the new length, or -1 (vector unchanged) when the array
 * cannot grow. */
int vector_add(vector *v, void *element);
/* The element at index, NULL outside 0 .. length-1. */
void *vector_get(const vector *v, int index);
/* Replaces the element at a valid index; other indices are ignored. */
void vector_set(vector *v, int index, void *element);
/* Removes the element at a valid index, keeping the order of the rest. */
void vector_delete(vector *v, int index);
/* Frees the array; the elements are not touched. */
void vector_clear(vector *v);
/* vector_clear, then frees the record and stores NULL. */
void vector_free(vector **pv);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IO_VECTOR_H */
