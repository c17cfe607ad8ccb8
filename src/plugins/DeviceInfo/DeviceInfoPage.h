// The device page: the modem's manufacturer, model, firmware revision, IMEI,
// the SIM's IMSI, the network's name and the SIM's own number, as the
// device-service SDK reports them (plain text, selectable with the mouse
// and the keyboard), "unknown" for what the modem does not tell. It follows
// the device manager's deviceChanged and statusChanged signals.
#ifndef CANOPY_DEVICEINFOPAGE_H
#define CANOPY_DEVICEINFOPAGE_H

#include <QList>
#include <QWidget>

class QLabel;

class DeviceInfoPage : public QWidget {
    Q_OBJECT

public:
    explicit DeviceInfoPage(QWidget* parent);

public slots:
    // Reads the facts afresh.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        int info;           // DVKT_INFO_...
        const char* textId; // its caption
        QLabel* caption;
        QLabel* value;
    };
    void addRow(int info, const char* textId, const char* name);
    void follow();
    void retranslate();

    QList<Row> m_rows;
};

#endif
