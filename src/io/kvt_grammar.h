/* KVT reader by the format's grammar: a scanner with longest-match tokens
 * and a parser with one token of look-ahead, both keeping their state per
 * read. */
#ifndef KORVA_IO_KVT_GRAMMAR_H
#define KORVA_IO_KVT_GRAMMAR_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Token codes of the scanner (0 ends the input). */
enum {
    KVT_TOK_END_INPUT = 0,
    KVT_TOK_TITLE = 258,
    KVT_TOK_MAX = 259,
    KVT_TOK_MIN = 260,
    KVT_TOK_ST = 261,
    KVT_TOK_SIGN = 262,
    KVT_TOK_NUMBER = 263,
    KVT_TOK_NAME = 264,
    KVT_TOK_SENSE = 265,
    KVT_TOK_ROWNAME = 266,
    KVT_TOK_END = 267,
    KVT_TOK_FREE = 268,
    KVT_TOK_GIN = 269,
    KVT_TOK_INT = 270,
    KVT_TOK_SUB = 271,
    KVT_TOK_SLB = 272,
    KVT_TOK_QCP = 273
};

/* Longest NAME, ROWNAME or TITLE text the scanner keeps. */
#define KVT_GRAMMAR_TEXT_MAX 199

/* Reads the KVT text of length bytes into an empty model; the title becomes
 * a copy of title.  0, 2030, 2003 (syntax error), 2029 (QCP), 2001, 2041,
 * 2047 or an error of the statistics. */
int kxi_readKVTGrammar(KXmodel model, const char *text, long length, const char *title);

#ifdef __cplusplus
}
#endif

#endif
