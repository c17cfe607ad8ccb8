// CommonUtils::Decrypt of any text under any key (the input up to its first
// zero byte is the key, the rest the text), and Encrypt then Decrypt of the
// text as plaintext, which must give it back.
#include "CommonUtils.h"
#include "FuzzApp.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string key = input.substr(0, zero);
    const std::string text = zero == std::string::npos ? std::string() : input.substr(zero + 1);

    char* plain = nullptr;
    CommonUtils::Decrypt(text.c_str(), key.c_str(), plain);
    FUZZ_CHECK(plain, "Decrypt gave no buffer");
    CommonUtils::CryptLocalFree(plain);

    char* cipher = nullptr;
    CommonUtils::Encrypt(text.c_str(), key.c_str(), cipher);
    char* back = nullptr;
    CommonUtils::Decrypt(cipher, key.c_str(), back);
    FUZZ_CHECK(std::strcmp(back, text.c_str()) == 0, "%s came back as %s under %s", text.c_str(), back, key.c_str());
    CommonUtils::CryptLocalFree(cipher);
    CommonUtils::CryptLocalFree(back);
    return 0;
}
