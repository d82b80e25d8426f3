/* Buffered byte streams over plain files, gzip files (zlib) and a null
 * device.  Failures leave their text in the environment's stream-error
 * field. */
#ifndef KORVA_IO_KXSTREAM_H
#define KORVA_IO_KXSTREAM_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KXS_NULLDEV = 1,  /* no handle: reads end at once, writes are discarded */
    KXS_STDSTREAM = 2, /* standard input, output or error: never closed here */
    KXS_GZIP = 4,     /* every transfer passes through zlib */
    KXS_OUTPUT = 8,   /* opened in a write or append mode */
    KXS_EOF = 16,     /* a read found no byte at all */
    KXS_ERROR = 32    /* input or output error */
};

#define KXS_BUFSIZE 8192

typedef struct kxs_stream {
    unsigned char *buffer; /* KXS_BUFSIZE bytes */
    int capacity;          /* KXS_BUFSIZE */
    unsigned char *cursor; /* input: next unread byte; output: next free byte */
    int count;             /* input: bytes left from cursor; output: bytes waiting */
    int flags;             /* KXS_* bits */
    void *handle;          /* FILE*, gzFile or NULL */
} kxs_stream;

kxs_stream *kxs_fopen(KXenv env, const char *path, const char *mode);
int kxs_fclose(KXenv env, kxs_stream *s);
int kxs_fread(KXenv env, kxs_stream *s, void *dst, int n);
int kxs_getc(KXenv env, kxs_stream *s);
char *kxs_fgets(KXenv env, char *dst, int size, kxs_stream *s);
int kxs_fwrite(KXenv env, kxs_stream *s, const void *src, int n);
int kxs_fflush(KXenv env, kxs_stream *s);
int kxs_format(KXenv env, kxs_stream *s, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
void kxs_rewind(kxs_stream *s);
int kxs_feof(const kxs_stream *s);
int kxs_ioerr(const kxs_stream *s);
void kxs_errmsg(KXenv env, const char *text);
const char *kxs_strerror(int errnum);
/* The environment's stream-error text ("" for a NULL environment). */
const char *kxs_lasterror(KXenv env);

#ifdef __cplusplus
}
#endif

#endif
