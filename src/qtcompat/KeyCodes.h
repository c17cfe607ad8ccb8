// A key with its modifiers as the one int that QKeySequence(int) takes and
// the language files' shortcuts are summed into: Qt 6 combines
// Qt::CTRL | Qt::Key_O into a QKeyCombination, Qt 5 into that int.
#ifndef CANOPY_QTCOMPAT_KEYCODES_H
#define CANOPY_QTCOMPAT_KEYCODES_H

#include <QKeySequence>
#include <QtGlobal>

class KeyCodes {
public:
    KeyCodes() = delete;

    // combined(Qt::CTRL | Qt::SHIFT | Qt::Key_N)
    template <typename Combination>
    static int combined(Combination keys)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return QKeyCombination(keys).toCombined();
#else
        return int(keys);
#endif
    }
};

#endif
