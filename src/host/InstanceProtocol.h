// What a second start of canopy asks of the one that runs for the same user
// data, and the answer, each one line on the instance socket:
//   request  "raise", or "screenshot <file>" with the picture's full path
//            percent-encoded;
//   answer   "raised"; "starting" (no window yet: it comes up by itself);
//            "screenshot <Screenshot's result>".
#ifndef CANOPY_INSTANCEPROTOCOL_H
#define CANOPY_INSTANCEPROTOCOL_H

#include <QByteArray>
#include <QString>

class InstanceProtocol {
public:
    enum Request { BadRequest, Raise, TakeScreenshot };
    enum Answer { BadAnswer, Raised, Starting, ScreenshotTaken };

    // A line is no longer; a longer one is no request or answer.
    static const int kMaxLine = 8192;

    static QByteArray requestLine(Request request, const QString& file = QString());
    // The request of a line (without its line end); *file for a screenshot.
    static Request parseRequest(const QByteArray& line, QString* file);

    static QByteArray answerLine(Answer answer, int result = 0);
    // The answer of a line; *result for a screenshot.
    static Answer parseAnswer(const QByteArray& line, int* result);
};

#endif
