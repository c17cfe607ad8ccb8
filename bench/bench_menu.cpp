// Reading a 500-entry menu definition file into its tree, and reading it and
// building QMenus of every top-level menu, against a bare QXmlStreamReader
// pass over the same bytes (and building against the same widgets made
// with plain Qt calls). Debug output is off, as in a normal run; the
// widgets are made on the offscreen platform.
#include "CommonUtils.h"
#include "QBuildMenu.h"
#include "sdk_control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
// A generated menu file is read and built through MenuParse and QBuildMenu, and the same load is
// put through plain Qt for comparison. The document must be in s_document and on disk before the
// benchmarks run, since BM_BareXmlPass parses the copy in memory while the others that parse open
// the file. Each benchmark counts kEntries items per pass, so the rates can be set side by side.
// Widgets hang on a window that outlives the loop, so each pass has to delete what it made.
const QString kPlugin = QStringLiteral("BenchMenu");
const QString kFile = QStringLiteral("BenchMenu.xml");
const int kMenus = 5;
const int kPopups = 10;
// With the popup itself and its separator this makes 5 x 10 x 10 = 500 entries; the two in the
// customize section are not counted.
const int kItemsPerPopup = 8;
// Each popup: itself, its items and one separator.
const int kEntries = kMenus * kPopups * (kItemsPerPopup + 2);

QString pluginFolder()
{
    return CommonUtils::GetPluginLibraryPath() + "/plugins/" + kPlugin;
}

// Gives Menu0 to Menu4, both for the document and for buildAll, so the names asked for are those
// written.
QString menuName(int m)
{
    return QStringLiteral("Menu%1").arg(m);
}

// Top-level menus of popups whose contents follow in nested menu elements,
// and one operator section that adds and removes a few entries.
QByteArray makeDocument()
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dvktdoc>\n";
    for (int m = 0; m < kMenus; ++m) {
        const QByteArray menu = menuName(m).toLatin1();
        doc += "  <menu name=\"" + menu + "\" parent=\"null\">\n";
        for (int p = 0; p < kPopups; ++p) {
            const QByteArray n = menu + '_' + QByteArray::number(p);
            doc += "    <item type=\"POPUP\" id=\"IDS_POPUP_" + n + "\">Popup " + n + "</item>\n";
        }
        // The nested menus refer to their popup by its text, not its id: for menu 0 and popup 3
        // the parent is "Popup Menu0_3", as written in the loop above, while the id is
        // IDS_POPUP_Menu0_3. The two texts must stay equal.
        for (int p = 0; p < kPopups; ++p) {
            const QByteArray n = menu + '_' + QByteArray::number(p);
            doc += "    <menu name=\"Popup" + n + "\" parent=\"Popup " + n + "\">\n";
            for (int i = 0; i < kItemsPerPopup; ++i) {
                const QByteArray id = n + '_' + QByteArray::number(i);
                // The separator comes before item 4, with four items on each side.
                if (i == kItemsPerPopup / 2)
                    doc += "      <item type=\"SEPERATOR\"/>\n";
                doc += "      <item type=\"ITEM\" id=\"IDS_ITEM_" + id + "\">Menu entry " + id + "</item>\n";
            }
            doc += "    </menu>\n";
        }
        doc += "  </menu>\n";
    }
    // The section's name is the one main passes to DVKT_Control_SetCustomizeName. The removed id
    // is that of the first item of the first popup (m, p and i all 0), so a change to the id
    // scheme above must be made here too.
    doc += "  <customize name=\"Bench\">\n    <menu name=\"Menu0\" parent=\"Popup Menu0_0\">\n"
           "      <item type=\"ITEM\" action=\"rem\" id=\"IDS_ITEM_Menu0_0_0\"/>\n"
           "      <item type=\"ITEM\" action=\"add\" id=\"IDS_OPERATOR\">Operator entry</item>\n"
           "    </menu>\n  </customize>\n";
    return doc + "</dvktdoc>\n";
}

QByteArray s_document;

// Creates and deletes each top-level menu in turn, then clears the actions left on the window.
// Without that, BM_BuildMenus, which keeps one window for the whole run, would gather more actions
// with each pass and slow down.
void buildAll(MENU::QBuildMenu& builder, QWidget* window)
{
    QList<MENU::QActionInfo> actions;
    for (int m = 0; m < kMenus; ++m)
        delete builder.CreateMenuBar(menuName(m), window, &actions);
    // Direct children only: a deeper action goes with its own parent, and listing both could
    // delete it twice. After this the list may hold dead pointers, so just its size is read.
    qDeleteAll(window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    benchmark::DoNotOptimize(actions.size());
}

void BM_ReadMenuFile(benchmark::State& state)
{
    for (auto _ : state) {
        // A new parser in each pass, so the file is read each time; the count check catches a file
        // that was not found or not understood.
        MENU::MenuParse parser(kPlugin, kFile);
        if (parser.GetMenuInfoList()->size() != kMenus)
            state.SkipWithError("menu file not read");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_ReadAndBuildMenus(benchmark::State& state)
{
    QWidget window;
    for (auto _ : state) {
        // The builder is made inside the loop, so reading the file is part of the time, unlike in
        // BM_BuildMenus.
        MENU::QBuildMenu builder(kPlugin, kFile);
        buildAll(builder, &window);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_BuildMenus(benchmark::State& state)
{
    QWidget window;
    // Made once, before the clock starts, so the loop pays for building alone.
    MENU::QBuildMenu builder(kPlugin, kFile);
    for (auto _ : state)
        buildAll(builder, &window);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The same widgets made with plain Qt calls: what building costs in Qt alone.
void BM_BareQtMenus(benchmark::State& state)
{
    QWidget window;
    for (auto _ : state) {
        for (int m = 0; m < kMenus; ++m) {
            QMenu* menu = new QMenu(&window);
            for (int p = 0; p < kPopups; ++p) {
                // Actions belong to the window and submenus to the menu. Deleting the menu
                // therefore takes the submenus and separators along but leaves the actions, which
                // are cleared afterwards just as in buildAll.
                QAction* popup = new QAction(QStringLiteral("Popup"), &window);
                menu->addAction(popup);
                QMenu* submenu = new QMenu(menu);
                for (int i = 0; i < kItemsPerPopup; ++i) {
                    if (i == kItemsPerPopup / 2)
                        submenu->addSeparator();
                    submenu->addAction(new QAction(QStringLiteral("Menu entry"), &window));
                }
                // setMenu does not take ownership; the submenu is still deleted by its parent
                // menu.
                popup->setMenu(submenu);
            }
            delete menu;
        }
        qDeleteAll(window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_BareXmlPass(benchmark::State& state)
{
    for (auto _ : state) {
        // Parses from memory; the gap to BM_BareXmlPassFile is the cost of opening and reading the
        // file.
        QXmlStreamReader xml(s_document);
        while (!xml.atEnd())
            xml.readNext();
        benchmark::DoNotOptimize(xml.hasError());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The same pass with the file opened and read, as the parser does.
void BM_BareXmlPassFile(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(pluginFolder() + '/' + kFile);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            xml.readNext();
        benchmark::DoNotOptimize(xml.hasError());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// Dereferences the smallest element, so the list of runs must not be empty.
double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_ReadMenuFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_ReadAndBuildMenus)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BuildMenus)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareQtMenus)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareXmlPass)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareXmlPassFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks the platform when it is constructed; a platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the menu file sits under the program's folder
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));
    // Chosen before a menu file is read, so that the document's "Bench" section is the one in
    // force.
    DVKT_Control_SetCustomizeName("Bench");

    s_document = makeDocument();
    QDir().mkpath(pluginFolder());
    QFile file(pluginFolder() + '/' + kFile);
    // A short write counts as a failure too, so no benchmark runs on a cut-off document.
    if (!file.open(QIODevice::WriteOnly) || file.write(s_document) != s_document.size())
        return 1;
    // Closing flushes the buffered bytes; the benchmarks open the file anew by its path and would
    // otherwise miss them.
    file.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QDir(pluginFolder()).removeRecursively();
    // rmdir removes just an empty folder, so one that holds other plug-ins stays.
    QDir().rmdir(CommonUtils::GetPluginLibraryPath() + "/plugins");
    return 0;
}
