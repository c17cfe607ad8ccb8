// Pictures in two resolutions, run at the scale factor its test entry sets
// (QT_SCALE_FACTOR 1, 1.5 or 2, offscreen): the @2x file's name, which file
// is read for which ratio, the toolbar's icons, the title bar's icon and the
// skinned scroll bar's images taken from the @2x files above ratio 1 (test
// images whose two resolutions differ in colour), and the installation's
// generated images, each with an @2x drawing of its own beside it.
#include "AppFolder.h"
#include "ScaledImage.h"
#include "TestImages.h"
#include "TitleBar.h"
#include "ToolBarLogic.h"
#include "WinClassic.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
using TestImages::png;
using TestImages::solid;
const QRgb kOnce = qRgb(200, 30, 30);    // the 1x files
const QRgb kTwice = qRgb(30, 30, 200);   // the @2x files
const QRgb kCap = qRgb(30, 160, 30);     // the @2x slider's caps

qreal ratio() { return qApp->devicePixelRatio(); }

// What a picture shows at this ratio: the @2x file's colour above 1.
QRgb expectedColour() { return ratio() > 1.0 ? kTwice : kOnce; }

// Both files of a picture: w x h in the 1x colour, twice that in the @2x one.
void writeBoth(AppFolder& folder, const QString& relative, const QSize& size)
{
    folder.write(relative, png(solid(size, kOnce)));
    folder.write(ScaledImage::doubleName(relative), png(solid(size * 2, kTwice)));
}

// A picture painted by paint at this ratio: device pixels, as on screen.
QImage paintAtRatio(const QSize& size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size * ratio(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio());
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p);
    p.end();
    return image;
}
}

class TestScaledImages : public QObject {
    Q_OBJECT

private slots:
    void doubleName_data();
    void doubleName();
    void fileForRatio_data();
    void fileForRatio();
    void toolBarIconFollowsTheRatio();
    void toolBarIconWithoutDoubleFile();
    void titleBarIconFollowsTheRatio();
    void scrollBarArrowFollowsTheRatio();
    void scrollBarSliderCapsKeepTheirWidth();
    void installedImagesComeInBothResolutions();
};

void TestScaledImages::doubleName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twice");
    QTest::newRow("png") << "/a/skin/scroll_line.png" << "/a/skin/scroll_line@2x.png";
    QTest::newRow("no suffix") << "/a/plugins/CanopyPlugin/Startup" << "/a/plugins/CanopyPlugin/Startup@2x";
    QTest::newRow("dotted folder") << "/a.b/Startup" << "/a.b/Startup@2x";
    QTest::newRow("two dots") << "icons/x.tar.png" << "icons/x.tar@2x.png";
    QTest::newRow("hidden file") << "/a/.png" << "/a/.png@2x";
}

void TestScaledImages::doubleName()
{
    QFETCH(QString, path);
    QFETCH(QString, twice);
    QCOMPARE(ScaledImage::doubleName(path), twice);
}

void TestScaledImages::fileForRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("doubleExists");
    QTest::addColumn<bool>("takesDouble");
    QTest::newRow("1, with @2x") << 1.0 << true << false;
    QTest::newRow("1.5, with @2x") << 1.5 << true << true;
    QTest::newRow("2, with @2x") << 2.0 << true << true;
    QTest::newRow("2, without @2x") << 2.0 << false << false;
}

void TestScaledImages::fileForRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, doubleExists);
    QFETCH(bool, takesDouble);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(solid(QSize(4, 4), kOnce).save(path));
    if (doubleExists)
        QVERIFY(solid(QSize(8, 8), kTwice).save(ScaledImage::doubleName(path)));
    QCOMPARE(ScaledImage::fileFor(path, ratio), takesDouble ? ScaledImage::doubleName(path) : path);
    const QImage image = ScaledImage::load(path, ratio);
    QCOMPARE(image.devicePixelRatio(), takesDouble ? 2.0 : 1.0);
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(4, 4));
    QCOMPARE(image.pixel(0, 0), takesDouble ? kTwice : kOnce);
}

void TestScaledImages::toolBarIconFollowsTheRatio()
{
    AppFolder folder;
    writeBoth(folder, QStringLiteral("plugins/ScaledBar/on.png"), QSize(24, 24));
    QToolButton button;
    for (bool mirror : {false, true}) {
        ToolBarLogic::setMirrorIcon(&button, true, AppFolder::path() + "/plugins/ScaledBar/on.png", mirror);
        QCOMPARE(button.iconSize(), QSize(24, 24));
        const QPixmap pixmap = button.icon().pixmap(QSize(48, 48), QIcon::Active);
        QCOMPARE(pixmap.size(), ratio() > 1.0 ? QSize(48, 48) : QSize(24, 24));
        QCOMPARE(pixmap.toImage().pixel(0, 0), expectedColour());
    }
}

void TestScaledImages::toolBarIconWithoutDoubleFile()
{
    AppFolder folder;
    folder.write(QStringLiteral("plugins/ScaledBar/plain.png"), png(solid(QSize(24, 24), kOnce)));
    QToolButton button;
    ToolBarLogic::setIcon(&button, true, AppFolder::path() + "/plugins/ScaledBar/plain.png");
    QCOMPARE(button.iconSize(), QSize(24, 24));
    QCOMPARE(button.icon().pixmap(QSize(24, 24), QIcon::Active).toImage().pixel(0, 0), kOnce);
}

void TestScaledImages::titleBarIconFollowsTheRatio()
{
    AppFolder folder;
    writeBoth(folder, QStringLiteral("title_icon.png"), QSize(32, 32));
    QWidget window;
    auto* bar = new TitleBar(&window, 0);
    bar->setCusTitleBarIcon(AppFolder::path() + "/title_icon.png", 16, 16);
    auto* label = bar->findChild<QLabel*>(QStringLiteral("Core_LabelTitleIcon"));
    QVERIFY(label);
    const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), ratio());
    QCOMPARE(pixmap.size(), QSize(qCeil(16 * ratio()), qCeil(16 * ratio())));
    QCOMPARE(pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2), expectedColour());
}

void TestScaledImages::scrollBarArrowFollowsTheRatio()
{
    AppFolder folder;
    writeBoth(folder, QStringLiteral("skin/default/images/") + g_strImageVUArrow, QSize(16, 16));
    WinClassic style;
    QStyleOptionSlider option;
    option.orientation = Qt::Vertical;
    option.state = QStyle::State_Enabled;
    option.rect = QRect(0, 0, 16, 16);
    const QImage painted = paintAtRatio(QSize(16, 16), [&](QPainter& p) {
        style.customScrollBarArrow(QStyle::CE_ScrollBarSubLine, &option, &p);
    });
    QCOMPARE(painted.pixel(painted.width() / 2, painted.height() / 2), expectedColour());
}

// The @2x slider's caps are 6 of its pixels, the 1x slider's 3: either
// way 3 pixels on screen, in the caps' colour.
void TestScaledImages::scrollBarSliderCapsKeepTheirWidth()
{
    AppFolder folder;
    const QString name = QStringLiteral("skin/default/images/") + g_strImageHHandle;
    QImage once = solid(QSize(20, 16), kOnce);
    QImage twice = solid(QSize(40, 32), kTwice);
    QPainter(&once).fillRect(QRect(0, 0, 3, 16), QColor(kCap));
    QPainter(&twice).fillRect(QRect(0, 0, 6, 32), QColor(kCap));
    folder.write(name, png(once));
    folder.write(ScaledImage::doubleName(name), png(twice));
    WinClassic style;
    QStyleOptionSlider option;
    option.orientation = Qt::Horizontal;
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    option.rect = QRect(0, 0, 40, 16);
    const QImage painted =
        paintAtRatio(QSize(40, 16), [&](QPainter& p) { style.customScrollBarSlider(&option, &p); });
    const int y = painted.height() / 2;
    // Inside the cap near its end, and just past it.
    QCOMPARE(painted.pixel(int(2.4 * ratio()), y), kCap);
    QCOMPARE(painted.pixel(qCeil(3.6 * ratio()), y), expectedColour());
}

// Every image the build draws for the skin and the main frame has its @2x
// drawing: twice the size, and more than the 1x image blown up.
void TestScaledImages::installedImagesComeInBothResolutions()
{
    const QString app = QStringLiteral(CANOPY_APP_DIR);
    int pairs = 0;
    for (const QString& folder : {app + "/skin/default/images", app + "/plugins/CanopyPlugin/images"}) {
        QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("@2x.png")))
                continue;
            const QImage once(path);
            const QImage twice(ScaledImage::doubleName(path));
            QVERIFY2(!twice.isNull(), qPrintable(path));
            QCOMPARE(twice.size(), once.size() * 2);
            const QImage blownUp = once.convertToFormat(QImage::Format_ARGB32).scaled(twice.size());
            if (blownUp != twice.convertToFormat(QImage::Format_ARGB32))
                ++pairs;
        }
    }
    // Plain background tiles look the same either way; the drawings do not.
    QVERIFY2(pairs >= 30, qPrintable(QString::number(pairs)));
}

QTEST_MAIN(TestScaledImages)
#include "tst_scaledimages.moc"
