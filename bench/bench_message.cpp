// Opening and closing a message box through CommonUtils::ShowMessage (a
// modal ExtendDialog holding a KwMessageBox with three translated buttons)
// against a bare QMessageBox with the same three buttons. The measured time
// runs from the call until the box is shown in its modal loop; the box is
// then closed. Debug output is off, as in a normal run; the widgets are
// made on the offscreen platform, without a main frame (system chrome).
#include "CommonUtils.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const QString kTitle = QStringLiteral("Canopy");
const QString kText = QStringLiteral("The connection was lost. Connect again?");

QString textFolder()
{
    return CommonUtils::GetPluginLibraryPath() + "/plugins/CanopyPlugin";
}

// Seconds from `started` until the timer's callback sees the box shown.
void closeWhenShown(QWidget** box, const QElapsedTimer& started, double& seconds)
{
    QTimer::singleShot(0, [box, &started, &seconds] {
        if (*box && (*box)->isVisible())
            seconds = started.nsecsElapsed() / 1e9;
        if (*box)
            (*box)->close();
    });
}

void BM_ShowMessage(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog* dialog = nullptr;
        double seconds = 0;
        QElapsedTimer started;
        started.start();
        closeWhenShown(reinterpret_cast<QWidget**>(&dialog), started, seconds);
        const int code = CommonUtils::ShowMessage(QMessageBox::Question, nullptr, kTitle, kText, "IDS_BENCH_YES",
                                                  "IDS_BENCH_CANCEL", "IDS_BENCH_NO", false,
                                                  Qt::Dialog | Qt::WindowCloseButtonHint, &dialog, "", true);
        benchmark::DoNotOptimize(code);
        state.SetIterationTime(seconds);
    }
}

void BM_BareQMessageBox(benchmark::State& state)
{
    for (auto _ : state) {
        double seconds = 0;
        QElapsedTimer started;
        started.start();
        auto* box = new QMessageBox(QMessageBox::Question, kTitle, kText);
        box->addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        box->addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        QWidget* shown = box;
        closeWhenShown(&shown, started, seconds);
        benchmark::DoNotOptimize(box->exec());
        delete box;
        state.SetIterationTime(seconds);
    }
}

double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_ShowMessage)->UseManualTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareQMessageBox)->UseManualTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the language file sits under the program's folder
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));

    QDir().mkpath(textFolder());
    QFile texts(textFolder() + "/CanopyPlugin_en-us.lang");
    if (!texts.open(QIODevice::WriteOnly))
        return 1;
    texts.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                "  <item name=\"IDS_BENCH_YES\">Yes</item>\n"
                "  <item name=\"IDS_BENCH_NO\">No</item>\n"
                "  <item name=\"IDS_BENCH_CANCEL\">Cancel</item>\n"
                "</language>\n");
    texts.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QDir(textFolder()).removeRecursively();
    QDir().rmdir(CommonUtils::GetPluginLibraryPath() + "/plugins");
    return 0;
}
