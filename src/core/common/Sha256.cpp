#include "Sha256.h"

// The incremental state is a plain struct with no release call, which the
// allocation-free SHA256_* calls fit; they are deprecated in OpenSSL 3 but
// remain in libcrypto.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <new>

static_assert(sizeof(SHA256_CTX) <= sizeof(sha256_state::opaque), "SHA-256 state size");
static_assert(alignof(SHA256_CTX) <= 8, "SHA-256 state alignment");

namespace {

SHA256_CTX* context(sha256_state* state)
{
    return reinterpret_cast<SHA256_CTX*>(state->opaque);
}

}

void Sha256_Init(sha256_state* state)
{
    if (state)
        SHA256_Init(new (state->opaque) SHA256_CTX);
}

void Sha256_Update(sha256_state* state, const unsigned char* data, size_t len)
{
    if (state && data && len > 0)
        SHA256_Update(context(state), data, len);
}

void Sha256_Final(sha256_state* state, unsigned char* digest32)
{
    if (!state || !digest32)
        return;
    SHA256_Final(digest32, context(state));
    SHA256_Init(context(state));
}

int sha256(const unsigned char* data, size_t len, unsigned char* digest32)
{
    if (!digest32 || !data || len == 0)
        return -1;
    SHA256(data, len, digest32);
    return 0;
}
