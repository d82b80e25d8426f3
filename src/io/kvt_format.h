/* The KVT model text: keywords, character sets and number form shared by
 * its readers and its writer.
 *
 * A KVT text holds, in this order: an optional TITLE line; the objective
 * (MAX or MIN, any prefix of MAXIMIZE or MINIMIZE of at least three
 * letters, any case), an optional row label and the terms; SUBJECT TO; the
 * constraints, each an optional label "name)", terms, a sense (< > = <= >=
 * =< =>) and a right-hand side; END; then one statement a line:
 *   FREE name        bounds -infinity and +infinity
 *   SLB name value   lower bound
 *   SUB name value   upper bound
 *   INT name         binary column
 *   GIN name         general integer column
 * "!" starts a comment.  Unnamed rows are "R%07d" of their index and
 * unnamed columns "%c%07d" of their type letter and index.
 *
 * The writer puts MINIMIZE or MAXIMIZE alone on the first line, one term a
 * line indented by three blanks (coefficient, blank, name) for every
 * column, a blank line and SUBJECT TO, per row the label directly followed
 * by its first term, one term a line and a last line with the sense
 * character and the right-hand side, a blank line and END, then FREE, SLB
 * and SUB per column and INT and GIN statements.  Numbers carry an explicit
 * sign and sixteen decimals with trailing zeros removed and the point kept
 * ("+1.", "-2.5", "+0.3333333333333333"). */
#ifndef KORVA_IO_KVT_FORMAT_H
#define KORVA_IO_KVT_FORMAT_H

/* Keyword patterns of the line-oriented reader: bracketed parts may be
 * given in part from their left end. */
#define KVT_KW_MAX "max[imize]"
#define KVT_KW_MIN "min[imize]"
#define KVT_KW_TITLE "title"
#define KVT_KW_FREE "free"
#define KVT_KW_INT "int"
#define KVT_KW_GIN "gin"
#define KVT_KW_SLB "slb"
#define KVT_KW_SUB "sub"
#define KVT_KW_END "end"

/* Written keywords. */
#define KVT_WRITE_MAX "MAXIMIZE"
#define KVT_WRITE_MIN "MINIMIZE"
#define KVT_WRITE_ST "SUBJECT TO"
#define KVT_WRITE_END "END"

/* Characters besides letters that may start a name. */
#define KVT_NAME_SET "\"#$%&(:,.;?@_'`{}~"
/* Characters that end a name (besides the end of the line). */
#define KVT_NAME_END " \t\n\r+-<>=!)"
/* Comment mark and row-label mark. */
#define KVT_COMMENT '!'
#define KVT_LABEL_MARK ')'
/* Decimals of written numbers. */
#define KVT_DECIMALS 16

#endif
