// Typed memory helpers: one checked core behind the typed entry points.
#include "env/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kErrMemory = 2001;

#if defined(KORVA_TEST_HOOKS)
std::atomic<uint64_t> g_fail_from{0};   // 0 = injector off
std::atomic<uint64_t> g_alloc_count{0}; // allocations since arming
std::atomic<bool> g_fail_once{false};   // only the armed allocation fails
bool injected_failure() {
    uint64_t k = g_alloc_count.fetch_add(1, std::memory_order_relaxed) + 1;
    uint64_t from = g_fail_from.load(std::memory_order_relaxed);
    if (g_fail_once.load(std::memory_order_relaxed)) return from != 0 && k == from;
    return from != 0 && k >= from;
}
#else
inline bool injected_failure() { return false; }
#endif

// Byte size of n elements of s bytes, or false when it overflows.
bool byte_size(uint64_t n, size_t s, size_t *bytes) {
    if (n == UINT64_MAX || n > SIZE_MAX / s) return false;
    *bytes = static_cast<size_t>(n) * s;
    return true;
}

enum class Form { Zeroed, Plain, Resize };

int allocate(void **p, uint64_t n, size_t s, Form form) {
    if (n == 0) {
        if (form == Form::Resize) std::free(*p);
        *p = nullptr;
        return 0;
    }
    size_t bytes = 0;
    void *block = nullptr;
    bool ok = byte_size(n, s, &bytes) && !injected_failure();
    if (ok) {
        switch (form) {
        case Form::Zeroed: block = std::calloc(static_cast<size_t>(n), s); break;
        case Form::Plain:  block = std::malloc(bytes); break;
        case Form::Resize: block = std::realloc(*p, bytes); break;
        }
    }
    if (block == nullptr) {
        if (form == Form::Resize) std::free(*p);
        *p = nullptr;
        return kErrMemory;
    }
    *p = block;
    return 0;
}

template <class T>
int typed(T **p, uint64_t n, Form form) {
    void *v = static_cast<void *>(*p);
    int rc = allocate(&v, n, sizeof(T), form);
    *p = static_cast<T *>(v);
    return rc;
}

} // namespace

#define KXI_TYPED(name, T, form)                                                    \
    extern "C" int name(T **p, uint64_t n, const char *, int) { return typed<T>(p, n, form); }

KXI_TYPED(CharCalloc, char, Form::Zeroed)
KXI_TYPED(CharMalloc, char, Form::Plain)
KXI_TYPED(CharRealloc, char, Form::Resize)
KXI_TYPED(CharPtrCalloc, char *, Form::Zeroed)
KXI_TYPED(CharPtrMalloc, char *, Form::Plain)
KXI_TYPED(CharPtrRealloc, char *, Form::Resize)
KXI_TYPED(CharPtrPtrMalloc, char **, Form::Plain)
KXI_TYPED(DoubleCalloc, double, Form::Zeroed)
KXI_TYPED(DoubleMalloc, double, Form::Plain)
KXI_TYPED(DoubleRealloc, double, Form::Resize)
KXI_TYPED(DoublePtrMalloc, double *, Form::Plain)
KXI_TYPED(DoublePtrRealloc, double *, Form::Resize)
KXI_TYPED(DoublePtrPtrMalloc, double **, Form::Plain)
KXI_TYPED(IntCalloc, int, Form::Zeroed)
KXI_TYPED(IntMalloc, int, Form::Plain)
KXI_TYPED(IntRealloc, int, Form::Resize)
KXI_TYPED(KXIIntPtrCalloc, int *, Form::Zeroed)
KXI_TYPED(KXIIntPtrMalloc, int *, Form::Plain)
KXI_TYPED(KXIIntPtrRealloc, int *, Form::Resize)
KXI_TYPED(IntPtrMalloc, int *, Form::Plain)
KXI_TYPED(IntPtrRealloc, int *, Form::Resize)
KXI_TYPED(IntPtrPtrMalloc, int **, Form::Plain)

extern "C" int KXI_BytesCalloc(void **p, uint64_t n, const char *, int) {
    return allocate(p, n, 1, Form::Zeroed);
}
extern "C" int KXI_BytesRealloc(void **p, uint64_t n, const char *, int) {
    return allocate(p, n, 1, Form::Resize);
}
extern "C" void KXI_Free(void *pp) {
    void **p = static_cast<void **>(pp);
    if (p == nullptr) return;
    std::free(*p);
    *p = nullptr;
}

extern "C" int PACharPtrRealloc(char ***arr, char *pool, uint64_t len, uint64_t count,
                                const char *file, int line) {
    if (count == 0) {
        std::free(*arr);
        *arr = nullptr;
        return 0;
    }
    if (*arr == nullptr) return CharPtrMalloc(arr, count, file, line);
    char **fresh = nullptr;
    if (CharPtrMalloc(&fresh, count, file, line) != 0) return kErrMemory;
    char **old = *arr;
    fresh[0] = pool;
    uint64_t keep = count < len ? count : len;
    for (uint64_t i = 1; i < keep; ++i) fresh[i] = pool + (old[i] - old[0]);
    std::free(old);
    *arr = fresh;
    return 0;
}

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_fail_alloc_from(uint64_t k) {
    g_alloc_count.store(0);
    g_fail_once.store(false);
    g_fail_from.store(k);
}
extern "C" void kxi_test_fail_alloc_at(uint64_t k) {
    g_alloc_count.store(0);
    g_fail_once.store(true);
    g_fail_from.store(k);
}
extern "C" uint64_t kxi_test_alloc_count(void) { return g_alloc_count.load(); }
#endif
