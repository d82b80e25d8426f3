/* The lookup3 byte and word hashes, and the library's 32- and 64-bit
 * wrappers over them.  Results do not depend on the input's alignment. */
#ifndef KORVA_COMMON_LOOKUP3_H
#define KORVA_COMMON_LOOKUP3_H

#include <stddef.h>
#include <stdint.h>

uint32_t hashword(const uint32_t *k, size_t length, uint32_t initval);
void hashword2(const uint32_t *k, size_t length, uint32_t *pc, uint32_t *pb);
uint32_t hashlittle(const void *key, size_t length, uint32_t initval);
void hashlittle2(const void *key, size_t length, uint32_t *pc, uint32_t *pb);
uint32_t hashbig(const void *key, size_t length, uint32_t initval);

/* hashlittle with the seed 1031. */
uint32_t kxi_hash32(const void *bytes, size_t length);
/* hashlittle2 with seeds 1031 and 19: secondary result high, primary low. */
uint64_t kxi_hash64(const void *bytes, size_t length);
/* The same on the caller's seeds, updated in place; NULL bytes only
 * combines the seeds. */
uint64_t kxi_hash64_u(const void *bytes, size_t length, uint32_t *primary, uint32_t *secondary);

#endif /* KORVA_COMMON_LOOKUP3_H */
