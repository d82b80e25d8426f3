/* Small text and file tests. */
#include "io/file_util.h"

#include <sys/stat.h>

int KXI_IsNumber(const char *text) {
    if (text == nullptr) return 0;
    while (*text == ' ') text++;
    for (; *text; text++) {
        char c = *text;
        bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'd' || c == 'D' || c == 'e' ||
                  c == 'E';
        if (!ok) return 2003;
    }
    return 0;
}

int KXI_IsFileExist(const char *name) {
    if (name == nullptr) return 0;
    struct stat st;
    return stat(name, &st) == 0 ? 1 : 0;
}
