/*
 * Passes the parent on to QThread, so that parent deletes the sleeper.
 */
#include "sleeper.h"

sleeper::sleeper(QObject* parent)
    : QThread(parent)
{
}
