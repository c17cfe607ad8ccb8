/*
 * Wraps OpenSSL's block coder behind checks of arguments, capacity and alphabet. Both directions
 * work in temporary buffers and copy to the caller's only at the end, so a call that fails leaves
 * out untouched.
 */
#include "Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace {

bool badArguments(const char* in, int inLen, const char* out, int* outLen)
{
    if (in && out && outLen && inLen > 0)
        return false;
    if (outLen)
        *outLen = 0;
    return true;
}

int failed(int* outLen)
{
    *outLen = 0;
    return CL_BASE64_FAILED;
}

bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool allInAlphabet(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (!inAlphabet(text[i]))
            return false;
    }
    return true;
}

// Bytes held by an unpadded text; a lone character after the last whole
// group holds none and makes the text invalid.
long long decodedSize(size_t length)
{
    // Indexed by length % 4: "QUI" has three characters and holds 2 bytes, "QQ" holds 1, and five
    // characters give -1.
    static const int kTail[4] = {0, -1, 1, 2};
    const int tail = kTail[length % 4];
    if (tail < 0)
        return -1;
    return 3LL * static_cast<long long>(length / 4) + tail;
}

// OpenSSL decodes padded groups only: pads a copy, decodes, drops the bytes
// that stand for the padding.
bool decodeUnpadded(const char* in, size_t length, char* out, long long size)
{
    // Six characters are padded to 8 with two "=", OpenSSL decodes them to 6 bytes, and size keeps
    // the first 4.
    const size_t padded = (length + 3) / 4 * 4;
    std::unique_ptr<unsigned char[]> text(new (std::nothrow) unsigned char[padded]);
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[padded / 4 * 3 + 1]);
    if (!text || !bytes)
        return false;
    std::memcpy(text.get(), in, length);
    std::memset(text.get() + length, '=', padded - length);
    if (EVP_DecodeBlock(bytes.get(), text.get(), static_cast<int>(padded)) < 0)
        return false;
    std::memcpy(out, bytes.get(), static_cast<size_t>(size));
    return true;
}

}

int cl_base64Encode(const char* in, int inLen, char* out, int* outLen)
{
    if (badArguments(in, inLen, out, outLen))
        return CL_BASE64_BAD_ARGUMENT;
    // Rounds up to whole groups, so 4 bytes give 2 groups or 8 characters. The long long
    // arithmetic keeps an inLen near INT_MAX from overflowing.
    const long long size = 4LL * ((inLen + 2LL) / 3);
    if (*outLen <= 0 || size > *outLen)
        return CL_BASE64_NO_ROOM;
    // EVP_EncodeBlock also writes a terminating zero; the extra byte takes it, and it is not
    // copied to out.
    std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[size + 1]);
    if (!work)
        return failed(outLen);
    EVP_EncodeBlock(work.get(), reinterpret_cast<const unsigned char*>(in), inLen);
    std::memcpy(out, work.get(), static_cast<size_t>(size));
    *outLen = static_cast<int>(size);
    return CL_BASE64_OK;
}

int cl_base64Decode(const char* in, int inLen, char* out, int* outLen)
{
    if (badArguments(in, inLen, out, outLen))
        return CL_BASE64_BAD_ARGUMENT;
    if (*outLen <= 0)
        return CL_BASE64_NO_ROOM;
    const size_t length = std::strcspn(in, "=");
    const long long size = decodedSize(length);
    // A size of 0 is an empty text, -1 a stray last character. The length limit keeps the padded
    // length within the int that OpenSSL takes. The alphabet check also refuses surrounding
    // whitespace, which EVP_DecodeBlock would skip.
    if (size <= 0 || length > static_cast<size_t>(INT_MAX) - 3 || !allInAlphabet(in, length))
        return failed(outLen);
    if (size > *outLen)
        return CL_BASE64_NO_ROOM;
    if (!decodeUnpadded(in, length, out, size))
        return failed(outLen);
    *outLen = static_cast<int>(size);
    return CL_BASE64_OK;
}
