/* The message table: error codes turned into texts.
 *
 * The table is one text buffer (each text NUL-terminated) and an index of
 * KXI_MSG_TABLE_SIZE byte offsets, -1 for a code without text.  It is read
 * from a message file or, when none can be used, built from the built-in
 * messages.
 */
#ifndef KORVA_ENV_MESSAGES_H
#define KORVA_ENV_MESSAGES_H

#include "env/env.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest text kept from a message file. */
#define KXI_MSG_MAX_TEXT 255

/* Builds a table: from the file at path when it exists and opens (used
 * alone), else from the built-in messages; then shrinks the text buffer to
 * used + 1 bytes.  0 or 2001. */
int KXsetErrorMessages(int *capacity, int *used, int **index, char **text, const char *path);
/* Reads a message file of fileSize bytes into the table; 0, -1 when it
 * cannot be opened or read, or 2001. */
int KXreadMessageFile(const char *path, int64_t fileSize, int *index, char **text, int *capacity,
                      int *used);
/* Appends every built-in message as the text of its code; 0 or 2001. */
int KXloadDefaultMessages(int *capacity, int *used, int *index, char **text);
/* Appends one message as the text of code, growing the buffer; 0 or 2001. */
int check_buf_len(char **text, int *index, int *capacity, const char *message, int *used, int code);

/* The built-in messages, ascending by code. */
typedef struct KXI_BuiltinMessage {
    int code;            /* error code */
    const char *text;    /* its text */
} KXI_BuiltinMessage;
extern const KXI_BuiltinMessage kxi_builtin_messages[];
extern const int kxi_builtin_message_count;

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_MESSAGES_H */
