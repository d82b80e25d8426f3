/*
 * korva.h -- the public C interface of the KORVA optimisation library.
 *
 * Every exported call, error code, status, parameter, information item and
 * opcode is declared here.  The header compiles as C99 and as C++.
 * Each area keeps its declarations in its own section below.
 */
#ifndef KORVA_H
#define KORVA_H

#include <stddef.h>
#include <stdio.h>
#include <stdint.h>

#if defined(KORVA_BUILDING)
#  define KX_API __attribute__((visibility("default")))
#else
#  define KX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Handles
 * ====================================================================== */
typedef struct KXenvRec   *KXenv;
typedef struct KXmodelRec *KXmodel;

/* ======================================================================
 * Error codes
 * ====================================================================== */
#define KXERR_NO_ERROR 0

/* ======================================================================
 * Model and solution status codes
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Environment, messages, memory and logging
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Parameters, parameter blocks and run control
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Base services: run-time libraries, Lua state, option parser, containers, dates
 * ====================================================================== */

/* ---- Dates and times ----------------------------------------------------
 * Dates are integers CCYYMMDD; times of day are doubles HHMMSS.f (the
 * fraction is the fraction of the second).  No environment is needed.
 * Scalar seconds count from midnight at the start of the base date
 * (1 January 1900 unless KXdateSetBaseDate changes it for the process). */
KX_API int KXdateYear(int date);
KX_API int KXdateMonth(int date);
KX_API int KXdateDay(int date);
KX_API int KXdateHour(double time);
KX_API int KXdateMinute(double time);
KX_API double KXdateSecond(double time);
KX_API int KXdateMakeDate(int year, int month, int day);
KX_API double KXdateMakeTime(int hour, int minute, double second);
KX_API int KXdateDayOfWeek(int date);
KX_API int KXdateWeekOfYear(int date);
KX_API int KXdateQuarterOfYear(int date);
KX_API int KXdateDayOfYear(int date);
KX_API int KXdateWeekOfMonth(int date);
KX_API int KXdateIsLeapYear(int year);
KX_API int KXdateIsValidDate(int date);
KX_API int KXdateIsValidTime(double time);
KX_API int KXdateDateToDays(int date);
KX_API int KXdateDaysToDate(int days);
KX_API int KXdateJulianDay(int date);
KX_API double KXdateJulianSec(int date, double time);
KX_API double KXdateJulianHour(int date, double time);
KX_API void KXdateJulianSecInverse(int *date, double *time, double seconds);
KX_API void KXdateJulianHourInverse(int *date, double *time, double hours);
KX_API double KXdateTimeToSecs(double time);
/* Seconds outside 0 .. 86399.99 wrap into the day. */
KX_API double KXdateSecsToTime(double seconds);
KX_API double KXdateScalarSec(int date, double time);
KX_API double KXdateScalarHour(int date, double time);
KX_API void KXdateScalarSecInverse(int *date, double *time, double seconds);
KX_API void KXdateScalarHourInverse(int *date, double *time, double hours);
KX_API int KXdateDateNum(int date);
KX_API int KXdateMakeDateNum(int year, int month, int day);
KX_API void KXdateSetBaseDate(int year, int month, int day);
KX_API void KXdateDiff(int date1, double time1, int date2, double time2, int *days, double *seconds);
KX_API int KXdateDiffSecs(int year1, int month1, int day1, int hour1, int minute1, double second1, int year2, int month2, int day2, int hour2, int minute2, double second2, double *seconds);
KX_API int KXdateYmdhms(double shift, int year, int month, int day, int hour, int minute, double second, int *oyear, int *omonth, int *oday, int *ohour, int *ominute, double *osecond, int *oweekday);
/* Negative amounts step the other way; a date and time both 0 start from now. */
KX_API void KXdateFutureDate(int *date, double *time, int days, int seconds);
KX_API void KXdatePastDate(int *date, double *time, int days, double seconds);
KX_API int KXdateNextWeekDay(int date);
KX_API int KXdatePrevWeekDay(int date);
KX_API int KXdateNextMonth(int date);
KX_API int KXdateIsDateFuture(int date, double time);
KX_API int KXdateIsDatePast(int date, double time);
KX_API void KXdateNow(int *date, double *time);
KX_API int KXdateToday(int *year, int *month, int *day, int *hour, int *minute, double *second, int *weekday);
/* buffer holds at least 40 bytes */
KX_API char *KXdateLocalTimeStamp(char *buffer);

/* ---- Sparse-vector collections ------------------------------------------
 * A collection is a data file "<base>.spv" of vector records and an index
 * file "<base>.coff" of 8-byte positions, slot i for the vector with id i. */
typedef struct KXspvRec {
  int capacity;       /* entries the two arrays can hold */
  int nnz;            /* entries in use */
  int id;             /* slot in the index file, 0-based */
  double scalars[3];  /* three numbers carried with the vector */
  int *indices;       /* length capacity */
  double *values;     /* length capacity */
} KXspv;

typedef struct KXbioFileRec {
  FILE *dataFile;     /* the data file */
  FILE *indexFile;    /* the index file */
} KXbioFile;

/* Creates (or empties) a collection; *error gets 0, 2010, 2001 or 2002. */
KX_API KXbioFile *KXbioNewFile(KXenv env, const char *base, int *error);
/* Opens a collection, creating its files when absent. */
KX_API KXbioFile *KXbioOpenFile(KXenv env, const char *base, int *error);
/* Closes both files.  The handle itself is not freed: release it with free(). */
KX_API int KXbioCloseFile(KXbioFile *file);
KX_API uint64_t KXbioGetSPVCount(KXbioFile *file);
KX_API int KXbioWriteIdxAt(KXbioFile *file, int id, uint64_t position);
KX_API int KXbioReadIdxAt(KXbioFile *file, int id, uint64_t *position);
/* Writes a record at a byte position and its index slot; returns the items
 * written (5 + 2 nnz), 0 when nnz <= 0 (head only) or when the vector is
 * refused (nnz above its capacity, id below 0). */
KX_API int KXbioWriteSPVAt(KXbioFile *file, uint64_t position, KXspv *spv);
KX_API int KXbioAppendSPV(KXbioFile *file, KXspv *spv);
KX_API int KXbioReadSPVAt(KXbioFile *file, uint64_t position, KXspv *spv);
KX_API KXspv *KXcreateSPV(KXenv env, int capacity);
KX_API void KXdeleteSPV(KXspv **spv);

/* (end of section) */

/* ======================================================================
 * Model record, result records, statistics and loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Structural loaders, bases, start points and solution loading
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model queries, information items and reports
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model modification
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model copies, presolved models and objective pools
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Basis factorisation engines
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex instance
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Dual simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Primal simplex
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex solve entry, reoptimisation and sifting
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Optimisation dispatch, callbacks and progress
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * LP presolve and the LP driver
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model files: streams, MPS
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Random numbers, sampling and sorting
 * ====================================================================== */

/* (end of section) */

#ifdef __cplusplus
}
#endif

#endif /* KORVA_H */
