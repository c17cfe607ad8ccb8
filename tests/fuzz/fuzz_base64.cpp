// The Base64 pair on any bytes: encoding into a buffer of exactly the size
// it needs and decoding that into one of exactly the input's size gives the
// input back; any text decodes into a buffer of the size it announces
// without writing past it.
#include "Base64.h"
#include "FuzzApp.h"

#include <cstring>
#include <vector>

namespace {

void checkRoundTrip(const char* in, int size)
{
    int encodedSize = 4 * ((size + 2) / 3);
    std::vector<char> encoded(size_t(encodedSize) + 1, '\0');
    FUZZ_CHECK(cl_base64Encode(in, size, encoded.data(), &encodedSize) == CL_BASE64_OK, "%d bytes did not encode", size);
    FUZZ_CHECK(encodedSize == 4 * ((size + 2) / 3), "%d bytes encoded to %d characters", size, encodedSize);
    std::vector<char> decoded(static_cast<size_t>(size));
    int decodedSize = size;
    FUZZ_CHECK(cl_base64Decode(encoded.data(), encodedSize, decoded.data(), &decodedSize) == CL_BASE64_OK,
               "the encoding of %d bytes did not decode", size);
    FUZZ_CHECK(decodedSize == size && std::memcmp(decoded.data(), in, size_t(size)) == 0,
               "%d bytes came back as %d others", size, decodedSize);
}

void checkDecode(const char* in, int size)
{
    const std::string text(in, size_t(size));  // zero-terminated, up to its first zero
    int capacity = int(text.size()) * 3 / 4 + 1;
    std::vector<char> out(static_cast<size_t>(capacity));
    const int result = cl_base64Decode(text.c_str(), size, out.data(), &capacity);
    FUZZ_CHECK(result == CL_BASE64_OK || capacity == 0 || result == CL_BASE64_NO_ROOM, "result %d with %d bytes",
               result, capacity);
    FUZZ_CHECK(capacity <= int(out.size()), "%d bytes written into %zu", capacity, out.size());
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;
    const char* in = reinterpret_cast<const char*>(data);
    checkRoundTrip(in, int(size));
    checkDecode(in, int(size));
    return 0;
}
