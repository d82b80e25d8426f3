/* Parameter files: "NAME = value" lines read into a model or an environment,
 * and the writers of those files, their CSV companions and the AsciiDoc
 * export of the catalogue. */
#ifndef KORVA_ENV_PARAM_FILE_H
#define KORVA_ENV_PARAM_FILE_H

#include <string>
#include <unordered_map>
#include <vector>

#include "korva.h"

struct par_list_t;

/* One pass over a parameter file: for every name that starts a setting line,
 * the value texts of its setting lines in file order. */
struct KXIParFileIndex {
    std::unordered_map<std::string, std::vector<std::string>> values; /* name -> value texts */
};

/* Reads the file once; 0, or 2002 when it cannot be opened.  Lines are taken
 * whole: the part of a line beyond 255 characters is discarded. */
int kxi_parfile_index(const char *file, KXIParFileIndex *index);
/* The first setting line of key whose value scans as the type: true and the
 * value, or false when there is none. */
bool kxi_parfile_int(const KXIParFileIndex &index, const char *key, int *value);
bool kxi_parfile_dou(const KXIParFileIndex &index, const char *key, double *value);

/* Shortest "%g"-style text of a double that reads back to the same value:
 * "%g" when that is exact, else "%.*g" with up to 17 digits. */
std::string kxi_format_double(double value);

/* Applies a parameter file to a model or an environment, walking count
 * catalogue items. */
int KXloadModelParameter(KXmodel model, const char *file, int count, const struct par_list_t *items);
int KXloadEnvParameter(KXenv env, const char *file, int count, const struct par_list_t *items);

#endif /* KORVA_ENV_PARAM_FILE_H */
