// The content of the About dialog: the application's icon and name, a text,
// notes in a box of a few lines that scrolls,
// and the web site and support addresses as links, which open with the
// desktop's handler.
#ifndef CANOPY_ABOUTPANE_H
#define CANOPY_ABOUTPANE_H

#include <QWidget>

class AboutPane : public QWidget {
    Q_OBJECT

public:
    explicit AboutPane(const QString& body, QWidget* parent = nullptr);

signals:
    // The OK button.
    void done();
};

#endif
