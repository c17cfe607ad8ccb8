// The dialog of every secondary window. When the main frame service asks for
// custom chrome the dialog is frameless: a frame, the framework's title bar
// across the top, rounded top corners and one main widget inside the frame.
// Otherwise it is an ordinary decorated dialog holding the same main widget.
#ifndef CANOPY_EXTENDDIALOG_H
#define CANOPY_EXTENDDIALOG_H

#include "CoreExport.h"

#include <QDialog>
#include <QSize>

class QFrame;
class QLayout;
class QRegion;
class TitleBar;

// Kinds of dialog content; other values behave like WIDGET_NORMAL.
enum enWidgetType {
    WIDGET_NORMAL = 0,
    // Centred on every show; without custom chrome fixed to the main widget's size.
    WIDGET_MESSAGEBOX = 4,
    // Without custom chrome fixed to the main widget's size when shown.
    WIDGET_FIXEDSIZE = 16,
    // Never custom chrome; setWindowFlags passes the flags through unchanged.
    WIDGET_SYSTEMCHROME = 32
};

class CORE_EXPORT ExtendDialog : public QDialog {
    Q_OBJECT

public:
    ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type);
    ~ExtendDialog() override;

    void AddMainWidget(QWidget* w);
    QWidget* GetMainWidget();
    QWidget* GetTileBar();
    bool IsCusTitle();
    bool setTtileBar(Qt::WindowFlags flags);
    // Greys the title bar's close button; while disabled neither Escape nor
    // a close request from the window system (Alt+F4) closes the dialog.
    // Needs the title bar.
    void EnableCloseButton(bool enable);

    // Chrome-aware versions of QWidget's (not virtual there).
    void setWindowTitle(const QString& title);
    void setWindowFlags(Qt::WindowFlags flags);
    void setLayout(QLayout* layout);

    void getFrameValue();
    void getCornerRegion(QRegion& left, QRegion& right);

    // Hiding the dialog that has the keyboard hands it to the window the
    // dialog belongs to.
    void setVisible(bool visible) override;

public slots:
    void changeSize(QSize widgetSize);

signals:
    void dlgCloseEvent();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QFrame* m_pFrame = nullptr;
    TitleBar* m_pTitleBar = nullptr;
    QWidget* m_pMainWidget = nullptr;
    enWidgetType m_enType;
    bool m_bCloseEnabled = true;
    bool m_bCusTitle = false;
    int m_nTitleHeight = 29;
    int m_nFrameWidth = 3;
    bool m_bCentreOnResize = true;
};

#endif
