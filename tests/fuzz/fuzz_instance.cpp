// The line a second start of canopy sends to the running one, and the line
// that comes back (InstanceProtocol), as the running canopy and the second
// start read them: at most one line's length, without its line end. A
// screenshot request or answer read from any bytes comes back as read from
// the line that names it.
#include "FuzzApp.h"
#include "InstanceProtocol.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line = fuzz::bytes(data, size).left(InstanceProtocol::kMaxLine).trimmed();
    QString file;
    if (InstanceProtocol::parseRequest(line, &file) == InstanceProtocol::TakeScreenshot) {
        QString again;
        const QByteArray written = InstanceProtocol::requestLine(InstanceProtocol::TakeScreenshot, file).trimmed();
        FUZZ_CHECK(InstanceProtocol::parseRequest(written, &again) == InstanceProtocol::TakeScreenshot && again == file,
                   "the screenshot request of %s does not come back", line.constData());
    }
    int result = 0;
    const InstanceProtocol::Answer answer = InstanceProtocol::parseAnswer(line, &result);
    if (answer != InstanceProtocol::BadAnswer) {
        int again = 0;
        const QByteArray written = InstanceProtocol::answerLine(answer, result).trimmed();
        FUZZ_CHECK(InstanceProtocol::parseAnswer(written, &again) == answer && again == result,
                   "the answer %s does not come back", line.constData());
    }
    return 0;
}
