// HexToStr on any text: one byte per two characters (a last odd one makes
// a byte of its own), and back through StrToHex a text of hex digits comes
// out as written, upper-cased.
#include "CryptoText.h"
#include "FuzzApp.h"

#include <algorithm>
#include <cctype>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string hex(reinterpret_cast<const char*>(data), size);
    const std::string bytes = HexToStr(hex);
    FUZZ_CHECK(bytes.size() == (size + 1) / 2, "%zu bytes from %zu characters", bytes.size(), size);
    const bool allHex = std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (allHex && size % 2 == 0) {
        std::string upper = hex;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
        FUZZ_CHECK(StrToHex(bytes) == upper, "%s does not come back", hex.c_str());
    }
    return 0;
}
