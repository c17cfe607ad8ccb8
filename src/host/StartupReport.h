// Ends the start-up profile at the first paint of the main window: marks
// the paint, writes the table to the log and, when asked, to standard
// output.
#ifndef CANOPY_STARTUPREPORT_H
#define CANOPY_STARTUPREPORT_H

#include "FirstPaint.h"

#include <QObject>

class StartupReport : public QObject {
    Q_OBJECT

public:
    // Create before the framework starts, so that no paint is missed.
    explicit StartupReport(bool bPrint, QObject* parent = nullptr);

private:
    void report();

    FirstPaint m_firstPaint;
    bool m_bPrint;
};

#endif
