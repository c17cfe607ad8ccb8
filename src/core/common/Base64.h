// Base64 (RFC 4648 section 4: "+", "/", "=" padding, no line breaks) with
// plain C names for plug-ins.
#ifndef CANOPY_BASE64_H
#define CANOPY_BASE64_H

#include "CoreExport.h"

// Results of cl_base64Encode and cl_base64Decode.
enum {
    CL_BASE64_OK = 0,           // *outLen = the number of bytes written
    CL_BASE64_BAD_ARGUMENT = 1, // a null argument or inLen 0; *outLen = 0
    CL_BASE64_NO_ROOM = 6,      // the capacity at *outLen is 0 or too small; nothing written
    CL_BASE64_FAILED = -1       // no memory, or nothing decodable; *outLen = 0
};

extern "C" {

// Writes 4 * ceil(inLen / 3) characters, no terminating zero. *outLen is the
// capacity of out on entry.
CORE_EXPORT int cl_base64Encode(const char* in, int inLen, char* out, int* outLen);
// Reads in as a zero-terminated text up to its first "=" (inLen only has to
// be non-zero) and writes the bytes, no terminating zero. A character outside
// the alphabet, or a text that holds no whole byte, gives CL_BASE64_FAILED.
CORE_EXPORT int cl_base64Decode(const char* in, int inLen, char* out, int* outLen);
}

#endif
