/* Small text and file tests shared by the readers and the parameter files. */
#ifndef KORVA_IO_FILE_UTIL_H
#define KORVA_IO_FILE_UTIL_H

/* 0 when the text, after leading blanks, holds only digits, '+', '-', '.'
 * and the letters d and e in either case (also for an empty text or NULL);
 * otherwise 2003. */
int KXI_IsNumber(const char *text);

/* Nonzero when a file of that name exists. */
int KXI_IsFileExist(const char *name);

#ifdef __cplusplus
extern "C" {
#endif
/* strcmp, or -1 when either text is NULL. */
int KXstrcmp(const char *a, const char *b);
/* strncmp, or -1 when either text is NULL. */
int KXstrncmp(const char *a, const char *b, int n);
/* Removes trailing, then leading white space in place; returns text. */
char *KXI_strtrim(char *text);
/* A new copy (malloc) with every occurrence of pattern replaced; text
 * itself when it or the pattern is empty or the pattern does not occur;
 * NULL when an argument is NULL or memory runs out. */
char *KXI_strrep(char *text, const char *pattern, const char *replacement);
#ifdef __cplusplus
}
#endif

#endif /* KORVA_IO_FILE_UTIL_H */
