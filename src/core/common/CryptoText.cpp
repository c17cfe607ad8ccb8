/*
 * Applies the block cipher to whole strings and supplies the hexadecimal, trimming and random-byte
 * helpers. For each call des3() fits key, IV and data to size, opens a fresh cipher context, runs
 * it once and frees it, so no chaining carries over between calls. The functions share only
 * constants and a digit table built at compile time.
 */
#include "CryptoText.h"

#include "CryptoCipher.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const size_t kKeySize = 24;
const size_t kBlockSize = 8;
const int kMaxRandomBytes = 128;
const char kWhitespace[] = " \t\r\n";

// Digit values by character, -1 for a character that is no hex digit.
struct HexTable {
    signed char value[256];
    constexpr HexTable()
        : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = -1;
        for (int d = 0; d < 10; ++d)
            value['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d) {
            value['A' + d] = static_cast<signed char>(10 + d);
            value['a' + d] = static_cast<signed char>(10 + d);
        }
    }
};
constexpr HexTable kHex;

int hexValue(char c)
{
    // char may be signed: without the cast a byte such as 0xE9 would index the table at -23.
    return kHex.value[static_cast<unsigned char>(c)];
}

const unsigned char* bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

}

std::string des3(const std::string& data, const std::string& key, const std::string& iv, bool encrypt)
{
    std::string k = key;
    k.resize(kKeySize, '\0');
    std::string v = iv;
    v.resize(kBlockSize, '\0');
    std::string padded = data;
    // Rounds up to whole blocks: 13 bytes give (13 + 7) / 8 * 8 = 16, while 16 stay 16 and empty
    // data stays empty.
    padded.resize((data.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');

    crypto_cipher* ctx = crypto_cipher_init(CRYPTO_CIPHER_ALG_3DES, bytes(v), bytes(k), kKeySize);
    if (!ctx)
        return std::string();
    std::string out(padded.size(), '\0');
    unsigned char* target = reinterpret_cast<unsigned char*>(&out[0]);
    const int rc = encrypt ? crypto_cipher_encrypt(ctx, bytes(padded), target, padded.size())
                           : crypto_cipher_decrypt(ctx, bytes(padded), target, padded.size());
    crypto_cipher_deinit(ctx);
    // Empty data also gives an empty string, so a caller can read an empty result as failure only
    // when data was not empty.
    return rc == 0 ? out : std::string();
}

std::string StrToHex(const std::string& s)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 0x0F];
    }
    return out;
}

std::string HexToStr(const std::string& h)
{
    std::string out((h.size() + 1) / 2, '\0');
    for (size_t i = 0; i < h.size(); ++i) {
        const int v = hexValue(h[i]);
        if (v < 0)
            continue;
        // Even positions fill the high nibble and odd ones the low: "4F" gives 0x40, then 0x40 |
        // 0x0F = 0x4F. A skipped character still uses up its position, so later digits keep their
        // places.
        out[i / 2] = static_cast<char>(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

std::string TrimStr(const std::string& s, const char* left, const char* right)
{
    const size_t first = s.find_first_not_of(left ? left : kWhitespace);
    if (first == std::string::npos)
        return std::string();
    // Zero bytes are cut separately because a zero-terminated set cannot contain them. For "ab"
    // followed by a space and two zero bytes, end is 2 (the space) and last becomes 1, leaving
    // "ab".
    const size_t end = s.find_last_not_of('\0');
    if (end == std::string::npos)
        return std::string();
    const size_t last = s.find_last_not_of(right ? right : kWhitespace, end);
    // With different sets the two cuts can cross: "ab" with left "a" and right "b" gives first 1
    // and last 0. Without this test the length below would be wrong.
    if (last == std::string::npos || last < first)
        return std::string();
    return s.substr(first, last - first + 1);
}

std::string GetRandomBytes(int count)
{
    const int n = std::clamp(count, 0, kMaxRandomBytes);
    // Random data comes in 4-byte words, rounded up: n = 5 fills two words and uses 5 of their 8
    // bytes. The maximum of 128 fills the array's 32 words exactly.
    quint32 words[kMaxRandomBytes / 4];
    QRandomGenerator::system()->fillRange(words, (n + 3) / 4);
    return std::string(reinterpret_cast<const char*>(words), static_cast<size_t>(n));
}
