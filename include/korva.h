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
#define KXERR_INVALID_VARIABLE_TYPE                  2041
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
#define KXERR_STRING_LENGTH_LIMIT                    2061
#define KXERR_DATA_ALREADY_PRESENT                   2062
#define KXERR_INDEX_NOT_ASCENDING                    2063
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
#define KXERR_SINGULAR_MATRIX                        2598
#define KXERR_SCRIPT_ENGINE                          2700

/* ======================================================================
 * Model and solution status codes
 * ====================================================================== */

/* Model and solution status codes. */
#define KX_STATUS_NA                  0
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
 * Cut pool of a model
 * ====================================================================== */
/* Frees the model's cut pool (detaching its rows first) and compacts the
 * model; the next cut added makes a fresh pool.  NULL is accepted. */
KX_API void KXfreeCutpool(KXmodel model);
/* Number of cuts and, when status is given, their statuses (0 inactive,
 * 1 active, 2 permanently active).  0; no status is written without a pool. */
KX_API int KXgetCutsInfo(KXmodel model, int *ncuts, char *status);
/* Activate / deactivate the listed cuts (positions out of range skipped);
 * while the cut rows are in the LP the change goes into the live solver.
 * 0, or 2015 when the pool is attached and the change cannot be pushed. */
KX_API int KXsetCutsActive(KXmodel model, int n, const int *positions);
KX_API int KXunsetCutsActive(KXmodel model, int n, const int *positions);
/* New right-hand sides / type letters ('L', 'G', 'E') of the listed cuts.
 * 0; 2024 for a letter other than those (nothing stored); 2015 as above. */
KX_API int KXmodifyCutsRHS(KXmodel model, int n, const int *positions, const double *rhs);
KX_API int KXmodifyCutsType(KXmodel model, int n, const int *positions, const char *types);

/* (end of section) */

/* ======================================================================
 * Parameters, parameter blocks and run control
 * ====================================================================== */

/* Parameter ids. */
#define KX_IPARAM_VER_MAJOR                          990
#define KX_IPARAM_VER_MINOR                          991
#define KX_IPARAM_VER_BUILD                          992
#define KX_IPARAM_VER_REVISION                       993
#define KX_IPARAM_VER_NUMBER                         999
#define KX_IPARAM_OBJSENSE                           1022
#define KX_DPARAM_CALLBACKFREQ                       1023
#define KX_DPARAM_OBJPRINTMUL                        1024
#define KX_IPARAM_CHECK_FOR_ERRORS                   1025
#define KX_IPARAM_ALLOW_CNTRLBREAK                   1026
#define KX_IPARAM_DECOMPOSITION_TYPE                 1027
#define KX_IPARAM_BARRIER_SOLVER                     1033
#define KX_IPARAM_MPS_OBJ_WRITESTYLE                 1036
#define KX_IPARAM_SOL_REPORT_STYLE                   1038
#define KX_IPARAM_INSTRUCT_LOADTYPE                  1039
#define KX_IPARAM_STRING_LENLMT                      1042
#define KX_IPARAM_USE_NAMEDATA                       1043
#define KX_IPARAM_COPY_MODE                          1046
#define KX_IPARAM_SBD_NUM_THREADS                    1047
#define KX_IPARAM_NUM_THREADS                        1048
#define KX_IPARAM_MULTITHREAD_MODE                   1049
#define KX_IPARAM_FIND_BLOCK                         1050
#define KX_IPARAM_PROFILER_LEVEL                     1051
#define KX_IPARAM_INSTRUCT_READMODE                  1052
#define KX_IPARAM_INSTRUCT_SUBOUT                    1053
#define KX_IPARAM_SOLPOOL_LIM                        1054
#define KX_IPARAM_FIND_SYMMETRY_LEVEL                1055
#define KX_IPARAM_FIND_SYMMETRY_PRINT_LEVEL          1056
#define KX_IPARAM_TUNER_PRINT_LEVEL                  1057
#define KX_IPARAM_DEFAULT_SEED                       1058
#define KX_IPARAM_DIVIVIZ_LOG_LEVEL                  1059
#define KX_IPARAM_SOLVER_IUSOL                       1251
#define KX_IPARAM_SOLVER_TIMLMT                      1252
#define KX_DPARAM_SOLVER_CUTOFFVAL                   1253
#define KX_DPARAM_SOLVER_FEASTOL                     1254
#define KX_IPARAM_SOLVER_RESTART                     1255
#define KX_IPARAM_SOLVER_IPMSOL                      1256
#define KX_DPARAM_SOLVER_OPTTOL                      1257
#define KX_IPARAM_SOLVER_USECUTOFFVAL                1258
#define KX_IPARAM_SOLVER_PRE_ELIM_FILL               1259
#define KX_DPARAM_SOLVER_TIMLMT                      1260
#define KX_IPARAM_SOLVER_CONCURRENT_OPTMODE          1261
#define KX_DPARAM_SOLVER_PERT_FEASTOL                1262
#define KX_IPARAM_SOLVER_PARTIALSOL_LEVEL            1263
#define KX_IPARAM_SOLVER_MODE                        1264
#define KX_IPARAM_SOLVER_METHOD                      1265
#define KX_IPARAM_SOLVER_DUALSOL                     1266
#define KX_IPARAM_IIS_ANALYZE_LEVEL                  1550
#define KX_IPARAM_IUS_ANALYZE_LEVEL                  1551
#define KX_IPARAM_IIS_TOPOPT                         1552
#define KX_IPARAM_IIS_REOPT                          1553
#define KX_IPARAM_IIS_USE_SFILTER                    1554
#define KX_IPARAM_IIS_PRINT_LEVEL                    1555
#define KX_IPARAM_IIS_INFEAS_NORM                    1556
#define KX_IPARAM_IIS_ITER_LIMIT                     1557
#define KX_DPARAM_IIS_ITER_LIMIT                     1558
#define KX_IPARAM_IIS_TIME_LIMIT                     1559
#define KX_IPARAM_IIS_METHOD                         1560
#define KX_IPARAM_IIS_USE_EFILTER                    1561
#define KX_IPARAM_IIS_USE_GOP                        1562
#define KX_IPARAM_IIS_NUM_THREADS                    1563
#define KX_IPARAM_IIS_GETMODE                        1564
#define KX_IPARAM_FMT_ISSQL                          1590
#define KX_IPARAM_NLP_SOLVE_AS_LP                    2500
#define KX_IPARAM_NLP_SOLVER                         2501
#define KX_IPARAM_NLP_SUBSOLVER                      2502
#define KX_IPARAM_NLP_PRINTLEVEL                     2503
#define KX_DPARAM_NLP_PSTEP_FINITEDIFF               2504
#define KX_IPARAM_NLP_DERIV_DIFFTYPE                 2505
#define KX_DPARAM_NLP_FEASTOL                        2506
#define KX_DPARAM_NLP_REDGTOL                        2507
#define KX_IPARAM_NLP_USE_CRASH                      2508
#define KX_IPARAM_NLP_USE_STEEPEDGE                  2509
#define KX_IPARAM_NLP_USE_SLP                        2510
#define KX_IPARAM_NLP_USE_SELCONEVAL                 2511
#define KX_IPARAM_NLP_PRELEVEL                       2512
#define KX_IPARAM_NLP_ITRLMT                         2513
#define KX_IPARAM_NLP_LINEARZ                        2514
#define KX_IPARAM_NLP_LINEARITY                      2515
#define KX_IPARAM_NLP_STARTPOINT                     2516
#define KX_IPARAM_NLP_CONVEXRELAX                    2517
#define KX_IPARAM_NLP_CR_ALG_REFORM                  2518
#define KX_IPARAM_NLP_QUADCHK                        2519
#define KX_IPARAM_NLP_AUTODERIV                      2520
#define KX_IPARAM_NLP_MAXLOCALSEARCH                 2521
#define KX_IPARAM_NLP_CONVEX                         2522
#define KX_IPARAM_NLP_CONOPT_VER                     2523
#define KX_IPARAM_NLP_USE_KORVA_CRASH                2524
#define KX_IPARAM_NLP_STALL_ITRLMT                   2525
#define KX_IPARAM_NLP_AUTOHESS                       2526
#define KX_IPARAM_NLP_FEASCHK                        2527
#define KX_DPARAM_NLP_ITRLMT                         2528
#define KX_IPARAM_NLP_MAXSUP                         2529
#define KX_IPARAM_NLP_MSW_SOLIDX                     2530
#define KX_IPARAM_NLP_ITERS_PER_LOGLINE              2531
#define KX_IPARAM_NLP_MAX_RETRY                      2532
#define KX_IPARAM_NLP_MSW_NORM                       2533
#define KX_IPARAM_NLP_MSW_POPSIZE                    2534
#define KX_IPARAM_NLP_MSW_MAXPOP                     2535
#define KX_IPARAM_NLP_MSW_MAXNOIMP                   2536
#define KX_IPARAM_NLP_MSW_FILTMODE                   2537
#define KX_DPARAM_NLP_MSW_POXDIST_THRES              2538
#define KX_DPARAM_NLP_MSW_EUCDIST_THRES              2539
#define KX_DPARAM_NLP_MSW_XNULRAD_FACTOR             2540
#define KX_DPARAM_NLP_MSW_XKKTRAD_FACTOR             2541
#define KX_IPARAM_NLP_MAXLOCALSEARCH_TREE            2542
#define KX_IPARAM_NLP_MSW_NUM_THREADS                2543
#define KX_IPARAM_NLP_MSW_RG_SEED                    2544
#define KX_IPARAM_NLP_MSW_PREPMODE                   2545
#define KX_IPARAM_NLP_MSW_RMAPMODE                   2546
#define KX_IPARAM_NLP_XSMODE                         2547
#define KX_DPARAM_NLP_MSW_OVERLAP_RATIO              2548
#define KX_DPARAM_NLP_INF                            2549
#define KX_IPARAM_NLP_IPM2GRG                        2550
#define KX_IPARAM_NLP_USE_SDP                        2551
#define KX_IPARAM_NLP_LINEARZ_WB_CONSISTENT          2552
#define KX_DPARAM_NLP_CUTOFFOBJ                      2553
#define KX_IPARAM_NLP_USECUTOFFOBJ                   2554
#define KX_IPARAM_NLP_CONIC_REFORM                   2555
#define KX_IPARAM_NLP_QP_REFORM_LEVEL                2556
#define KX_IPARAM_NLP_NLOPT_ALGO                     2557
#define KX_DPARAM_IPM_TOL_INFEAS                     3150
#define KX_DPARAM_IPM_TOL_PATH                       3151
#define KX_DPARAM_IPM_TOL_PFEAS                      3152
#define KX_DPARAM_IPM_TOL_REL_STEP                   3153
#define KX_DPARAM_IPM_TOL_PSAFE                      3154
#define KX_DPARAM_IPM_TOL_DFEAS                      3155
#define KX_DPARAM_IPM_TOL_DSAFE                      3156
#define KX_DPARAM_IPM_TOL_MU_RED                     3157
#define KX_DPARAM_IPM_BASIS_REL_TOL_S                3158
#define KX_DPARAM_IPM_BASIS_TOL_S                    3159
#define KX_DPARAM_IPM_BASIS_TOL_X                    3160
#define KX_DPARAM_IPM_BI_LU_TOL_REL_PIV              3161
#define KX_DPARAM_IPM_CO_TOL_INFEAS                  3162
#define KX_DPARAM_IPM_CO_TOL_PFEAS                   3163
#define KX_DPARAM_IPM_CO_TOL_DFEAS                   3164
#define KX_DPARAM_IPM_CO_TOL_MU_RED                  3165
#define KX_IPARAM_IPM_MAX_ITERATIONS                 3166
#define KX_IPARAM_IPM_OFF_COL_TRH                    3167
#define KX_IPARAM_IPM_NUM_THREADS                    3168
#define KX_IPARAM_IPM_CHECK_CONVEXITY                3169
#define KX_IPARAM_LP_SCALE                           4029
#define KX_IPARAM_LP_ITRLMT                          4030
#define KX_IPARAM_SPLEX_PPRICING                     4031
#define KX_IPARAM_SPLEX_REFACFRQ                     4032
#define KX_IPARAM_PROB_TO_SOLVE                      4034
#define KX_IPARAM_LP_PRINTLEVEL                      4035
#define KX_IPARAM_SPLEX_DPRICING                     4037
#define KX_IPARAM_SPLEX_DUAL_PHASE                   4040
#define KX_IPARAM_LP_PRELEVEL                        4041
#define KX_IPARAM_SPLEX_USE_EXTERNAL                 4044
#define KX_DPARAM_LP_ITRLMT                          4045
#define KX_DPARAM_LP_MIN_FEASTOL                     4060
#define KX_DPARAM_LP_MAX_FEASTOL                     4061
#define KX_DPARAM_LP_MIN_OPTTOL                      4062
#define KX_DPARAM_LP_MAX_OPTTOL                      4063
#define KX_DPARAM_LP_MIN_PIVTOL                      4064
#define KX_DPARAM_LP_MAX_PIVTOL                      4065
#define KX_DPARAM_LP_AIJ_ZEROTOL                     4066
#define KX_DPARAM_LP_PIV_ZEROTOL                     4067
#define KX_DPARAM_LP_PIV_BIGTOL                      4068
#define KX_DPARAM_LP_BIGM                            4069
#define KX_DPARAM_LP_BNDINF                          4070
#define KX_DPARAM_LP_INFINITY                        4071
#define KX_IPARAM_LP_PPARTIAL                        4072
#define KX_IPARAM_LP_DPARTIAL                        4073
#define KX_IPARAM_LP_DRATIO                          4074
#define KX_IPARAM_LP_PRATIO                          4075
#define KX_IPARAM_LP_RATRANGE                        4076
#define KX_IPARAM_LP_DPSWITCH                        4077
#define KX_IPARAM_LP_PALLOC                          4078
#define KX_IPARAM_LP_PRTFG                           4079
#define KX_IPARAM_LP_OPRFREE                         4080
#define KX_IPARAM_LP_SPRINT_SUB                      4081
#define KX_IPARAM_LP_XMODE                           4082
#define KX_IPARAM_LP_PCOLAL_FACTOR                   4083
#define KX_IPARAM_LP_MAXMERGE                        4084
#define KX_DPARAM_LP_PERTFACT                        4085
#define KX_DPARAM_LP_DYNOBJFACT                      4086
#define KX_IPARAM_LP_DYNOBJMODE                      4087
#define KX_DPARAM_LP_MERGEFACT                       4088
#define KX_IPARAM_LP_UMODE                           4089
#define KX_IPARAM_LP_SPRINT_MAXPASS                  4090
#define KX_IPARAM_LP_SPRINT_COLFACT                  4091
#define KX_IPARAM_LP_BASRECOV_METHOD                 4092
#define KX_IPARAM_LP_BASPOLISH_ITRLMT                4093
#define KX_IPARAM_LP_BASPOLISH_DEPTH                 4094
#define KX_IPARAM_LP_BASPOLISH_MODE                  4095
#define KX_IPARAM_LU_NUM_CANDITS                     4800
#define KX_IPARAM_LU_MAX_UPDATES                     4801
#define KX_IPARAM_LU_PRINT_LEVEL                     4802
#define KX_IPARAM_LU_UPDATE_TYPE                     4803
#define KX_IPARAM_LU_MODE                            4804
#define KX_IPARAM_LU_PIVMOD                          4806
#define KX_DPARAM_LU_EPS_DIAG                        4900
#define KX_DPARAM_LU_EPS_NONZ                        4901
#define KX_DPARAM_LU_EPS_PIVABS                      4902
#define KX_DPARAM_LU_EPS_PIVREL                      4903
#define KX_DPARAM_LU_INI_RCOND                       4904
#define KX_DPARAM_LU_SPVTOL_UPDATE                   4905
#define KX_DPARAM_LU_SPVTOL_FTRAN                    4906
#define KX_DPARAM_LU_SPVTOL_BTRAN                    4907
#define KX_IPARAM_LU_CORE                            4908
#define KX_IPARAM_MIP_TIMLIM                         5300
#define KX_IPARAM_MIP_AOPTTIMLIM                     5301
#define KX_IPARAM_MIP_LSOLTIMLIM                     5302
#define KX_IPARAM_MIP_PRELEVEL                       5303
#define KX_IPARAM_MIP_NODESELRULE                    5304
#define KX_DPARAM_MIP_INTTOL                         5305
#define KX_DPARAM_MIP_RELINTTOL                      5306
#define KX_DPARAM_MIP_RELOPTTOL                      5307
#define KX_DPARAM_MIP_PEROPTTOL                      5308
#define KX_IPARAM_MIP_MAXCUTPASS_TOP                 5309
#define KX_IPARAM_MIP_MAXCUTPASS_TREE                5310
#define KX_DPARAM_MIP_ADDCUTPER                      5311
#define KX_DPARAM_MIP_ADDCUTPER_TREE                 5312
#define KX_IPARAM_MIP_MAXNONIMP_CUTPASS              5313
#define KX_IPARAM_MIP_CUTLEVEL_TOP                   5314
#define KX_IPARAM_MIP_CUTLEVEL_TREE                  5315
#define KX_IPARAM_MIP_CUTTIMLIM                      5316
#define KX_IPARAM_MIP_CUTDEPTH                       5317
#define KX_IPARAM_MIP_CUTFREQ                        5318
#define KX_IPARAM_MIP_HEULEVEL                       5319
#define KX_IPARAM_MIP_PRINTLEVEL                     5320
#define KX_IPARAM_MIP_PREPRINTLEVEL                  5321
#define KX_DPARAM_MIP_CUTOFFOBJ                      5322
#define KX_IPARAM_MIP_USECUTOFFOBJ                   5323
#define KX_IPARAM_MIP_STRONGBRANCHLEVEL              5324
#define KX_IPARAM_MIP_TREEREORDERLEVEL               5325
#define KX_IPARAM_MIP_BRANCHDIR                      5326
#define KX_IPARAM_MIP_TOPOPT                         5327
#define KX_IPARAM_MIP_REOPT                          5328
#define KX_IPARAM_MIP_SOLVERTYPE                     5329
#define KX_IPARAM_MIP_KEEPINMEM                      5330
#define KX_IPARAM_MIP_BRANCHRULE                     5331
#define KX_DPARAM_MIP_REDCOSTFIX_CUTOFF              5332
#define KX_DPARAM_MIP_ADDCUTOBJTOL                   5333
#define KX_IPARAM_MIP_HEUMINTIMLIM                   5334
#define KX_IPARAM_MIP_BRANCH_PRIO                    5335
#define KX_IPARAM_MIP_SCALING_BOUND                  5336
#define KX_DPARAM_MIP_PSEUDOCOST_WEIGT               5337
#define KX_DPARAM_MIP_LBIGM                          5338
#define KX_DPARAM_MIP_DELTA                          5339
#define KX_IPARAM_MIP_DUAL_SOLUTION                  5340
#define KX_IPARAM_MIP_BRANCH_LIMIT                   5341
#define KX_DPARAM_MIP_ITRLIM                         5342
#define KX_IPARAM_MIP_AGGCUTLIM_TOP                  5343
#define KX_IPARAM_MIP_AGGCUTLIM_TREE                 5344
#define KX_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER         5345
#define KX_IPARAM_MIP_ANODES_SWITCH_DF               5346
#define KX_DPARAM_MIP_ABSOPTTOL                      5347
#define KX_DPARAM_MIP_MINABSOBJSTEP                  5348
#define KX_IPARAM_MIP_PSEUDOCOST_RULE                5349
#define KX_IPARAM_MIP_ENUM_HEUMODE                   5350
#define KX_IPARAM_MIP_PRELEVEL_TREE                  5351
#define KX_DPARAM_MIP_REDCOSTFIX_CUTOFF_TREE         5352
#define KX_IPARAM_MIP_USE_INT_ZERO_TOL               5353
#define KX_IPARAM_MIP_USE_CUTS_HEU                   5354
#define KX_DPARAM_MIP_BIGM_FOR_INTTOL                5355
#define KX_IPARAM_MIP_STRONGBRANCHDONUM              5366
#define KX_IPARAM_MIP_MAKECUT_INACTIVE_COUNT         5367
#define KX_IPARAM_MIP_PRE_ELIM_FILL                  5368
#define KX_IPARAM_MIP_HEU_MODE                       5369
#define KX_DPARAM_MIP_TIMLIM                         5370
#define KX_DPARAM_MIP_AOPTTIMLIM                     5371
#define KX_DPARAM_MIP_LSOLTIMLIM                     5372
#define KX_DPARAM_MIP_CUTTIMLIM                      5373
#define KX_DPARAM_MIP_HEUMINTIMLIM                   5374
#define KX_IPARAM_MIP_FP_MODE                        5375
#define KX_DPARAM_MIP_FP_WEIGHT                      5376
#define KX_IPARAM_MIP_FP_OPT_METHOD                  5377
#define KX_DPARAM_MIP_FP_TIMLIM                      5378
#define KX_IPARAM_MIP_FP_ITRLIM                      5379
#define KX_IPARAM_MIP_FP_HEU_MODE                    5380
#define KX_DPARAM_MIP_OBJ_THRESHOLD                  5381
#define KX_IPARAM_MIP_LOCALBRANCHNUM                 5382
#define KX_DPARAM_MIP_SWITCHFAC_SIM_IPM_TIME         5383
#define KX_DPARAM_MIP_ITRLIM_SIM                     5384
#define KX_DPARAM_MIP_ITRLIM_NLP                     5385
#define KX_DPARAM_MIP_ITRLIM_IPM                     5386
#define KX_IPARAM_MIP_MAXNUM_MIP_SOL_STORAGE         5387
#define KX_IPARAM_MIP_CONCURRENT_TOPOPTMODE          5388
#define KX_IPARAM_MIP_CONCURRENT_REOPTMODE           5389
#define KX_IPARAM_MIP_PREHEU_LEVEL                   5390
#define KX_IPARAM_MIP_PREHEU_PRE_LEVEL               5391
#define KX_IPARAM_MIP_PREHEU_PRINT_LEVEL             5392
#define KX_IPARAM_MIP_PREHEU_TC_ITERLIM              5393
#define KX_IPARAM_MIP_PREHEU_DFE_VSTLIM              5394
#define KX_IPARAM_MIP_PREHEU_VAR_SEQ                 5395
#define KX_IPARAM_MIP_USE_PARTIALSOL_LEVEL           5396
#define KX_IPARAM_MIP_GENERAL_MODE                   5397
#define KX_IPARAM_MIP_NUM_THREADS                    5398
#define KX_IPARAM_MIP_POLISH_NUM_BRANCH_NEXT         5399
#define KX_IPARAM_MIP_POLISH_MAX_BRANCH_COUNT        5400
#define KX_DPARAM_MIP_POLISH_ALPHA_TARGET            5401
#define KX_IPARAM_MIP_CONCURRENT_STRATEGY            5402
#define KX_DPARAM_MIP_BRANCH_TOP_VAL_DIFF_WEIGHT     5403
#define KX_IPARAM_MIP_BASCUTS_DONUM                  5404
#define KX_IPARAM_MIP_PARA_SUB                       5405
#define KX_DPARAM_MIP_PARA_RND_ITRLMT                5406
#define KX_DPARAM_MIP_PARA_INIT_NODE                 5407
#define KX_IPARAM_MIP_PARA_ITR_MODE                  5408
#define KX_IPARAM_MIP_PARA_FP                        5409
#define KX_IPARAM_MIP_PARA_FP_MODE                   5410
#define KX_IPARAM_MIP_HEU_DROP_OBJ                   5411
#define KX_DPARAM_MIP_ABSCUTTOL                      5412
#define KX_IPARAM_MIP_PERSPECTIVE_REFORM             5413
#define KX_IPARAM_MIP_TREEREORDERMODE                5414
#define KX_IPARAM_MIP_DIVIVIZ                        5415
#define KX_IPARAM_MIP_BNB_TRY_BNP                    5416
#define KX_IPARAM_MIP_KBEST_USE_GOP                  5417
#define KX_IPARAM_MIP_SYMMETRY_MODE                  5418
#define KX_IPARAM_MIP_ALLDIFF_METHOD                 5419
#define KX_IPARAM_MIP_SOLLIM                         5420
#define KX_IPARAM_MIP_FP_PROJECTION                  5421
#define KX_IPARAM_MIP_SYMMETRY_NONZ                  5422
#define KX_IPARAM_MIP_FIXINIT_ITRLIM                 5423
#define KX_DPARAM_GOP_RELOPTTOL                      6400
#define KX_DPARAM_GOP_FLTTOL                         6401
#define KX_DPARAM_GOP_BOXTOL                         6402
#define KX_DPARAM_GOP_WIDTOL                         6403
#define KX_DPARAM_GOP_DELTATOL                       6404
#define KX_DPARAM_GOP_BNDLIM                         6405
#define KX_IPARAM_GOP_TIMLIM                         6406
#define KX_IPARAM_GOP_OPTCHKMD                       6407
#define KX_IPARAM_GOP_BRANCHMD                       6408
#define KX_IPARAM_GOP_MAXWIDMD                       6409
#define KX_IPARAM_GOP_PRELEVEL                       6410
#define KX_IPARAM_GOP_POSTLEVEL                      6411
#define KX_IPARAM_GOP_BBSRCHMD                       6412
#define KX_IPARAM_GOP_DECOMPPTMD                     6413
#define KX_IPARAM_GOP_ALGREFORMMD                    6414
#define KX_IPARAM_GOP_RELBRNDMD                      6415
#define KX_IPARAM_GOP_PRINTLEVEL                     6416
#define KX_IPARAM_GOP_BNDLIM_MODE                    6417
#define KX_IPARAM_GOP_BRANCH_LIMIT                   6418
#define KX_IPARAM_GOP_CORELEVEL                      6419
#define KX_IPARAM_GOP_OPT_MODE                       6420
#define KX_IPARAM_GOP_HEU_MODE                       6421
#define KX_IPARAM_GOP_SUBOUT_MODE                    6422
#define KX_IPARAM_GOP_USE_NLPSOLVE                   6423
#define KX_IPARAM_GOP_LSOLBRANLIM                    6424
#define KX_IPARAM_GOP_LPSOPT                         6425
#define KX_DPARAM_GOP_TIMLIM                         6426
#define KX_DPARAM_GOP_BRANCH_LIMIT                   6427
#define KX_IPARAM_GOP_QUADMD                         6428
#define KX_IPARAM_GOP_LIM_MODE                       6429
#define KX_DPARAM_GOP_ITRLIM                         6430
#define KX_DPARAM_GOP_ITRLIM_SIM                     6431
#define KX_DPARAM_GOP_ITRLIM_IPM                     6432
#define KX_DPARAM_GOP_ITRLIM_NLP                     6433
#define KX_DPARAM_GOP_ABSOPTTOL                      6434
#define KX_DPARAM_GOP_PEROPTTOL                      6435
#define KX_DPARAM_GOP_AOPTTIMLIM                     6436
#define KX_IPARAM_GOP_LINEARZ                        6437
#define KX_IPARAM_GOP_NUM_THREADS                    6438
#define KX_IPARAM_GOP_MULTILINEAR                    6439
#define KX_DPARAM_GOP_OBJ_THRESHOLD                  6440
#define KX_IPARAM_GOP_QUAD_METHOD                    6441
#define KX_IPARAM_GOP_SOLLIM                         6442
#define KX_IPARAM_GOP_CMINLP                         6443
#define KX_IPARAM_GOP_CONIC_REFORM                   6444
#define KX_IPARAM_STOC_NSAMPLE_SPAR                  6600
#define KX_IPARAM_STOC_NSAMPLE_STAGE                 6601
#define KX_IPARAM_STOC_RG_SEED                       6602
#define KX_IPARAM_STOC_METHOD                        6603
#define KX_IPARAM_STOC_REOPT                         6604
#define KX_IPARAM_STOC_TOPOPT                        6605
#define KX_IPARAM_STOC_ITER_LIM                      6606
#define KX_IPARAM_STOC_PRINT_LEVEL                   6607
#define KX_IPARAM_STOC_DETEQ_TYPE                    6608
#define KX_IPARAM_STOC_CALC_EVPI                     6609
#define KX_IPARAM_STOC_SAMP_CONT_ONLY                6611
#define KX_IPARAM_STOC_BUCKET_SIZE                   6612
#define KX_IPARAM_STOC_MAX_NUMSCENS                  6613
#define KX_IPARAM_STOC_SHARE_BEGSTAGE                6614
#define KX_IPARAM_STOC_NODELP_PRELEVEL               6615
#define KX_DPARAM_STOC_TIME_LIM                      6616
#define KX_DPARAM_STOC_RELOPTTOL                     6617
#define KX_DPARAM_STOC_ABSOPTTOL                     6618
#define KX_IPARAM_STOC_DEBUG_MASK                    6619
#define KX_IPARAM_STOC_VARCONTROL_METHOD             6620
#define KX_IPARAM_STOC_CORRELATION_TYPE              6621
#define KX_IPARAM_STOC_WSBAS                         6622
#define KX_IPARAM_STOC_ALD_OUTER_ITER_LIM            6623
#define KX_IPARAM_STOC_ALD_INNER_ITER_LIM            6624
#define KX_DPARAM_STOC_ALD_DUAL_FEASTOL              6625
#define KX_DPARAM_STOC_ALD_PRIMAL_FEASTOL            6626
#define KX_DPARAM_STOC_ALD_DUAL_STEPLEN              6627
#define KX_DPARAM_STOC_ALD_PRIMAL_STEPLEN            6628
#define KX_IPARAM_CORE_ORDER_BY_STAGE                6629
#define KX_SPARAM_STOC_FMT_NODE_NAME                 6630
#define KX_SPARAM_STOC_FMT_SCENARIO_NAME             6631
#define KX_IPARAM_STOC_MAP_MPI2LP                    6632
#define KX_IPARAM_STOC_AUTOAGGR                      6633
#define KX_IPARAM_STOC_BENCHMARK_SCEN                6634
#define KX_DPARAM_STOC_INFBND                        6635
#define KX_IPARAM_STOC_ADD_MPI                       6636
#define KX_IPARAM_STOC_ELIM_FXVAR                    6637
#define KX_DPARAM_STOC_SBD_OBJCUTVAL                 6638
#define KX_IPARAM_STOC_SBD_OBJCUTFLAG                6639
#define KX_IPARAM_STOC_SBD_NUMCANDID                 6640
#define KX_DPARAM_STOC_BIGM                          6641
#define KX_IPARAM_STOC_NAMEDATA_LEVEL                6642
#define KX_IPARAM_STOC_SBD_MAXCUTS                   6643
#define KX_IPARAM_STOC_DEQOPT                        6644
#define KX_IPARAM_STOC_DS_SUBFORM                    6645
#define KX_DPARAM_STOC_REL_PSTEPTOL                  6646
#define KX_DPARAM_STOC_REL_DSTEPTOL                  6647
#define KX_IPARAM_STOC_NUM_THREADS                   6648
#define KX_IPARAM_STOC_DETEQ_NBLOCKS                 6649
#define KX_IPARAM_SAMP_NCM_METHOD                    7701
#define KX_DPARAM_SAMP_NCM_CUTOBJ                    7702
#define KX_IPARAM_SAMP_NCM_DSTORAGE                  7703
#define KX_DPARAM_SAMP_CDSINC                        7704
#define KX_IPARAM_SAMP_SCALE                         7705
#define KX_IPARAM_SAMP_NCM_ITERLIM                   7706
#define KX_DPARAM_SAMP_NCM_OPTTOL                    7707
#define KX_DPARAM_SAMP_CDSMAX                        7708
#define KX_IPARAM_SAMP_NUM_THREADS                   7738
#define KX_IPARAM_SAMP_RG_BUFFER_SIZE                7739
#define KX_DPARAM_BNP_INFBND                         8010
#define KX_IPARAM_BNP_LEVEL                          8011
#define KX_IPARAM_BNP_PRINT_LEVEL                    8012
#define KX_DPARAM_BNP_BOX_SIZE                       8013
#define KX_IPARAM_BNP_NUM_THREADS                    8014
#define KX_DPARAM_BNP_SUB_ITRLMT                     8015
#define KX_IPARAM_BNP_FIND_BLK                       8016
#define KX_IPARAM_BNP_PRELEVEL                       8017
#define KX_DPARAM_BNP_COL_LMT                        8018
#define KX_DPARAM_BNP_TIMLIM                         8019
#define KX_DPARAM_BNP_ITRLIM_SIM                     8020
#define KX_DPARAM_BNP_ITRLIM_IPM                     8021
#define KX_IPARAM_BNP_BRANCH_LIMIT                   8022
#define KX_DPARAM_BNP_ITRLIM                         8023
#define KX_DPARAM_GA_CXOVER_PROB                     8501
#define KX_DPARAM_GA_XOVER_SPREAD                    8502
#define KX_DPARAM_GA_IXOVER_PROB                     8503
#define KX_DPARAM_GA_CMUTAT_PROB                     8504
#define KX_DPARAM_GA_MUTAT_SPREAD                    8505
#define KX_DPARAM_GA_IMUTAT_PROB                     8506
#define KX_DPARAM_GA_TOL_ZERO                        8507
#define KX_DPARAM_GA_TOL_PFEAS                       8508
#define KX_DPARAM_GA_INF                             8509
#define KX_DPARAM_GA_INFBND                          8510
#define KX_DPARAM_GA_BLXA                            8511
#define KX_DPARAM_GA_BLXB                            8512
#define KX_IPARAM_GA_CXOVER_METHOD                   8513
#define KX_IPARAM_GA_IXOVER_METHOD                   8514
#define KX_IPARAM_GA_CMUTAT_METHOD                   8515
#define KX_IPARAM_GA_IMUTAT_METHOD                   8516
#define KX_IPARAM_GA_SEED                            8517
#define KX_IPARAM_GA_NGEN                            8518
#define KX_IPARAM_GA_POPSIZE                         8519
#define KX_IPARAM_GA_FILEOUT                         8520
#define KX_IPARAM_GA_PRINTLEVEL                      8521
#define KX_IPARAM_GA_INJECT_OPT                      8522
#define KX_IPARAM_GA_NUM_THREADS                     8523
#define KX_IPARAM_GA_OBJDIR                          8524
#define KX_DPARAM_GA_OBJSTOP                         8525
#define KX_DPARAM_GA_MIGRATE_PROB                    8526
#define KX_IPARAM_GA_SSPACE                          8527

/* Parameter classes (bits of a catalogue row's class). */
#define KX_PARCLASS_BITMASK 1
#define KX_PARCLASS_MULTSTEP 2
#define KX_PARCLASS_TUNPAR 4
#define KX_PARCLASS_ENV 1024
#define KX_PARCLASS_MODEL 2048

/* Parameter types. */
#define KX_INT_PARAMETER_TYPE 4
#define KX_DOUBLE_PARAMETER_TYPE 8

/* Longest short or long parameter description, terminator included: a
 * buffer of this size holds any text the description calls copy. */
#define KX_MAX_PARAM_DESC_LEN 1024
/* Smallest buffer for the stochastic format texts, terminator included. */
#define KX_MAX_STOC_FMT_LEN 255

/* Location codes handed to progress callbacks. */
#define KXLOC_PRIMAL 0
#define KXLOC_DUAL 1
#define KXLOC_LOCAL_OPT 2
#define KXLOC_BARRIER 3
#define KXLOC_CONOPT 4
#define KXLOC_MIP 5
#define KXLOC_MSW_TRIAL 6
#define KXLOC_LOAD_INSTRUCT_START 7
#define KXLOC_GEN_INSTRUCT 8
#define KXLOC_LOAD_INSTRUCT_END 9
#define KXLOC_GOP 10
#define KXLOC_EXIT_SOLVER 11
#define KXLOC_PRESOLVE 12
#define KXLOC_MSW 13
#define KXLOC_FUNC_CALC 14
#define KXLOC_IISIUS 15
#define KXLOC_SP 16
#define KXLOC_GEN_START 17
#define KXLOC_GEN_PROCESSING 18
#define KXLOC_GEN_END 19
#define KXLOC_SP_WS 20
#define KXLOC_LSQ 21
#define KXLOC_SP_MAIN_A 22
#define KXLOC_SP_MAIN_B 23
#define KXLOC_SP_BENCH_A 24
#define KXLOC_SP_BENCH_B 25
#define KXLOC_LP_POOL 27
#define KXLOC_MIP_ENTRY 28

/* Process CPU time in seconds. */
KX_API double KXgetTic(void);

/* Progress callback: called by the run-control check at the callback
 * frequency with the location code; a nonzero answer asks the solve to stop. */
typedef int (*KXcallbackFunc)(KXmodel model, int location, void *userData);
/* Hook through which another solver passes an objective value during a MIP
 * solve: nonzero when *value (and *value2) hold a value. */
typedef int (*KXmipInsObjFunc)(KXmodel model, void *userData, double *value, double *value2);
/* Hook through which another solver passes a MIP point: writes the point
 * into x (one value per column) and answers nonzero; bound is the objective
 * (in minimising sense) the point must beat. */
typedef int (*KXmipInsSolFunc)(KXmodel model, void *userData, double *x, double bound);

/* Typed parameter calls. */
KX_API int KXsetModelIntParameter(KXmodel model, int id, int value);
KX_API int KXsetModelDouParameter(KXmodel model, int id, double value);
KX_API int KXgetModelIntParameter(KXmodel model, int id, int *value);
KX_API int KXgetModelDouParameter(KXmodel model, int id, double *value);
KX_API int KXsetEnvIntParameter(KXenv env, int id, int value);
KX_API int KXsetEnvDouParameter(KXenv env, int id, double value);
KX_API int KXgetEnvIntParameter(KXenv env, int id, int *value);
KX_API int KXgetEnvDouParameter(KXenv env, int id, double *value);
/* Block calls: the id decides whether an int or a double is passed. */
KX_API int KXgetModelParameter(KXmodel model, int id, void *value);
KX_API int KXsetModelParameter(KXmodel model, int id, const void *value);
KX_API int KXgetEnvParameter(KXenv env, int id, void *value);
KX_API int KXsetEnvParameter(KXenv env, int id, const void *value);
/* Stochastic parameters: an int, a double or a text by id; text
 * destinations hold at least KX_MAX_STOC_FMT_LEN bytes. */
KX_API int KXsetEnvStocParameter(KXenv env, int id, const void *value);
KX_API int KXgetEnvStocParameter(KXenv env, int id, void *value);
KX_API int KXsetModelStocParameter(KXmodel model, int id, const void *value);
KX_API int KXgetModelStocParameter(KXmodel model, int id, void *value);
/* Describing parameters; text buffers hold at least KX_MAX_PARAM_DESC_LEN bytes. */
KX_API int KXgetParamCount(KXenv env, int selector);
KX_API const char *KXgetParamMacroNamePtr(KXenv env, int id);
KX_API const char *KXgetParamShortDescPtr(KXenv env, int id);
KX_API const char *KXgetParamLongDescPtr(KXenv env, int id);
KX_API int KXgetParamMacroName(KXenv env, int id, char *buf);
KX_API int KXgetParamShortDesc(KXenv env, int id, char *buf);
KX_API int KXgetParamLongDesc(KXenv env, int id, char *buf);
KX_API int KXgetParamMacroID(KXenv env, const char *name, int *type, int *id);
KX_API int KXsearchParamHasKeyword(KXenv env, const char *key, int *position, int *id);
/* Bounds a model accepts for a parameter; NULL outputs are skipped. */
KX_API int KXgetIntParameterRange(KXmodel model, int id, int *lower, int *upper);
KX_API int KXgetDouParameterRange(KXmodel model, int id, double *lower, double *upper);
/* Progress callback and the two MIP hooks. */
KX_API int KXsetCallback(KXmodel model, KXcallbackFunc callback, void *userData);
KX_API int KXsetMIPCallbackInsMIPObj(KXmodel model, KXmipInsObjFunc hook, void *userData);
KX_API int KXsetMIPCallbackInsMIPSol(KXmodel model, KXmipInsSolFunc hook, void *userData);


/* (end of section) */

/* ======================================================================
 * Base services: run-time libraries, Lua state, option parser, containers, dates
 * ====================================================================== */

/* ---- Run-time libraries -------------------------------------------------
 * Optional companion libraries are named by id (1/9 the conic solver, 2/4,
 * 5/6, 7/12, 8, 10, 13/19, 14/16, 15, 17/18, 20, 94 the user-function
 * library, 95 the toolbox, 96, 97 the expression library, 98 the Lua
 * library, 99 another build) and loaded at run time; an absent library is
 * reported with 2080 or 2081, an unknown id with 2091. */
KX_API int KXsetDIvivizLibrary(KXenv env, int id, const char *name);
KX_API int KXgetDIvivizLibrary(KXenv env, int id, char *buffer);
KX_API int KXgetDIvivizVersion(KXenv env, int id, int *major, int *minor, int *technical);
/* buffer holds at least 255 bytes; 2009 for an id without a default name */
KX_API int KXgetPlatformSpecificDllName(int id, char *buffer);
KX_API void *KXgetQuvexEnv(KXenv env);

/* ---- Parameter files ------------------------------------------------------
 * "NAME = value" lines, every setting commented out with '!' except those
 * that differ from the catalogue.  Writers also produce "<stem>.param.csv". */
KX_API int KXwriteModelParameter(KXmodel model, const char *file);
KX_API int KXreadModelParameter(KXmodel model, const char *file);
/* Values a model reads from a parameter file are logged only where they
 * differ from this reference model's. */
KX_API int KXsetParModel(KXmodel model, KXmodel reference);
KX_API int KXwriteEnvParameter(KXenv env, const char *file);
KX_API int KXreadEnvParameter(KXenv env, const char *file);
KX_API int KXwriteParameterAsciiDoc(KXenv env, const char *file);

/* ---- Command-line options -------------------------------------------------
 * KXgetCLOpt scans an argument list one option per call: the option
 * character, 63 ('?') after an error (reported on standard error), -1 at
 * the end of the options.  Its position lives in the environment.  The
 * key-value calls keep numbers and texts by name in the environment's
 * script state; a text returned by KXgetCLOptKVsz stays valid until its key
 * changes or the environment is deleted. */
KX_API int KXgetCLOpt(KXenv env, int argc, char **argv, const char *optstring);
KX_API int KXgetCLOptArg(KXenv env, char **arg);
KX_API int KXgetCLOptInd(KXenv env, int *ind);
KX_API int KXsetCLOptKVd(KXenv env, const char *key, double value);
KX_API double KXgetCLOptKVd(KXenv env, const char *key);
KX_API int KXsetCLOptKVsz(KXenv env, const char *key, const char *text);
KX_API const char *KXgetCLOptKVsz(KXenv env, const char *key);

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

/* Instruction-list opcodes used by the dense nonlinear loader: push a
 * number (operand: index into the numbers table), push a column (operand:
 * column index), call the user function (operand: argument count). */
#define EP_USER      1054
#define EP_PUSH_NUM  1062
#define EP_PUSH_VAR  1063
/* Further opcodes that the model-changing calls write or step over:
 * arithmetic, pushes and the operators with inline words. */
#define EP_PLUS        1001
#define EP_MULTIPLY    1003
#define EP_SUM         1055
#define EP_AVG         1056
#define EP_MIN         1057
#define EP_MAX         1058
#define EP_NPV         1059
#define EP_VAND        1060
#define EP_VOR         1061
#define EP_MULTINV     1069
#define EP_USRCOD      1070
#define EP_SUMPROD     1071
#define EP_SUMIF       1072
#define EP_VLOOKUP     1073
#define EP_VPUSH_NUM   1074
#define EP_VPUSH_VAR   1075
#define EP_VMULT       1076
#define EP_PUSH_STR    1090
#define EP_VPUSH_STR   1091
#define EP_PUSH_SPAR   1092
#define EP_LSQ         1095
#define EP_MLTNMINV    1138
#define EP_POSD        1174
#define EP_SETS        1175
#define EP_CARD        1176
#define EP_STDEV       1177
#define EP_ALLDIFF     1181
#define EP_QUADPROD    1183
#define EP_LOGSUMEXP   1187
#define EP_LOGSUMAEXP  1188
#define EP_POLYNOMIAL  1191

/* ======================================================================
 * Structural loaders, bases, start points and solution loading
 * ====================================================================== */

/* Column types ('C', 'B', 'I', 'S'), sets and semicontinuous columns. */
KX_API int KXloadVarType(KXmodel pModel, const char *pszVarTypes);
KX_API int KXloadSETSData(KXmodel pModel, int nSETS, const char *pszSETStype, const int *paiCARDnum,
                          const int *paiSETSbegcol, const int *paiSETScols);
KX_API int KXloadSemiContData(KXmodel pModel, int nSC, const int *paiVars, const double *padL,
                              const double *padU);
/* Quadratic terms; row -1 is the objective. */
KX_API int KXloadQCData(KXmodel pModel, int QCnonzeros, const int *QCrowndx, const int *QCcolndx1,
                        const int *QCcolndx2, const double *QCcoef);
/* Nonlinear structure of a model evaluated by the function and gradient
 * callbacks: the nonlinear rows of each column (positions the linear data
 * lack are added with value 0) and the nonlinear objective columns. */
KX_API int KXloadNLPData(KXmodel pModel, const int *paiNlpBeg, const int *panNlpLen, const double *padNlpVal,
                         const int *paiNlpRow, int nObjNlp, const int *paiObjNlp, const double *padObjNlpVal);
/* A dense black-box model: the objective and every row are one call of the
 * user function with all columns as arguments. */
KX_API int KXloadNLPDense(KXmodel pModel, int nCons, int nVars, int dObjSense, const char *pszConTypes,
                          const char *pszVarTypes, const double *padX0, const double *padL, const double *padU);
/* Cones ('Q', 'R', 'E', 'P') and positive-semidefinite blocks. */
KX_API int KXloadConeData(KXmodel pModel, int nCone, const char *pszConeTypes, const double *padConeAlpha,
                          const int *paiConebegcone, const int *paiConecols);
KX_API int KXloadPOSDData(KXmodel pModel, int nPOSD, const int *paiPOSDdim, const int *paiPOSDbeg,
                          const int *paiPOSDrowndx, const int *paiPOSDcolndx, const int *paiPOSDvarndx);
/* All-different and indicator constraints. */
KX_API int KXloadALLDIFFData(KXmodel pModel, int nAlldiff, const int *panAlldiffDim, const int *paiAlldiffL,
                             const int *paiAlldiffU, const int *paiAlldiffBeg, const int *paiAlldiffVar);
KX_API int KXloadIndData(KXmodel pModel, int nIndic, const int *paiIndicRows, const int *paiIndicCols,
                         const int *paiIndicVals);
KX_API int KXdeleteIndConstraints(KXmodel pModel, int nDel, const int *paiRows);

/* Basis status codes of columns and rows. */
#define KX_BASTYPE_BAS    0   /* basic (0 or more) */
#define KX_BASTYPE_ATLO  -1   /* nonbasic at the lower bound */
#define KX_BASTYPE_ATUP  -2   /* nonbasic at the upper bound */
#define KX_BASTYPE_FNUL  -3   /* nonbasic free column at zero */
#define KX_BASTYPE_SBAS  -4   /* nonbasic between its bounds */

/* Bases: loaded into the solution record; files in binary form (format 1,
 * read and written) and as MPS basis, text table or basis matrix (2, 3, 4,
 * written); a negative format takes the basis of the simplex instance. */
KX_API int KXloadBasis(KXmodel pModel, const int *panColStatus, const int *panRowStatus);
KX_API int KXreadBasis(KXmodel pModel, const char *pszFname, int nFormat);
KX_API int KXwriteBasis(KXmodel pModel, const char *pszFname, int nFormat);

/* Start points: full and partial, primal and MIP; the getters answer 2009
 * when nothing is stored. */
KX_API int KXloadVarStartPoint(KXmodel pModel, const double *padPrimal);
KX_API int KXgetVarStartPoint(KXmodel pModel, double *padPrimal);
KX_API int KXloadMIPVarStartPoint(KXmodel pModel, const double *padPrimal);
KX_API int KXgetMIPVarStartPoint(KXmodel pModel, double *padPrimal);
KX_API int KXloadVarStartPointPartial(KXmodel pModel, int nCols, const int *paiCols, const double *padPrimal);
KX_API int KXloadMIPVarStartPointPartial(KXmodel pModel, int nCols, const int *paiCols, const int *paiPrimal);
KX_API int KXgetVarStartPointPartial(KXmodel pModel, int *pnCols, int *paiCols, double *padPrimal);
KX_API int KXgetMIPVarStartPointPartial(KXmodel pModel, int *pnCols, int *paiCols, int *paiPrimal);
KX_API int KXloadPrimalStartPoint(KXmodel pModel, int nCols, const int *paiCols, const double *padPrimal);
/* Initial-solution file: a value per variable (by name, or by position when
 * the model has no names), optionally with basis status keywords for the
 * variables and the constraints, loaded as the start point and basis. */
KX_API int KXreadVarStartPoint(KXmodel pModel, const char *pszFname);

/* Results placed by the host into the solution records. */
KX_API int KXloadModelStatus(KXmodel pModel, const int *pnStatus, const int *pnErr);
KX_API int KXloadPrimalSolution(KXmodel pModel, const int *pnStatus, const double *pdPobj, const double *padX,
                                const double *padSlack, const double *pdPinfeas);
KX_API int KXloadDualSolution(KXmodel pModel, const int *pnStatus, const double *pdDobj, const double *padY,
                              const double *padDj, const double *pdDinfeas);
KX_API int KXloadSolutionInfo(KXmodel pModel, const int *pnMethod, const int *pnElapsed, const int *pnSpxIter,
                              const int *pnBarIter, const int *pnNlpIter, const int *pnPrimStatus,
                              const int *pnDualStatus, const int *pnBasStatus, const double *pdPobj,
                              const double *pdDobj, const double *pdPinfeas, const double *pdDinfeas);
/* MIP results computed elsewhere: x, then the outputs of
 * KXgetCurrentMIPSolutionInfo in its order; NULL items are left as they are.
 * 2009 without a MIP solution record. */
KX_API int KXloadMIPSolutionInfo(KXmodel pModel, const double *padX, const int *pnMIPstatus,
                                 const double *pdMIPobjval, const double *pdBestBound, const double *pdSpxIter,
                                 const double *pdBarIter, const double *pdNlpIter, const int *pnLPcnt,
                                 const int *pnBranchCnt, const int *pnActiveCnt, const int *pnCons_prep,
                                 const int *pnVars_prep, const int *pnNnz_prep, const int *pnInt_prep,
                                 const int *pnCut_contra, const int *pnCut_obj, const int *pnCut_gub,
                                 const int *pnCut_lift, const int *pnCut_flow, const int *pnCut_gomory,
                                 const int *pnCut_gcd, const int *pnCut_clique, const int *pnCut_disagg,
                                 const int *pnCut_planloc, const int *pnCut_latice, const int *pnCut_coef);
KX_API int KXloadMultiStartSolution(KXmodel pModel, int k);
KX_API int KXloadGASolution(KXmodel pModel, int k);
KX_API int KXsetTaskFile(KXmodel pModel, const char *pszFname);

/* Branching priorities (0 or more per column) and IIS priorities. */
KX_API int KXloadVarPriorities(KXmodel pModel, const int *panVarPriority);
KX_API int KXloadIISPriorities(KXmodel pModel, const int *panRowPriority, const int *panColPriority);
/* Priority files: a column name and a priority per line.  Reading replaces
 * all priorities only when the whole file was read; writing without loaded
 * priorities draws a permutation of 1..n (nMode 0) or values in
 * [0, -nMode] (nMode < 0) from a fixed seed; nMode > 0 then gives 2009.
 * The default file name is "korva.pri". */
KX_API int KXreadVarPriorities(KXmodel pModel, const char *pszFname);
KX_API int KXwriteVarPriorities(KXmodel pModel, const char *pszFname, int nMode);
/* Range values of the rows; 2009 when the model has none. */
KX_API int KXgetRangeData(KXmodel pModel, double *padR);

/* Block structures: a block per row and column, or consecutive stages. */
KX_API int KXloadBlockStructure(KXmodel pModel, int nBlocks, const int *paiRowBlock, const int *paiColBlock,
                                int nLinkType);
KX_API int KXloadTemporalBlockStructure(KXmodel pModel, int nStages, const int *paiRowStageBeg,
                                        const int *paiColStageBeg, int nLinkType);

/* (end of section) */

/* ======================================================================
 * Model queries, information items and reports
 * ====================================================================== */

/* Buffer sizes of the query calls.  A text information item needs at most
 * KX_MAX_INFO_TEXT_LENGTH bytes; KXgetLibArch writes at most
 * KX_LIBARCH_TEXT_LENGTH bytes; each line of KXgetFormattedInfo is at most
 * KX_MAX_FMT_LINE_LENGTH bytes (NUL included) and the caller's buffers must
 * hold that many. */
#define KX_MAX_INFO_TEXT_LENGTH   256
#define KX_LIBARCH_TEXT_LENGTH     22
#define KX_MAX_FMT_LINE_LENGTH  65536

/* Integer information items (int32 values). */
#define KX_IINFO_VER_MAJOR                       990
#define KX_IINFO_VER_MINOR                       991
#define KX_IINFO_VER_BUILD                       992
#define KX_IINFO_VER_REVISION                    993
#define KX_IINFO_OBJSENSE                        1022
#define KX_IINFO_NUM_NONZ_OBJ                    11001
#define KX_IINFO_NUM_SEMICONT                    11002
#define KX_IINFO_NUM_SETS                        11003
#define KX_IINFO_NUM_SETS_NNZ                    11004
#define KX_IINFO_NUM_QCP_CONS                    11005
#define KX_IINFO_NUM_CONT_CONS                   11006
#define KX_IINFO_NUM_INT_CONS                    11007
#define KX_IINFO_NUM_BIN_CONS                    11008
#define KX_IINFO_NUM_QCP_VARS                    11009
#define KX_IINFO_NUM_CONS                        11010
#define KX_IINFO_NUM_VARS                        11011
#define KX_IINFO_NUM_NONZ                        11012
#define KX_IINFO_NUM_BIN                         11013
#define KX_IINFO_NUM_INT                         11014
#define KX_IINFO_NUM_CONT                        11015
#define KX_IINFO_NUM_QC_NONZ                     11016
#define KX_IINFO_NUM_NLP_NONZ                    11017
#define KX_IINFO_NUM_NLPOBJ_NONZ                 11018
#define KX_IINFO_NUM_RDCONS                      11019
#define KX_IINFO_NUM_RDVARS                      11020
#define KX_IINFO_NUM_RDNONZ                      11021
#define KX_IINFO_NUM_RDINT                       11022
#define KX_IINFO_LEN_VARNAMES                    11023
#define KX_IINFO_LEN_CONNAMES                    11024
#define KX_IINFO_NUM_NLP_CONS                    11025
#define KX_IINFO_NUM_NLP_VARS                    11026
#define KX_IINFO_NUM_SUF_ROWS                    11027
#define KX_IINFO_NUM_IIS_ROWS                    11028
#define KX_IINFO_NUM_SUF_BNDS                    11029
#define KX_IINFO_NUM_IIS_BNDS                    11030
#define KX_IINFO_NUM_SUF_COLS                    11031
#define KX_IINFO_NUM_IUS_COLS                    11032
#define KX_IINFO_NUM_CONES                       11033
#define KX_IINFO_NUM_CONE_NONZ                   11034
#define KX_IINFO_LEN_CONENAMES                   11035
#define KX_IINFO_INST_VARNDX_MIN_COEF            11037
#define KX_IINFO_INST_CONNDX_MIN_COEF            11038
#define KX_IINFO_INST_VARNDX_MAX_COEF            11040
#define KX_IINFO_INST_CONNDX_MAX_COEF            11041
#define KX_IINFO_NUM_VARS_CARD                   11042
#define KX_IINFO_NUM_VARS_SOS1                   11043
#define KX_IINFO_NUM_VARS_SOS2                   11044
#define KX_IINFO_NUM_VARS_SOS3                   11045
#define KX_IINFO_NUM_VARS_SCONT                  11046
#define KX_IINFO_NUM_CONS_L                      11047
#define KX_IINFO_NUM_CONS_E                      11048
#define KX_IINFO_NUM_CONS_G                      11049
#define KX_IINFO_NUM_CONS_R                      11050
#define KX_IINFO_NUM_CONS_N                      11051
#define KX_IINFO_NUM_VARS_LB                     11052
#define KX_IINFO_NUM_VARS_UB                     11053
#define KX_IINFO_NUM_VARS_LUB                    11054
#define KX_IINFO_NUM_VARS_FR                     11055
#define KX_IINFO_NUM_VARS_FX                     11056
#define KX_IINFO_NUM_INST_CODES                  11057
#define KX_IINFO_NUM_INST_REALS                  11058
#define KX_IINFO_NUM_SPARS                       11059
#define KX_IINFO_NUM_CPU_CORES                   11060
#define KX_IINFO_NUM_POSDS                       11061
#define KX_IINFO_NUM_SUF_INTS                    11062
#define KX_IINFO_NUM_IIS_INTS                    11063
#define KX_IINFO_NUM_POOL_OBJS                   11064
#define KX_IINFO_NUM_POOL_SOLS                   11065
#define KX_IINFO_NUM_ALLDIFF                     11066
#define KX_IINFO_MAX_ROW_NONZ                    11067
#define KX_IINFO_MAX_COL_NONZ                    11068
#define KX_IINFO_NUM_POOL_LEVELS                 11071
#define KX_IINFO_NUM_NLP_COUNT                   11079
#define KX_IINFO_METHOD                          11200
#define KX_IINFO_MODEL_STATUS                    11205
#define KX_IINFO_PRIMAL_STATUS                   11206
#define KX_IINFO_DUAL_STATUS                     11207
#define KX_IINFO_BASIC_STATUS                    11208
#define KX_IINFO_BAR_ITER                        11209
#define KX_IINFO_SIM_ITER                        11210
#define KX_IINFO_NLP_ITER                        11211
#define KX_IINFO_ELAPSED_TIME                    11212
#define KX_IINFO_MSW_PASS                        11214
#define KX_IINFO_MSW_NSOL                        11215
#define KX_IINFO_IPM_STATUS                      11216
#define KX_IINFO_NLP_CALL_FUN                    11221
#define KX_IINFO_NLP_CALL_DEV                    11222
#define KX_IINFO_NLP_CALL_HES                    11223
#define KX_IINFO_LEN_STAGENAMES                  11225
#define KX_IINFO_BAR_THREADS                     11229
#define KX_IINFO_NLP_THREADS                     11230
#define KX_IINFO_SIM_THREADS                     11231
#define KX_IINFO_ARCH_ID                         11237
#define KX_IINFO_LPTOOL                          11241
#define KX_IINFO_NLP_LINEARITY                   11243
#define KX_IINFO_MIP_STATUS                      11300
#define KX_IINFO_MIP_SIM_ITER                    11303
#define KX_IINFO_MIP_BAR_ITER                    11304
#define KX_IINFO_MIP_NLP_ITER                    11305
#define KX_IINFO_MIP_BRANCHCOUNT                 11306
#define KX_IINFO_MIP_NEWIPSOL                    11307
#define KX_IINFO_MIP_LPCOUNT                     11308
#define KX_IINFO_MIP_ACTIVENODES                 11309
#define KX_IINFO_MIP_LTYPE                       11310
#define KX_IINFO_MIP_AOPTTIMETOSTOP              11311
#define KX_IINFO_MIP_NUM_TOTAL_CUTS              11312
#define KX_IINFO_MIP_GUB_COVER_CUTS              11313
#define KX_IINFO_MIP_FLOW_COVER_CUTS             11314
#define KX_IINFO_MIP_LIFT_CUTS                   11315
#define KX_IINFO_MIP_PLAN_LOC_CUTS               11316
#define KX_IINFO_MIP_DISAGG_CUTS                 11317
#define KX_IINFO_MIP_KNAPSUR_COVER_CUTS          11318
#define KX_IINFO_MIP_LATTICE_CUTS                11319
#define KX_IINFO_MIP_GOMORY_CUTS                 11320
#define KX_IINFO_MIP_COEF_REDC_CUTS              11321
#define KX_IINFO_MIP_GCD_CUTS                    11322
#define KX_IINFO_MIP_OBJ_CUT                     11323
#define KX_IINFO_MIP_BASIS_CUTS                  11324
#define KX_IINFO_MIP_CARDGUB_CUTS                11325
#define KX_IINFO_MIP_CLIQUE_CUTS                 11326
#define KX_IINFO_MIP_CONTRA_CUTS                 11327
#define KX_IINFO_MIP_GUB_CONS                    11328
#define KX_IINFO_MIP_GLB_CONS                    11329
#define KX_IINFO_MIP_PLANTLOC_CONS               11330
#define KX_IINFO_MIP_DISAGG_CONS                 11331
#define KX_IINFO_MIP_SB_CONS                     11332
#define KX_IINFO_MIP_IKNAP_CONS                  11333
#define KX_IINFO_MIP_KNAP_CONS                   11334
#define KX_IINFO_MIP_NLP_CONS                    11335
#define KX_IINFO_MIP_CONT_CONS                   11336
#define KX_IINFO_MIP_SOLSTATUS_LAST_BRANCH       11350
#define KX_IINFO_MIP_HEU_LEVEL                   11352
#define KX_IINFO_MIP_THREADS                     11367
#define KX_IINFO_MIP_STRATEGY_MASK               11374
#define KX_IINFO_GOP_SIM_ITER                    11601
#define KX_IINFO_GOP_BAR_ITER                    11602
#define KX_IINFO_GOP_NLP_ITER                    11603
#define KX_IINFO_GOP_STATUS                      11605
#define KX_IINFO_GOP_LPCOUNT                     11606
#define KX_IINFO_GOP_NLPCOUNT                    11607
#define KX_IINFO_GOP_MIPCOUNT                    11608
#define KX_IINFO_GOP_NEWSOL                      11609
#define KX_IINFO_GOP_BOX                         11610
#define KX_IINFO_GOP_BBITER                      11611
#define KX_IINFO_GOP_SUBITER                     11612
#define KX_IINFO_GOP_MIPBRANCH                   11613
#define KX_IINFO_GOP_ACTIVEBOXES                 11614
#define KX_IINFO_GOP_TOT_TIME                    11615
#define KX_IINFO_GOP_MAXDEPTH                    11616
#define KX_IINFO_GOP_THREADS                     11631
#define KX_IINFO_GOP_OPT_WARNING                 11635
#define KX_IINFO_CUR_ITER                        11703
#define KX_IINFO_CUR_STATUS                      11705
#define KX_IINFO_CUR_LP_COUNT                    11706
#define KX_IINFO_CUR_BRANCH_COUNT                11707
#define KX_IINFO_CUR_ACTIVE_COUNT                11708
#define KX_IINFO_CUR_NLP_COUNT                   11709
#define KX_IINFO_CUR_MIP_COUNT                   11710
#define KX_IINFO_CUR_CUT_COUNT                   11711
#define KX_IINFO_GEN_NONZ_TTL                    11801
#define KX_IINFO_GEN_NONZ_NL                     11802
#define KX_IINFO_GEN_ROW_NL                      11803
#define KX_IINFO_GEN_VAR_NL                      11804
#define KX_IINFO_IIS_BAR_ITER                    11850
#define KX_IINFO_IIS_SIM_ITER                    11851
#define KX_IINFO_IIS_NLP_ITER                    11852
#define KX_IINFO_IIS_TOT_TIME                    11856
#define KX_IINFO_IIS_ACT_NODE                    11857
#define KX_IINFO_IIS_LPCOUNT                     11858
#define KX_IINFO_IIS_NLPCOUNT                    11859
#define KX_IINFO_IIS_MIPCOUNT                    11860
#define KX_IINFO_IIS_THREADS                     11861
#define KX_IINFO_IUS_BAR_ITER                    11875
#define KX_IINFO_IUS_SIM_ITER                    11876
#define KX_IINFO_IUS_NLP_ITER                    11877
#define KX_IINFO_IUS_TOT_TIME                    11881
#define KX_IINFO_IUS_ACT_NODE                    11882
#define KX_IINFO_IUS_LPCOUNT                     11883
#define KX_IINFO_IUS_NLPCOUNT                    11884
#define KX_IINFO_IUS_MIPCOUNT                    11885
#define KX_IINFO_IUS_THREADS                     11886
#define KX_IINFO_ERR_OPTIM                       11999
#define KX_IINFO_MODEL_TYPE                      12952
#define KX_IINFO_SOLVED_TYPE                     12956
#define KX_IINFO_STOC_SIM_ITER                   13207
#define KX_IINFO_STOC_BAR_ITER                   13208
#define KX_IINFO_STOC_NLP_ITER                   13209
#define KX_IINFO_STOC_STATUS                     13218
#define KX_IINFO_STOC_NUM_SCENARIOS              13220
#define KX_IINFO_STOC_NUM_STAGES                 13222
#define KX_IINFO_STOC_NUM_NBF_CUTS               13244
#define KX_IINFO_STOC_NUM_NBO_CUTS               13245
#define KX_IINFO_STOC_THREADS                    13341
#define KX_IINFO_STOC_NUM_BUCKETS                13345

/* Double information items. */
#define KX_DINFO_INST_VAL_MIN_COEF               11036
#define KX_DINFO_INST_VAL_MAX_COEF               11039
#define KX_DINFO_AVG_ROW_NONZ                    11069
#define KX_DINFO_AVG_COL_NONZ                    11070
#define KX_DINFO_OBJWEIGHT                       11074
#define KX_DINFO_OBJABSTOL                       11077
#define KX_DINFO_POBJ                            11201
#define KX_DINFO_DOBJ                            11202
#define KX_DINFO_PINFEAS                         11203
#define KX_DINFO_DINFEAS                         11204
#define KX_DINFO_MSW_POBJ                        11213
#define KX_DINFO_IPM_POBJ                        11217
#define KX_DINFO_IPM_DOBJ                        11218
#define KX_DINFO_IPM_PINFEAS                     11219
#define KX_DINFO_IPM_DINFEAS                     11220
#define KX_DINFO_BAR_ITER                        11226
#define KX_DINFO_SIM_ITER                        11227
#define KX_DINFO_NLP_ITER                        11228
#define KX_DINFO_COEF_RATIO                      11239
#define KX_DINFO_BASIS_CONDEST                   11240
#define KX_DINFO_ITER_TOTAL                      11244
#define KX_DINFO_TIME_TO_BESTSOL                 11245
#define KX_DINFO_MIP_OBJ                         11301
#define KX_DINFO_MIP_BESTBOUND                   11302
#define KX_DINFO_MIP_TOT_TIME                    11347
#define KX_DINFO_MIP_OPT_TIME                    11348
#define KX_DINFO_MIP_HEU_TIME                    11349
#define KX_DINFO_MIP_SOLOBJVAL_LAST_BRANCH       11351
#define KX_DINFO_MIP_PFEAS                       11353
#define KX_DINFO_MIP_INTPFEAS                    11354
#define KX_DINFO_MIP_CUR_GAP                     11358
#define KX_DINFO_MIP_ROOT_PRE_TIME               11360
#define KX_DINFO_MIP_SIM_ITER                    11362
#define KX_DINFO_MIP_BAR_ITER                    11363
#define KX_DINFO_MIP_NLP_ITER                    11364
#define KX_DINFO_MIP_FP_TIME                     11366
#define KX_DINFO_MIP_ABSGAP                      11369
#define KX_DINFO_MIP_RELGAP                      11370
#define KX_DINFO_MIP_ITER_TOTAL                  11375
#define KX_DINFO_MIP_TIME_TO_BESTSOL             11376
#define KX_DINFO_GOP_OBJ                         11600
#define KX_DINFO_GOP_BESTBOUND                   11604
#define KX_DINFO_GOP_PFEAS                       11617
#define KX_DINFO_GOP_SIM_ITER                    11619
#define KX_DINFO_GOP_BAR_ITER                    11620
#define KX_DINFO_GOP_NLP_ITER                    11621
#define KX_DINFO_GOP_LPCOUNT                     11622
#define KX_DINFO_GOP_NLPCOUNT                    11623
#define KX_DINFO_GOP_MIPCOUNT                    11624
#define KX_DINFO_GOP_BBITER                      11625
#define KX_DINFO_GOP_SUBITER                     11626
#define KX_DINFO_GOP_MIPBRANCH                   11627
#define KX_DINFO_GOP_FIRST_TIME                  11628
#define KX_DINFO_GOP_BEST_TIME                   11629
#define KX_DINFO_GOP_TOT_TIME                    11630
#define KX_DINFO_GOP_ABSGAP                      11633
#define KX_DINFO_GOP_RELGAP                      11634
#define KX_DINFO_SUB_OBJ                         11700
#define KX_DINFO_SUB_PINF                        11701
#define KX_DINFO_CUR_OBJ                         11702
#define KX_DINFO_CUR_BEST_BOUND                  11704
#define KX_DINFO_CUR_ITER                        11712
#define KX_DINFO_CUR_TIME                        11713
#define KX_DINFO_GEN_PERCENT                     11800
#define KX_DINFO_IIS_BAR_ITER                    11853
#define KX_DINFO_IIS_SIM_ITER                    11854
#define KX_DINFO_IIS_NLP_ITER                    11855
#define KX_DINFO_IUS_BAR_ITER                    11878
#define KX_DINFO_IUS_SIM_ITER                    11879
#define KX_DINFO_IUS_NLP_ITER                    11880
#define KX_DINFO_STOC_EVOBJ                      13201
#define KX_DINFO_STOC_EVPI                       13202
#define KX_DINFO_STOC_PINFEAS                    13203
#define KX_DINFO_STOC_DINFEAS                    13204
#define KX_DINFO_STOC_TOTAL_TIME                 13217
#define KX_DINFO_STOC_NUM_SCENARIOS              13221
#define KX_DINFO_STOC_NUM_COLS_DETEQI            13231
#define KX_DINFO_STOC_NUM_ROWS_DETEQI            13233
#define KX_DINFO_STOC_EVMU                       13287

/* Text information items (NUL-terminated; see KX_MAX_INFO_TEXT_LENGTH). */
#define KX_SINFO_NLP_THREAD_LOAD                 11233
#define KX_SINFO_BAR_THREAD_LOAD                 11234
#define KX_SINFO_SIM_THREAD_LOAD                 11235
#define KX_SINFO_ARCH                            11236
#define KX_SINFO_MODEL_TYPE                      11242
#define KX_SINFO_MIP_THREAD_LOAD                 11368
#define KX_SINFO_GOP_THREAD_LOAD                 11632
#define KX_SINFO_MODEL_FILENAME                  12950
#define KX_SINFO_MODEL_SOURCE                    12951
#define KX_SINFO_STOC_FILENAME                   12954
#define KX_SINFO_STOC_THREAD_LOAD                13344
/* Internal query: id -99999 writes the model's parent-model handle
 * (pointer-sized) into the buffer of KXgetInfo. */
#define KX_IINFO_INTERNAL_PARENT_MODEL           (-99999)

/* Solution queries. */
KX_API int KXgetObjective(KXmodel pModel, double *pdObjval);
KX_API int KXgetPrimalSolution(KXmodel pModel, double *padX);
KX_API int KXgetDualSolution(KXmodel pModel, double *padY);
KX_API int KXgetSlacks(KXmodel pModel, double *padS);
KX_API int KXgetReducedCosts(KXmodel pModel, double *padD);
KX_API int KXgetReducedCostsCone(KXmodel pModel, double *padD);
KX_API int KXgetSDPSolution(KXmodel pModel, double *padX, double *padZ);
KX_API int KXgetBasis(KXmodel pModel, int *panCstatus, int *panRstatus);
KX_API int KXgetSolutionStatus(KXmodel pModel, int *pnStatus);
KX_API int KXgetErrorRowIndex(KXmodel pModel, int *piRow);
KX_API int KXgetMIPSolution(KXmodel pModel, double *pdObjval, double *padX);
KX_API int KXgetMIPPrimalSolution(KXmodel pModel, double *padX);
KX_API int KXgetMIPSolutionStatus(KXmodel pModel, int *pnStatus);
KX_API int KXgetMIPDualSolution(KXmodel pModel, double *padY);
KX_API int KXgetMIPReducedCosts(KXmodel pModel, double *padD);
KX_API int KXgetMIPBasis(KXmodel pModel, int *panCstatus, int *panRstatus);
/* Kinds 11-14: final primal, dual, slack, reduced cost; 15-18: the same of
 * the barrier run.  Other kinds give 2024. */
KX_API int KXgetSolution(KXmodel pModel, int nWhich, double *padX);
KX_API int KXgetSolution2(KXmodel pModel, int nSolver, int *pnModelStatus, int *pnPrimalStatus,
                          int *pnDualStatus, int *pnBasisStatus, int *panCstatus, int *panRstatus,
                          double *padX, double *padS, double *padY, double *padD, double *pdPobj,
                          double *pdDobj, double *pdPinf, double *pdDinf);

/* Model data queries. */
KX_API int KXgetDimensions(KXmodel pModel, int *pnVars, int *pnCons, int *pnCones, int *pnAnnz,
                           int *pnQCnnz, int *pnConennz, int *pnNLPnnz, int *pnNLPobjnnz,
                           int *pnVarNamelen, int *pnConNamelen, int *pnConeNamelen);
KX_API int KXgetNameData(KXmodel pModel, char *pszTitle, char *pszObjName, char *pszRhsName,
                         char *pszRngName, char *pszBndname, char **paszConNames, char *pachConNameData,
                         char **paszVarNames, char *pachVarNameData);
KX_API int KXgetLPData(KXmodel pModel, int *pnObjSense, double *pdObjConst, double *padC,
                       double *padB, char *pachConTypes, int *paiAcols, int *pacAcols, double *padAcoef,
                       int *paiArows, double *padL, double *padU);
KX_API int KXgetLowerBoundj(KXmodel pModel, int j, double *pdL);
KX_API int KXgetUpperBoundj(KXmodel pModel, int j, double *pdU);
KX_API int KXgetConstraintDatai(KXmodel pModel, int i, char *pchConType, char *pchIsNlp, double *pdB);
KX_API int KXgetLPVariableDataj(KXmodel pModel, int j, char *pchVarType, double *pdC, double *pdL,
                                double *pdU, int *pnAnnz, int *paiArows, double *padAcoef);
KX_API int KXgetLPConstraintDatai(KXmodel pModel, int i, char *pchConType, double *pdB, int *pnNnz,
                                  int *paiVar, double *padAcoef);
KX_API int KXgetVarType(KXmodel pModel, char *pachVarTypes);
KX_API int KXgetVariableNamej(KXmodel pModel, int j, char *pachVarName);
KX_API int KXgetConstraintNamei(KXmodel pModel, int i, char *pachConName);
KX_API int KXgetConeNamei(KXmodel pModel, int k, char *pachConeName);
KX_API int KXgetVariableIndex(KXmodel pModel, const char *pszName, int *pnIndex);
KX_API int KXgetConstraintIndex(KXmodel pModel, const char *pszName, int *pnIndex);
KX_API int KXgetConeIndex(KXmodel pModel, const char *pszName, int *pnIndex);

/* Quadratic, nonlinear, set and semicontinuous data queries. */
KX_API int KXgetQCData(KXmodel pModel, int *paiQCrows, int *paiQCcols1, int *paiQCcols2,
                       double *padQCcoef);
KX_API int KXgetQCDatai(KXmodel pModel, int iCon, int *pnQCnnz, int *paiQCcols1, int *paiQCcols2,
                        double *padQCcoef);
KX_API int KXgetNLPObjectiveData(KXmodel pModel, int *pnNLPobjnnz, int *paiNLPobj, double *padNLPobj);
KX_API int KXgetNLPVariableDataj(KXmodel pModel, int j, int *pnNnz, int *paiN, double *padN);
KX_API int KXgetNLPConstraintDatai(KXmodel pModel, int i, int *pnNnz, int *paiN, double *padN);
KX_API int KXgetNLPData(KXmodel pModel, int *paiNLPcols, int *pacNLPcols, double *padNLPcoef,
                        int *paiNLProws, int *pnNLPobj, int *paiNLPobj, double *padNLPobj,
                        char *pachNLPConTypes);
KX_API int KXgetSETSData(KXmodel pModel, int *piNsets, int *piNtnz, char *pachSETtype, int *piCardnum,
                         int *piNnz, int *piBegset, int *piVarndx);
KX_API int KXgetSETSDatai(KXmodel pModel, int iSet, char *pachSETType, int *piCardnum, int *piNnz,
                          int *piVarndx);
KX_API int KXgetSemiContData(KXmodel pModel, int *piNvars, int *piVarndx, double *padl, double *padu);
KX_API int KXgetInstruct(KXmodel pModel, int *pnObjSense, char *pachConType, char *pachVarType,
                         int *panCode, double *padNumVal, double *padVarVal, int *panObjBeg,
                         int *panObjLength, int *panConBeg, int *panConLength, double *padLB,
                         double *padUB);

/* Other model and library queries. */
KX_API void KXgetLibArch(char *pszArch, char *pchLetter);
KX_API int KXgetVersionInfo(char *pszVersion, char *pszBuildData);
KX_API int KXgetBlockStructure(KXmodel pModel, int *pnBlock, int *panRblock, int *panCblock,
                               int *pnType);
KX_API int KXgetIIS(KXmodel pModel, int *pnSuf_r, int *pnIIS_r, int *paiCons, int *pnSuf_c,
                    int *pnIIS_c, int *paiVars, int *panBnds);
KX_API int KXgetIISInts(KXmodel pModel, int *pnSuf_xnt, int *pnIIS_xnt, int *paiVars);
KX_API int KXgetIISSETs(KXmodel pModel, int *pnSuf_set, int *pnIIS_set, int *paiSets);
KX_API int KXgetIUS(KXmodel pModel, int *pnSuf, int *pnIUS, int *paiVars);

/* IIS and IUS analysis of an infeasible or unbounded model. */
/* Analysis level bits (KX_IPARAM_IIS_ANALYZE_LEVEL, KX_IPARAM_IUS_ANALYZE_LEVEL). */
#define KX_NECESSARY_ROWS   1
#define KX_NECESSARY_COLS   2
#define KX_SUFFICIENT_ROWS  4
#define KX_SUFFICIENT_COLS  8
#define KX_IIS_INTS         16
#define KX_IISRANK_LTF      32
#define KX_IISRANK_DECOMP   64
#define KX_IISRANK_NNZ      128
#define KX_IISLIMIT_MIS     256
/* Filter methods (KX_IPARAM_IIS_METHOD). */
#define KX_IIS_DEFAULT      0
#define KX_IIS_DEL_FILTER   1
#define KX_IIS_ADD_FILTER   2
#define KX_IIS_GBS_FILTER   3
#define KX_IIS_DFBS_FILTER  4
#define KX_IIS_FSC_FILTER   5
#define KX_IIS_ELS_FILTER   6
KX_API int KXfindIIS(KXmodel pModel, int nLevel);
KX_API int KXfindIUS(KXmodel pModel, int nLevel);
KX_API int KXwriteIIS(KXmodel pModel, const char *pszFname);
KX_API int KXwriteIUS(KXmodel pModel, const char *pszFname);
/* Lower-triangular ordering of the constraint matrix, and its application
 * to the model (direction 1) or its undoing (direction -1). */
KX_API int KXfindLtf(KXmodel pModel, int *panNewColIdx, int *panNewRowIdx, int *panNewColPos, int *panNewRowPos);
KX_API int KXapplyLtf(KXmodel pModel, int *panNewColIdx, int *panNewRowIdx, int *panNewColPos, int *panNewRowPos,
                      int nMode);
KX_API int KXgetModelEnv(KXmodel pModel, KXenv *pEnv);
KX_API int KXgetEnvModelList(KXenv pEnv, KXmodel *paModels);
KX_API int KXgetEnvModelCount(KXenv pEnv, int *pnCount);
KX_API int KXgetConeDatai(KXmodel pModel, int iCone, char *pachConeType, double *pdConeAlpha,
                          int *piNnz, int *piCols);
KX_API int KXgetALLDIFFData(KXmodel pModel, int *pinALLDIFF, int *paiAlldiffDim, int *paiAlldiffL,
                            int *paiAlldiffU, int *paiAlldiffBeg, int *paiAlldiffVar);
KX_API int KXgetALLDIFFDatai(KXmodel pModel, int iALLDIFF, int *pnAlldiffDim, int *pnAlldiffL,
                             int *pnAlldiffU, int *paiAlldiffVar);
KX_API int KXgetPOSDData(KXmodel pModel, int *pinPOSD, int *paiPOSDdim, int *paiPOSDnnz,
                         int *paiPOSDbeg, int *paiPOSDrowndx, int *paiPOSDcolndx, int *paiPOSDvarndx);
KX_API int KXgetPOSDDatai(KXmodel pModel, int iPOSD, int *pnPOSDdim, int *pnPOSDnnz,
                          int *paiPOSDrowndx, int *paiPOSDcolndx, int *paiPOSDvarndx);
KX_API int KXgetConstraintProperty(KXmodel pModel, int ndxCons, int *pnConptype);
KX_API int KXgetGOPVariablePriority(KXmodel pModel, int ndxVar, int *pnPriority);
KX_API int KXgetThreadNum(void);
/* Kind of an information item or parameter id: 4 integer, 8 double,
 * 0 text, -1 none.  The handle is not read. */
KX_API int KXgetDataType(void *pHandle, int nId);

/* Information items. */
KX_API int KXgetInfo(KXmodel pModel, int nQuery, void *pvResult);
KX_API int KXgetIntInfo(KXmodel pModel, int nQuery, int *pnResult);
KX_API int KXgetDouInfo(KXmodel pModel, int nQuery, double *pdResult);

/* Profiler table of a model: calls and CPU seconds, and the name, of the
 * context nId - 12000 (0 to 499); 2009 without a profiler table. */
KX_API int KXgetProfilerInfo(KXmodel pModel, int nId, int *pnCalls, double *pdCpu);
KX_API const char *KXgetProfilerContext(KXmodel pModel, int nId);

/* Formatted information reports: a header line and a value line, each at
 * most KX_MAX_FMT_LINE_LENGTH bytes. */
KX_API int KXgetFormattedInfo(KXmodel pModel, const char *pszFmtFile, char *pszHeader, char *pszValues,
                              int nType);

/* (end of section) */

/* ======================================================================
 * Model modification
 * ====================================================================== */

/* Capacities and free room.  A negative request leaves its group alone;
 * requests below what is in use never drop data. */
KX_API int KXsetProbAllocSizes(KXmodel pModel, int nVarsAlloc, int nConsAlloc, int nQCAlloc, int nAnnzAlloc,
                               int nQnnzAlloc, int nNLPnnzAlloc);
KX_API int KXsetProbNameAllocSizes(KXmodel pModel, int nVarNameBytes, int nConNameBytes);
/* Opens at least panExtra[j] free slots in each column j of the matrix. */
KX_API int KXaddEmptySpacesAcolumns(KXmodel pModel, const int *panExtra);
/* Adds panExtra[j] slots to each column of the nonlinear structure. */
KX_API int KXaddEmptySpacesNLPAcolumns(KXmodel pModel, const int *panExtra);

/* Basis status codes: a value >= 0 is basic. */
#ifndef KX_BASTYPE_BAS
#define KX_BASTYPE_BAS   0
#define KX_BASTYPE_ATLO  -1
#define KX_BASTYPE_ATUP  -2
#define KX_BASTYPE_FNUL  -3
#define KX_BASTYPE_SBAS  -4
#endif

/* Appends nNew rows given row-wise (row i: entries paiRows[i] ..
 * paiRows[i+1]-1 of padAcoef and paiCols); names and rhs may be NULL. */
KX_API int KXaddConstraints(KXmodel pModel, int nNew, const char *pszConTypes, const char *const *paszNames,
                            const int *paiRows, const double *padAcoef, const int *paiCols, const double *padB);
/* Appends nNew columns given column-wise; missing arrays default to type
 * 'C', no entries, cost 0, lower 0 and upper 1e30. */
KX_API int KXaddVariables(KXmodel pModel, int nNew, const char *pszVarTypes, const char *const *paszNames,
                          const int *paiCols, const int *panCols, const double *padAcoef, const int *paiRows,
                          const double *padC, const double *padL, const double *padU);

/* Per-entry changes of a loaded model.  All entries are checked before any
 * is applied: 2012 for an index out of range, 2047 for a NaN bound or a
 * bound of a semicontinuous column, 2024 for a type letter not accepted. */
KX_API int KXmodifyLowerBounds(KXmodel pModel, int nVars, const int *paiVars, const double *padL);
KX_API int KXmodifyUpperBounds(KXmodel pModel, int nVars, const int *paiVars, const double *padU);
KX_API int KXmodifyVariableType(KXmodel pModel, int nVars, const int *paiVars, const char *pachVarTypes);
KX_API int KXmodifyRHS(KXmodel pModel, int nCons, const int *paiCons, const double *padB);
KX_API int KXmodifyConstraintType(KXmodel pModel, int nCons, const int *paiCons, const char *pachConTypes);
KX_API int KXmodifyObjective(KXmodel pModel, int nVars, const int *paiVars, const double *padC);
KX_API int KXmodifyObjConstant(KXmodel pModel, double dObjConst);

/* Sets the coefficients of column iVar in the listed rows, inserting the
 * missing entries (padVal NULL: zeros); a row listed twice gives 2032. */
KX_API int KXmodifyAj(KXmodel pModel, int iVar, int nRows, const int *paiRows, const double *padVal);
/* Deletes the entries of column iVar in the listed rows; absent rows are
 * ignored. */
KX_API int KXdeleteAj(KXmodel pModel, int iVar, int nRows, const int *paiRows);
/* Nonlinear objective columns and nonlinear entries of one column, added
 * to a loaded model (indices ascending, without repeats). */
KX_API int KXaddNLPobj(KXmodel pModel, int nCols, const int *paiCols, const double *padVals);
KX_API int KXaddNLPAj(KXmodel pModel, int iCol, int nRows, const int *paiRows, const double *padVals);
/* Quadratic terms for rows (or the objective, row -1) that have none yet;
 * cones over columns in no cone yet; sets (kinds 1 to 4). */
KX_API int KXaddQCterms(KXmodel pModel, int nQCnonzeros, const int *paiQCconndx, const int *paiQCvarndx1,
                        const int *paiQCvarndx2, const double *padQCcoef);
KX_API int KXaddCones(KXmodel pModel, int nCone, const char *pszConeTypes, const double *padConeAlpha,
                      const char *const *pcszConenames, const int *paiConebegcol, const int *paiConecols);
KX_API int KXaddSETS(KXmodel pModel, int nSETS, const char *pszSETStype, const int *paiCARDnum,
                     const int *paiSETSbegcol, const int *paiSETScols);
/* One cone or set replaced in place (2049 index or member out of range or
 * a member of another cone, 2032 a member listed twice, 2050 a member
 * count the type does not allow); columns made semicontinuous, or their
 * values changed, with their new upper bounds (padL NULL: value 1.0). */
KX_API int KXmodifyCone(KXmodel pModel, char cConeType, int iCone, int nCols, const int *paiCols, double dAlpha);
KX_API int KXmodifySET(KXmodel pModel, char cSETtype, int iSET, int nCols, const int *paiCols);
KX_API int KXmodifySemiContVars(KXmodel pModel, int nSC, const int *paiVars, const double *padL,
                                const double *padU);
/* Deletes the quadratic terms of whole rows (-1 the objective), cones,
 * sets and semicontinuous entries (by position in the list); indices out
 * of range and repeats are skipped. */
KX_API int KXdeleteQCterms(KXmodel pModel, int nCons, const int *paiCons);
KX_API int KXdeleteCones(KXmodel pModel, int nCones, const int *paiCones);
KX_API int KXdeleteSETS(KXmodel pModel, int nSETS, const int *paiSETS);
KX_API int KXdeleteSemiContVars(KXmodel pModel, int nSC, const int *paiSC);

/* Deletes the listed rows (2012 out of range, 2032 listed twice, both
 * before any change); later rows close up. */
KX_API int KXdeleteConstraints(KXmodel pModel, int nCons, const int *paiCons);
/* Removes the listed columns from the nonlinear objective list. */
KX_API int KXdeleteNLPobj(KXmodel pModel, int nVars, const int *paiVars);
/* Deletes the listed columns; indices out of range and repeats are
 * skipped.  Later columns close up and the matrix is packed. */
KX_API int KXdeleteVariables(KXmodel pModel, int nVars, const int *paiVars);

/* (end of section) */

/* ======================================================================
 * Model copies, presolved models and objective pools
 * ====================================================================== */

/* Copies of a model in its environment: a plain copy, and a copy with its
 * rows and columns permuted.  NULL with the code in *err on failure. */
KX_API KXmodel KXcopyModel(KXmodel src, int *err);
KX_API KXmodel KXcopyPermutedModel(KXmodel src, int with_stoc, const int *row_order, const int *col_order, int *err,
                                   void *sp);

/* Stochastic structure copied between models of the same shape.
 * KXcopyStocModelAsCCP returns the copy also when a later step failed: the
 * caller owns it and reads the code in *err. */
KX_API int KXcopyTimeData(KXmodel src, KXmodel dst);
KX_API int KXcopyStocData(KXmodel src, KXmodel dst);
KX_API KXmodel KXcopyStocModelAsCCP(KXmodel src, int *err, double prob, double weight);
KX_API int KXcopyStocParam(KXmodel src, KXmodel dst);

/* Presolved models: the reduced model of a model (kept by it with the
 * postsolve stack when the presolve reduced it), and a fresh presolved
 * model made from the model a presolved model came from. */
KX_API KXmodel KXcreatePrepModel(KXmodel model, int *err);
KX_API KXmodel KXcopyPrepModel(KXmodel model, int *err);

/* Objective pool of the lexicographic solves. */
KX_API int KXaddObjPool(KXmodel model, const double *coef, int sense, int rank, double reltol);
KX_API int KXremObjPool(KXmodel model, int index);
KX_API int KXfreeObjPool(KXmodel model);
KX_API int KXsetObjPoolParam(KXmodel model, int index, int item, double value);
KX_API int KXsetObjPoolInfo(KXmodel model, int index, int item, double value);
KX_API int KXgetObjPoolParam(KXmodel model, int index, int item, double *value);
KX_API int KXgetObjPoolInfo(KXmodel model, int index, int item, double *value);
KX_API int KXsetObjPoolName(KXmodel model, int index, const char *name);
KX_API int KXgetObjPoolNumSol(KXmodel model, int index, int *count);
KX_API int KXloadSolutionAt(KXmodel model, int index, int k);

/* (end of section) */

/* ======================================================================
 * Basis factorisation engines
 * ====================================================================== */

/* (end of section) */

/* ======================================================================
 * Simplex instance
 * ====================================================================== */

/* Sets (on) or clears (off) the bits of mask in an integer model parameter.
 * Returns the code of the parameter read or write; nothing changes on error. */
KX_API int KXupdate_bitmask_on(KXmodel model, int param, int mask);
KX_API int KXupdate_bitmask_off(KXmodel model, int param, int mask);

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

/* Method codes of KXoptimize. */
#define KX_METHOD_FREE      0
#define KX_METHOD_PSIMPLEX  1
#define KX_METHOD_DSIMPLEX  2
#define KX_METHOD_BARRIER   3
#define KX_METHOD_NLP       4
#define KX_METHOD_MIP       5
#define KX_METHOD_MULTIS    6
#define KX_METHOD_GOP       7
#define KX_METHOD_IIS       8
#define KX_METHOD_IUS       9
#define KX_METHOD_SBD       10
#define KX_METHOD_SPRINT    11
#define KX_METHOD_GA        12

KX_API int KXoptimize(KXmodel pModel, int nMethod, int *pnStatus);

/* Mixed-integer solves.  KXsolveMIP chooses an outside MIP solver, a
 * concurrent run or the serial pipeline; KXsolveMIPSerial always runs the
 * serial pipeline; KXbnbSolve solves with KXsolveMIP and, when that
 * returns 0, writes the solution file.  pnStatus (optional) receives the
 * MIP status. */
KX_API int KXsolveMIP(KXmodel pModel, int *pnStatus);
KX_API int KXsolveMIPSerial(KXmodel pModel, int *pnStatus);
KX_API int KXbnbSolve(KXmodel pModel, const char *pszFname);
/* Writes the model as an MPS file with its sets and semicontinuous
 * columns put in as binaries and rows; the model is left as it was. */
KX_API int KXwriteWithSetsAndSC(KXmodel pModel, const char *pszFname, int nFormat);
/* Row slacks of the MIP solution (2009 without a usable one). */
KX_API int KXgetMIPSlacks(KXmodel pModel, double *padSlacks);
/* Tightest column bounds the rows imply; either output may be NULL. */
KX_API int KXgetBestBounds(KXmodel pModel, double *padBestL, double *padBestU);
/* Groups of columns of one structure (and, with nCheckVals, equal
 * coefficients): the group count, the group ends (count + 1 entries) and
 * the members, each group starting with its head. */
KX_API int KXgetDuplicateColumns(KXmodel pModel, int nCheckVals, int *pnSets, int *paiSetsBeg, int *paiCols);
/* Rounds the integer columns of a point (NULL: the held MIP solution) and
 * measures it; with nUseOpti the continuous columns are re-optimised with
 * the integers held.  Every output may be NULL. */
KX_API int KXgetRoundMIPsolution(KXmodel pModel, const double *padPrimal, double *padPrimalRound,
                                 double *pdObjRound, double *pdPfeasRound, int *pnStatus, int nUseOpti,
                                 int nCallerMode);

/* Values of KX_IPARAM_MULTITHREAD_MODE. */
#define KX_MTMODE_FREE      -1
#define KX_MTMODE_EXPLCT    0
#define KX_MTMODE_PPCC      1
#define KX_MTMODE_PP        2
#define KX_MTMODE_CCPP      3
#define KX_MTMODE_CC        4
/* Bit of KX_IPARAM_SOLVER_MODE: solve a fully aggregated copy. */
#define KX_SOLVER_MODE_FULL_AGGR 256
/* Bit of KX_IPARAM_MIP_GENERAL_MODE: no time events; decisions that
 * would read the clock use estimated work, so runs are reproducible. */
#define KX_MIP_MODE_NO_TIME_EVENTS 2
/* Bit of KX_IPARAM_MIP_GENERAL_MODE: no barrier in the LP solves. */
#define KX_MIP_MODE_NO_LP_BARRIER 32

/* Services on the final basis of an LP solve.  Sparse vectors are a count
 * (by address), an index array and a value array; a count of m with
 * indices 0..m-1 is the dense form.  FTRAN solves B y = a with a indexed by
 * row and y by basis position; BTRAN solves y'B = e' with e indexed by
 * position and y by row.  A row's slack is its column +e_i (-e_i for a 'G'
 * row); instance variables number the columns 0..n-1 and the slack of row
 * i as n+i. */
KX_API int KXdoFTRAN(KXmodel pModel, int *pnInCount, int *paiInIndex, double *padInValue, int *pnOutCount,
                     int *paiOutIndex, double *padOutValue);
KX_API int KXdoBTRAN(KXmodel pModel, int *pnInCount, int *paiInIndex, double *padInValue, int *pnOutCount,
                     int *paiOutIndex, double *padOutValue);
/* One exchange: nEnter enters, nLeave leaves with the status nLeaveStatus
 * (-1 to -4). */
KX_API int KXdoPivotij(KXmodel pModel, int nEnter, int nLeave, int nLeaveStatus);
/* Makes the slacks of the listed rows basic. */
KX_API int KXdoPivotIn(KXmodel pModel, const int *paiRows, int nCount);
/* Makes the listed columns nonbasic. */
KX_API int KXdoPivotOut(KXmodel pModel, const int *paiCols, int nCount);

/* Sensitivity ranges of a basic optimal LP: how far each right-hand side
 * (m entries), objective coefficient (n) or bound (n) may decrease and
 * increase with the basis staying optimal; 1e30 means unlimited. */
KX_API int KXgetConstraintRanges(KXmodel pModel, double *padDec, double *padInc);
KX_API int KXgetObjectiveRanges(KXmodel pModel, double *padDec, double *padInc);
KX_API int KXgetBoundRanges(KXmodel pModel, double *padDec, double *padInc);
/* Ranges of a model that is not a plain LP, through a local LP at its
 * solution; each kind is computed when both of its arrays are given. */
KX_API int KXgetNLPRanges(KXmodel pModel, int *pnStatus, double *padConDec, double *padConInc,
                          double *padObjDec, double *padObjInc, double *padBndDec, double *padBndInc);
/* Direction of unboundedness from the final basis: the ray on the columns
 * (n) and on the row slacks (m), and the entering variable (column j, or
 * -(i+1) for the slack of row i).  Any of the three may be NULL, not all. */
KX_API int KXgetExtremeRay(KXmodel pModel, int *pnRayIndex, double *padColRay, double *padRowRay);

/* Closes the gaps of the column-major matrix and shrinks the matrix and row
 * arrays to the sizes in use. */
KX_API void KXcompressModel(KXmodel pModel);
/* Largest integrality violation and largest bound or row violation of the
 * point padX (n values), or of the model's MIP solution when padX is NULL. */
KX_API int KXcalinfeasMIPsolution(KXmodel pModel, double *pdIntInfeas, double *pdInfeas, const double *padX);

/* The explicit LP dual of a loaded model, built into an empty model of the
 * same environment (with a basis mapped from the primal's when it has one). */
KX_API int KXgetDualModel(KXmodel pModel, KXmodel pDualModel);

/* Alternative optimal solutions of a solved LP, one per call: the basic
 * search, or the edge search when KX_IPARAM_SOLVER_MODE has this value. */
#define KX_SOLVER_MODE_POOLEDGE 2
KX_API int KXgetNextBestSol(KXmodel pModel, int *pnStatus);

KX_API int KXgetSolutionInfo(KXmodel pModel, int *pnMethod, int *pnElapsed, int *pnSpxIter,
                              int *pnBarIter, int *pnNlpIter, int *pnPrimStatus, int *pnDualStatus,
                              int *pnBasStatus, double *pdPobjval, double *pdDobjval, double *pdPinfeas,
                              double *pdDinfeas);
KX_API int KXgetCurrentMIPSolutionInfo(KXmodel pModel, int *pnMIPstatus, double *pdMIPobjval,
                                       double *pdBestBound, double *pdSpxIter, double *pdBarIter,
                                       double *pdNlpIter, int *pnLPcnt, int *pnBranchCnt,
                                       int *pnActiveCnt, int *pnCons_prep, int *pnVars_prep,
                                       int *pnAnnz_prep, int *pnInt_prep, int *pnCut_contra,
                                       int *pnCut_obj, int *pnCut_gub, int *pnCut_lift, int *pnCut_flow,
                                       int *pnCut_gomory, int *pnCut_gcd, int *pnCut_clique,
                                       int *pnCut_disagg, int *pnCut_planloc, int *pnCut_latice,
                                       int *pnCut_coef);
KX_API int KXgetFinalInfo(KXmodel pModel, int nQuery, void *pvResult);

/* Host routines of a model (each returns an int; the library hands the
 * user data back unchanged).  Rows count from 0, -1 is the objective. */
typedef int (*KXfuncalcFunc)(KXmodel model, void *userData, int row, const double *x, int changedVar,
                             double oldValue, double *result, void *reserved);
typedef int (*KXgradcalcFunc)(KXmodel model, void *userData, int row, const double *x, const double *lower,
                              const double *upper, int newPoint, int count, const int *vars, double *partials);
typedef int (*KXhessdccalcFunc)(KXmodel model, void *userData, int row, const double *x, const double *dir,
                                const double *lower, const double *upper, int newPoint, int count,
                                const int *vars, double *values);
typedef int (*KXusercalcFunc)(KXmodel model, int nArgs, const double *args, void *userData, double *result);
typedef int (*KXsolutionFunc)(KXmodel model, void *userData, double obj, const double *x);
/* The evaluator hook: value (mode 1), derivatives (2) or both (3) of one row. */
typedef int (*KXfdeFunc)(KXmodel model, void *userData, int base, int row, int mode, const double *x,
                         int newPoint, const int *varList, int count, double *value, double *partials,
                         int *errorCount);

/* Callback setters: 2010 for a null model.  KXsetFuncalc with the routine
 * (KXfuncalcFunc)-1 selects the instruction-list evaluator; KXsetUsercalc
 * with -1 the user-function library. */
KX_API int KXsetMIPCallback(KXmodel model, KXsolutionFunc func, void *userData);
KX_API int KXsetGOPCallback(KXmodel model, KXsolutionFunc func, void *userData);
KX_API int KXsetFDECallback(KXmodel model, KXfdeFunc func, void *userData);
KX_API int KXsetFuncalc(KXmodel model, KXfuncalcFunc func, void *userData);
KX_API int KXsetUsercalc(KXmodel model, KXusercalcFunc func, void *userData);
KX_API int KXsetHessdccalc(KXmodel model, KXhessdccalcFunc func, void *userData);
/* rowList (nRows entries, -1 the objective) marks the rows whose partials
 * the routine supplies; the others are estimated by differences. */
KX_API int KXsetGradcalc(KXmodel model, KXgradcalcFunc func, void *userData, int nRows, const int *rowList);
KX_API int KXsetGradcalcFullPartial(KXmodel model, KXgradcalcFunc func, void *userData, int nRows,
                                   const int *rowList);

/* Progress of the running solve, by solver location; after a solve the
 * generic items 11700-11713 read the result. */
KX_API int KXgetCallbackInfo(KXmodel model, int location, int item, void *result);
KX_API int KXgetMIPCallbackInfo(KXmodel model, int item, void *result);
KX_API int KXgetQuickbackInfo(KXmodel model, int location, int item, void *result);
KX_API int KXgetProgressInfo(KXmodel model, int location, int item, void *result);

/* Host handles: kinds 0 environment, 1 model, 2 sampler, 3 random
 * generator; index 0 to 99. */
KX_API int KXsetJavaHandle(void *object, int kind, int index, void **handle);
KX_API int KXgetJavaHandle(void *object, int kind, int index, void **handle);
KX_API int KXsetModelJavaHandles(KXmodel model, void **h1, void **h2, void **h3, void **h4, void **h5, void **h6,
                                 void **h7, void **h8, void **h9, void **h10, void **h11, void **h12);
KX_API int KXgetModelJavaHandles(KXmodel model, void **h1, void **h2, void **h3, void **h4, void **h5, void **h6,
                                 void **h7, void **h8, void **h9, void **h10, void **h11, void **h12);
KX_API void *KXgetObjHandle(void *object, int kind, int code);

/* Solver memory: the NLP solver matrices and the name tables. */
KX_API int KXfreeNLPSolverMemory(KXmodel model);
KX_API int KXfreeHashMemory(KXmodel model);
KX_API int KXfreeSolutionMemory(KXmodel model);
KX_API int KXfreeMIPSolutionMemory(KXmodel model);
KX_API int KXfreeGOPSolutionMemory(KXmodel model);

/* Operations of an outside solver, installed by a relay.  Each takes the
 * calling model (or environment) and the outside handle, then the arguments
 * of the exported call it mirrors. */
typedef int (*KXext_DeleteEnv)(void **ext_env);
typedef void *(*KXext_CreateModel)(KXmodel model, void *ext_env, int *err);
typedef int (*KXext_DeleteModel)(void **ext_model);
typedef int (*KXext_LoadLPData)(KXmodel model, void *ext_model, int nCons, int nVars, int objSense, double objConst,
                                const double *c, const double *b, const char *conTypes, int nnz, const int *colBeg,
                                const int *colLen, const double *coef, const int *rowNdx, const double *lower,
                                const double *upper);
typedef int (*KXext_ModifyBounds)(KXmodel model, void *ext_model, int n, const int *cols, const double *values);
typedef int (*KXext_ModifyRHS)(KXmodel model, void *ext_model, int n, const int *rows, const double *values);
typedef int (*KXext_ModifyAj)(KXmodel model, void *ext_model, int j, int n, const int *rows, const double *values);
typedef int (*KXext_DeleteAj)(KXmodel model, void *ext_model, int j, int n, const int *rows);
typedef int (*KXext_ModifyObjective)(KXmodel model, void *ext_model, int n, const int *cols, const double *values);
typedef int (*KXext_ModifyObjConstant)(KXmodel model, void *ext_model, double value);
typedef int (*KXext_ModifyConstraintType)(KXmodel model, void *ext_model, int n, const int *rows,
                                          const char *types);
typedef int (*KXext_AddConstraints)(KXmodel model, void *ext_model, int n, const char *types,
                                    const char *const *names, const int *rowBeg, const double *coef,
                                    const int *cols, const double *rhs);
typedef int (*KXext_AddVariables)(KXmodel model, void *ext_model, int n, const char *types,
                                  const char *const *names, const int *colBeg, const int *colLen,
                                  const double *coef, const int *rows, const double *cost, const double *lower,
                                  const double *upper);
typedef int (*KXext_DeleteIndices)(KXmodel model, void *ext_model, int n, const int *ndx);
typedef int (*KXext_LoadBasis)(KXmodel model, void *ext_model, const int *colStatus, const int *rowStatus);
typedef int (*KXext_SetModelIntParameter)(KXmodel model, void *ext_model, int id, int value);
typedef int (*KXext_SetModelDouParameter)(KXmodel model, void *ext_model, int id, double value);
typedef int (*KXext_Optimize)(KXmodel model, void *ext_model, int method, int *status);
typedef int (*KXext_SparseTran)(KXmodel model, void *ext_model, int inCount, const int *inIndex,
                                const double *inValue, int *outCount, int *outIndex, double *outValue);
typedef int (*KXext_DenseTran)(KXmodel model, void *ext_model, const double *in, double *out);
typedef int (*KXext_SetProbAllocSizes)(KXmodel model, void *ext_model, int nVarsAlloc, int nConsAlloc,
                                       int nQCAlloc, int nAnnzAlloc, int nQnnzAlloc, int nNLPnnzAlloc);
typedef int (*KXext_AddEmptySpacesAcolumns)(KXmodel model, void *ext_model, const int *extra);
typedef int (*KXext_SetEnvExitFunc)(KXenv env, void *ext_env, KXexitFunc func, void *userData);
typedef int (*KXext_SetCallback)(KXmodel model, void *ext_model, KXcallbackFunc func, void *userData);
typedef int (*KXext_SetLOGfunc)(KXmodel model, void *ext_model, KXmodelLogFunc func, void *userData);
typedef int (*KXext_GetSolution2)(KXmodel model, void *ext_model, int kind, int *modelStatus, int *primalStatus,
                                  int *dualStatus, int *basisStatus, int *colStatus, int *rowStatus, double *x,
                                  double *slack, double *y, double *dj, double *pobj, double *dobj,
                                  double *pinfeas, double *dinfeas);
typedef int (*KXext_GetInfo)(KXmodel model, void *ext_model, int item, void *result);
typedef int (*KXext_SolveMIP)(KXmodel model, void *ext_model, int *mipStatus);
typedef int (*KXext_LoadVarType)(KXmodel model, void *ext_model, const char *types);
typedef int (*KXext_LoadMIPVarStartPoint)(KXmodel model, void *ext_model, const double *x);
typedef int (*KXext_SetMIPCallback)(KXmodel model, void *ext_model, void *func, void *userData);

/* Installs an outside solver's table in the environment, replacing an
 * earlier one (whose outside models are deleted first).  2010 for a null
 * environment, outside environment or required operation (nothing changes);
 * 2001 when the table cannot be allocated. */
KX_API int KXinstalExternalSolver(KXenv env, int vendorId, void *extEnv, KXext_DeleteEnv DeleteEnv,
                           KXext_CreateModel CreateModel, KXext_DeleteModel DeleteModel,
                           KXext_LoadLPData LoadLPData, KXext_ModifyBounds ModifyLowerBounds,
                           KXext_ModifyBounds ModifyUpperBounds, KXext_ModifyRHS ModifyRHS,
                           KXext_ModifyAj ModifyAj, KXext_DeleteAj DeleteAj, KXext_ModifyObjective ModifyObjective,
                           KXext_ModifyObjConstant ModifyObjConstant,
                           KXext_ModifyConstraintType ModifyConstraintType, KXext_AddConstraints AddConstraints,
                           KXext_AddVariables AddVariables, KXext_DeleteIndices DeleteConstraints,
                           KXext_DeleteIndices DeleteVariables, KXext_LoadBasis LoadBasis,
                           KXext_SetModelIntParameter SetModelIntParameter,
                           KXext_SetModelDouParameter SetModelDouParameter, KXext_Optimize Optimize,
                           KXext_GetInfo GetInfo, KXext_GetSolution2 GetSolution2, KXext_SparseTran DoBTRAN,
                           KXext_DenseTran DoDenseBTRAN, KXext_SparseTran DoFTRAN, KXext_DenseTran DoDenseFTRAN,
                           KXext_SetProbAllocSizes SetProbAllocSizes,
                           KXext_AddEmptySpacesAcolumns AddEmptySpacesAcolumns,
                           KXext_SetEnvExitFunc SetEnvExitFunc, KXext_SetCallback SetCallback,
                           KXext_SetLOGfunc SetLOGfunc, KXext_SolveMIP SolveMIP, KXext_LoadVarType LoadVarType);

/* Removes the installed table: every model's outside copy is deleted and
 * the model falls back to the own simplex.  0 without a table; 2010 for a
 * null environment. */
KX_API int KXdeleteExternalSolver(KXenv env);


/* (end of section) */

/* ======================================================================
 * LP presolve and the LP driver
 * ====================================================================== */

/* Type codes of KXgetNnzData. */
#define KX_NNZDATA_COL_RANK     12957
#define KX_NNZDATA_ROW_RANK     12958
#define KX_NNZDATA_COL_ORDER    12959
#define KX_NNZDATA_ROW_ORDER    12960
#define KX_NNZDATA_COL_COUNT    12961
#define KX_NNZDATA_ROW_COUNT    12962

/* Copies one of the model's per-column or per-row nonzero statistics into
 * dest (n or m ints).  0 (also for an unknown code, nothing copied), 2010,
 * 2009 (statistic not available). */
KX_API int KXgetNnzData(KXmodel pModel, int nType, int *panDest);

/* (end of section) */

/* ======================================================================
 * Model files: streams, MPS
 * ====================================================================== */

/* Reads an MPS file into an empty model.  File type: 0 free form, 1 fixed
 * form, 2 free form and 3 fixed form with integer blocks defaulting to
 * binary.  Names ending in ".gz" are read through zlib.  0, 2010, 2030 (the
 * model holds data), 2002 (cannot open), 2003 (format error: KXgetFileError
 * gives the line), 2001, or an indicator error (2032, 2049, 2052, 2068,
 * 2069).  After a failure the model holds no data. */
KX_API int KXreadMPSFile(KXmodel model, const char *path, int fileType);
/* As KXreadMPSFile; objIndex picks the objective among the N rows (from 0);
 * keepN nonzero keeps the other N rows as free rows. */
KX_API int KXreadMPSFileFR(KXmodel model, const char *path, int fileType, int objIndex, int keepN);
/* Reads an LP-format file (plain, or gzip when the name ends in ".gz") into
 * an empty model; the title becomes "stream".  0, 2010, 2030 (the model
 * holds data), 2002 (cannot open), 2003 (empty text, a line over 1024
 * characters, two rows with one name), 2025 (a token out of place), 2029
 * (an SOS section with sets), 2014, 2001.  After a failure the model holds
 * no data; on 2003, 2025 and 2029 KXgetFileError gives the line. */
KX_API int KXreadLPFile(KXmodel model, const char *path);
/* As KXreadLPFile on a text of length bytes in memory. */
KX_API int KXreadLPStream(KXmodel model, const char *text, int length);
/* Reads a KVT model text file (plain or gzip) into an empty model with the
 * line reader, or with the grammar reader when bit 1024 of
 * KX_IPARAM_COPY_MODE is set.  0, 2010, 2030, 2002, 2003, 2025, 2014, 2001
 * (and the grammar reader's codes).  After a failure the model holds no
 * data. */
KX_API int KXreadKORVAFile(KXmodel model, const char *path);
/* As KXreadKORVAFile with the line reader on a text of length bytes. */
KX_API int KXreadKORVAStream(KXmodel model, const char *text, int length);
/* Reads a plain KVT file with the grammar reader: 0, 2010, 2030, 2002,
 * 2003 (syntax error, reported on standard error), 2029 (QCP), 2001, 2041,
 * 2047.  The title becomes the path. */
KX_API int KXreadKORVAFileX(KXmodel model, const char *path);
/* Writes the model as an MPS file: form 0 or 2 free, any other value fixed.
 * 0, 2010, 2009 (no data), 2002, 2004 (bad row type), 2029 (a name the form
 * cannot hold; no file is left). */
KX_API int KXwriteMPSFile(KXmodel model, const char *path, int form);
/* Writes the explicit dual of an LP; sense 1 or -1 (else 2007). */
KX_API int KXwriteDualMPSFile(KXmodel model, const char *path, int fixedForm, int sense);
/* Writes a linear or mixed-integer model as KVT text (quadratic, conic
 * and nonlinear parts are left out).  0, 2010, 2031 (no data), 2009 (model
 * being transformed), 2002, 2001, 2007 (objective sense; the file is left
 * empty), 2029 (a name the readers cannot take back: logged, no file; the
 * model writes with KX_IPARAM_USE_NAMEDATA 0). */
KX_API int KXwriteKORVAFile(KXmodel model, const char *path);
/* Writes the explicit dual of an LP as KVT text; sense 1 or -1 (else 2007). */
KX_API int KXwriteDualKORVAFile(KXmodel model, const char *path, int sense);
/* Writes a linear or quadratic model as MURVO model text.  0, 2010, 2009
 * (no data), 2002, 2001, 2007 (objective sense), 2004 (row type), 2029 (a
 * model with an instruction list). */
KX_API int KXwriteMURVOFile(KXmodel model, const char *path);
/* Writes the linear and quadratic data of a model as MPX text.  options: 1
 * a blank between coefficient and name (else "*"), 4 no labels and no line
 * breaks in term lists; 0 is taken as 1.  A null path writes nothing and
 * gives 0; else as KXwriteMURVOFile. */
KX_API int KXwriteMPXFile(KXmodel model, const char *path, unsigned options);
/* Writes the presolved model as "<path>.mps" and "<path>.kvt". */
KX_API int KXwriteReducedMPSFile(KXmodel model, const char *path, int form);

/* (end of section) */

/* ======================================================================
 * Dense linear algebra
 * ====================================================================== */
/* Matrices are passed row by row: element (i, j) of an r x c matrix at
 * i*c + j.  Triangle letters 'U'/'L' name the triangle as seen row by row.
 * Results: 0; 2010 for a NULL required array or letter; 2025 for a
 * dimension, leading dimension or letter that is not accepted; 2598 for a
 * singular matrix; 2018 for a matrix that is not positive definite; 2015
 * when LAPACK does not converge; 2001 when work storage is not available. */

/* At (n x m) = transpose of A (m x n); nothing for m <= 0 or n <= 0. */
KX_API int KXgetMatrixTranspose(int m, int n, const double *A, double *At);
/* Inverse of a general n x n matrix. */
KX_API int KXgetMatrixInverse(int n, const double *A, double *Ainv);
/* Inverse of a general n x n matrix (row by row) through the sparse LU engine:
 * entries of magnitude at most 2^-52 count as zero; tol is the engine's
 * nonzero tolerance (raised to 2^-52); rank (may be NULL) receives the
 * numerical rank.  0; 2025 for n <= 0, a non-finite entry or more entries
 * than a sparse matrix holds; 2010 for NULL A or R; 2019 for a singular
 * matrix (R untouched, rank set); 2001 when memory runs out. */
KX_API int KXgetSMatrixInverse(int n, const double *A, double *R, int *rank, double tol);
/* Inverse of a symmetric matrix given by the triangle 'U' or 'L' (upper
 * case only); the other triangle is not read. */
KX_API int KXgetMatrixInverseSY(int n, char uplo, const double *A, double *Ainv);
/* A = P L U with L m x k (unit diagonal) and U k x n, k = min(m, n).
 * With P (k entries), P[i] is the row exchanged with row i at step i (an
 * exchange sequence); without P the exchanges are applied to the rows of L
 * so that A = L U.  info (optional) receives LAPACK's status. */
KX_API int KXgetMatrixLUFactor(int m, int n, const double *A, int *P, double *L, double *U,
                               int *info);
/* A = Q R, Q m x m orthogonal, R m x n upper trapezoidal. */
KX_API int KXgetMatrixQRFactor(int m, int n, const double *A, double *Q, double *R);
/* det(A); a singular matrix gives det 0 and result 0. */
KX_API int KXgetMatrixDeterminant(int n, const double *A, double *det);
/* Cholesky factor of the named triangle into that triangle of F (the other
 * triangle keeps A's values): 'U' gives A = U'U, 'L' gives A = L L'. */
KX_API int KXgetMatrixCholFactor(int n, char uplo, const double *A, double *F, int *info);
/* A = U diag(S) V', U m x m, S min(m, n) values descending; V holds V'
 * column by column, that is V row by row. */
KX_API int KXgetMatrixSVDFactor(int m, int n, const double *A, double *U, double *S, double *V);
/* Triangular solves with one right-hand side, x = alpha * op(.)^-1 b.
 * FSolve: trans 'N' solves A' x = alpha b, 'T' solves A x = alpha b.
 * BSolve: trans 'N' solves A x = alpha b, 'T' solves A' x = alpha b. */
KX_API int KXgetMatrixFSolve(const char *uplo, const char *trans, const char *diag, int n,
                             double alpha, const double *A, const double *b, double *x);
KX_API int KXgetMatrixBSolve(const char *uplo, const char *trans, const char *diag, int n,
                             double alpha, const double *A, const double *b, double *x);
/* Triangular solve with several right-hand sides: X (column by column,
 * leading dimension ldb, n columns of m values) receives B, then the
 * solution of op(A) X = alpha B (side 'L') or X op(A) = alpha B ('R'),
 * A read with leading dimension lda and its triangle letter exchanged. */
KX_API int KXgetMatrixSolve(const char *side, const char *uplo, const char *trans,
                            const char *diag, int m, int n, double alpha, const double *A,
                            int lda, const double *B, int ldb, double *X);
/* Column-wise Cholesky in place; storage -1 full (leading dimension n) or
 * -2 packed upper/lower.  0 whatever LAPACK reports (its status in info),
 * 2010, 2025. */
KX_API int KXcalcCholDense(char uplo, int n, double *A, int storage, int *info);
/* Column-wise Householder QR in place: 0, 2015 (any LAPACK status or a
 * negative dimension), 2010, 2001; m = 0 or n = 0 is nothing to do. */
KX_API int KXcalcQRDense(int m, int n, double *A, double *tau, int *info);

/* Symmetric eigen-decomposition of the named triangle: ascending values in
 * w, eigenvector j at Z[j*n .. j*n+n-1]; info (optional) gets LAPACK's
 * status (-1 for a bad letter). */
KX_API int KXgetEigs(int n, char uplo, const double *A, double *w, double *Z, int *info);
/* The same from the entries on and above the diagonal, with the caller's
 * abstol: 0 once LAPACK has run (its status in info), -1 for a bad letter,
 * 2010, 2025 for n < 1, 2001. */
KX_API int KXcalcSVDDense(char uplo, int n, const double *A, double *w, double *Z, int *info,
                          double abstol);
/* General eigenproblem: values WR + i WI (conjugate pairs, positive
 * imaginary part first).  job 'R' right vectors, 'L' left, 'B' both, any
 * other letter none; vector j at position j*n of the real and imaginary
 * arrays.  2025 for a NULL A, WR, WI or required vector array. */
KX_API int KXgetEigg(int n, char job, const double *A, double *WR, double *WI, double *VRr,
                     double *VRi, double *VLr, double *VLi);

/* Least squares y ~ X b (+ b0): m observations, k regressors (X row by row,
 * m x k).  b0 given: an intercept is fitted.  residuals (m) and stats
 * (R^2, F, p-value of F, residual variance) are optional; a statistic
 * without meaning for the data is NaN.  2025 when m is below the number of
 * coefficients or there is none; 2598 for a rank-deficient design. */
KX_API int KXregress(int m, int k, const double *y, const double *X, double *b, double *b0,
                     double *residuals, double *stats);

/* ======================================================================
 * Quadratic matrices of rows
 * ====================================================================== */
/* Row -1 is the objective.  2010 for a NULL model, 2077 when the model has
 * no quadratic data, 2009 for a row without quadratic terms. */

/* Adds s to every diagonal term of the row's Q and to the row's recorded
 * shift.  2029 (nothing changed) when a variable of the row has no
 * diagonal term. */
KX_API int KXaddQCShift(KXmodel pModel, int iRow, double dShift);
/* The row's recorded shift; 0.0 when no shift was ever recorded. */
KX_API int KXgetQCShift(KXmodel pModel, int iRow, double *pdShift);
/* Takes the recorded shift off the row's diagonal and clears the record;
 * 0 for any row when nothing was ever shifted. */
KX_API int KXresetQCShift(KXmodel pModel, int iRow);
/* Type of the quadratic matrix of each listed row (-1 the objective):
 * 0 no terms, 1 indefinite, 2 positive definite, 3 negative definite,
 * 4 positive semidefinite, 5 negative semidefinite.  2031 for a model
 * without data, 2012 (nothing written) for a row out of range. */
KX_API int KXcheckQterms(KXmodel pModel, int nRows, const int *paiRows, int *paiTypes);
/* A few extreme eigenvalues (and eigenvectors, n values each, when vec is
 * given) of the row's Q by implicitly restarted Lanczos.  which: "LA",
 * "SA", "LM", "SM" or "BE".  nev <= 0 asks for 4; ncv <= 0 takes a default;
 * 2024 unless nev <= 10, nev < ncv <= 25.  tol <= 0: machine precision;
 * maxiter <= 0: 300.  2015 when the solver fails, 2016 when it runs out of
 * iterations on a matrix that small diagonal shifts do not make positive
 * semidefinite (a matrix they do is reported with minus the shift as its
 * smallest eigenvalue). */
KX_API int KXgetQCEigs(KXmodel pModel, int iRow, const char *pszWhich, double *padEigval,
                       double *padEigvec, int nEigval, int nCV, double dTol, int nMaxIter);
/* The same for the basis matrix of the model's simplex instance (2009
 * without one; 2029, nothing written, when the basis matrix is not
 * symmetric; 2016 at the iteration limit). */
/* Shifts the diagonal of every listed quadratic row (rows NULL: the
 * objective and all constraints) that is indefinite, by just more than its
 * extreme eigenvalue, towards convex for a minimisation and concave for a
 * maximisation; the outcome goes to the model's log and the shifts stay
 * recorded.  Returns the model's convexity check.  2025 for a count of 0
 * (or negative with a list). */
KX_API int KXrepairQterms(KXmodel pModel, int nRows, const int *paiRows);
KX_API int KXgetBasisEigs(KXmodel pModel, const char *pszWhich, double *padEigval, double *padEigvec,
                          int nEigval, int nCV, double dTol, int nMaxIter);

/* ======================================================================
 * Random numbers, sampling and sorting
 * ====================================================================== */

/* Random-number generators.  Kinds: 0 the C library's rand, 1 combined
 * multiple recursive (MRG32k3a), 2 multiplicative congruential, 3 combined
 * congruential with shuffle, 4 subtractive on integers, 5 lagged Fibonacci
 * on doubles, 6 Mersenne Twister MT19937; -1 selects 6. */
typedef struct KXrandGenRec *KXrandGen;

/* New unseeded generator of the kind, bound to env; NULL for a NULL env, an
 * unknown kind or no memory. */
KX_API KXrandGen KXcreateRG(KXenv env, int kind);
/* Seeds (and restarts) the generator; seed 0 takes the calendar clock. */
KX_API void KXsetRGSeed(KXrandGen rg, int seed);
/* The seed last applied (the clock value for seed 0); 0 before seeding. */
KX_API int KXgetInitSeed(KXrandGen rg);
/* Next uniform draw of the generator's kind; 0.0 for a NULL generator. */
KX_API double KXgetDoubleRV(KXrandGen rg);
/* Uniform integer in [low, high]; low >= high gives low without drawing. */
KX_API int KXgetInt32RV(KXrandGen rg, int low, int high);
/* Frees the generator (and its attached sampler) and sets *prg to NULL. */
KX_API void KXdisposeRG(KXrandGen *prg);

/* (end of section) */

#ifdef __cplusplus
}
#endif

#endif /* KORVA_H */
