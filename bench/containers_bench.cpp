// Containers and hashes: insert then delete n elements per container (total
// time should grow linearly, times log n for the dictionary), and lookup3
// throughput on aligned and unaligned 1 MB buffers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/dict.h"
#include "common/hash.h"
#include "common/list.h"
#include "common/lookup3.h"

namespace {

int int_cmp(const void *a, const void *b) {
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void BM_DictInsertDelete(benchmark::State &state) {
    const int n = (int)state.range(0);
    std::vector<int> keys(n);
    std::vector<dnode_t> nodes(n);
    for (int i = 0; i < n; i++) keys[i] = (int)((i * 2654435761u) % (unsigned)n);
    for (auto _ : state) {
        dict_t d;
        dict_init(&d, DICTCOUNT_T_MAX, int_cmp);
        dict_allow_dupes(&d);
        for (int i = 0; i < n; i++) dict_insert(&d, dnode_init(&nodes[i], nullptr), &keys[i]);
        for (int i = 0; i < n; i++) dict_delete(&d, &nodes[i]);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DictInsertDelete)->Range(1 << 10, 100000)->Complexity(benchmark::oNLogN);

void BM_ListAppendDelete(benchmark::State &state) {
    const int n = (int)state.range(0);
    std::vector<lnode_t> nodes(n);
    for (auto _ : state) {
        list_t l;
        list_init(&l, LISTCOUNT_T_MAX);
        for (int i = 0; i < n; i++) list_append(&l, lnode_init(&nodes[i], nullptr));
        while (!list_isempty(&l)) list_del_first(&l);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListAppendDelete)->Range(1 << 10, 100000)->Complexity(benchmark::oN);

void BM_HashInsertDelete(benchmark::State &state) {
    const int n = (int)state.range(0);
    std::vector<std::string> keys(n);
    std::vector<hnode_t> nodes(n);
    for (int i = 0; i < n; i++) keys[i] = "key" + std::to_string(i);
    for (auto _ : state) {
        hash_t *h = hash_create(UINT64_MAX, nullptr, nullptr);
        for (int i = 0; i < n; i++) hash_insert(h, hnode_init(&nodes[i], nullptr), keys[i].c_str());
        for (int i = 0; i < n; i++) hash_delete(h, &nodes[i]);
        hash_destroy(h);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_HashInsertDelete)->Range(1 << 10, 100000)->Complexity(benchmark::oN);

void BM_Lookup3(benchmark::State &state) {
    const size_t size = 1 << 20;
    std::vector<unsigned char> buf(size + 8);
    for (size_t i = 0; i < buf.size(); i++) buf[i] = (unsigned char)(i * 31);
    const unsigned char *p = buf.data() + state.range(0);
    for (auto _ : state) benchmark::DoNotOptimize(hashlittle(p, size, 0));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size);
}
BENCHMARK(BM_Lookup3)->Arg(0)->Arg(1)->Arg(3);

} // namespace
