// The skinned scroll bars, painted offscreen into images with a test skin of
// solid colours: every arrow image its own colour, every slider image three
// (left or top cap, middle, right or bottom cap), the grips one each. Pixels
// sampled inside the parts the Windows style lays out show which image was
// drawn there and how it was sliced. Runs on an Xvfb screen: the widget
// tests are shown and get real focus and pointer events.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "TestImages.h"
#include "WinClassic.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>
#include <memory>

namespace {
// Side of the square grip images; the slider test works out the grip's place from it.
const int kGrip = 4;
// Written out here and not taken from the style, so that a change of the painted groove fails the
// test.
const QColor kGrooveEdge(159, 159, 159);
const QColor kGrooveInside(217, 215, 215);

QStringList arrowNames()
{
    return {g_strImageHLArrow, g_strImageHLArrowhover, g_strImageHLArrowpressed, g_strImageHRArrow,
            g_strImageHRArrowhover, g_strImageHRArrowpressed, g_strImageVUArrow, g_strImageVUArrowhover,
            g_strImageVUArrowpressed, g_strImageVDArrow, g_strImageVDArrowhover, g_strImageVDArrowpressed};
}

// The order counts: writeTestSkin draws the first three as horizontal images and the rest as
// vertical ones.
QStringList sliderNames()
{
    return {g_strImageHHandle, g_strImageHHandlehover, g_strImageHHandlepressed,
            g_strImageVHandle, g_strImageVHandlehover, g_strImageVHandlepressed};
}

// One distinct colour per key: an arrow's file name, a slider's file name
// with "#first", "#middle" or "#last", a grip's file name.
QHash<QString, QRgb> makeColours()
{
    // 12 arrows, 6 sliders with 3 parts each and 3 single keys make 33 keys.
    QStringList keys = arrowNames();
    for (const QString& name : sliderNames())
        keys << name + "#first" << name + "#middle" << name + "#last";
    // Just two grips have a colour, so the hover and pressed grip names in the slider test have to
    // name these same files; otherwise colour() would not find them. "replaced" is no file but the
    // colour of a changed picture.
    keys << g_strImageHHandlemid << g_strImageVHandlemid << "replaced";
    QHash<QString, QRgb> colours;
    // The hue moves on by 10 or 11 degrees a key and the brightness goes round 90, 170 and 250:
    // key 1 has hue 10 and value 170, key 2 hue 21 and value 250. Neighbours thus differ in both.
    for (int i = 0; i < keys.size(); ++i)
        colours.insert(keys[i], QColor::fromHsv(i * 359 / keys.size(), 255, 90 + (i % 3) * 80).rgb());
    return colours;
}

QRgb colour(const QString& key)
{
    static const QHash<QString, QRgb> colours = makeColours();
    // A build without assertions returns 0 for an unknown key, which would compare as black.
    Q_ASSERT(colours.contains(key));
    return colours.value(key);
}

using TestImages::png;
using TestImages::solid;

// A slider image of 20 x 16 (or 16 x 20) in three colours, caps 3 pixels.
QImage sliderImage(const QString& name, bool horizontal)
{
    // Along the slider the pixels 0 to 2 are the first cap, 3 to 16 the middle and 17 to 19 the
    // last cap. The middle fills the whole image and the caps are painted over it.
    QImage image(horizontal ? QSize(20, 16) : QSize(16, 20), QImage::Format_ARGB32);
    image.fill(colour(name + "#middle"));
    QPainter p(&image);
    if (horizontal) {
        p.fillRect(0, 0, 3, 16, QColor(colour(name + "#first")));
        p.fillRect(17, 0, 3, 16, QColor(colour(name + "#last")));
    } else {
        p.fillRect(0, 0, 16, 3, QColor(colour(name + "#first")));
        p.fillRect(0, 17, 16, 3, QColor(colour(name + "#last")));
    }
    return image;
}

// Relative to the application's folder, which is how AppFolder::write takes it; tests that open
// the file themselves put AppFolder::path() in front.
QString imagePath(const QString& name)
{
    return QStringLiteral("skin/default/images/") + name;
}

// A file's modification time, set to the millisecond (so the same value set
// twice gives the same stamp to the nanosecond).
bool setModified(const QString& file, const QDateTime& time)
{
    // Setting the time needs an open file, and ReadWrite opens it without emptying it.
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// A file's content replaced in place (same inode).
bool rewrite(const QString& file, const QByteArray& content)
{
    // Closed on return, so a setModified() after it has the last word on the time stamp and no
    // late write moves it again.
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

void writeTestSkin(AppFolder& folder)
{
    for (const QString& name : arrowNames())
        folder.write(imagePath(name), png(solid(QSize(16, 16), colour(name))));
    const QStringList sliders = sliderNames();
    // The index tells the direction: 0 to 2 are the horizontal images of sliderNames().
    for (int i = 0; i < sliders.size(); ++i)
        folder.write(imagePath(sliders[i]), png(sliderImage(sliders[i], i < 3)));
    for (const QString& grip : {g_strImageHHandlemid, g_strImageVHandlemid})
        folder.write(imagePath(grip), png(solid(QSize(kGrip, kGrip), colour(grip))));
}

// Value 30 of 0 to 100 with a page of 20 puts the slider off both ends, so both page areas have
// pixels to look at. "extra" and "active" go together: the state is meant for the part named as
// active.
QStyleOptionSlider barOption(Qt::Orientation orientation, QStyle::State extra = QStyle::State_None,
                             QStyle::SubControls active = QStyle::SC_None,
                             Qt::LayoutDirection direction = Qt::LeftToRight)
{
    QStyleOptionSlider opt;
    opt.palette = QApplication::palette();
    opt.orientation = orientation;
    opt.direction = direction;
    opt.rect = orientation == Qt::Horizontal ? QRect(0, 0, 200, 16) : QRect(0, 0, 16, 200);
    opt.minimum = 0;
    opt.maximum = 100;
    opt.sliderPosition = opt.sliderValue = 30;
    opt.pageStep = 20;
    opt.singleStep = 1;
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = active;
    opt.state = QStyle::State_Enabled | extra;
    // Styles tell the direction by this flag as well as by the orientation field, so the two must
    // agree.
    if (orientation == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return opt;
}

// The black ground makes a part that was left unpainted show up as black instead of as chance
// memory.
QImage render(const QStyle& style, const QStyleOptionSlider& opt)
{
    QImage image(opt.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    style.drawComplexControl(QStyle::CC_ScrollBar, &opt, &p);
    p.end();
    return image;
}

// Asks the style under test for its own layout, so the samples follow the buttons and the slider
// wherever the screen's metrics put them.
QRect partRect(const QStyle& style, const QStyleOptionSlider& opt, QStyle::SubControl part)
{
    return style.subControlRect(QStyle::CC_ScrollBar, &opt, part);
}

// The "#rrggbb" form leaves out alpha and makes a failed comparison readable.
QString rgbText(QRgb rgb)
{
    return QColor(rgb).name();
}

// The application's style for one test: widgets made while it lives are
// made under it; the plain Windows style afterwards.
struct AppStyle {
    // QApplication takes the style over and deletes it when the next one is set. Declare this
    // before the widgets, so that they are gone when the style changes back.
    explicit AppStyle(QStyle* style) { QApplication::setStyle(style); }
    ~AppStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows"))); }
};

// The pointer away from every test window, in the screen's far corner.
void parkPointer()
{
    // A pointer resting over a test window would give its controls the hover look and spoil the
    // comparison of pictures.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
    // Lets the move be handled before the test shows its window.
    QCoreApplication::processEvents();
}

// Pixels of the picture in the colour.
int pixelsOf(const QImage& picture, const QColor& colour)
{
    // Without alpha, so the comparison with an opaque palette colour is by red, green and blue
    // alone.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == colour;
    return count;
}

// The parent owns the control. A kind not listed here becomes a push button, and the skinned one
// relies on that: it is a push button with a style sheet added.
QWidget* makeControl(const QString& kind, QWidget* parent)
{
    if (kind == QLatin1String("line edit")) {
        auto* edit = new QLineEdit(QStringLiteral("text"), parent);
        edit->setReadOnly(true);  // no text cursor, only the focus mark changes
        return edit;
    }
    QAbstractButton* button;
    if (kind == QLatin1String("radio button"))
        button = new QRadioButton(QStringLiteral("Radio"), parent);
    else if (kind == QLatin1String("check box"))
        button = new QCheckBox(QStringLiteral("Check"), parent);
    else
        button = new QPushButton(QStringLiteral("Push"), parent);
    if (kind == QLatin1String("skinned push button")) {
        // The application's own sheet, not one from the test skin; if it can't be opened the
        // button just stays plain.
        QFile sheet(QStringLiteral(CANOPY_APP_DIR "/skin/default.qss"));
        if (sheet.open(QIODevice::ReadOnly))
            button->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    return button;
}
}

class TestWinClassic : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void imageDirectoryIsTheSkinFolderOfTheApplication();
    void arrowButtonsShowTheirStateImage_data();
    void arrowButtonsShowTheirStateImage();
    void imagesAreReadAtEveryPaint();
    void changedImageShowsAtTheNextPaint_data();
    void changedImageShowsAtTheNextPaint();
    void unchangedImageIsNotDecodedAgain();
    void sliderIsSlicedWithCapsAndGrip_data();
    void sliderIsSlicedWithCapsAndGrip();
    void grooveIsFlatTwoTone_data();
    void grooveIsFlatTwoTone();
    void disabledBarShowsOnlyThePattern_data();
    void disabledBarShowsOnlyThePattern();
    void narrowSliderShowsOnlyTheMiddle();
    void wideGripIsStretchedToTheSlider();
    void miniModePaintsThePlainWindowsLook_data();
    void miniModePaintsThePlainWindowsLook();
    void missingImagesLeaveTheWindowsLook();
    void focusRectangleInTheHighlightColour_data();
    void focusRectangleInTheHighlightColour();
    void styleHintsAreTheWindowsStyles();
    void buttonsTakeTheKeyboardFocus_data();
    void buttonsTakeTheKeyboardFocus();
    void focusedControlIsMarked_data();
    void focusedControlIsMarked();
    void questionAnswersTheButtonTabbedTo();
    void messageBoxTextIsSelectable();
    void scrollBarShowsTheHoveredArrow();
    void unpolishTakesBackOnlyItsOwnHover_data();
    void unpolishTakesBackOnlyItsOwnHover();
    void shippedSkinHasEveryImage();

private:
    // Declared before the style, so the folder outlives it on destruction, in the order cleanup()
    // follows too.
    std::unique_ptr<AppFolder> m_folder;
    std::unique_ptr<WinClassic> m_style;
};

// Runs before each data row: a new style has no pictures left from the row before, and the skin is
// on disk before it paints.
void TestWinClassic::init()
{
    m_folder = std::make_unique<AppFolder>();
    writeTestSkin(*m_folder);
    m_style = std::make_unique<WinClassic>();
}

void TestWinClassic::cleanup()
{
    // The flag is global. cleanup() runs after a failed test as well, so a test that sets it
    // needn't undo it.
    CommonUtils::ResetMiniModeFlag();
    m_style.reset();
    m_folder.reset();
}

void TestWinClassic::imageDirectoryIsTheSkinFolderOfTheApplication()
{
    // The slash at the end is part of the result, so a file name can be put straight after it.
    QCOMPARE(m_style->imageDirectory(), QCoreApplication::applicationDirPath() + "/skin/default/images/");
}

void TestWinClassic::arrowButtonsShowTheirStateImage_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("otherImage");  // the other button, not active

    // Parts and states are carried as plain int columns and cast back to the style's types in the
    // test.
    const int add = QStyle::SC_ScrollBarAddLine;
    const int sub = QStyle::SC_ScrollBarSubLine;
    const int none = QStyle::State_None;
    const int hover = QStyle::State_MouseOver;
    const int press = QStyle::State_Sunken;
    const auto H = Qt::Horizontal;
    const auto V = Qt::Vertical;
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    QTest::newRow("h add") << H << ltr << add << none << g_strImageHRArrow << g_strImageHLArrow;
    // Only the active button takes the hover picture; the other one has to keep its normal one
    // although the state flag belongs to the whole bar.
    QTest::newRow("h add hover") << H << ltr << add << hover << g_strImageHRArrowhover << g_strImageHLArrow;
    QTest::newRow("h add pressed") << H << ltr << add << press << g_strImageHRArrowpressed << g_strImageHLArrow;
    QTest::newRow("h sub") << H << ltr << sub << none << g_strImageHLArrow << g_strImageHRArrow;
    QTest::newRow("h sub hover") << H << ltr << sub << hover << g_strImageHLArrowhover << g_strImageHRArrow;
    QTest::newRow("h sub pressed") << H << ltr << sub << press << g_strImageHLArrowpressed << g_strImageHRArrow;
    // Right to left, the add button lies on the left and so shows the left arrow.
    QTest::newRow("h rtl add") << H << rtl << add << none << g_strImageHLArrow << g_strImageHRArrow;
    QTest::newRow("h rtl add pressed") << H << rtl << add << press << g_strImageHLArrowpressed << g_strImageHRArrow;
    QTest::newRow("h rtl sub hover") << H << rtl << sub << hover << g_strImageHRArrowhover << g_strImageHLArrow;
    QTest::newRow("v add") << V << ltr << add << none << g_strImageVDArrow << g_strImageVUArrow;
    QTest::newRow("v add hover") << V << ltr << add << hover << g_strImageVDArrowhover << g_strImageVUArrow;
    QTest::newRow("v add pressed") << V << ltr << add << press << g_strImageVDArrowpressed << g_strImageVUArrow;
    QTest::newRow("v sub") << V << ltr << sub << none << g_strImageVUArrow << g_strImageVDArrow;
    QTest::newRow("v sub hover") << V << ltr << sub << hover << g_strImageVUArrowhover << g_strImageVDArrow;
    QTest::newRow("v sub pressed") << V << ltr << sub << press << g_strImageVUArrowpressed << g_strImageVDArrow;
    // The direction of the text leaves a vertical bar as it is.
    QTest::newRow("v rtl add") << V << rtl << add << none << g_strImageVDArrow << g_strImageVUArrow;
}

void TestWinClassic::arrowButtonsShowTheirStateImage()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, part);
    QFETCH(int, state);
    QFETCH(QString, image);
    QFETCH(QString, otherImage);

    // The same part is marked as active in the option and sampled below, so state and button
    // belong together.
    const auto active = QStyle::SubControl(part);
    const QStyleOptionSlider opt = barOption(orientation, QStyle::State(state), active, direction);
    const QImage bar = render(*m_style, opt);
    const auto other = active == QStyle::SC_ScrollBarAddLine ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
    const QRect button = partRect(*m_style, opt, active);
    const QRect otherButton = partRect(*m_style, opt, other);
    // An empty rectangle would put the samples at places that are not the button's.
    QVERIFY(!button.isEmpty());
    // The whole button is covered by its image.
    for (const QPoint& pt : {button.topLeft(), button.center(), button.bottomRight()})
        QCOMPARE(rgbText(bar.pixel(pt)), rgbText(colour(image)));
    QCOMPARE(rgbText(bar.pixel(otherButton.center())), rgbText(colour(otherImage)));
}

// One style object paints twice with the file changed in between, so a picture kept from the first
// paint must not be used blindly.
void TestWinClassic::imagesAreReadAtEveryPaint()
{
    const QStyleOptionSlider opt = barOption(Qt::Vertical);
    const QPoint up = partRect(*m_style, opt, QStyle::SC_ScrollBarSubLine).center();
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour(g_strImageVUArrow)));
    m_folder->write(imagePath(g_strImageVUArrow), png(solid(QSize(16, 16), colour("replaced"))));
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour("replaced")));
}

// Each way of changing the up arrow's file leaves all but one part of its
// stamp as it was; the new picture shows at the next paint.
void TestWinClassic::changedImageShowsAtTheNextPaint_data()
{
    QTest::addColumn<QString>("change");
    // "time" rewrites a file whose stamp is an hour old, so its modification time moves on to now.
    QTest::newRow("rewritten, same size") << "time";
    QTest::newRow("replaced under its name, same size and time") << "inode";
    QTest::newRow("rewritten larger, same time") << "size";
    // Here the stamp doesn't change at all. The style can't rely on an equal stamp that is this
    // fresh, as another write may fall in the same tick, and has to read the file again.
    QTest::newRow("rewritten twice in one tick of the clock") << "recent";
}

void TestWinClassic::changedImageShowsAtTheNextPaint()
{
    QFETCH(QString, change);
    const QString file = AppFolder::path() + QLatin1Char('/') + imagePath(g_strImageVUArrow);
    const QByteArray before = png(solid(QSize(16, 16), colour(g_strImageVUArrow)));
    const QByteArray after = png(solid(QSize(16, 16), colour("replaced")));
    // Both pictures must take the same number of bytes, or the size would give the change away in
    // the rows that test another part of the stamp.
    QCOMPARE(after.size(), before.size());
    // Cut to whole milliseconds, the precision at which the stamp can be set again exactly.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    // An hour back is old enough to be past the recent case; only "recent" keeps the present time.
    const QDateTime time = change == "recent" ? now : now.addSecs(-3600);
    QVERIFY(setModified(file, time));
    const QStyleOptionSlider opt = barOption(Qt::Vertical);
    const QPoint up = partRect(*m_style, opt, QStyle::SC_ScrollBarSubLine).center();
    // This first paint also loads the old picture into the style; without it there would be
    // nothing outdated to show.
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour(g_strImageVUArrow)));

    if (change == "inode") {
        // The new file is made while the old one still exists, so the two can't share an inode;
        // the rename then keeps the new one.
        const QString fresh = file + QStringLiteral(".new");
        QVERIFY(rewrite(fresh, after) && setModified(fresh, time));
        QVERIFY(QFile::remove(file) && QFile::rename(fresh, file));
    } else if (change == "size") {
        QImage bigger = solid(QSize(16, 16), colour("replaced"));
        // The text goes into the PNG as extra data: the file grows while the picture stays 16 x
        // 16.
        bigger.setText(QStringLiteral("Comment"), QStringLiteral("grown"));
        const QByteArray larger = png(bigger);
        QVERIFY(larger.size() > before.size());
        QVERIFY(rewrite(file, larger) && setModified(file, time));
    } else {
        // Written without touching the time afterwards in the "time" row, so the file gets the
        // present time instead of the one an hour back.
        QVERIFY(rewrite(file, after));
        if (change == "recent")
            QVERIFY(setModified(file, time));
    }
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour("replaced")));
}

// A file whose device, inode, size and time stamp are all as they were is
// not read again: forged here by rewriting it in place and putting its old
// time stamp back.
void TestWinClassic::unchangedImageIsNotDecodedAgain()
{
    const QString file = AppFolder::path() + QLatin1Char('/') + imagePath(g_strImageVUArrow);
    // Old enough that an unchanged stamp is taken as proof of an unchanged file, unlike the
    // "recent" row above.
    const QDateTime old = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch()).addSecs(-3600);
    QVERIFY(setModified(file, old));
    const QStyleOptionSlider opt = barOption(Qt::Vertical);
    const QPoint up = partRect(*m_style, opt, QStyle::SC_ScrollBarSubLine).center();
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour(g_strImageVUArrow)));
    const QByteArray after = png(solid(QSize(16, 16), colour("replaced")));
    // The new content fits the old size exactly; with another length the stamp would differ and
    // the file would be read.
    QCOMPARE(QFileInfo(file).size(), qint64(after.size()));
    QVERIFY(rewrite(file, after) && setModified(file, old));
    // The old colour, although the file already holds the new one: the picture came from memory.
    QCOMPARE(rgbText(render(*m_style, opt).pixel(up)), rgbText(colour(g_strImageVUArrow)));
    // A new style reads the file as it is now.
    QCOMPARE(rgbText(render(WinClassic(), opt).pixel(up)), rgbText(colour("replaced")));
}

void TestWinClassic::sliderIsSlicedWithCapsAndGrip_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("grip");

    const int hover = QStyle::State_MouseOver;
    const int press = QStyle::State_Sunken;
    QTest::newRow("h normal") << Qt::Horizontal << 0 << g_strImageHHandle << g_strImageHHandlemid;
    QTest::newRow("h hover") << Qt::Horizontal << hover << g_strImageHHandlehover << g_strImageHHandlehovermid;
    QTest::newRow("h pressed") << Qt::Horizontal << press << g_strImageHHandlepressed << g_strImageHHandlepressedmid;
    // With both flags set, pressed goes before hover.
    QTest::newRow("h pressed over") << Qt::Horizontal << (press | hover) << g_strImageHHandlepressed
                                    << g_strImageHHandlepressedmid;
    QTest::newRow("v normal") << Qt::Vertical << 0 << g_strImageVHandle << g_strImageVHandlemid;
    QTest::newRow("v hover") << Qt::Vertical << hover << g_strImageVHandlehover << g_strImageVHandlehovermid;
    QTest::newRow("v pressed") << Qt::Vertical << press << g_strImageVHandlepressed << g_strImageVHandlepressedmid;
}

void TestWinClassic::sliderIsSlicedWithCapsAndGrip()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, state);
    QFETCH(QString, image);
    QFETCH(QString, grip);

    const QStyleOptionSlider opt = barOption(orientation, QStyle::State(state), QStyle::SC_ScrollBarSlider);
    const QImage bar = render(*m_style, opt);
    const QRect s = partRect(*m_style, opt, QStyle::SC_ScrollBarSlider);
    const bool horizontal = orientation == Qt::Horizontal;
    const int length = horizontal ? s.width() : s.height();
    const int across = horizontal ? s.height() : s.width();
    // Room for both caps, the grip and four pixels more, so that the middle picture shows on both
    // sides of the grip.
    QVERIFY2(length > 3 + 3 + kGrip + 4, qPrintable(QString::number(length)));

    // Along the bar: position on the slider; across it: offset from its edge.
    auto at = [&](int along, int off) {
        const QPoint pt = horizontal ? QPoint(s.left() + along, s.top() + off) : QPoint(s.left() + off, s.top() + along);
        return rgbText(bar.pixel(pt));
    };
    // First, middle and last pixel across: the caps have to reach over the slider's full
    // thickness.
    for (int off : {0, across / 2, across - 1}) {
        QCOMPARE(at(0, off), rgbText(colour(image + "#first")));
        QCOMPARE(at(2, off), rgbText(colour(image + "#first")));
        QCOMPARE(at(length - 3, off), rgbText(colour(image + "#last")));
        QCOMPARE(at(length - 1, off), rgbText(colour(image + "#last")));
        // The first pixel after the cap is middle already, so the cap is exactly three pixels and
        // not stretched.
        QCOMPARE(at(3, off), rgbText(colour(image + "#middle")));
    }
    // The grip at (length - grip - both caps) / 2 along, centred across.
    const int gripAlong = (length - kGrip - 3 - 3) / 2;
    // With a slider 28 long and 16 across, the grip starts at (28 - 4 - 6) / 2 = 9 along and (16 -
    // 4) / 2 = 6 across.
    const int gripAcross = (across - kGrip) / 2;
    QCOMPARE(at(gripAlong, gripAcross), rgbText(colour(grip)));
    // The opposite corner of the grip; with the four neighbours below it shows that the grip is
    // drawn in its own size.
    QCOMPARE(at(gripAlong + kGrip - 1, gripAcross + kGrip - 1), rgbText(colour(grip)));
    QCOMPARE(at(gripAlong - 1, gripAcross), rgbText(colour(image + "#middle")));
    QCOMPARE(at(gripAlong + kGrip, gripAcross), rgbText(colour(image + "#middle")));
    QCOMPARE(at(gripAlong, gripAcross - 1), rgbText(colour(image + "#middle")));
    QCOMPARE(at(gripAlong, gripAcross + kGrip), rgbText(colour(image + "#middle")));
}

// The pressed and hover rows expect the same two colours as the plain ones: the groove does not
// react to the pointer.
void TestWinClassic::grooveIsFlatTwoTone_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("state");
    QTest::newRow("h add page") << Qt::Horizontal << int(QStyle::SC_ScrollBarAddPage) << 0;
    QTest::newRow("h sub page") << Qt::Horizontal << int(QStyle::SC_ScrollBarSubPage) << 0;
    QTest::newRow("h add page pressed") << Qt::Horizontal << int(QStyle::SC_ScrollBarAddPage)
                                        << int(QStyle::State_Sunken);
    QTest::newRow("v add page") << Qt::Vertical << int(QStyle::SC_ScrollBarAddPage) << 0;
    QTest::newRow("v sub page hover") << Qt::Vertical << int(QStyle::SC_ScrollBarSubPage)
                                      << int(QStyle::State_MouseOver);
}

void TestWinClassic::grooveIsFlatTwoTone()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, part);
    QFETCH(int, state);
    const auto sub = QStyle::SubControl(part);
    const QStyleOptionSlider opt = barOption(orientation, QStyle::State(state), sub);
    const QImage bar = render(*m_style, opt);
    const QRect g = partRect(*m_style, opt, sub);
    // At least three pixels each way, so there is something between the two edge lines.
    QVERIFY(g.width() > 2 && g.height() > 2);
    const bool horizontal = orientation == Qt::Horizontal;
    // "Along" runs in the bar's direction and "across" over its thickness, which lets one set of
    // checks serve both orientations.
    const int along0 = horizontal ? g.left() : g.top();
    const int along1 = horizontal ? g.right() : g.bottom();
    const int acrossEnd = horizontal ? g.bottom() : g.right();
    // Both ends and the middle of the page area, so that a frame drawn round the area would be
    // found at its ends.
    for (int along : {along0, (along0 + along1) / 2, along1}) {
        auto at = [&](int across) {
            return rgbText(bar.pixel(horizontal ? QPoint(along, across) : QPoint(across, along)));
        };
        // Across, the bar starts at 0, so this is its first row or column and acrossEnd the last
        // one.
        QCOMPARE(at(0), rgbText(kGrooveEdge.rgb()));
        QCOMPARE(at(acrossEnd), rgbText(kGrooveEdge.rgb()));
        for (int across = 1; across < acrossEnd; ++across)
            QCOMPARE(at(across), rgbText(kGrooveInside.rgb()));
    }
}

void TestWinClassic::disabledBarShowsOnlyThePattern_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

void TestWinClassic::disabledBarShowsOnlyThePattern()
{
    QFETCH(Qt::Orientation, orientation);
    // Asks for a hovered slider on purpose: being disabled has to win over it.
    QStyleOptionSlider opt = barOption(orientation, QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider);
    opt.state &= ~QStyle::State_Enabled;
    // A Light colour unlike the usual palette greys, so its pixels can only come from the pattern.
    const QColor light(10, 200, 30);
    opt.palette.setColor(QPalette::Light, light);
    // Painted here and not by render(), because the painter's own background colour is needed for
    // the comparison.
    QImage bar(opt.rect.size(), QImage::Format_ARGB32);
    bar.fill(Qt::black);
    QPainter p(&bar);
    const QColor background = p.background().color();
    m_style->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p);
    p.end();

    // A checkerboard of the Light colour on the painter's background over
    // every part: no image, no groove colours, no button bevels.
    for (int y = 0; y < bar.height(); ++y) {
        for (int x = 0; x < bar.width(); ++x) {
            // Pixels with an even x + y must equal the one at (0, 0), odd ones the one at (1, 0).
            // This holds across the borders of the parts, so the pattern is one piece and doesn't
            // start afresh at each part.
            const QRgb expected = (x + y) % 2 == 0 ? bar.pixel(0, 0) : bar.pixel(1, 0);
            QCOMPARE(rgbText(bar.pixel(x, y)), rgbText(expected));
        }
    }
    QSet<QString> seen = {rgbText(bar.pixel(0, 0)), rgbText(bar.pixel(1, 0))};
    // Compared as sets, so it doesn't matter which of the two colours comes first.
    QCOMPARE(seen, QSet<QString>({light.name(), background.name()}));
}

void TestWinClassic::narrowSliderShowsOnlyTheMiddle()
{
    // The slider functions are called directly with pictures made here; a bar laid out by the
    // style would not give sliders this short.
    const QPixmap middle = QPixmap::fromImage(solid(QSize(4, 16), colour(g_strImageHHandle + "#middle")));
    const QPixmap grip = QPixmap::fromImage(solid(QSize(2, 2), colour(g_strImageHHandlemid)));
    const QPixmap first = QPixmap::fromImage(solid(QSize(3, 16), colour(g_strImageHHandle + "#first")));
    const QPixmap last = QPixmap::fromImage(solid(QSize(3, 16), colour(g_strImageHHandle + "#last")));
    // Both widths are below the six pixels that two caps of three need, so caps and grip are left
    // out.
    for (int width : {1, 5}) {
        const QImage h = m_style->customHScrollBarSlider(QRect(0, 0, width, 16), middle, grip, first, last).toImage();
        QCOMPARE(h.size(), QSize(width, 16));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 16; ++y)
                QCOMPARE(rgbText(h.pixel(x, y)), rgbText(colour(g_strImageHHandle + "#middle")));
        // The same pictures serve for the vertical slider, as just the middle one is expected to
        // show; "width" is its height here.
        const QImage v = m_style->customVScrollBarSlider(QRect(0, 0, 16, width), middle, grip, first, last).toImage();
        for (int y = 0; y < width; ++y)
            QCOMPARE(rgbText(v.pixel(8, y)), rgbText(colour(g_strImageHHandle + "#middle")));
    }
    // Six pixels hold both caps.
    const QImage six = m_style->customHScrollBarSlider(QRect(0, 0, 6, 16), middle, grip, first, last).toImage();
    // Pixels 0 to 2 are the first cap and 3 to 5 the last, with no middle left between them.
    QCOMPARE(rgbText(six.pixel(2, 8)), rgbText(colour(g_strImageHHandle + "#first")));
    QCOMPARE(rgbText(six.pixel(3, 8)), rgbText(colour(g_strImageHHandle + "#last")));
}

// A grip of 40 x 4 on a slider of 20 x 16 is squeezed to the 20 pixels along and keeps its 4
// across. Centred, it covers the rows from (16 - 4) / 2 = 6 to 9.
void TestWinClassic::wideGripIsStretchedToTheSlider()
{
    const QRgb mid = colour(g_strImageHHandle + "#middle");
    const QRgb grip = colour(g_strImageHHandlemid);
    const QPixmap middle = QPixmap::fromImage(solid(QSize(4, 16), mid));
    const QPixmap wide = QPixmap::fromImage(solid(QSize(40, 4), grip));
    const QPixmap first = QPixmap::fromImage(solid(QSize(3, 16), colour(g_strImageHHandle + "#first")));
    const QPixmap last = QPixmap::fromImage(solid(QSize(3, 16), colour(g_strImageHHandle + "#last")));
    const QImage h = m_style->customHScrollBarSlider(QRect(0, 0, 20, 16), middle, wide, first, last).toImage();
    // Across the slider's whole width, its own height, centred; caps on top.
    for (int x = 3; x < 17; ++x) {
        // Rows 5 and 10 lie just outside the grip, 6 and 9 are its own first and last.
        QCOMPARE(rgbText(h.pixel(x, 5)), rgbText(mid));
        QCOMPARE(rgbText(h.pixel(x, 6)), rgbText(grip));
        QCOMPARE(rgbText(h.pixel(x, 9)), rgbText(grip));
        QCOMPARE(rgbText(h.pixel(x, 10)), rgbText(mid));
    }
    // Row 7 lies inside the grip's rows, so a cap colour here means the caps are painted after the
    // grip.
    QCOMPARE(rgbText(h.pixel(0, 7)), rgbText(colour(g_strImageHHandle + "#first")));
    QCOMPARE(rgbText(h.pixel(19, 7)), rgbText(colour(g_strImageHHandle + "#last")));

    // The same turned round: 4 x 40 on a slider of 16 x 20 covers the columns 6 to 9 over the
    // whole height.
    const QPixmap tall = QPixmap::fromImage(solid(QSize(4, 40), grip));
    const QPixmap top = QPixmap::fromImage(solid(QSize(16, 3), colour(g_strImageVHandle + "#first")));
    const QPixmap bottom = QPixmap::fromImage(solid(QSize(16, 3), colour(g_strImageVHandle + "#last")));
    const QImage v = m_style->customVScrollBarSlider(QRect(0, 0, 16, 20), middle, tall, top, bottom).toImage();
    QCOMPARE(rgbText(v.pixel(7, 0)), rgbText(colour(g_strImageVHandle + "#first")));
    QCOMPARE(rgbText(v.pixel(7, 19)), rgbText(colour(g_strImageVHandle + "#last")));
    for (int y = 3; y < 17; ++y) {
        QCOMPARE(rgbText(v.pixel(5, y)), rgbText(mid));
        QCOMPARE(rgbText(v.pixel(6, y)), rgbText(grip));
        QCOMPARE(rgbText(v.pixel(9, y)), rgbText(grip));
        QCOMPARE(rgbText(v.pixel(10, y)), rgbText(mid));
    }
}

void TestWinClassic::miniModePaintsThePlainWindowsLook_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("active");
    QTest::newRow("h") << Qt::Horizontal << 0 << int(QStyle::SC_None);
    QTest::newRow("v hover slider") << Qt::Vertical << int(QStyle::State_MouseOver) << int(QStyle::SC_ScrollBarSlider);
    QTest::newRow("v pressed up") << Qt::Vertical << int(QStyle::State_Sunken) << int(QStyle::SC_ScrollBarSubLine);
}

// The style exists before the flag is set, so it has to look at the flag when it paints and not
// only when it is made.
void TestWinClassic::miniModePaintsThePlainWindowsLook()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, state);
    QFETCH(int, active);
    const QStyleOptionSlider opt = barOption(orientation, QStyle::State(state), QStyle::SubControl(active));
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    QVERIFY(windows);
    const QImage plain = render(*windows, opt);
    // Shows first that the two looks differ with the flag off; without this the equality below
    // would prove little.
    QVERIFY(render(*m_style, opt) != plain);
    CommonUtils::SetMiniModeFlag();
    // Equal in every pixel, the groove and the slider included.
    QCOMPARE(render(*m_style, opt), plain);
}

void TestWinClassic::missingImagesLeaveTheWindowsLook()
{
    // The skin goes before the style has painted for the first time, so no picture can have been
    // kept from an earlier paint.
    m_folder.reset();
    const QStyleOptionSlider opt = barOption(Qt::Vertical);
    const QImage bar = render(*m_style, opt);
    const QList<QRgb> skin = makeColours().values();
    // The buttons (bevel and arrow) and the slider's bevel show, no image.
    for (auto part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider}) {
        const QRect r = partRect(*m_style, opt, part);
        // The colours found in this part; one colour alone would mean a blank area without a
        // bevel.
        QSet<QRgb> seen;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                seen.insert(bar.pixel(x, y));
        QVERIFY2(seen.size() >= 2, qPrintable(QString::number(part)));
        for (QRgb rgb : skin)
            QVERIFY(!seen.contains(rgb));
    }
    const QRect up = partRect(*m_style, opt, QStyle::SC_ScrollBarSubLine);
    // One pixel above the centre of the up button lies inside the arrow, which is drawn in the
    // palette's button text colour.
    QCOMPARE(rgbText(bar.pixel(up.center().x(), up.center().y() - 1)),
             rgbText(QApplication::palette().buttonText().color().rgb()));
}

void TestWinClassic::focusRectangleInTheHighlightColour_data()
{
    QTest::addColumn<bool>("onHighlight");
    QTest::newRow("on a plain background") << false;
    QTest::newRow("on a selected item") << true;
}

void TestWinClassic::focusRectangleInTheHighlightColour()
{
    QFETCH(bool, onHighlight);
    QStyleOptionFocusRect focus;
    // Covers x 2 to 21 and y 3 to 12 of the 24 x 16 image, so there is a margin on each side where
    // a stray pixel would be found.
    focus.rect = QRect(2, 3, 20, 10);
    focus.palette = QApplication::palette();
    focus.palette.setColor(QPalette::Highlight, QColor(20, 90, 200));
    focus.palette.setColor(QPalette::HighlightedText, QColor(250, 240, 10));
    focus.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    const QColor background = onHighlight ? focus.palette.color(QPalette::Highlight) : QColor(Qt::white);
    // Tells the style what the mark will lie on; the image is filled with the same colour below.
    focus.backgroundColor = background;
    // On a selected item the highlight colour would vanish into the background, so the text colour
    // of the selection is expected there.
    const QColor mark = onHighlight ? focus.palette.color(QPalette::HighlightedText) : focus.palette.color(QPalette::Highlight);

    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    m_style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p);
    p.end();
    // Every pixel of the rectangle's edge in the mark's colour, nothing else.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint pt(x, y);
            // In the rectangle but not in the one smaller by a pixel on each side, which leaves
            // the one-pixel rim. It has to be a full line, not a dotted one.
            const bool edge = focus.rect.contains(pt) && !focus.rect.adjusted(1, 1, -1, -1).contains(pt);
            QCOMPARE(rgbText(image.pixel(pt)), (edge ? mark : background).name());
        }
    }
}

void TestWinClassic::styleHintsAreTheWindowsStyles()
{
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    QStyleOption opt;
    opt.palette = QApplication::palette();
    // Guards the loop: if the Windows style gave 0 for each hint, the comparison would hold for a
    // style that answers nothing at all.
    int nonZeroInWindows = 0;
    for (int h = 0; h <= int(QStyle::SH_Widget_Animation_Duration); ++h) {
        const auto hint = QStyle::StyleHint(h);
        if (hint == QStyle::SH_MessageBox_TextInteractionFlags)
            continue;  // see messageBoxTextIsSelectable
        if (windows->styleHint(hint, nullptr) != 0)
            ++nonZeroInWindows;
        // Compared without an option and with one, because callers may ask either way.
        QCOMPARE(m_style->styleHint(hint, nullptr), windows->styleHint(hint, nullptr));
        QCOMPARE(m_style->styleHint(hint, &opt), windows->styleHint(hint, &opt));
    }
    QVERIFY(nonZeroInWindows > 0);
    // The delays users notice: tooltips and submenus do not open at once.
    QVERIFY(m_style->styleHint(QStyle::SH_ToolTip_WakeUpDelay) > 0);
    QVERIFY(m_style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay) > 0);
    QVERIFY(m_style->styleHint(QStyle::SH_Menu_SubMenuPopupDelay) > 0);
}

void TestWinClassic::buttonsTakeTheKeyboardFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("push button") << "push button";
    QTest::newRow("radio button") << "radio button";
    QTest::newRow("check box") << "check box";
}

void TestWinClassic::buttonsTakeTheKeyboardFocus()
{
    QFETCH(QString, kind);
    // Set before the control is made: a button takes its focus policy from the style in its
    // constructor.
    AppStyle style(new WinClassic);
    QWidget window;
    const QWidget* button = makeControl(kind, &window);
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    // StrongFocus is both Tab and click; the check before it gives a clearer failure if Tab is
    // missing.
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
}

void TestWinClassic::focusedControlIsMarked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("push button") << "push button";
    QTest::newRow("radio button") << "radio button";
    QTest::newRow("check box") << "check box";
    QTest::newRow("line edit") << "line edit";
    QTest::newRow("skinned push button") << "skinned push button";
}

void TestWinClassic::focusedControlIsMarked()
{
    QFETCH(QString, kind);
    parkPointer();
    AppStyle style(new WinClassic);
    QWidget window;
    QWidget* control = makeControl(kind, &window);
    // A second control to hold the focus while the first is pictured without it.
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    control->setGeometry(10, 10, 120, 30);
    other->setGeometry(10, 60, 120, 30);
    window.resize(140, 100);
    window.show();
    window.activateWindow();
    // A widget gets the real focus only in an active window, and the window system activates it
    // some time after the call.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is taken away from the tested control first, as the window may have given it to
    // the control on showing.
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::OtherFocusReason);  // a line edit tabbed into selects its text
    QTRY_VERIFY(control->hasFocus());
    const QImage focused = control->grab().toImage();
    // Some difference is needed, but it could be a faint one; the count of highlight pixels below
    // asks for a mark that can be seen.
    QVERIFY(focused != unfocused);
    const QColor highlight = control->palette().color(QPalette::Highlight);
    // More than twenty extra pixels: a line round a control of 120 x 30 has far more, while a few
    // changed pixels are not enough. It compares with the unfocused picture because that may hold
    // the colour too.
    QVERIFY2(pixelsOf(focused, highlight) > pixelsOf(unfocused, highlight) + 20, qPrintable(highlight.name()));
}

void TestWinClassic::questionAnswersTheButtonTabbedTo()
{
    parkPointer();
    AppStyle style(new WinClassic);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quit"), QStringLiteral("Quit now?"),
                    QMessageBox::Yes | QMessageBox::No);
    // The default button gets the focus when the box opens, which makes Yes the known starting
    // point for the Tab key.
    box.setDefaultButton(QMessageBox::Yes);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    // Shown and not executed: exec() would wait for an answer and the keys below would never be
    // sent.
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(yes));
    // Sent to whichever widget has the focus, as a user's key would be, and not to a button picked
    // by the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(no));
    // Space presses the focused button itself, so the answer must be No although Yes is the
    // default.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(!box.isVisible());
    // Both ways of reading the answer have to agree: the button object and the standard button's
    // number.
    QCOMPARE(box.clickedButton(), no);
    QCOMPARE(box.result(), int(QMessageBox::No));
}

void TestWinClassic::messageBoxTextIsSelectable()
{
    // The box asks the style for its text flags when it is made, so the style has to be in place
    // before.
    AppStyle style(new WinClassic);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("The modem was removed."));
    // Qt's own object name for the text label; should Qt rename it, the QVERIFY below stops the
    // test before the pointer is used.
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Links in the text stay clickable, as in the Windows style.
    QVERIFY(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
}

void TestWinClassic::scrollBarShowsTheHoveredArrow()
{
    parkPointer();
    QScrollBar bar(Qt::Vertical);
    // setStyle() on a widget leaves the ownership where it is. The bar ends with this function and
    // so goes before cleanup() deletes the style.
    bar.setStyle(m_style.get());
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setGeometry(40, 40, 16, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QStyleOptionSlider opt;
    // Fills in the rectangle, palette and state from the widget; the slider's values have to be
    // repeated by hand, as the bar's own function for it is protected.
    opt.initFrom(&bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = 0;
    opt.maximum = 100;
    opt.pageStep = 20;
    const QPoint up = m_style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, &bar).center();
    const QImage before = bar.grab().toImage();
    // The normal picture first, which needs the pointer parked elsewhere; otherwise the hover
    // below would be no change.
    QCOMPARE(rgbText(before.pixel(up)), rgbText(colour(g_strImageVUArrow)));

    QTest::mouseMove(&bar, up);  // moves the screen's pointer
    // Tried repeatedly, because the pointer's move comes back through the window system and the
    // repaint follows later.
    QTRY_COMPARE(rgbText(bar.grab().toImage().pixel(up)), rgbText(colour(g_strImageVUArrowhover)));
    const QImage over = bar.grab().toImage();
    QVERIFY(over != before);
    // Only the arrow under the pointer changed; the down arrow is normal.
    const QPoint down = m_style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, &bar).center();
    QCOMPARE(rgbText(over.pixel(down)), rgbText(colour(g_strImageVDArrow)));
}

void TestWinClassic::unpolishTakesBackOnlyItsOwnHover_data()
{
    QTest::addColumn<bool>("hoverBefore");
    QTest::newRow("set by the style") << false;
    QTest::newRow("set by the application") << true;
}

// The style remembers whether it was the one to turn hover on. Off before, it has to be off again
// after unpolishing; on before, it has to stay on, since the application may still need it.
void TestWinClassic::unpolishTakesBackOnlyItsOwnHover()
{
    QFETCH(bool, hoverBefore);
    // Declared before the bar, so the plain style is still there when the bar is destroyed.
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    QScrollBar bar(Qt::Horizontal);
    bar.setStyle(windows.get());
    bar.ensurePolished();  // a style change re-polishes only a polished widget
    bar.setAttribute(Qt::WA_Hover, hoverBefore);
    bar.setStyle(m_style.get());
    // Polishing turned the attribute on, or found it on; the two rows can't be told apart until
    // the style is taken away.
    QVERIFY(bar.testAttribute(Qt::WA_Hover));
    bar.setStyle(windows.get());
    QCOMPARE(bar.testAttribute(Qt::WA_Hover), hoverBefore);
    // Polished again, it tracks the mouse again.
    bar.setStyle(m_style.get());
    // Checks that the first unpolish left nothing behind that would stop a second polish from
    // working.
    QVERIFY(bar.testAttribute(Qt::WA_Hover));
    bar.setStyle(windows.get());
}

void TestWinClassic::shippedSkinHasEveryImage()
{
    const QStringList names = {
        g_strImageHBack, g_strImageHHandle, g_strImageHHandlemid, g_strImageHHandlehover,
        g_strImageHHandlehovermid, g_strImageHHandlepressed, g_strImageHHandlepressedmid, g_strImageHLArrow,
        g_strImageHLArrowhover, g_strImageHLArrowpressed, g_strImageHRArrow, g_strImageHRArrowhover,
        g_strImageHRArrowpressed, g_strImageVBack, g_strImageVHandle, g_strImageVHandlemid,
        g_strImageVHandlehover, g_strImageVHandlehovermid, g_strImageVHandlepressed, g_strImageVHandlepressedmid,
        g_strImageVUArrow, g_strImageVUArrowhover, g_strImageVUArrowpressed, g_strImageVDArrow,
        g_strImageVDArrowhover, g_strImageVDArrowpressed, g_strImageVectorNormarl, g_strImageVectorHover,
        g_strImageVectorPressed, g_strImageHorizontalNormarl, g_strImageHorizontalHover,
        g_strImageHorizontalPressed};
    // Keeps the list complete: a name dropped from it by mistake would otherwise just go
    // unchecked.
    QCOMPARE(names.size(), 32);
    // The application's real skin, not the coloured one that init() wrote for the other tests.
    const QString folder = QStringLiteral(CANOPY_APP_DIR "/skin/default/images/");
    for (const QString& name : names) {
        // Loading decodes the picture, so a file that exists but is no readable image fails as
        // well.
        const QImage image(folder + name);
        QVERIFY2(!image.isNull(), qPrintable(folder + name));
    }
    // The slider images hold both caps and a middle.
    for (const QString& name : {g_strImageHHandle, g_strImageHHandlehover, g_strImageHHandlepressed})
        QVERIFY(QImage(folder + name).width() > g_HHandleBorderLeft + g_HHandleBorderRight);
    // With borders of 3 and 3 the picture needs at least 7 pixels along the slider, so one is left
    // for the middle.
    for (const QString& name : {g_strImageVHandle, g_strImageVHandlehover, g_strImageVHandlepressed})
        QVERIFY(QImage(folder + name).height() > g_VHandleBorderTop + g_VHandleBorderBottom);
    // The tests above have the cap width 3 written into their pixel positions; a changed border
    // shows here by name.
    QCOMPARE(g_HHandleBorderLeft, 3);
    QCOMPARE(g_HHandleBorderRight, 3);
    QCOMPARE(g_VHandleBorderTop, 3);
    QCOMPARE(g_VHandleBorderBottom, 3);
}

// Makes the QApplication that the styles, pixmaps and widgets of these tests need.
QTEST_MAIN(TestWinClassic)
#include "tst_winclassic.moc"
