// Buffered streams: plain files, gzip files and the null device.
#include "io/kxstream.h"

#include <zlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "env/env.h"
#include "env/memory.h"

namespace {

thread_local char t_strerror[1024];

bool is_output(const kxs_stream *s) { return (s->flags & KXS_OUTPUT) != 0; }

void store_gz_error(KXenv env, gzFile gz) {
    int code = 0;
    const char *text = gzerror(gz, &code);
    if (code == Z_ERRNO) kxs_errmsg(env, kxs_strerror(errno));
    else kxs_errmsg(env, text ? text : "gzip error");
}

} // namespace

extern "C" const char *kxs_strerror(int errnum) {
    /* XSI strerror_r when available; GNU's form returns its own pointer */
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    const char *r = strerror_r(errnum, t_strerror, sizeof(t_strerror));
    if (r != t_strerror) {
        std::snprintf(t_strerror, sizeof(t_strerror), "%s", r);
    }
#else
    if (strerror_r(errnum, t_strerror, sizeof(t_strerror)) != 0)
        std::snprintf(t_strerror, sizeof(t_strerror), "Unknown error %d", errnum);
#endif
    return t_strerror;
}

extern "C" void kxs_errmsg(KXenv env, const char *text) {
    if (env == nullptr) return;
    char *dst = env->streamError;
    size_t n = 0;
    if (text != nullptr) {
        while (n < sizeof(env->streamError) - 1 && text[n] != '\0') {
            dst[n] = text[n];
            ++n;
        }
    }
    if (n > 0 && dst[n - 1] == '\n') --n;
    dst[n] = '\0';
}

extern "C" const char *kxs_lasterror(KXenv env) { return env ? env->streamError : ""; }

extern "C" kxs_stream *kxs_fopen(KXenv env, const char *path, const char *mode) {
    int flags = 0;
    if (mode == nullptr || path == nullptr) kxi_exit_onerror(env, "Error: invalid mode string\n");
    if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0) {
    } else if (std::strcmp(mode, "w") == 0 || std::strcmp(mode, "wb") == 0 || std::strcmp(mode, "a") == 0 ||
               std::strcmp(mode, "ab") == 0) {
        flags |= KXS_OUTPUT;
    } else {
        kxi_exit_onerror(env, "Error: invalid mode string\n");
    }
    void *handle = nullptr;
    if (std::strcmp(path, "/dev/null") == 0) {
        flags |= KXS_NULLDEV;
    } else if (std::strcmp(path, "/dev/stdin") == 0) {
        flags |= KXS_STDSTREAM;
        handle = stdin;
    } else if (std::strcmp(path, "/dev/stdout") == 0) {
        flags |= KXS_STDSTREAM;
        handle = stdout;
    } else if (std::strcmp(path, "/dev/stderr") == 0) {
        flags |= KXS_STDSTREAM;
        handle = stderr;
    } else {
        const char *dot = std::strrchr(path, '.');
        if (dot != nullptr && std::strcmp(dot + 1, "gz") == 0) {
            flags |= KXS_GZIP;
            char gzmode[3] = {mode[0], mode[1] ? mode[1] : 'b', '\0'};
            errno = 0;
            handle = gzopen(path, gzmode);
        } else {
            handle = std::fopen(path, mode);
        }
        if (handle == nullptr) {
            kxs_errmsg(env, kxs_strerror(errno != 0 ? errno : ENOMEM));
            return nullptr;
        }
    }
    kxs_stream *s = nullptr;
    void *buf = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(kxs_stream), __FILE__, __LINE__) != 0 ||
        KXI_BytesCalloc(&buf, KXS_BUFSIZE, __FILE__, __LINE__) != 0) {
        KXI_Free(&s);
        if (flags & KXS_GZIP) gzclose(static_cast<gzFile>(handle));
        else if (!(flags & (KXS_NULLDEV | KXS_STDSTREAM))) std::fclose(static_cast<FILE *>(handle));
        kxs_errmsg(env, kxs_strerror(ENOMEM));
        return nullptr;
    }
    s->buffer = static_cast<unsigned char *>(buf);
    s->capacity = KXS_BUFSIZE;
    s->cursor = s->buffer;
    s->count = 0;
    s->flags = flags;
    s->handle = handle;
    return s;
}

extern "C" int kxs_fread(KXenv env, kxs_stream *s, void *dst, int n) {
    if (is_output(s)) kxi_exit_onerror(env, "kxs_read: attempt to read from output stream\n");
    if (n <= 0) kxi_exit_onerror(env, "kxs_read: nnn = %d; invalid parameter\n", n);
    unsigned char *out = static_cast<unsigned char *>(dst);
    int copied = 0;
    for (;;) {
        if (s->count == 0) {
            int got = 0;
            if (s->flags & KXS_NULLDEV) {
                got = 0;
            } else if (s->flags & KXS_GZIP) {
                got = gzread(static_cast<gzFile>(s->handle), s->buffer, static_cast<unsigned>(s->capacity));
                if (got < 0) {
                    s->flags |= KXS_ERROR;
                    store_gz_error(env, static_cast<gzFile>(s->handle));
                    return -1;
                }
            } else {
                FILE *f = static_cast<FILE *>(s->handle);
                got = static_cast<int>(std::fread(s->buffer, 1, static_cast<size_t>(s->capacity), f));
                if (std::ferror(f)) {
                    s->flags |= KXS_ERROR;
                    kxs_errmsg(env, kxs_strerror(errno));
                    return -1;
                }
            }
            if (got == 0) break;
            s->count = got;
            s->cursor = s->buffer;
        }
        const int take = s->count < n - copied ? s->count : n - copied;
        std::memcpy(out + copied, s->cursor, static_cast<size_t>(take));
        s->cursor += take;
        s->count -= take;
        copied += take;
        if (copied == n) return n;
    }
    if (copied == 0) s->flags |= KXS_EOF;
    return copied;
}

extern "C" int kxs_getc(KXenv env, kxs_stream *s) {
    if (is_output(s)) kxi_exit_onerror(env, "kxs_getc: attempt to read from output stream\n");
    if (s->count > 0) { /* fast path: the byte is in the buffer */
        const int c = *s->cursor++;
        s->count--;
        return c;
    }
    unsigned char c = 0;
    return kxs_fread(env, s, &c, 1) == 1 ? static_cast<int>(c) : -1;
}

extern "C" char *kxs_fgets(KXenv env, char *dst, int size, kxs_stream *s) {
    if (size <= 1) {
        if (size == 1) dst[0] = '\0';
        return nullptr;
    }
    int k = 0;
    while (k < size - 1) {
        const int c = kxs_getc(env, s);
        if (c < 0) {
            dst[k] = '\0';
            return nullptr;
        }
        dst[k++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    dst[k] = '\0';
    return dst + k;
}

extern "C" int kxs_fflush(KXenv env, kxs_stream *s) {
    if (s->count > 0 && !(s->flags & KXS_NULLDEV)) {
        bool ok = true;
        if (s->flags & KXS_GZIP) {
            const int w = gzwrite(static_cast<gzFile>(s->handle), s->buffer, static_cast<unsigned>(s->count));
            if (w != s->count) {
                ok = false;
                store_gz_error(env, static_cast<gzFile>(s->handle));
            }
        } else {
            FILE *f = static_cast<FILE *>(s->handle);
            const size_t w = std::fwrite(s->buffer, 1, static_cast<size_t>(s->count), f);
            if (w != static_cast<size_t>(s->count)) {
                ok = false;
                kxs_errmsg(env, kxs_strerror(errno));
            }
        }
        if (!ok) {
            s->flags |= KXS_ERROR;
            return -1;
        }
    }
    s->cursor = s->buffer;
    s->count = 0;
    return 0;
}

extern "C" int kxs_fwrite(KXenv env, kxs_stream *s, const void *src, int n) {
    if (!is_output(s)) kxi_exit_onerror(env, "kxs_write: attempt to write to input stream\n");
    if (n <= 0) kxi_exit_onerror(env, "kxs_write: nnn = %d; invalid parameter\n", n);
    const unsigned char *in = static_cast<const unsigned char *>(src);
    int taken = 0;
    while (taken < n) {
        const int room = s->capacity - s->count;
        const int take = room < n - taken ? room : n - taken;
        std::memcpy(s->cursor, in + taken, static_cast<size_t>(take));
        s->cursor += take;
        s->count += take;
        taken += take;
        if (s->count == s->capacity && kxs_fflush(env, s) != 0) return -1;
    }
    return n;
}

extern "C" int kxs_format(KXenv env, kxs_stream *s, const char *fmt, ...) {
    if (!is_output(s)) kxi_exit_onerror(env, "Attempt to write to input stream\n");
    char small[1024];
    va_list ap;
    va_start(ap, fmt);
    const int len = std::vsnprintf(small, sizeof(small), fmt, ap);
    va_end(ap);
    if (len <= 0) return 0;
    if (static_cast<size_t>(len) < sizeof(small)) return kxs_fwrite(env, s, small, len);
    char *big = static_cast<char *>(std::malloc(static_cast<size_t>(len) + 1));
    if (big == nullptr) return -1;
    va_start(ap, fmt);
    std::vsnprintf(big, static_cast<size_t>(len) + 1, fmt, ap);
    va_end(ap);
    const int r = kxs_fwrite(env, s, big, len);
    std::free(big);
    return r;
}

extern "C" int kxs_fclose(KXenv env, kxs_stream *s) {
    if (s == nullptr) return -1;
    int result = 0;
    if (is_output(s) && kxs_fflush(env, s) != 0) result = -1;
    if (!(s->flags & (KXS_NULLDEV | KXS_STDSTREAM))) {
        if (s->flags & KXS_GZIP) {
            errno = 0;
            const int r = gzclose(static_cast<gzFile>(s->handle));
            if (r != Z_OK) {
                if (result == 0) {
                    if (r == Z_ERRNO) {
                        kxs_errmsg(env, kxs_strerror(errno));
                    } else {
                        char line[64];
                        std::snprintf(line, sizeof(line), "gzclose returned %d", r);
                        kxs_errmsg(env, line);
                    }
                }
                result = -1;
            }
        } else if (std::fclose(static_cast<FILE *>(s->handle)) != 0) {
            if (result == 0) kxs_errmsg(env, kxs_strerror(errno));
            result = -1;
        }
    } else if (s->flags & KXS_STDSTREAM) {
        if (is_output(s)) std::fflush(static_cast<FILE *>(s->handle));
    }
    KXI_Free(&s->buffer);
    KXI_Free(&s);
    return result;
}

extern "C" void kxs_rewind(kxs_stream *s) {
    s->capacity = KXS_BUFSIZE;
    s->count = 0;
    s->cursor = s->buffer;
    if (s->flags & KXS_NULLDEV) return;
    if (s->flags & KXS_GZIP) gzrewind(static_cast<gzFile>(s->handle));
    else std::rewind(static_cast<FILE *>(s->handle));
}

extern "C" int kxs_feof(const kxs_stream *s) { return (s->flags & KXS_EOF) != 0; }
extern "C" int kxs_ioerr(const kxs_stream *s) { return (s->flags & KXS_ERROR) != 0; }
