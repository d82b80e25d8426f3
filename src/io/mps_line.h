/* Line input of the MPS reader: chunked reading of plain or gzip files,
 * significant lines one at a time, and their cutting into fields. */
#ifndef KORVA_IO_MPS_LINE_H
#define KORVA_IO_MPS_LINE_H

#include <stdint.h>
#include <stdio.h>

#include "io/kxstream.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of text in one chunk: 320 stream buffers. */
#define MPS_CHUNK_TEXT (320 * KXS_BUFSIZE)
#define MPS_LINE_MAX 255

typedef struct mps_chunk {
    char *buffer;      /* MPS_CHUNK_TEXT + 1 bytes */
    char *next;        /* line feed (or end) of the current line; NULL at the end of input */
    int64_t count;     /* bytes of text in the buffer */
    int64_t after;     /* offset behind the current line */
    int64_t start;     /* offset of the current line */
    int lines;         /* physical line number of the current line */
    int at_eof;        /* the source has no more bytes */
} mps_chunk;

typedef struct mps_line {
    char text[MPS_LINE_MAX + 1]; /* the current line, at most 255 characters */
    const char *origin;          /* its first character in the chunk */
    int64_t length;              /* its length up to the line feed (a final CR not counted) */
    char *field[7];              /* fields 1..7, NULL when absent */
    int nfields;                 /* fields found */
} mps_line;

/* Allocates the chunk buffer and resets the state; 0 or 2001. */
int mps_chunk_init(mps_chunk *c);
/* Resets the state for a second pass (the buffer stays). */
void mps_chunk_reset(mps_chunk *c);
void mps_chunk_free(mps_chunk *c);

/* Next significant line from a plain file or a stream; 0, or -1 on a read
 * error.  At the end of input c->next is NULL. */
int KXI_GetLine(FILE *file, mps_chunk *c, mps_line *line);
int KXI_GetLineGz(KXenv env, kxs_stream *s, mps_chunk *c, mps_line *line);

/* Fixed-form fields of the current line. */
void KXI_GetFormattedFields(mps_line *line);
/* Free-form fields by section state: 0, 2003 or 2015. */
int KXI_GetUnformattedTokens(mps_line *line, int state);

#ifdef __cplusplus
}
#endif

#endif
