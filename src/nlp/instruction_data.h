/* Instruction-list record of a model: the parts the model queries read.
 * The instruction-list module extends this record with its work areas. */
#ifndef KORVA_NLP_INSTRUCTION_DATA_H
#define KORVA_NLP_INSTRUCTION_DATA_H

#ifdef __cplusplus
extern "C" {
#endif

/* A code store for a set of rows. */
typedef struct Equation {
    int nrows;   /* rows in use */
    int maxrows; /* row capacity */
    int ncode;   /* code words in use (end of the last row) */
    int *beg;    /* per row, first code word */
    int *end;    /* per row, one past the last word */
    int *code;   /* postfix code words */
    int *len;    /* per row, end - beg */
    char *type;  /* per row: 'E', 'L', 'G'; objectives 'L' min, 'G' max */
    int *prop;   /* per row property code, or NULL */
} Equation;

typedef struct NumberTable {
    int count, capacity;
    double *values; /* capacity entries */
} NumberTable;

typedef struct VariableTable {
    int count, capacity;
    double *lb, *ub; /* bounds */
    double *x;       /* start or current values */
    char *vtype;     /* 'C', 'I', 'B' */
    int *gop_prio;   /* global-branching priority, or NULL */
} VariableTable;

typedef struct InstructionData {
    Equation obj_eq;   /* objective rows */
    Equation con_eq;   /* constraint rows */
    NumberTable numbers;
    VariableTable vars;
    int n_funcalc, n_gradcalc, n_hesscalc; /* evaluation counts */
} InstructionData;

#ifdef __cplusplus
}
#endif

#endif
