/* Small string utilities of the file readers and the script host. */
#ifndef KORVA_ENV_STRINGS_H
#define KORVA_ENV_STRINGS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Path parts are written into buffers of this size (paths are cut to 255
 * characters first). */
#define KXI_PATH_BUF 256
/* $-expanded texts are written into buffers of this size. */
#define KXI_MACRO_BUF 264

/* Re-entrant tokenizer: skips delimiters, NUL-terminates the token, and
 * keeps the resume position in *save.  NULL when no token is left. */
char *KX_strtok_r(char *text, const char *delimiters, char **save);
/* Replaces ASCII capitals by small letters; NULL does nothing. */
void lowercase(char *text);
/* Splits a path at its last slash or backslash.  fileName receives the part
 * after it, folderPath (may be NULL) the part before it, and folderName (may
 * be NULL) the last component of folderPath, lowered ("." when there is
 * none).  Without a separator both folder outputs receive ".". */
void KXbreakPathName(const char *path, char *folderName, char *fileName, char *folderPath);
/* Splits a path into folder path (lowered) and file name; "." as folder
 * without a separator.  Does nothing when an argument is NULL. */
void KXbreakFullPathName(const char *path, char *folderPath, char *fileName);
/* Copies text into result (KXI_MACRO_BUF bytes) with a leading $NAME up to
 * the first separator replaced by the environment variable's value. */
void KXparseMacroName(const char *text, char *result);
/* Reverses a text in place. */
void KXI_strrev(char *text);
/* Writes value in radix 2..32 into target; returns target. */
char *KXI_itoa(int value, char *target, int radix);
char *KXI_ltoa(int64_t value, char *target, int radix);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_STRINGS_H */
