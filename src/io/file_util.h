/* Small text and file tests shared by the readers and the parameter files. */
#ifndef KORVA_IO_FILE_UTIL_H
#define KORVA_IO_FILE_UTIL_H

/* 0 when the text, after leading blanks, holds only digits, '+', '-', '.'
 * and the letters d and e in either case (also for an empty text or NULL);
 * otherwise 2003. */
int KXI_IsNumber(const char *text);

/* Nonzero when a file of that name exists. */
int KXI_IsFileExist(const char *name);

#endif /* KORVA_IO_FILE_UTIL_H */
