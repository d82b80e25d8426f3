/* Working state of the MPS reader, shared by its source files. */
#ifndef KORVA_IO_MPS_READ_INT_H
#define KORVA_IO_MPS_READ_INT_H

#include <cstdio>
#include <string>
#include <vector>

#include "io/hash_table.h"
#include "io/kxstream.h"
#include "io/mps_line.h"
#include "model/model.h"

/* Section states. */
enum {
    MPS_S_NAME = 0, MPS_S_AFTERNAME = 1, MPS_S_OBJSENSE = 2, MPS_S_ROWS = 3, MPS_S_COLUMNS = 4,
    MPS_S_RHS = 5, MPS_S_RANGES = 6, MPS_S_BOUNDS = 7, MPS_S_ENDATA = 8, MPS_S_QUAD = 9,
    MPS_S_CSECTION = 11, MPS_S_INDICATORS = 26
};

/* One objective of the pool carried on an N row. */
struct MpsPoolEntry {
    int sense = 1;
    int rank = 0;
    std::vector<double> coef;
    double weight = 0, abstol = 0, reltol = 0;
    int rowpos = 0;
};

/* Names kept by a hash table in arrays of the reader. */
struct MpsNames {
    HashTable tab{};
    char **names = nullptr;
    char *pool = nullptr;
    bool ready = false;
    int init(unsigned expected);
    /* index, -1 present, HASH_INSERT_NOMEM */
    int insert(const char *name, int value) { return HashTable_Insert(&tab, name, value, &names, &pool); }
    int find(const char *name, int *value = nullptr) {
        return ready ? HashTable_Lookup(&tab, name, value) : -1;
    }
    int count() const { return ready ? tab.n_names : 0; }
    void release();
};

struct MpsReader {
    KXmodel m = nullptr;
    KXenv env = nullptr;
    const char *path = nullptr;
    bool freeform = false, bindef = false;
    int objIndex = 0, keep = 0;
    int printlevel = 0;
    lt_time start{};
    FILE *file = nullptr;
    kxs_stream *stream = nullptr;
    mps_chunk chunk{};
    mps_line line{};
    int state = MPS_S_NAME;
    int linesDone = 0;
    bool inPass2 = false;

    /* counts of the first pass */
    int cRows = 0, cCols = 0, cNnz = 0, cCones = 0, cConeNnz = 0, cSets = 0, cSetNnz = 0, cQuad = 0;

    /* rows */
    MpsNames rows, cols, cones, dropped;
    std::string objName;
    bool haveObj = false;
    int nN = 0, rowLines = 0;
    std::vector<char> rowType;
    std::vector<double> rhs, rng;
    std::vector<int> rngCount;
    int sense = 1;
    double objConst = 0;
    std::string title;
    bool haveTitle = false;
    std::string rhsSet, rngSet, bndSet;
    bool haveRhsSet = false, haveRngSet = false, haveBndSet = false;

    /* columns */
    std::string prevCol;
    bool havePrev = false;
    std::vector<int> colBeg;
    std::vector<int> rowIdx;
    std::vector<double> vals;
    std::vector<double> obj, lower, upper;
    std::vector<char> colType;
    int intState = 0;
    bool columnsDone = false;
    int ncols() const { return static_cast<int>(colType.size()); }

    /* sets */
    int openSet = -1;
    std::vector<char> setType;
    std::vector<std::pair<int, int>> setMembers; /* (column, set) */

    /* semicontinuous */
    std::vector<int> scIndex; /* per column, 1-based into scList, 0 none */
    std::vector<double> scLower;
    std::vector<int> scList;
    bool haveSc = false;

    /* quadratic */
    int quadRow = -1;
    bool quadSeen = false;
    bool quadDone = false;
    std::vector<int> qRows, qC1, qC2;
    std::vector<double> qVals;

    /* cones */
    std::vector<char> coneType;
    std::vector<double> coneAlpha;
    std::vector<int> coneBeg; /* cones + 1; the last is the running end */
    std::vector<int> coneCols;
    bool coneOpen = false;

    /* indicators: records of (row, column, value) in a pointer vector */
    struct vector *indList = nullptr;

    /* objective pool */
    std::vector<MpsPoolEntry> poolList;

    ~MpsReader();

    int run();
    int open_file();
    int next_line();
    int fields();
    int first_pass();
    int second_pass();
    int handle_line();
    int assemble();
    void record_error_line();
    void dlog(const char *fmt, ...) __attribute__((format(printf, 2, 3)));

    int sense_on_header();
    int state_rows();
    int state_columns();
    int finish_columns();
    int state_rhs();
    int state_ranges();
    int state_bounds();
    int rhs_value(const char *row, const char *value);
    int add_column(const char *name);
    bool set_name_skips(std::string &stored, bool &have);

    /* extra sections */
    int check_qmatrix();
    int state_quad();
    int check_csection();
    int close_cone();
    int state_csection();
    int state_indicators();
    void bring_up_columns();
    int load_extras();
    int incorporate_ranges();
    int load_cones(int ntot);
    int pool_entry_from_line();
};

/* Keyword test by leading characters; false for NULL. */
bool mps_kw(const char *text, const char *word);
/* A number field that must convert whole; 0 or 2003. */
int mps_number(const char *text, double *value);
/* One of the five quadratic section keywords. */
bool mps_quad_header(const char *text);

#endif
