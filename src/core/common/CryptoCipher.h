// Triple DES (three keys, encrypt-decrypt-encrypt) on single blocks and in
// CBC mode, with plain C names for plug-ins. The DES work is OpenSSL's.
#ifndef CANOPY_CRYPTOCIPHER_H
#define CANOPY_CRYPTOCIPHER_H

#include "CoreExport.h"

#include <cstddef>

// The algorithm number of Triple DES, the only one the cipher context takes.
enum { CRYPTO_CIPHER_ALG_3DES = 2 };

// Key schedules of a 24-byte key K1 K2 K3. A DES schedule serves both
// directions, so the record holds the three schedules once.
struct des3_key_s {
    alignas(8) unsigned char schedule[3][128];
};

// One CBC stream: algorithm, key schedules and the current chaining block.
struct crypto_cipher;

extern "C" {

CORE_EXPORT void des3_key_setup(const unsigned char* key, struct des3_key_s* dkey);
// One 8-byte block: C = E_K3(D_K2(E_K1(P))) and its inverse.
CORE_EXPORT void des3_encrypt(const unsigned char* plain, const struct des3_key_s* key, unsigned char* crypt);
CORE_EXPORT void des3_decrypt(const unsigned char* crypt, const struct des3_key_s* key, unsigned char* plain);

// Null unless alg is 2 and keyLen 24 (or when memory runs out); iv is 8 bytes.
CORE_EXPORT struct crypto_cipher* crypto_cipher_init(int alg, const unsigned char* iv, const unsigned char* key,
                                                     size_t keyLen);
// Whole blocks in CBC mode; the chaining block carries over to the next call.
// 0 on success, -1 for another algorithm or a length not a multiple of 8.
CORE_EXPORT int crypto_cipher_encrypt(struct crypto_cipher* ctx, const unsigned char* plain, unsigned char* crypt,
                                      size_t len);
CORE_EXPORT int crypto_cipher_decrypt(struct crypto_cipher* ctx, const unsigned char* crypt, unsigned char* plain,
                                      size_t len);
CORE_EXPORT void crypto_cipher_deinit(struct crypto_cipher* ctx);
}

#endif
