/* Helpers of the KVT writer shared with other writers. */
#ifndef KORVA_IO_KVT_WRITE_H
#define KORVA_IO_KVT_WRITE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Copies at most count characters of src to dst, each character that ends
 * a KVT name (blank, tab, line feed, carriage return, + - < > = ! and the
 * closing parenthesis) replaced by '_'; dst is ended by '\0' when src ends
 * within count characters.  Nothing for a null src or dst. */
void kxi_strncpy_rmbad(char *dst, const char *src, int count);

#ifdef __cplusplus
}
#endif

#endif
