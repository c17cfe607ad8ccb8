// Byte-string helpers of the string cipher: Triple DES CBC over a whole
// string, hexadecimal text, trimming and random bytes.
#ifndef CANOPY_CRYPTOTEXT_H
#define CANOPY_CRYPTOTEXT_H

#include "CoreExport.h"

#include <string>

// Triple DES CBC of data zero-padded to a multiple of 8; the key is cut or
// zero-padded to 24 bytes, the IV to 8. Empty on failure. Decryption keeps
// the zero padding.
CORE_EXPORT std::string des3(const std::string& data, const std::string& key, const std::string& iv, bool encrypt);
// Each byte as two upper-case hexadecimal digits.
CORE_EXPORT std::string StrToHex(const std::string& s);
// Two digits per byte, either case; any other character leaves a zero nibble,
// and an odd length a zero low nibble in the last byte.
CORE_EXPORT std::string HexToStr(const std::string& h);
// Cuts characters in left from the front and in right from the back; a null
// set is " \t\r\n". Trailing zero bytes always go.
CORE_EXPORT std::string TrimStr(const std::string& s, const char* left, const char* right);
// count (clamped to 0..128) bytes from the operating system's cryptographic
// random source.
CORE_EXPORT std::string GetRandomBytes(int count);

#endif
