// The string cipher on 1 KB and SHA-256 on 1 MB, each beside the direct
// OpenSSL EVP call on the same data in the same run.
#include "CommonUtils.h"
#include "CryptoText.h"
#include "Sha256.h"

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The library's cipher and digest run on the same amounts of data as their direct EVP
// counterparts, and both sides report bytes processed, so their throughput can be compared. text1k
// supplies the plain text and kKey the key for both ciphers. Inputs, including the ciphertext to
// be decrypted, are prepared before the timed loops.
const int kTextSize = 1024;
const size_t kDigestInput = 1024 * 1024;
// Triple DES takes three 8-byte keys, hence 24 characters; the closing zero lets the same array
// serve as a C string.
const char kKey[] = "0123456789abcdefghijklmn";  // 24 bytes

std::string text1k()
{
    std::string s;
    // Letters only: a zero byte would end the text early where it is passed as a C string.
    for (int i = 0; i < kTextSize; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

const unsigned char* u8(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// One EVP Triple DES CBC pass, set up and torn down as the string cipher is.
void evpCipher(const std::string& in, const std::string& iv, std::vector<unsigned char>& out, int encrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey), u8(iv),
                      encrypt);
    // Without padding the input must be a whole number of 8-byte blocks: 1,024 bytes are 128
    // blocks and give 1,024 bytes out. With padding on, encryption would add a ninth-bit-free
    // extra block of 8 bytes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, u8(in), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
}

void BM_Encrypt1K(benchmark::State& state)
{
    const std::string text = text1k();
    for (auto _ : state) {
        char* out = nullptr;
        CommonUtils::Encrypt(text.c_str(), kKey, out);
        benchmark::DoNotOptimize(out);
        // The result is released in each pass, so its release is part of the measured time.
        CommonUtils::CryptLocalFree(out);
    }
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

void BM_EvpEncrypt1K(benchmark::State& state)
{
    const std::string text = text1k();
    const std::string iv = "01234567";
    // One spare block beyond the text, as EVP may ask for up to a block more than the input.
    std::vector<unsigned char> out(kTextSize + 8);
    for (auto _ : state) {
        evpCipher(text, iv, out, 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

void BM_Decrypt1K(benchmark::State& state)
{
    char* cipher = nullptr;
    // Encrypted once, outside the loop, with the key the loop decrypts with.
    CommonUtils::Encrypt(text1k().c_str(), kKey, cipher);
    for (auto _ : state) {
        char* out = nullptr;
        CommonUtils::Decrypt(cipher, kKey, out);
        benchmark::DoNotOptimize(out);
        CommonUtils::CryptLocalFree(out);
    }
    CommonUtils::CryptLocalFree(cipher);
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

void BM_EvpDecrypt1K(benchmark::State& state)
{
    const std::string iv = "01234567";
    // Must use the key and start vector that evpCipher is given below, or the pass would not
    // restore the text.
    const std::string cipher = des3(text1k(), kKey, iv, true);
    std::vector<unsigned char> out(kTextSize + 8);
    for (auto _ : state) {
        evpCipher(cipher, iv, out, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kTextSize);
}

void BM_Sha256_1M(benchmark::State& state)
{
    const std::vector<unsigned char> data(kDigestInput, 0x5a);
    unsigned char digest[SHA256_DIGEST_BYTES];
    for (auto _ : state) {
        sha256(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    // The cast keeps the product signed, as kDigestInput is an unsigned size_t.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDigestInput));
}

void BM_EvpSha256_1M(benchmark::State& state)
{
    const std::vector<unsigned char> data(kDigestInput, 0x5a);
    // Room for the largest digest EVP knows; SHA-256 fills 32 bytes of it.
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, nullptr, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDigestInput));
}

}

BENCHMARK(BM_Encrypt1K);
BENCHMARK(BM_EvpEncrypt1K);
BENCHMARK(BM_Decrypt1K);
BENCHMARK(BM_EvpDecrypt1K);
BENCHMARK(BM_Sha256_1M);
BENCHMARK(BM_EvpSha256_1M);

BENCHMARK_MAIN();
