// The string cipher (Triple DES CBC under a random IV, as upper-case hex) and
// the hash of a device identity string.
#include "CommonUtils.h"

#include "Base64.h"
#include "CryptoText.h"
#include "Log.h"
#include "Sha256.h"

#include <cstring>
#include <string>

namespace {

// Encrypt and Decrypt share one text layout: the first 16 hex digits are the 8-byte IV, the rest
// is the ciphertext. Both hand out arrays made by newText, which the caller owns and returns
// through CryptLocalFree. The identity hash stands apart: it reverses, digests and encodes in
// turn, stops at the first failing step and writes into the caller's own buffer.
const size_t kIvSize = 8;
const size_t kIvHexSize = 2 * kIvSize;
const size_t kMaxImeiSize = 23;
const int kImeiOutCapacity = 256;

// A new zero-filled array holding text up to its first zero byte.
char* newText(const std::string& text)
{
    // The parentheses zero the array, so the copy needs no terminator of its own.
    char* out = new char[text.size() + 1]();
    std::memcpy(out, text.c_str(), std::strlen(text.c_str()));
    return out;
}

// The identity string reversed into a zero-filled 24-byte buffer.
bool reverseImei(const char* imei, char (&reversed)[kMaxImeiSize + 1])
{
    CLOG_DEBUG(Log::crypto, "[Handle_imei_reverse]enter.\n");
    const size_t length = std::strlen(imei);
    if (length > kMaxImeiSize) {
        CLOG_DEBUG(Log::crypto, "[Handle_imei_reverse]out_para_len error.\n");
        return false;
    }
    for (size_t i = 0; i < length; ++i)
        reversed[i] = imei[length - 1 - i];
    CLOG_DEBUG(Log::crypto, "[Handle_imei_reverse]out success.\n");
    return true;
}

}

void CommonUtils::Encrypt(const char* text, const char* key, char*& out)
{
    if (!text || !key) {
        out = newText(std::string());
        return;
    }
    // The IV is drawn anew for each call and stored in front of the ciphertext, because Decrypt
    // needs the same one.
    const std::string iv = GetRandomBytes(static_cast<int>(kIvSize));
    const std::string cipher = des3(text, key, iv, true);
    out = newText(StrToHex(iv + cipher));
}

void CommonUtils::Decrypt(const char* cipherText, const char* key, char*& out)
{
    // The null tests must come before strlen. The length test matters because substr throws when
    // its start lies past the end.
    if (!cipherText || !key || std::strlen(cipherText) < kIvHexSize) {
        out = newText(std::string());
        return;
    }
    const std::string raw = HexToStr(cipherText);
    const std::string plain = des3(raw.substr(kIvSize), key, raw.substr(0, kIvSize), false);
    out = newText(TrimStr(plain, "", ""));
}

void CommonUtils::CryptLocalFree(char* p)
{
    // The array form of delete matches the new[] in newText.
    delete[] p;
}

bool CommonUtils::Handle_IMEI_Hash(const char* imei, char* out)
{
    if (!imei || !out) {
        CLOG_DEBUG(Log::crypto, "[Handle_imei_hash]null para.\n");
        return false;
    }
    char reversed[kMaxImeiSize + 1] = {};
    if (!reverseImei(imei, reversed)) {
        CLOG_DEBUG(Log::crypto, "[Handle_imei_hash]reverse imei failed.\n");
        return false;
    }
    unsigned char digest[SHA256_DIGEST_BYTES];
    if (sha256(reinterpret_cast<const unsigned char*>(reversed), std::strlen(reversed), digest) != 0) {
        CLOG_DEBUG(Log::crypto, "[Handle_imei_hash]hash imei failed.\n");
        return false;
    }
    int capacity = kImeiOutCapacity;
    if (cl_base64Encode(reinterpret_cast<const char*>(digest), SHA256_DIGEST_BYTES, out, &capacity) != CL_BASE64_OK) {
        CLOG_DEBUG(Log::crypto, "[Handle_imei_hash]imei base64 encode error.\n");
        return false;
    }
    CLOG_DEBUG(Log::crypto, "[Handle_imei_hash]get out sucess.\n");
    return true;
}
