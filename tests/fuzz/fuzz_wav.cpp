// The sound module's WAV header reader: any bytes give either no format or
// one whose samples lie inside the file in whole frames of a layout a sound
// output takes, whatever the file's size beyond the bytes read.
#include "FuzzApp.h"
#include "WavFile.h"

namespace {

int sampleBytes(WavFormat::Encoding encoding)
{
    switch (encoding) {
    case WavFormat::Unsigned8:
    case WavFormat::ALaw:
    case WavFormat::MuLaw:
        return 1;
    case WavFormat::Signed16:
        return 2;
    case WavFormat::Signed24:
        return 3;
    case WavFormat::Signed32:
    case WavFormat::Float32:
        return 4;
    }
    return 0;
}

void check(const QByteArray& head, qint64 fileBytes)
{
    WavFormat format;
    if (!WavFile::Parse(head, fileBytes, &format))
        return;
    FUZZ_CHECK(format.channels >= 1 && format.channels <= WavFile::kMaxChannels, "%d channels", format.channels);
    FUZZ_CHECK(format.rate >= 1 && format.rate <= WavFile::kMaxRate, "a rate of %u", format.rate);
    FUZZ_CHECK(format.frameBytes == format.channels * sampleBytes(format.encoding), "frames of %d bytes",
               format.frameBytes);
    FUZZ_CHECK(format.dataOffset >= 12 && format.dataOffset <= qMin<qint64>(head.size(), fileBytes),
               "samples from %lld", format.dataOffset);
    FUZZ_CHECK(format.dataBytes >= 0 && format.dataOffset + format.dataBytes <= fileBytes,
               "%lld bytes of samples from %lld in a file of %lld", format.dataBytes, format.dataOffset, fileBytes);
    FUZZ_CHECK(format.dataBytes % format.frameBytes == 0, "%lld bytes of samples", format.dataBytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size).left(WavFile::kHeadBytes);
    // The whole file; only its head read from a longer one; a file shorter
    // than the bytes given.
    check(bytes, bytes.size());
    check(bytes, qint64(bytes.size()) + 1000000);
    check(bytes, bytes.size() / 2);
    return 0;
}
