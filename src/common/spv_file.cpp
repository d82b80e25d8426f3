/* Collections of sparse vectors on disk: a data file of records and an index
 * file of record positions.  The 32-byte record head is written field by
 * field in little-endian order. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "korva.h"

namespace {

const size_t kMaxBaseName = 250;

bool put_le(FILE *f, const void *value, size_t bytes) {
    unsigned char buf[8];
    uint64_t v = 0;
    std::memcpy(&v, value, bytes);
    for (size_t i = 0; i < bytes; i++) buf[i] = (unsigned char)(v >> (8 * i));
    return std::fwrite(buf, 1, bytes, f) == bytes;
}

bool get_le(FILE *f, void *value, size_t bytes) {
    unsigned char buf[8];
    if (std::fread(buf, 1, bytes, f) != bytes) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; i++) v |= (uint64_t)buf[i] << (8 * i);
    std::memcpy(value, &v, bytes);
    return true;
}

/* Opens both files; existing ones are kept when keep is set. */
KXbioFile *open_pair(const char *base, int *error, bool keep) {
    int dummy;
    if (error == nullptr) error = &dummy;
    if (base == nullptr) {
        *error = 2010;
        return nullptr;
    }
    if (std::strlen(base) > kMaxBaseName) {
        *error = 2002;
        return nullptr;
    }
    char index_name[kMaxBaseName + 16], data_name[kMaxBaseName + 16];
    std::snprintf(index_name, sizeof index_name, "%s.coff", base);
    std::snprintf(data_name, sizeof data_name, "%s.spv", base);

    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(KXbioFile), __FILE__, __LINE__) != 0) {
        *error = 2001;
        return nullptr;
    }
    KXbioFile *file = static_cast<KXbioFile *>(p);
    auto open_one = [keep](const char *name) -> FILE * {
        FILE *f = keep ? std::fopen(name, "r+b") : nullptr;
        if (f == nullptr) f = std::fopen(name, "w+b");
        return f;
    };
    file->indexFile = open_one(index_name);
    file->dataFile = file->indexFile ? open_one(data_name) : nullptr;
    if (file->indexFile == nullptr || file->dataFile == nullptr) {
        if (file->indexFile) std::fclose(file->indexFile);
        if (file->dataFile) std::fclose(file->dataFile);
        KXI_Free(&file);
        *error = 2002;
        return nullptr;
    }
    *error = 0;
    return file;
}

int write_record(KXbioFile *file, int64_t position, KXspv *spv) {
    if (file == nullptr || spv == nullptr || file->dataFile == nullptr) return 0;
    if (spv->id < 0 || spv->nnz > spv->capacity) return 0;
    if (spv->nnz > 0 && (spv->indices == nullptr || spv->values == nullptr)) return 0;
    FILE *f = file->dataFile;
    if (position < 0) {
        if (std::fseek(f, 0, SEEK_END) != 0) return 0;
        position = std::ftell(f);
        if (position < 0) return 0;
    } else if (std::fseek(f, (long)position, SEEK_SET) != 0) {
        return 0;
    }
    KXbioWriteIdxAt(file, spv->id, (uint64_t)position);
    int items = 0;
    items += put_le(f, &spv->nnz, 4);
    items += put_le(f, &spv->id, 4);
    for (int i = 0; i < 3; i++) items += put_le(f, &spv->scalars[i], 8);
    if (spv->nnz <= 0) return 0;
    items += (int)std::fwrite(spv->indices, sizeof(int), (size_t)spv->nnz, f);
    items += (int)std::fwrite(spv->values, sizeof(double), (size_t)spv->nnz, f);
    return items;
}

} // namespace

extern "C" {

KX_API KXbioFile *KXbioNewFile(KXenv, const char *base, int *error) { return open_pair(base, error, false); }

KX_API KXbioFile *KXbioOpenFile(KXenv, const char *base, int *error) { return open_pair(base, error, true); }

KX_API int KXbioCloseFile(KXbioFile *file) {
    if (file == nullptr) return 2010;
    if (file->dataFile) std::fclose(file->dataFile);
    if (file->indexFile) std::fclose(file->indexFile);
    file->dataFile = nullptr;
    file->indexFile = nullptr;
    return 0;
}

KX_API uint64_t KXbioGetSPVCount(KXbioFile *file) {
    if (file == nullptr || file->indexFile == nullptr) return 0;
    if (std::fseek(file->indexFile, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file->indexFile);
    return end < 0 ? 0 : (uint64_t)end / 8;
}

KX_API int KXbioWriteIdxAt(KXbioFile *file, int id, uint64_t position) {
    if (file == nullptr || file->indexFile == nullptr || id < 0) return 0;
    if (std::fseek(file->indexFile, (long)id * 8, SEEK_SET) != 0) return 0;
    return put_le(file->indexFile, &position, 8) ? 1 : 0;
}

KX_API int KXbioReadIdxAt(KXbioFile *file, int id, uint64_t *position) {
    if (position == nullptr) return 0;
    *position = 0;
    if (file == nullptr || file->indexFile == nullptr || id < 0) return 0;
    if (std::fseek(file->indexFile, (long)id * 8, SEEK_SET) != 0) return 0;
    if (!get_le(file->indexFile, position, 8)) {
        *position = 0;
        return 0;
    }
    return 1;
}

KX_API int KXbioWriteSPVAt(KXbioFile *file, uint64_t position, KXspv *spv) {
    if (position > (uint64_t)INT64_MAX) return 0;
    return write_record(file, (int64_t)position, spv);
}

KX_API int KXbioAppendSPV(KXbioFile *file, KXspv *spv) { return write_record(file, -1, spv); }

KX_API int KXbioReadSPVAt(KXbioFile *file, uint64_t position, KXspv *spv) {
    if (file == nullptr || spv == nullptr || file->dataFile == nullptr) return 0;
    FILE *f = file->dataFile;
    if (position > (uint64_t)INT64_MAX || std::fseek(f, (long)position, SEEK_SET) != 0) return 0;
    int items = 0;
    items += get_le(f, &spv->nnz, 4);
    items += get_le(f, &spv->id, 4);
    for (int i = 0; i < 3; i++) items += get_le(f, &spv->scalars[i], 8);
    if (items < 5 || spv->nnz <= 0) return 0;
    if (spv->nnz > spv->capacity || spv->indices == nullptr || spv->values == nullptr) return 0;
    items += (int)std::fread(spv->indices, sizeof(int), (size_t)spv->nnz, f);
    items += (int)std::fread(spv->values, sizeof(double), (size_t)spv->nnz, f);
    return items;
}

KX_API KXspv *KXcreateSPV(KXenv, int capacity) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(KXspv), __FILE__, __LINE__) != 0) return nullptr;
    KXspv *spv = static_cast<KXspv *>(p);
    spv->capacity = capacity;
    if (capacity > 0) {
        if (IntMalloc(&spv->indices, (uint64_t)capacity, __FILE__, __LINE__) == 0)
            DoubleMalloc(&spv->values, (uint64_t)capacity, __FILE__, __LINE__);
    }
    return spv;
}

KX_API void KXdeleteSPV(KXspv **spv) {
    if (spv == nullptr || *spv == nullptr) return;
    KXI_Free(&(*spv)->indices);
    KXI_Free(&(*spv)->values);
    KXI_Free(spv);
}

} // extern "C"
