// SHA-256 (FIPS 180-4) with plain C names for plug-ins; OpenSSL does the work.
#ifndef CANOPY_SHA256_H
#define CANOPY_SHA256_H

#include "CoreExport.h"

#include <cstddef>

enum { SHA256_DIGEST_BYTES = 32 };

// State of an incremental digest; needs no release.
struct sha256_state {
    alignas(8) unsigned char opaque[128];
};

extern "C" {

CORE_EXPORT void Sha256_Init(struct sha256_state* state);
CORE_EXPORT void Sha256_Update(struct sha256_state* state, const unsigned char* data, size_t len);
// Writes the 32-byte digest and resets the state to the initial values.
CORE_EXPORT void Sha256_Final(struct sha256_state* state, unsigned char* digest32);
// 0 on success; -1 for a null digest pointer, null data or len 0.
CORE_EXPORT int sha256(const unsigned char* data, size_t len, unsigned char* digest32);
}

#endif
