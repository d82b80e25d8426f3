/* Lexical operations of the algebraic text readers (LP format, KVT, MPX):
 * character classes, keywords, numbers, senses, names, line
 * normalisation, and line input from a text in memory. */
#ifndef KORVA_IO_LP_LEX_H
#define KORVA_IO_LP_LEX_H

#include "io/text_build.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Longest line the readers take (before its line feed). */
#define KXI_LP_LINE_MAX 1024
/* Size of their line buffers. */
#define KXI_LP_LINE_BUF 1026

/* Characters besides letters that may start a column name in LP text. */
#define KXI_LP_NAME_SET "!\"#$%&(),.;?@_'`{}~"
/* Characters that end a name in LP text (besides the end of the line). */
#define KXI_LP_NAME_END " \t\n\r+-<>="
/* Characters besides letters before which normalisation keeps a blank. */
#define KXI_LP_KEEP_SET "\"#$%&(,.;?@_'`{}~:"

int kxi_isWhite(int c);
/* As kxi_isWhite, and ';'. */
int kxi_isWhite2(int c);
/* + - . or a digit. */
int kxi_isValue(const char *p);
/* A letter or a character of set (never the terminator). */
int kxi_isColname(const char *p, const char *set);
int kxi_isSense(const char *p);
/* + or - followed by the letters inf, any case. */
int kxi_isInfinity(const char *p);
/* The letters free, any case. */
int kxi_isFree(const char *p);
int kxi_isBadChar(int c, const char *set);
/* Matches a keyword pattern ("max[imize]", "s[ubject][   ]t[o]") at
 * *cursor, any case, followed by the end, a blank or a sense character; on
 * success moves the cursor past it and returns 1. */
int kxi_isKeyword(char **cursor, const char *pattern);
/* Reads a number (a sign alone is 1 or -1) and one blank after it.  When
 * digits is not NULL it tells whether digits were read. */
double kxi_readValue(char **cursor, int *digits);
/* Reads a sense; '<', '=' or '>'. */
int kxi_readSense(char **cursor);
/* Reads a sign and "inf[inity]"; 1e30 or -1e30. */
double kxi_readInfinity(char **cursor);
/* Reads a name up to a character of terminators or the end and one blank
 * after it.  Returns its column index; a new name becomes a column when
 * copy is not NULL (the name is copied there, KXI_TEXT_NAME_MAX + 1 bytes);
 * -1 unknown, -2 out of memory, -3 longer than KXI_TEXT_NAME_MAX. */
int kxi_readColname(text_build_t *ctx, char **cursor, char *copy, const char *terminators);
/* fgets over a text in memory: NULL at its end; a line of size - 1
 * characters without its line feed is terminated and NULL returned. */
char *kxi_sgets(char *buffer, int size, const char *text, long length, long *position);
/* Reads a whole file (plain or gzip) into one terminated text: 0, 2002 or
 * 2001. */
int kxi_file2str(KXenv env, const char *path, char **text, long *length);

/* Normalises the text at in into out (KXI_LP_LINE_BUF bytes): blank runs
 * removed except one before a character of keep (or a letter) that is not
 * a point followed by a digit, runs of signs replaced by their product.
 * With strict set, 2025 when removing blanks would join a number to a
 * letter, digit or point before it; else 0. */
int kxi_normalise(const char *in, char *out, const char *keep, int strict);

/* Next line of a text in memory for the readers: at most KXI_LP_LINE_MAX
 * characters before the line feed, none of them NUL.  1 with the line in
 * buffer, 0 at the end, 2003 for an overlong line or a NUL byte. */
int kxi_text_line(char *buffer, const char *text, long length, long *position);

#ifdef __cplusplus
}
#endif

#endif
