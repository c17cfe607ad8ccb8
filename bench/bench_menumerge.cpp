// The main frame's menus with the menu files of 20 plug-ins (5 entries
// each) merged in, read and built as widgets, against reading and building
// the main frame's 500-entry menu file alone, and against the same 600
// entries read from one file (what the extra widgets cost without a merge).
// The merge keeps the plug-ins' files as read between builds, as the main
// window's merge does. The files sit in a temporary application folder;
// debug output is off, as in a normal run; the widgets are made on the
// offscreen platform. At the end the merged build's time is printed as a
// multiple of the frame's alone; the goal is at most 1.3.
#include "CommonUtils.h"
#include "MenuMerge.h"
#include "MenuParse.h"
#include "QBuildMenu.h"
#include "RatioReporter.h"
#include "STMENUINFO.h"
#include "sdk_control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const int kMenus = 5;
const int kItemsPerMenu = 100;  // 500 entries in all
const int kPlugins = 20;
const int kItemsPerPlugin = 5;  // under one of the main frame's menus

QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dvktdoc>\n" + body + "</dvktdoc>\n";
}

QByteArray item(const QByteArray& id)
{
    return "    <item type=\"ITEM\" id=\"" + id + "\">" + id + "</item>\n";
}

QByteArray frameMenu()
{
    QByteArray body;
    for (int m = 0; m < kMenus; ++m) {
        body += "  <menu name=\"IDS_MENU_" + QByteArray::number(m) + "\" parent=\"null\">\n";
        for (int i = 0; i < kItemsPerMenu; ++i)
            body += item("IDS_FRAME_" + QByteArray::number(m) + '_' + QByteArray::number(i));
        body += "  </menu>\n";
    }
    return document(body);
}

QByteArray pluginMenu(int p)
{
    const QByteArray n = QByteArray::number(p);
    QByteArray body = "  <menu name=\"IDS_MENU_" + QByteArray::number(p % kMenus) + "\" parent=\"null\">\n";
    for (int i = 0; i < kItemsPerPlugin; ++i)
        body += item("IDS_PLUGIN_" + n + '_' + QByteArray::number(i));
    return document(body + "  </menu>\n");
}

// The main frame's menus with the plug-ins' entries written into them: the
// same widgets as the merge gives, from one file.
QByteArray mergedByHand()
{
    QByteArray body;
    for (int m = 0; m < kMenus; ++m) {
        body += "  <menu name=\"IDS_MENU_" + QByteArray::number(m) + "\" parent=\"null\">\n";
        for (int i = 0; i < kItemsPerMenu; ++i)
            body += item("IDS_FRAME_" + QByteArray::number(m) + '_' + QByteArray::number(i));
        for (int p = m; p < kPlugins; p += kMenus) {
            for (int i = 0; i < kItemsPerPlugin; ++i)
                body += item("IDS_PLUGIN_" + QByteArray::number(p) + '_' + QByteArray::number(i));
        }
        body += "  </menu>\n";
    }
    return document(body);
}

bool write(const QString& relative, const QByteArray& content)
{
    const QString path = CommonUtils::GetPluginLibraryPath() + "/plugins/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QList<Contributor> contributors()
{
    QList<Contributor> out;
    for (int p = 0; p < kPlugins; ++p)
        out << Contributor{QStringLiteral("Bench%1").arg(p), QStringLiteral("BENCH-%1").arg(p)};
    return out;
}

// Every top-level menu of the tree, built and let go, as the main frame does.
void buildAll(MENU::MenuParse* tree, QWidget* window)
{
    QStringList names;
    for (const MENU::STMENUINFO* info : *tree->GetMenuInfoList())
        names << info->m_strMenuName;
    MENU::QBuildMenu builder(tree);
    QList<MENU::QActionInfo> actions;
    for (const QString& name : names)
        delete builder.CreateMenuBar(name, window, &actions);
    qDeleteAll(window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
    benchmark::DoNotOptimize(actions.size());
}

void readAndBuild(benchmark::State& state, const char* file, int entries)
{
    QWidget window;
    for (auto _ : state) {
        auto* tree = new MENU::MenuParse;
        tree->LoadFile(QStringLiteral("CanopyPlugin"), QLatin1String(file));
        tree->LoadCustomization(QStringLiteral("CanopyPlugin"), QLatin1String(file));
        buildAll(tree, &window);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

void BM_FrameMenusAlone(benchmark::State& state)
{
    readAndBuild(state, "MainMenu.xml", kMenus * kItemsPerMenu);
}

// What the extra entries cost as widgets, without a merge.
void BM_SameEntriesFromOneFile(benchmark::State& state)
{
    readAndBuild(state, "Merged.xml", kMenus * kItemsPerMenu + kPlugins * kItemsPerPlugin);
}

void BM_FrameMenusWith20Plugins(benchmark::State& state)
{
    QWidget window;
    const QList<Contributor> plugins = contributors();
    MenuMerge merge;
    for (auto _ : state)
        buildAll(merge.build(plugins), &window);
    state.SetItemsProcessed(state.iterations() * (kMenus * kItemsPerMenu + kPlugins * kItemsPerPlugin));
}

double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_FrameMenusAlone)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_SameEntriesFromOneFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_FrameMenusWith20Plugins)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    CommonUtils::SetPluginLibraryPath(folder.path());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));
    DVKT_Control_SetCustomizeName("Bench");

    if (!write(QStringLiteral("CanopyPlugin/MainMenu.xml"), frameMenu())
        || !write(QStringLiteral("CanopyPlugin/Merged.xml"), mergedByHand()))
        return 1;
    for (int p = 0; p < kPlugins; ++p) {
        if (!write(QStringLiteral("Bench%1/Menu.xml").arg(p), pluginMenu(p)))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("20 plug-ins' menu files merged against the frame's menus alone",
                        "BM_FrameMenusWith20Plugins", "BM_FrameMenusAlone", "at most 1.3x");
    return 0;
}
