// A language switch as the main frame makes it (LanguageSwitch::Switch),
// with 20 loaded UI plug-ins whose pages each take the LanguageChange, and
// the demo's own language files loaded: English -> German -> Arabic and
// around again. Each fixture plug-in records its ChangeLang and its page's
// LanguageChange in a file, which the figure includes; the counters say how
// many of each a switch made. Debug output is off, as in a normal run; the
// widgets are made on the offscreen platform.
#include "Change.h"
#include "CommonUtils.h"
#include "IUIPlugin.h"
#include "LanguageSwitch.h"
#include "PluginContainer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const int kPlugins = 20;
const char* const kLanguages[] = {"de-de", "ar-sa", "en-us"};
// The demo's plug-ins whose texts a running window has loaded.
const char* const kTexts[] = {"CanopyPlugin", "Tierpick", "StatusBarMgrPlugin"};

struct Registry {
    QTemporaryDir dir;
    QString lib() const { return dir.path() + "/pluginslib.xml"; }
    QString config() const { return dir.path() + "/PluginsConfig.xml"; }
};

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The 20 copies of the fixture UI plug-in beside the benchmark, all UI
// plug-ins (type 0) and common.
std::unique_ptr<Registry> makeRegistry()
{
    auto registry = std::make_unique<Registry>();
    QByteArray lib = "<plugins><mainplugin>C-MAIN</mainplugin>\n";
    QByteArray common = "<config><common>";
    for (int i = 1; i <= kPlugins; ++i) {
        const QByteArray n = QByteArray::number(i);
        lib += "<plugin><name>UI" + n + "</name><clsid>C-" + n + "</clsid><url>FixUI" + n
            + "</url><active>true</active><type>0</type><setting_title>false</setting_title><static>false</static>"
              "</plugin>\n";
        common += "<item clsid=\"C-" + n + "\"/>";
    }
    write(registry->lib(), lib + "</plugins>");
    write(registry->config(), common + "</common></config>");
    return registry;
}

// The demo's language files of kTexts, copied under the benchmark's folder.
bool copyDemoTexts()
{
    for (const char* plugin : kTexts) {
        const QString from = QStringLiteral(CANOPY_APP_DIR "/plugins/") + plugin;
        const QString to = CommonUtils::GetPluginLibraryPath() + "/plugins/" + plugin;
        QDir().mkpath(to);
        for (const char* lang : kLanguages) {
            const QString file = QStringLiteral("/%1_%2.lang").arg(QLatin1String(plugin), QLatin1String(lang));
            QFile::remove(to + file);
            if (!QFile::copy(from + file, to + file))
                return false;
        }
    }
    return true;
}

void removeDemoTexts()
{
    for (const char* plugin : kTexts)
        QDir(CommonUtils::GetPluginLibraryPath() + "/plugins/" + plugin).removeRecursively();
}

QByteArray recordedCalls()
{
    QFile log(qEnvironmentVariable("CANOPY_USER_DATA") + "/fixture_calls.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void BM_LanguageSwitch(benchmark::State& state)
{
    auto registry = makeRegistry();
    PluginContainer container(registry->lib(), registry->config(), false);
    QWidget window;
    window.resize(600, 400);
    int embedded = 0;
    for (int i = 1; i <= kPlugins; ++i) {
        auto* ui = qobject_cast<IUIPlugin*>(container.GetPlugin(QStringLiteral("C-%1").arg(i), 0));
        QRect rect(0, 20 * (i - 1), 200, 20);
        if (ui && ui->ShowWindow(&window, rect))
            ++embedded;
    }
    if (embedded != kPlugins) {
        state.SkipWithError("the fixture UI plug-ins are not beside the benchmark");
        return;
    }
    window.show();
    for (const char* plugin : kTexts)
        Change::tr(QStringLiteral("IDS_OK"), QLatin1String(plugin));
    const QByteArray before = recordedCalls();
    size_t next = 0;
    for (auto _ : state)
        LanguageSwitch::Switch(QLatin1String(kLanguages[next++ % 3]), &container);
    // What each switch reached, from the fixtures' records.
    const QByteArray calls = recordedCalls().mid(before.size());
    const double switches = double(state.iterations());
    state.counters["ChangeLang"] = calls.count(":ChangeLang=") / switches;
    state.counters["LanguageChange"] = calls.count(":LanguageChange") / switches;
    LanguageSwitch::Switch(QStringLiteral("en-us"), &container);
}

double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the plug-ins and texts sit under the program's folder
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));
    if (!copyDemoTexts())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    removeDemoTexts();
    return 0;
}
