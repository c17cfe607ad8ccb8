// Static helpers shared by the core library and every plug-in.
#ifndef CANOPY_COMMONUTILS_H
#define CANOPY_COMMONUTILS_H

#include "CoreExport.h"
#include "ICallUIPlugin.h"
#include "Log.h"
#include "TagUnits.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class IDeviceMgr;
class ILayout;
class QAbstractButton;
class QDialog;
class QLabel;
class QPushButton;
class QThread;
class QWidget;

// Whether the menu builder adds the first separator after a menu's search entry.
CORE_EXPORT extern bool gSeparator;

class CORE_EXPORT CommonUtils {
public:
    // Settings store (through the device-service SDK).
    static QString GetSettings(QString section, QString key);
    static bool SetSettings(QString section, QString key, QString value);

    // Process-wide flags, used from the GUI thread only.
    static bool IsShuttingDown();
    static void SetShutDownFlag();
    static void ResetShutDownFlag();
    static bool IsMiniMode();
    static void SetMiniModeFlag();
    static void ResetMiniModeFlag();
    static int GetFrameStyle();
    static void SetFrameStyle(int style);
    static bool GetSMSSeperatorConfigValue();
    static void SetSMSSeperatorConfigValue(bool value);

    // Folder of the running executable, without trailing separator, or the
    // folder SetPluginLibraryPath gave.
    static QString GetPluginLibraryPath();
    // For a tool that checks another installation with the readers of this
    // library: the folder GetPluginLibraryPath answers from now on (empty:
    // the executable's again). Call it before any reader runs.
    static void SetPluginLibraryPath(const QString& folder);
    // Quits the thread, waits up to unMaxWait seconds, then terminates it and
    // waits 2 s more; a thread still running after that is left running.
    static void WaitForThreadToStop(QThread* thread, unsigned int unMaxWait);
    // Splits a parameter line at spaces; double quotes group words.
    static QStringList GetParamList(QString parameters);

    // Worker-thread registry: every plug-in worker thread reports its start
    // and its end; the shutdown wait is bounded over the process's life.
    static void ThreadCountInc(QString owner, QString thread);
    static int ThreadCountDec(QString owner, QString thread);
    static void WaitThreadsStop();

    // Look-ups of well-known plug-ins through the container; all find
    // nothing before the container exists.
    static bool IsPluginAvailable(QString strPluginClsid);
    static ILayout* GetLayoutPlugin();
    static IDeviceMgr* GetDeviceMgrPlugin();
    static QList<QString> GetUIEmbedPlugibList();

    // ---- Browser and calls (CommonUtilsBrowser.cpp) ----
    // Opens the address in the default browser; when that cannot be
    // started, hands it to the desktop services. An address that begins with
    // "-" or is longer than 64 KiB, once encoded, goes to neither.
    static void LaunchBrowser(QUrl url);
    // The call plug-in's result for the call; 0 when there is no number or
    // no call plug-in to hand it to.
    static int MakeCall(QString number, _UI_EN_CALL_TYPE type);

    // Speed and data-volume formatting with the caller's unit table, in
    // ascending order of bound; unit ids are looked up in pluginName's texts.
    static QString SpeedFluxToString(QVector<TagUnits> units, unsigned long long value, QString pluginName);
    static QString SpeedUnitToString(QVector<TagUnits> units, QString pluginName);

    // ---- Hyperlink markup of plain text (CommonUtilsLinks.cpp) ----
    // The HTML form of a text: spaces as "&nbsp;", angle brackets escaped,
    // e-mail, "www." and http, https and ftp addresses made into links
    // (<a href="target">, the target quoted). White space and control
    // characters end an address.
    static QString ParseAndCreateHyperLinks(QString text);
    // One run of plain text, its http, https or ftp address made into a link.
    static QString createLinkForHttpAndFtp(QString text);
    // Whole-string matches of the address patterns.
    static bool CheckForEmailAddr(QString text);
    static bool CheckForWebAddr(QString text);
    static bool CheckForHttpAddr(QString text);
    // Opens a link target or a local document with the desktop's handler;
    // false, with a warning, for a target that begins with "-" or is longer
    // than 64 KiB once encoded.
    static bool OpenUrl(QString url);
    // Puts a space in front of every line break.
    static QString addSpaceToNewLine(QString text);
    // The whole text as the only element (none for an empty text); flag = false.
    static QStringList SplitAsciiString(QString text, bool& flag);
    // The runs of single-byte (U+0001..U+00FF) and other characters, in order.
    static QStringList SplitAsciiAndUnicodeString(QString text);
    // True when a character is not single-byte.
    static bool isNonAsciiCharPresent(QString text);

    // ---- String cipher and identity hash (CommonUtilsCrypto.cpp) ----
    // out: a new zero-terminated upper-case hex text of IV and ciphertext.
    static void Encrypt(const char* text, const char* key, char*& out);
    // out: a new zero-terminated plaintext (empty for bad arguments).
    static void Decrypt(const char* cipherText, const char* key, char*& out);
    // Releases a buffer from Encrypt or Decrypt; null is ignored.
    static void CryptLocalFree(char* p);
    // Base64 of the SHA-256 of the reversed identity string: 44 characters,
    // no terminating zero, written to out only on success.
    static bool Handle_IMEI_Hash(const char* imei, char* out);

    // ---- Dialog placement (CommonUtilsPlacement.cpp), GUI thread only ----
    // The main frame plug-in's main window, or null.
    static QWidget* GetMainWindow();
    // The centre of the main window's geometry; (0, 0) without one.
    static QPoint GetCentrePoint();
    // Centres the dialog over its anchor (the nearest ancestor named
    // "miniplugin_subframedlg", else the main window), kept inside the
    // available area of the default screen; without an anchor it stays put.
    static void MoveCentre(QDialog* pDialog);
    // Centres the dialog in its parent's coordinates, using the main
    // window's size; without a main window it stays put.
    static void MoveRelatedCentre(QDialog* pDialog);
    // The rectangle made to fit into area: no wider and no higher than it,
    // and moved the least distance that puts it inside. One already inside
    // comes back unchanged; an empty area changes nothing.
    static QRect FitIntoArea(const QRect& rect, const QRect& area);
    // Fits a top-level window, its frame included, into the available area
    // of the screen it is on (the primary screen before it has one); never
    // below the window's minimum size. Nothing for a null or child widget.
    static void FitToScreen(QWidget* window);

    // ---- Text fitting and bidirectional brackets (CommonUtilsElide.cpp) ----
    // The texts fitted here are plain text, and so are their tooltips: a
    // model name or a file name that looks like markup is shown as written.
    // Shows the text in the label (available width: label width - 2), elided
    // with the mode when it does not fit; the tooltip then holds the full
    // text, else it is emptied. The label is set to plain text.
    static void ElidedText(QLabel* pLabel, QString text, Qt::TextElideMode mode);
    static void LableElidedText(QLabel* pLabel, QString text, Qt::TextElideMode mode);
    // The same for a button (available width: button width - 10).
    static void AbstractButtonElidedText(QAbstractButton* pButton, QString text, Qt::TextElideMode mode);
    // Elides the text the widget already shows to width pixels; the tooltip
    // holds the full text when elided, else it is emptied. The widget type
    // needs text(), setText(QString), setToolTip(QString) and font().
    template <class T>
    static void setElidedTextForWidgetText(T* pChildWidget, int width, Qt::TextElideMode mode);
    // Horizontal advance and line height of the text in the widget's font:
    // 0, or 23 for a null widget; both outputs are 0 for an empty text.
    static int GetWidgetStringHeightAndWidth(QWidget* pWidget, QString text, int& width, int& height);
    // The same in the application font.
    static void GetApplicationStringHeightAndWidth(QString text, int& width, int& height);
    // A tooltip that shows the text as written: Qt takes a tooltip that
    // looks like markup for rich text, so such a text is given as rich text
    // that reads as the text (escaped, line breaks kept); any other text is
    // returned unchanged.
    static QString PlainTextToolTip(const QString& text);
    // Leaves the text unchanged.
    static void ParanthesisCorrection(QString& text);
    // After every comma, double quote and bracket that follows a
    // left-to-right (or Hebrew right-to-left) character, inserts a
    // direction override; see the source for the exact rule.
    static void ParanthesisCorrectionForHeAndAr(QString& text);

    // ---- Message boxes (CommonUtilsMessage.cpp) ----
    // A modal message dialog; returns QMessageBox::Ok (0x400) for the accept
    // button, No (0x10000) for the no button and Cancel (0x400000) for the
    // reject button or any other end. Button ids are translated from the
    // main frame's texts; an empty id makes no button. *dialogOut holds the
    // dialog while it runs (a caller may close it) and null afterwards.
    // Not closable: the box passes Escape on to the dialog, which with
    // custom chrome ignores it and Alt+F4 and greys its close button out
    // (a decorated dialog still closes on Escape). The parent is the nearest
    // "miniplugin_subframedlg" above `parent`, else the main window.
    static int ShowMessage(QMessageBox::Icon icon, QWidget* parent, QString title, QString text, QString acceptId,
                           QString rejectId, QString noId, bool beep, Qt::WindowFlags flags, QDialog** dialogOut,
                           QString focusId, bool closable);
    // As ShowMessage, but the parent is `parent` itself (else the main
    // window), a box that is not closable still takes Escape as its escape
    // button, and the dialog's size policy is left alone.
    static int ShowMessageCustomize(QMessageBox::Icon icon, QWidget* parent, QString title, QString text,
                                    QString acceptId, QString rejectId, QString noId, bool beep,
                                    Qt::WindowFlags flags, QDialog** dialogOut, QString focusId, bool closable);
    // A button with the translated text of textId (object name textId) and
    // the role; focused when focusId equals textId. Null for an empty id.
    static QPushButton* addMessageboxButton(QString textId, QString focusId, QMessageBox::ButtonRole role,
                                            QMessageBox* box);
};

template <class T>
void CommonUtils::setElidedTextForWidgetText(T* pChildWidget, int width, Qt::TextElideMode mode)
{
    static const char kHeader[] = "src/core/common/CommonUtils.h";
    static const char kFunction[] = "setElidedTextForWidgetText";
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Enter", CLOG_TIME, kHeader, kFunction, __LINE__);
    if (!pChildWidget) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Exit NULL == pChildWidget", CLOG_TIME, kHeader, kFunction, __LINE__);
        return;
    }
    const QString text = pChildWidget->text();
    const QFontMetrics metrics(pChildWidget->font());
    if (metrics.boundingRect(text).width() <= width) {
        pChildWidget->setToolTip(QString());
    } else {
        pChildWidget->setToolTip(PlainTextToolTip(text));
        pChildWidget->setText(metrics.elidedText(text, mode, width));
    }
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Exit", CLOG_TIME, kHeader, kFunction, __LINE__);
}

#endif
