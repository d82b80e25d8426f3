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
/* Every call returns one of these; 0 is success. */
#define KXERR_NO_ERROR                               0
#define KXERR_OUT_OF_MEMORY                          2001
#define KXERR_CANNOT_OPEN_FILE                       2002
#define KXERR_BAD_MODEL_FILE                         2003
#define KXERR_INVALID_CONSTRAINT_TYPE                2004
#define KXERR_INCONSISTENT_MODEL                     2005
#define KXERR_UNKNOWN_SOLVER_TYPE                    2006
#define KXERR_INVALID_OBJSENSE                       2007
#define KXERR_BAD_MPI_FILE                           2008
#define KXERR_INFO_NOT_AVAILABLE                     2009
#define KXERR_ILLEGAL_NULL_POINTER                   2010
#define KXERR_PARAMETER_NOT_SETTABLE                 2011
#define KXERR_INDEX_OUT_OF_RANGE                     2012
#define KXERR_ERRMSG_FILE_NOT_FOUND                  2013
#define KXERR_VARIABLE_NOT_FOUND                     2014
#define KXERR_INTERNAL_ERROR                         2015
#define KXERR_ITER_LIMIT                             2016
#define KXERR_TIME_LIMIT                             2017
#define KXERR_NOT_CONVEX                             2018
#define KXERR_NUMERIC_INSTABILITY                    2019
#define KXERR_STEP_TOO_SMALL                         2021
#define KXERR_USER_INTERRUPT                         2023
#define KXERR_PARAMETER_OUT_OF_RANGE                 2024
#define KXERR_ERROR_IN_INPUT                         2025
#define KXERR_NOT_SUPPORTED                          2029
#define KXERR_ALREADY_LOADED                         2030
#define KXERR_NO_MODEL_DATA                          2031
#define KXERR_INDEX_DUPLICATE                        2032
#define KXERR_INSTRUCT_NOT_LOADED                    2033
#define KXERR_BNB_BRANCH_LIMIT                       2037
#define KXERR_GOP_FUNC_NOT_SUPPORTED                 2038
#define KXERR_GOP_BRANCH_LIMIT                       2039
#define KXERR_INVALID_DECOMPOSITION_TYPE             2040
#define KXERR_INVALID_BASIS_VALUE                    2042
#define KXERR_INVALID_COLUMN_BASIS_STATUS            2043
#define KXERR_INVALID_BASIS                          2044
#define KXERR_INVALID_ROW_BASIS_STATUS               2045
#define KXERR_ALREADY_A_BLOCK                        2046
#define KXERR_VALUES_OUT_OF_RANGE                    2047
#define KXERR_INVALID_COLUMN_STARTS                  2048
#define KXERR_COLUMN_INDEX_OUT_OF_RANGE              2049
#define KXERR_INVALID_COLUMN_LENGTHS                 2050
#define KXERR_INVALID_ERRORCODE                      2051
#define KXERR_ROW_INDEX_OUT_OF_RANGE                 2052
#define KXERR_INVALID_TOTAL_NONZEROS                 2053
#define KXERR_MODEL_NOT_LINEAR                       2054
#define KXERR_USER_FUNCTION_NOT_SET                  2056
#define KXERR_STRING_OPERATION                       2058
#define KXERR_STRING_ALREADY_LOADED                  2059
#define KXERR_STRING_NOT_LOADED                      2060
#define KXERR_INSTRUCT_BAD_COUNTS                    2064
#define KXERR_INSTRUCT_TOO_SHORT                     2065
#define KXERR_INSTRUCT_BOUND_CONFLICT                2066
#define KXERR_INSTRUCT_SYNTAX                        2067
#define KXERR_COLUMN_TOKEN_NOT_FOUND                 2068
#define KXERR_ROW_TOKEN_NOT_FOUND                    2069
#define KXERR_NAME_TOKEN_NOT_FOUND                   2070
#define KXERR_DECOMPOSITION_NOT_COMPATIBLE           2072
#define KXERR_NO_MULTITHREAD_SUPPORT                 2073
#define KXERR_INVALID_PARAMETER_ID                   2074
#define KXERR_INVALID_THREAD_COUNT                   2075
#define KXERR_COLUMN_LIMIT                           2076
#define KXERR_QC_DATA_NOT_LOADED                     2077
#define KXERR_QC_ROW_NOT_FOUND                       2078
#define KXERR_LIBRARY_LOAD                           2080
#define KXERR_LIBRARY_FILE_NOT_SPECIFIED             2081
#define KXERR_LIBRARY_ALREADY_LOADED                 2082
#define KXERR_LIBRARY_FUNCTION_NOT_INSTALLED         2083
#define KXERR_LIBRARY_NOT_INSTALLED                  2084
#define KXERR_ZLIB_LOAD                              2085
#define KXERR_LIBRARY_ENV_NOT_CREATED                2086
#define KXERR_LP_POOL_EMPTY                          2087
#define KXERR_LP_POOL_FULL                           2088
#define KXERR_POOL_LIMIT                             2089
#define KXERR_TUNER_NOT_SETUP                        2090
#define KXERR_UNKNOWN_EXTERNAL_SOLVER                2091
#define KXERR_INVALID_EXTERNAL_SOLVER_VERSION        2092
#define KXERR_FDE_NOT_INSTALLED                      2093
#define KXERR_MODEL_TYPE_NOT_SUPPORTED_EXTERNALLY    2094
#define KXERR_LDL_FACTORIZATION                      2201
#define KXERR_LDL_EMPTY_COLUMN                       2202
#define KXERR_LDL_INVALID_DATA                       2203
#define KXERR_INVALID_DIMENSION                      2204
#define KXERR_EMPTY_MATRIX                           2205
#define KXERR_MATRIX_NOT_SYMMETRIC                   2206
#define KXERR_ZERO_DIAGONAL                          2207
#define KXERR_INVALID_PERMUTATION                    2208
#define KXERR_LDL_DUPLICATE_ELEMENTS                 2209
#define KXERR_LDL_RANK_DEFICIENT                     2210
#define KXERR_CORE_FILE_ERROR                        2301
#define KXERR_TIME_FILE_ERROR                        2302
#define KXERR_STOC_FILE_ERROR                        2303
#define KXERR_CORE_MPI_FILE_ERROR                    2304
#define KXERR_STOC_MPI_FILE_ERROR                    2305
#define KXERR_CORE_FILE_NOT_OPENED                   2306
#define KXERR_TIME_FILE_NOT_OPENED                   2307
#define KXERR_STOC_FILE_NOT_OPENED                   2308
#define KXERR_STOC_MODEL_NOT_LOADED                  2309
#define KXERR_STOC_PARAM_NOT_IN_STOC                 2310
#define KXERR_STOC_PARAM_NOT_IN_TIME                 2311
#define KXERR_SCENARIO_OUT_OF_SEQUENCE               2312
#define KXERR_STOC_MODEL_ALREADY_LOADED              2313
#define KXERR_INVALID_SCENARIO_CDF                   2314
#define KXERR_NO_STOC_PARAMS_IN_CORE                 2315
#define KXERR_CORE_TIME_PARAM_MISMATCH               2316
#define KXERR_INVALID_STOC_PARAM_INDEX               2317
#define KXERR_UNEXPECTED_STOC_PARAM_IN_TIME          2318
#define KXERR_TIME_STOC_PARAM_MISMATCH               2319
#define KXERR_NO_OUTCOME_VALUE                       2320
#define KXERR_STOC_INFO_UNAVAILABLE                  2321
#define KXERR_CORE_NO_BOUND_NAME                     2322
#define KXERR_CORE_NO_OBJECTIVE_NAME                 2323
#define KXERR_CORE_NO_RHS_NAME                       2324
#define KXERR_CORE_NO_RANGE_NAME                     2325
#define KXERR_STOC_NO_EXPECTED_TOKEN                 2326
#define KXERR_STOC_NO_ROOT_TOKEN                     2327
#define KXERR_NODE_MODEL_UNBOUNDED                   2328
#define KXERR_NODE_MODEL_INFEASIBLE                  2329
#define KXERR_TOO_MANY_SCENARIOS                     2330
#define KXERR_NODE_MODEL_NUMERICS                    2331
#define KXERR_INCOMPATIBLE_AGGREGATION               2332
#define KXERR_EVENT_TREE_NOT_READY                   2333
#define KXERR_INVALID_STAGE_INDEX                    2334
#define KXERR_INVALID_STOC_METHOD                    2335
#define KXERR_INVALID_CORE_STAGE_COUNT               2336
#define KXERR_INVALID_TEMPORAL_ORDER                 2337
#define KXERR_INVALID_TIME_STAGE_COUNT               2338
#define KXERR_CORE_TIME_INCONSISTENT                 2339
#define KXERR_INVALID_STOC_CDF                       2340
#define KXERR_INVALID_DISTRIBUTION_TYPE              2341
#define KXERR_DISTRIBUTION_SCALE                     2342
#define KXERR_DISTRIBUTION_SHAPE                     2343
#define KXERR_INVALID_PROBABILITY                    2344
#define KXERR_DERIVATIVE_UNAVAILABLE                 2345
#define KXERR_INVALID_STDDEV                         2346
#define KXERR_INVALID_VALUE                          2347
#define KXERR_INVALID_DISTRIBUTION_PARAMS            2348
#define KXERR_ROOT_FINDING_ITER_LIMIT                2349
#define KXERR_ARRAY_OUT_OF_BOUNDS                    2350
#define KXERR_NO_LIMITING_PDF                        2351
#define KXERR_RG_NOT_SET                             2352
#define KXERR_DISTRIBUTION_TRUNCATED                 2353
#define KXERR_STOC_MISSING_PARAM_VALUE               2354
#define KXERR_DISTRIBUTION_PARAM_COUNT               2355
#define KXERR_CORE_NOT_TEMPORAL                      2357
#define KXERR_INVALID_SAMPLE_SIZE                    2358
#define KXERR_NODE_PROBABILITY_UNAVAILABLE           2359
#define KXERR_EVENT_TREE_TOO_BIG                     2360
#define KXERR_INVALID_CORRELATION_TYPE               2361
#define KXERR_STAGE_COUNT_NOT_SET                    2362
#define KXERR_ALREADY_SAMPLED                        2363
#define KXERR_STOC_EVENTS_NOT_LOADED                 2364
#define KXERR_STOC_TREE_ALREADY_INIT                 2365
#define KXERR_RG_SEED_NOT_SET                        2366
#define KXERR_SAMPLE_EXHAUSTED                       2367
#define KXERR_SAMPLING_WITH_SCENARIOS                2368
#define KXERR_SAMPLE_NOT_GENERATED                   2369
#define KXERR_SAMPLE_ALREADY_GENERATED               2370
#define KXERR_SAMPLE_TOO_SMALL                       2371
#define KXERR_RG_ALREADY_SET                         2372
#define KXERR_SAMPLING_BLOCK_DISTRIBUTION            2373
#define KXERR_STAGE_WITHOUT_STOC_PARAMS              2374
#define KXERR_STAGE_WITHOUT_ROWS                     2375
#define KXERR_STAGE_WITHOUT_COLUMNS                  2376
#define KXERR_SAMPLE_SIZE_CONFLICT                   2377
#define KXERR_EMPTY_SCENARIO                         2378
#define KXERR_CORRELATION_NOT_INDUCED                2379
#define KXERR_PDF_TABLE_NOT_LOADED                   2380
#define KXERR_NO_CONTINUOUS_STOC_PARAMS              2381
#define KXERR_ROW_IN_OTHER_CHANCE_CONSTRAINT         2382
#define KXERR_NO_CHANCE_CONSTRAINTS                  2383
#define KXERR_CUT_LIMIT                              2384
#define KXERR_GA_NOT_INIT                            2385
#define KXERR_STOC_ROW_WITHOUT_CHANCE                2386
#define KXERR_SAMPLE_ALREADY_SOURCE                  2387
#define KXERR_USER_DISTRIBUTION_NOT_SET              2388
#define KXERR_SAMPLE_CALL_NOT_SUPPORTED              2389
#define KXERR_STOC_INSTRUCT_MULTIPLE                 2390
#define KXERR_STOC_INSTRUCT_SAME_POSITION            2391
#define KXERR_STOC_PARAM_IN_OBJECTIVE                2392
#define KXERR_DISTRIBUTION_PARAM_NOT_SET             2393
#define KXERR_INVALID_STOC_INPUT                     2394
#define KXERR_MPS_NO_ROWS_TAG                        2577
#define KXERR_MPS_NO_COLUMNS_TAG                     2578
#define KXERR_MPS_NO_RHS_TAG                         2579
#define KXERR_MPS_NO_ENDATA_TAG                      2580
#define KXERR_MPS_ROWS_MISSING_VALUE                 2581
#define KXERR_MPS_ROWS_EXTRA_VALUE                   2582
#define KXERR_MPS_COLUMNS_MISSING_VALUE              2583
#define KXERR_MPS_COLUMNS_EXTRA_VALUE                2584
#define KXERR_MPS_RHS_MISSING_VALUE                  2585
#define KXERR_MPS_RHS_EXTRA_VALUE                    2586
#define KXERR_MPS_BOUNDS_MISSING_VALUE               2587
#define KXERR_MPS_BOUNDS_EXTRA_VALUE                 2588
#define KXERR_MPS_INTEGER_VARIABLES                  2589
#define KXERR_MPS_BINARY_VARIABLES                   2590
#define KXERR_MPS_SEMICONT_VARIABLES                 2591
#define KXERR_MPS_UNKNOWN_BOUND_TAG                  2592
#define KXERR_MPS_MULTIPLE_OBJECTIVES                2593
#define KXERR_SUBPROBLEM_NOT_SOLVED                  2594
#define KXERR_SOLUTION_FILE_WRITE                    2595
#define KXERR_SOLUTION_FILE_READ                     2596
#define KXERR_READ_PAST_EOF                          2597
#define KXERR_SCRIPT_ENGINE                          2700

/* ======================================================================
 * Model and solution status codes
 * ====================================================================== */

/* Model and solution status codes. */
#define KX_STATUS_OPTIMAL             1
#define KX_STATUS_BASIC_OPTIMAL       2
#define KX_STATUS_INFEASIBLE          3
#define KX_STATUS_UNBOUNDED           4
#define KX_STATUS_FEASIBLE            5
#define KX_STATUS_INFORUNB            6
#define KX_STATUS_NEAR_OPTIMAL        7
#define KX_STATUS_LOCAL_OPTIMAL       8
#define KX_STATUS_LOCAL_INFEASIBLE    9
#define KX_STATUS_CUTOFF             10
#define KX_STATUS_NUMERICAL_ERROR    11
#define KX_STATUS_UNKNOWN            12
#define KX_STATUS_UNLOADED           13
#define KX_STATUS_LOADED             14
#define KX_STATUS_BOUNDED            15

/* (end of section) */

/* ======================================================================
 * Environment, messages, memory and logging
 * ====================================================================== */

/* Size of a buffer that receives any message text (KXgetErrorMessage,
 * KXgetFileError): texts are at most 255 characters. */
#define KX_MAX_ERRMSG_LENGTH 256

/* Creation mask bit of KXcreateEnvProdCodeMask: do not load the toolbox. */
#define KX_ENVMASK_NO_TOOLBOX 524288

/* Log callbacks receive each formatted line and the user data given when
 * they were installed. */
typedef void (*KXmodelLogFunc)(KXmodel model, const char *line, void *userData);
typedef void (*KXenvLogFunc)(KXenv env, const char *line, void *userData);
/* Exit function: called by an outside-solver relay on a fatal error of its
 * library, before the process ends. */
typedef void (*KXexitFunc)(void *userData, const char *file, int line, const char *message);

#if defined(__GNUC__)
#  define KX_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#  define KX_PRINTF_LIKE(f, a)
#endif

KX_API KXenv KXcreateEnv(int *pnErrorcode, const char *reserved);
KX_API KXenv KXcreateEnvProdCode(int *pnErrorcode, const char *reserved, const char *reservedChar,
                                 const float *reservedNumber);
KX_API KXenv KXcreateEnvProdCodeMask(int *pnErrorcode, const char *reserved, const char *reservedChar,
                                     const float *reservedNumber, int mask);
KX_API int KXdeleteEnv(KXenv *pEnv);
KX_API int KXsetEnvExitFunc(KXenv env, KXexitFunc func, void *userData);
KX_API KXmodel KXgetEnvLogModel(KXenv env);
/* Build information into a buffer of 2048 bytes: six lines when verbose is
 * nonzero, else one. */
KX_API void KXgetCComInfo(KXenv env, char *buffer, int verbose);
KX_API int KXfreeNameData(KXmodel model);
KX_API int KXcopyEnv(KXenv source, KXenv target);

/* Message texts go into buffers of KX_MAX_ERRMSG_LENGTH bytes. */
KX_API int KXgetErrorMessage(KXenv env, int code, char *buffer);
KX_API int KXgetFileError(KXmodel model, int *line, char *buffer);

KX_API int KXlogmod(KXmodel model, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);
KX_API int KXlogmodtid(KXmodel model, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);
KX_API int KXlogenv(KXenv env, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);
KX_API int KXdprintf(int level, const char *format, ...) KX_PRINTF_LIKE(2, 3);
KX_API int KXdsprintf(char *target, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);
KX_API int KXdfprintf(FILE *stream, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);
KX_API int KXprintlog(FILE *stream, int level, const char *format, ...) KX_PRINTF_LIKE(3, 4);

/* Log routing and solver memory (the dispatch area keeps these). */
KX_API int KXsetEnvLogfunc(KXenv env, KXenvLogFunc func, void *userData);
KX_API int KXsetModelLogfunc(KXmodel model, KXmodelLogFunc func, void *userData);
KX_API int KXsetDbgLogfunc(KXenvLogFunc func, void *userData);
KX_API void KXfreeSolverMemory(KXmodel model);

/* (end of section) */

/* ======================================================================
 * Parameters, parameter blocks and run control
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Base services: run-time libraries, Lua state, option parser, containers, dates
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Model record, result records, statistics and loading
 * ====================================================================== */

KX_API KXmodel KXcreateModel(KXenv env, int *pnErrorcode);
KX_API int KXdeleteModel(KXmodel *pModel);
KX_API int KXsetSETSStatei(KXmodel pModel, int iSet, int nState);
KX_API KXmodel KXgetMasterModel(KXmodel pModel);
KX_API int KXloadLPData(KXmodel pModel, int nCons, int nVars, int dObjSense, double dObjConst,
                        const double *padC, const double *padB, const char *pszConTypes, int nAnnz,
                        const int *paiAcols, const int *panAcols, const double *padAcoef,
                        const int *paiArows, const double *padL, const double *padU);
KX_API int KXloadNameData(KXmodel pModel, const char *pszModelTitle, const char *pszObjRowName,
                          const char *pszRhsVecName, const char *pszRangeVecName,
                          const char *pszBoundVecName, char **paszRowNames, char **paszColNames,
                          char **paszConeNames);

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
