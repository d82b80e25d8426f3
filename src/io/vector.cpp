// Growable pointer array.
#include "io/vector.h"

#include "env/memory.h"

#include <cstdlib>
#include <cstring>

namespace {

// Moves the array into a block of newCap slots; on failure nothing changes.
bool resize_items(vector *v, int newCap) {
    void *fresh = nullptr;
    if (KXI_BytesRealloc(&fresh, static_cast<uint64_t>(newCap) * sizeof(void *), __FILE__, __LINE__) != 0)
        return false;
    int keep = v->length < newCap ? v->length : newCap;
    if (keep > 0) std::memcpy(fresh, v->items, static_cast<size_t>(keep) * sizeof(void *));
    std::free(v->items);
    v->items = static_cast<void **>(fresh);
    v->capacity = newCap;
    return true;
}

} // namespace

extern "C" void **vector_init(vector *v, vector_move_fn on_move) {
    v->items = nullptr;
    v->capacity = 0;
    v->length = 0;
    v->on_move = on_move;
    if (!resize_items(v, 4)) return nullptr;
    return v->items;
}

extern "C" int vector_len(const vector *v) { return v->length; }

extern "C" int vector_add(vector *v, void *element) {
    if (v->length >= v->capacity) {
        int newCap = v->capacity > 0 ? 2 * v->capacity : 4;
        if (!resize_items(v, newCap)) return -1;
    }
    v->items[v->length++] = element;
    return v->length;
}

extern "C" void *vector_get(const vector *v, int index) {
    if (index < 0 || index >= v->length) return nullptr;
    return v->items[index];
}

extern "C" void vector_set(vector *v, int index, void *element) {
    if (index < 0 || index >= v->length) return;
    v->items[index] = element;
}

extern "C" void vector_delete(vector *v, int index) {
    if (index < 0 || index >= v->length) return;
    v->items[index] = nullptr;
    for (int j = index + 1; j < v->length; ++j) {
        v->items[j - 1] = v->items[j];
        if (v->on_move != nullptr) v->on_move(v->items[j - 1], j - 1);
        v->items[j] = nullptr;
    }
    v->length -= 1;
    if (v->length >= 1 && v->length == v->capacity / 4) resize_items(v, v->capacity / 2);
}

extern "C" void vector_clear(vector *v) {
    std::free(v->items);
    v->items = nullptr;
    v->capacity = 0;
    v->length = 0;
}

extern "C" void vector_free(vector **pv) {
    if (pv == nullptr || *pv == nullptr) return;
    vector_clear(*pv);
    std::free(*pv);
    *pv = nullptr;
}
