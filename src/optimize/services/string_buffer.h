/* A zero-terminated text that grows as text is appended (the tuner keeps
 * its log in one).  When a growth fails the buffer loses its storage (text
 * NULL, capacity and length 0) and later writes do nothing. */
#ifndef KORVA_OPTIMIZE_SERVICES_STRING_BUFFER_H
#define KORVA_OPTIMIZE_SERVICES_STRING_BUFFER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StringBuffer {
    char *text;       /* capacity bytes at creation, capacity + 1 after a growth; NULL once lost */
    int32_t capacity; /* room for characters */
    int32_t length;   /* characters in use, terminator not counted; below capacity */
} StringBuffer;

/* New buffer holding a copy of text (may be NULL); capacity the larger of
 * 1024 and the text's length + 1.  NULL when memory runs out. */
StringBuffer *StringBuffer_new(const char *text);
void StringBuffer_delete(StringBuffer *sb);
void StringBuffer_add(StringBuffer *sb, const char *text);
/* Appends n characters copied like strncpy (n + 1 with zero fill). */
void StringBuffer_addN(StringBuffer *sb, const char *text, int32_t n);
/* Grows the capacity when needed is not below it: to twice the capacity,
 * plus needed when that is still below needed.  Sizes beyond the 32-bit
 * capacity count as a failed growth. */
void StringBuffer_makeRoom(StringBuffer *sb, int64_t needed);
char *StringBuffer_getRef(StringBuffer *sb);
void StringBuffer_prune(StringBuffer *sb);
int32_t StringBuffer_len(const StringBuffer *sb);
void StringBuffer_addChar(StringBuffer *sb, char c);
void StringBuffer_set(StringBuffer *sb, const char *text);
void StringBuffer_prepend(StringBuffer *sb, const char *text);
/* Appends count texts in order, stopping when the storage is lost. */
void StringBuffer_addAll(StringBuffer *sb, int count, ...);
void StringBuffer_printf(StringBuffer *sb, const char *format, ...) __attribute__((format(printf, 2, 3)));
void StringBuffer_addPrintf(StringBuffer *sb, const char *format, ...) __attribute__((format(printf, 2, 3)));
/* A new allocation of capacity + 1 bytes holding the text; NULL when memory
 * runs out.  The caller frees it with KXI_Free. */
char *StringBuffer_getCopy(const StringBuffer *sb);
/* Hands the text to the caller; the buffer gets a fresh zeroed text of
 * 1024 bytes (capacity 0 when that fails). */
char *StringBuffer_getBuffer(StringBuffer *sb);
/* Frees the record and returns its text, which the caller then owns. */
char *StringBuffer_deleteGet(StringBuffer *sb);

#if defined(KORVA_TEST_HOOKS)
/* Windows tried by the formatted writes since the last reset: count and the
 * first 8 window sizes. */
void kxi_test_stringbuffer_windows(int *count, int32_t *windows);
void kxi_test_stringbuffer_reset_windows(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_SERVICES_STRING_BUFFER_H */
