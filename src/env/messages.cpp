// Message table: loading from a message file or the built-in messages, and
// the calls that turn codes into texts.
#include "env/messages.h"

#include "env/memory.h"
#include "model/model.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kInitialCapacity = 20000;
constexpr int kLastAnsweredCode = 2750;
constexpr const char *kUnknownError = "Unknown error.";

// Shrinks the text buffer to used + 1 bytes; a failed shrink changes nothing.
void shrink_text(char **text, int *capacity, int used) {
    if (*capacity - 1 <= used) return;
    char *fresh = nullptr;
    if (CharMalloc(&fresh, static_cast<uint64_t>(used) + 1, __FILE__, __LINE__) != 0) return;
    std::memcpy(fresh, *text, static_cast<size_t>(used));
    fresh[used] = '\0';
    KXI_Free(text);
    *text = fresh;
    *capacity = used + 1;
}

void copy_text(char *buffer, const char *text) {
    std::snprintf(buffer, KX_MAX_ERRMSG_LENGTH, "%s", text);
}

} // namespace

extern "C" int check_buf_len(char **text, int *index, int *capacity, const char *message, int *used,
                             int code) {
    int n = static_cast<int>(std::strlen(message));
    if (*used + n + 2 >= *capacity) {
        int newCap = *used + n + 10001;
        if (CharRealloc(text, static_cast<uint64_t>(newCap), __FILE__, __LINE__) != 0) {
            *capacity = 0;
            *used = 0;
            return KXERR_OUT_OF_MEMORY;
        }
        *capacity = newCap;
    }
    std::memcpy(*text + *used, message, static_cast<size_t>(n) + 1);
    index[code] = *used;
    *used += n + 1;
    return 0;
}

extern "C" int KXloadDefaultMessages(int *capacity, int *used, int *index, char **text) {
    for (int i = 0; i < kxi_builtin_message_count; ++i) {
        const KXI_BuiltinMessage &m = kxi_builtin_messages[i];
        int rc = check_buf_len(text, index, capacity, m.text, used, m.code);
        if (rc != 0) return rc;
    }
    return 0;
}

extern "C" int KXreadMessageFile(const char *path, int64_t fileSize, int *index, char **text,
                                 int *capacity, int *used) {
    if (fileSize < 0) fileSize = 0;
    char *buf = nullptr;
    if (CharMalloc(&buf, static_cast<uint64_t>(fileSize) + 1, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        KXI_Free(&buf);
        return -1;
    }
    size_t got = std::fread(buf, 1, static_cast<size_t>(fileSize), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        KXI_Free(&buf);
        return -1;
    }
    buf[got] = '\0';

    // Entries: {code,"text"} in file order give codes 0, 1, 2, ...; the code
    // written in an entry is not read.  A malformed entry ends the reading.
    int rc = 0;
    const char *pos = buf;
    for (int code = 0; code < KXI_MSG_TABLE_SIZE; ++code) {
        const char *brace = std::strchr(pos, '{');
        if (brace == nullptr) break;
        const char *comma = std::strchr(brace, ',');
        if (comma == nullptr) break;
        const char *open = std::strchr(comma, '"');
        if (open == nullptr) break;
        const char *close = std::strchr(open + 1, '"');
        if (close == nullptr) break;
        const char *end = std::strchr(close + 1, '}');
        if (end == nullptr) break;
        char entry[KXI_MSG_MAX_TEXT + 1];
        size_t len = static_cast<size_t>(close - (open + 1));
        if (len > KXI_MSG_MAX_TEXT) len = KXI_MSG_MAX_TEXT;
        std::memcpy(entry, open + 1, len);
        entry[len] = '\0';
        rc = check_buf_len(text, index, capacity, entry, used, code);
        if (rc != 0) break;
        pos = end + 1;
    }
    KXI_Free(&buf);
    return rc;
}

extern "C" int KXsetErrorMessages(int *capacity, int *used, int **index, char **text, const char *path) {
    *used = 0;
    *capacity = 0;
    if (IntMalloc(index, KXI_MSG_TABLE_SIZE, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    for (int i = 0; i < KXI_MSG_TABLE_SIZE; ++i) (*index)[i] = -1;
    if (CharMalloc(text, kInitialCapacity, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    *capacity = kInitialCapacity;
    (*text)[0] = '\0';

    int rc = -1;
    struct stat st;
    if (path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        rc = KXreadMessageFile(path, static_cast<int64_t>(st.st_size), *index, text, capacity, used);
    if (rc == -1) rc = KXloadDefaultMessages(capacity, used, *index, text);
    if (rc != 0) return rc;
    shrink_text(text, capacity, *used);
    return 0;
}

extern "C" int KXgetErrorMessage(KXenv env, int code, char *buffer) {
    if (buffer == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (code < 0 || code > kLastAnsweredCode) {
        copy_text(buffer, kUnknownError);
        return KXERR_INVALID_ERRORCODE;
    }
    if (env != nullptr) {
        int at = env->msgIndex != nullptr ? env->msgIndex[code] : -1;
        copy_text(buffer, at >= 0 ? env->msgText + at : "");
        return 0;
    }
    // No environment: build a table for this one call.
    int capacity = 0, used = 0, *index = nullptr;
    char *text = nullptr;
    int rc = KXsetErrorMessages(&capacity, &used, &index, &text, "kxerr.txt");
    if (rc == 0) {
        copy_text(buffer, index[code] >= 0 ? text + index[code] : "");
    } else {
        buffer[0] = '\0';
    }
    KXI_Free(&index);
    KXI_Free(&text);
    return rc;
}

extern "C" int KXgetFileError(KXmodel model, int *line, char *buffer) {
    bool has = model != nullptr && model->file_err_text != nullptr;
    if (line != nullptr) *line = has ? model->file_err_line : 0;
    if (buffer != nullptr) copy_text(buffer, has ? model->file_err_text : "");
    return 0;
}
