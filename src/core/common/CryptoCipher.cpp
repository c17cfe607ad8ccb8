/*
 * Runs Triple DES through OpenSSL, either on single blocks with key schedules the caller holds, or
 * on a CBC stream whose context holds the schedules and the chaining block. Both ways rely on
 * des3_key_setup having filled the schedules first. A stream goes from crypto_cipher_init through
 * its encrypt or decrypt calls to crypto_cipher_deinit. Its two directions share one chaining
 * block, so a context should serve one direction only.
 */
#include "CryptoCipher.h"

// The record types of the exported interface are plain structs with no
// release call, which the allocation-free DES calls fit; they are deprecated
// in OpenSSL 3 but remain in libcrypto.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <cstring>
#include <new>

// The public record stores the schedules as raw bytes that are reinterpreted as OpenSSL's type, so
// a differing size or a stricter alignment must stop the build.
static_assert(sizeof(DES_key_schedule) == sizeof(des3_key_s::schedule[0]), "DES schedule size");
static_assert(alignof(DES_key_schedule) <= 8, "DES schedule alignment");

struct crypto_cipher {
    int alg;
    des3_key_s key;
    DES_cblock cbc;
};

namespace {

// The const is cast away because OpenSSL's DES calls take non-const schedule pointers, though they
// only read them.
DES_key_schedule* schedule(const des3_key_s* key, int i)
{
    return reinterpret_cast<DES_key_schedule*>(const_cast<unsigned char*>(key->schedule[i]));
}

void des3Block(const unsigned char* in, const des3_key_s* key, unsigned char* out, int direction)
{
    // Working on a local copy lets in and out be the same buffer.
    DES_cblock block;
    std::memcpy(block, in, sizeof block);
    DES_ecb3_encrypt(&block, &block, schedule(key, 0), schedule(key, 1), schedule(key, 2), direction);
    std::memcpy(out, block, sizeof block);
}

int cbc(crypto_cipher* ctx, const unsigned char* in, unsigned char* out, size_t len, int direction)
{
    if (!ctx || ctx->alg != CRYPTO_CIPHER_ALG_3DES || len % 8 != 0)
        return -1;
    // Tested before the buffers, so an empty call succeeds even with null pointers.
    if (len == 0)
        return 0;
    if (!in || !out)
        return -1;
    // OpenSSL writes the last cipher block back to ctx->cbc, so a call with 16 bytes followed by
    // one with 8 gives the same output as one call with 24.
    DES_ede3_cbc_encrypt(in, out, static_cast<long>(len), schedule(&ctx->key, 0), schedule(&ctx->key, 1),
                         schedule(&ctx->key, 2), &ctx->cbc, direction);
    return 0;
}

}

void des3_key_setup(const unsigned char* key, des3_key_s* dkey)
{
    if (!key || !dkey)
        return;
    for (int i = 0; i < 3; ++i) {
        DES_cblock part;
        std::memcpy(part, key + 8 * i, sizeof part);
        // The unchecked call tests neither parity nor weak keys, so it takes whatever bytes are
        // given. Placement new creates the schedule object inside the raw bytes.
        DES_set_key_unchecked(&part, new (dkey->schedule[i]) DES_key_schedule);
    }
}

void des3_encrypt(const unsigned char* plain, const des3_key_s* key, unsigned char* crypt)
{
    if (plain && key && crypt)
        des3Block(plain, key, crypt, DES_ENCRYPT);
}

void des3_decrypt(const unsigned char* crypt, const des3_key_s* key, unsigned char* plain)
{
    if (crypt && key && plain)
        des3Block(crypt, key, plain, DES_DECRYPT);
}

crypto_cipher* crypto_cipher_init(int alg, const unsigned char* iv, const unsigned char* key, size_t keyLen)
{
    if (alg != CRYPTO_CIPHER_ALG_3DES || keyLen != 24 || !iv || !key)
        return nullptr;
    crypto_cipher* ctx = new (std::nothrow) crypto_cipher;
    if (!ctx)
        return nullptr;
    ctx->alg = alg;
    des3_key_setup(key, &ctx->key);
    std::memcpy(ctx->cbc, iv, sizeof ctx->cbc);
    return ctx;
}

int crypto_cipher_encrypt(crypto_cipher* ctx, const unsigned char* plain, unsigned char* crypt, size_t len)
{
    return cbc(ctx, plain, crypt, len, DES_ENCRYPT);
}

int crypto_cipher_decrypt(crypto_cipher* ctx, const unsigned char* crypt, unsigned char* plain, size_t len)
{
    return cbc(ctx, crypt, plain, len, DES_DECRYPT);
}

void crypto_cipher_deinit(crypto_cipher* ctx)
{
    delete ctx;
}
