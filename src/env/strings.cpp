// String utilities: tokenizer, path splitting, $-expansion, integer text.
#include "env/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// Copies path into a working buffer of KXI_PATH_BUF bytes, cut to 255.
void copy_path(char *work, const char *path) { std::snprintf(work, KXI_PATH_BUF, "%s", path); }

// The later of the last backslash and the last slash, or NULL.
char *last_separator(char *text) {
    char *b = std::strrchr(text, '\\');
    char *s = std::strrchr(text, '/');
    if (b == nullptr) return s;
    if (s == nullptr) return b;
    return b > s ? b : s;
}

template <class T>
char *to_text(T value, char *target, int radix) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    if (radix < 2 || radix > 32) {
        target[0] = '\0';
        return target;
    }
    // Work on the unsigned magnitude so the smallest value is right too.
    using U = std::make_unsigned_t<T>;
    U mag = value < 0 ? static_cast<U>(0) - static_cast<U>(value) : static_cast<U>(value);
    char tmp[72];
    int n = 0;
    do {
        tmp[n++] = kDigits[mag % static_cast<U>(radix)];
        mag /= static_cast<U>(radix);
    } while (mag != 0);
    if (value < 0) tmp[n++] = '-';
    tmp[n] = '\0';
    KXI_strrev(tmp);
    std::memcpy(target, tmp, static_cast<size_t>(n) + 1);
    return target;
}

} // namespace

extern "C" char *KX_strtok_r(char *text, const char *delimiters, char **save) {
    char *p = text != nullptr ? text : *save;
    if (p == nullptr) return nullptr;
    p += std::strspn(p, delimiters);
    if (*p == '\0') return nullptr;
    char *token = p;
    p += std::strcspn(p, delimiters);
    if (*p != '\0') {
        *p = '\0';
        *save = p + 1;
    } else {
        *save = p;
    }
    return token;
}

extern "C" void lowercase(char *text) {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

extern "C" void KXbreakPathName(const char *path, char *folderName, char *fileName, char *folderPath) {
    char work[KXI_PATH_BUF];
    copy_path(work, path);
    char *sep = last_separator(work);
    if (sep == nullptr) {
        std::strcpy(fileName, work);
        if (folderName != nullptr) std::strcpy(folderName, ".");
        if (folderPath != nullptr) std::strcpy(folderPath, ".");
        return;
    }
    std::strcpy(fileName, sep + 1);
    *sep = '\0';
    if (folderPath != nullptr) std::strcpy(folderPath, work);
    if (folderName != nullptr) {
        char *inner = std::strrchr(work, '\\');
        if (inner == nullptr) inner = std::strrchr(work, '/');
        std::strcpy(folderName, inner != nullptr ? inner + 1 : ".");
        lowercase(folderName);
    }
}

extern "C" void KXbreakFullPathName(const char *path, char *folderPath, char *fileName) {
    if (path == nullptr || folderPath == nullptr || fileName == nullptr) return;
    char work[KXI_PATH_BUF];
    copy_path(work, path);
    char *sep = last_separator(work);
    if (sep == nullptr) {
        std::strcpy(fileName, work);
        std::strcpy(folderPath, ".");
        return;
    }
    std::strcpy(fileName, sep + 1);
    *sep = '\0';
    std::strcpy(folderPath, work);
    lowercase(folderPath);
}

extern "C" void KXparseMacroName(const char *text, char *result) {
    std::snprintf(result, KXI_MACRO_BUF, "%s", text);
    const char *dollar = std::strchr(result, '$');
    if (dollar == nullptr) return;
    // The name runs from after "$" to the first separator that follows it.
    const char *sep = dollar + 1 + std::strcspn(dollar + 1, "/\\");
    if (*sep == '\0') return;
    char name[KXI_MACRO_BUF];
    size_t len = static_cast<size_t>(sep - (dollar + 1));
    std::memcpy(name, dollar + 1, len);
    name[len] = '\0';
    const char *value = std::getenv(name);
    if (value == nullptr) return;
    char rest[KXI_MACRO_BUF];
    std::snprintf(rest, sizeof rest, "%s", sep);
    std::snprintf(result, KXI_MACRO_BUF, "%s%s", value, rest);
}

extern "C" void KXI_strrev(char *text) {
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    for (size_t i = 0, j = n; i + 1 < j; ++i, --j) {
        char c = text[i];
        text[i] = text[j - 1];
        text[j - 1] = c;
    }
}

extern "C" char *KXI_itoa(int value, char *target, int radix) { return to_text(value, target, radix); }
extern "C" char *KXI_ltoa(int64_t value, char *target, int radix) { return to_text(value, target, radix); }
