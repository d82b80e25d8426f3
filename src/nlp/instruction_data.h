/* Instruction-list record of a model: the code stores, the number table
 * and the variable table that the model queries and the model-changing
 * calls read and write.  The instruction-list module extends this record
 * with its work areas. */
#ifndef KORVA_NLP_INSTRUCTION_DATA_H
#define KORVA_NLP_INSTRUCTION_DATA_H

#ifdef __cplusplus
extern "C" {
#endif

/* A code store for a set of rows. */
typedef struct Equation {
    int nrows;   /* rows in use */
    int maxrows; /* row capacity */
    int nadded;  /* rows appended after the load */
    int ncode;   /* code words in use (end of the last row) */
    int maxcode; /* words allocated in code */
    int *beg;    /* per row, first code word */
    int *end;    /* per row, one past the last word */
    int *code;   /* postfix code words */
    int *len;    /* per row, end - beg */
    char *type;  /* per row: 'E', 'L', 'G'; objectives 'L' min, 'G' max */
    int *prop;   /* per row property code, or NULL */
} Equation;

typedef struct NumberTable {
    int count, capacity;
    int added;      /* numbers appended after the load */
    double *values; /* capacity entries */
} NumberTable;

typedef struct VariableTable {
    int count, capacity;
    int nint;           /* variables of type 'I' or 'B' */
    int nadded;         /* variables appended after the load */
    int *varidx;        /* caller's index per variable, or NULL */
    double *lb, *ub;    /* bounds */
    double *x;          /* start or current values */
    double *xwork;      /* per-variable work values, or NULL */
    char *vtype;        /* 'C', 'I', 'B', or NULL */
    double *lbopt;      /* bound copies of the global search, or NULL */
    double *ubopt;
    int *gop_prio;      /* global-branching priority, or NULL */
} VariableTable;

typedef struct InstructionData {
    Equation obj_eq;   /* objective rows */
    Equation con_eq;   /* constraint rows */
    NumberTable numbers;
    VariableTable vars;
    int n_funcalc, n_gradcalc, n_hesscalc; /* evaluation counts */
} InstructionData;

/* Own value of the list for a missing upper bound. */
#define KXI_INST_NO_UPPER 1e31
/* Number operand that stands for the constant 0. */
#define KXI_INST_ZERO (-8)

/* Words taken by the instruction that starts at code[pos]: the opcode and
 * its inline words (1 for an erased word or an operator without any);
 * never more than end - pos, and no word at or beyond end is read. */
int kxi_instruction_length(const int *code, int pos, int end);

/* Frees the record with every array it owns; *data becomes NULL. */
void kxi_instruction_free(InstructionData **data);

#ifdef __cplusplus
}
#endif

#endif
