// The standard resistor list as a PDF file (every catalogue value, over more
// than one page), produced in process, next to the start-up of the bare Qt
// window of bench_startup (its --floor mode, run as a child process until its
// window has painted) in the same run. The goal: the PDF in under half the time
// of that start-up.
//
// The PDF is timed from the report's creation (layout read, query run, pages
// laid out) to the closed file. Wall times are reported as median, minimum and
// maximum. The window runs on the session's display, else on a private Xvfb,
// else offscreen (said so). It never fails a build.
//
//     bench_report [runs]      (default 11 runs of each, after one warm-up run)
#include "BenchSupport.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "reports/PrintReports.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace kv::bench;

namespace {

void report(QTextStream &out, const QString &name, const std::vector<double> &values, int runs)
{
    const Figures f = figures(values);
    out << name << ": N = " << values.size() << " counted of " << runs << " runs\n"
        << QStringLiteral("  wall time median %1 ms, min %2, max %3\n")
               .arg(f.median, 0, 'f', 1)
               .arg(f.minimum, 0, 'f', 1)
               .arg(f.maximum, 0, 'f', 1);
}

// One start-up of the bare window until it painted; negative when it failed.
double windowStartup(const QProcessEnvironment &env)
{
    QProcess window;
    window.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    window.start(QStringLiteral(KV_BUILD_DIR "/bench/bench_startup"), {QStringLiteral("--floor")});
    if (!window.waitForFinished(30000)) {
        window.kill();
        window.waitForFinished();
        return -1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool painted = window.exitCode() == 0 && window.readAllStandardOutput().contains("window painted");
    return painted ? ms : -1;
}

// One resistor list PDF; negative when it failed.
double resistorListPdf(const QString &file, int *pages)
{
    QElapsedTimer timer;
    timer.start();
    const auto report = kv::NumberedReport(1, QStringLiteral("Standard Resistor Values"));
    if (!report || !kv::WriteReportPdf(*report, file))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    *pages = report->pageCount();
    return QFileInfo(file).size() > 0 ? ms : -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // this process only draws into files
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 11;

    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("Kelvane.cfg"));
    if (!QFile::copy(QStringLiteral(KV_BUILD_DIR "/Kelvane.cfg"), database)) {
        out << "cannot copy " << KV_BUILD_DIR << "/Kelvane.cfg; build the control database first\n";
        return 0;
    }
    kv::app().program.ProgramFolder = folder.path() + QLatin1Char('/');
    kv::app().program.ProgramName = QStringLiteral("Kelvane");
    auto db = std::make_shared<kv::Connection>();
    db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;")
                                .arg(kv::quoteConnectionValue(database), kv::quoteConnectionValue(kv::ConfiguredDbPassword())));
    db->open();
    kv::app().db.DbConnection = db;
    kv::app().db.CurrentConnect = db->connectionString();

    // The window on a real display when there is one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess xvfb;
    QString platform;
    const QString asSet = QString::fromLocal8Bit(qgetenv("KV_BENCH_PLATFORM"));
    if (!asSet.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), asSet);
        platform = asSet + QStringLiteral(" (KV_BENCH_PLATFORM)");
    } else if (!env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        platform = QStringLiteral("X display %1").arg(env.value(QStringLiteral("DISPLAY")));
    } else if (const QString display = startXvfb(xvfb, 121); !display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        platform = QStringLiteral("X display %1 (a private Xvfb)").arg(display);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        platform = QStringLiteral("offscreen (no X display, no Xvfb)");
    }
    out << "bare window on " << platform << "; " << runs << " runs of each after one warm-up\n";

    const QString pdf = folder.filePath(QStringLiteral("resistors.pdf"));
    int pages = 0;
    windowStartup(env);
    resistorListPdf(pdf, &pages);
    std::vector<double> window, list;
    for (int i = 0; i < runs; ++i) {
        if (const double ms = windowStartup(env); ms >= 0)
            window.push_back(ms);
        if (const double ms = resistorListPdf(pdf, &pages); ms >= 0)
            list.push_back(ms);
    }
    if (xvfb.state() == QProcess::Running) {
        xvfb.terminate();
        xvfb.waitForFinished();
    }

    report(out, QStringLiteral("bare Qt window, start until painted"), window, runs);
    report(out, QStringLiteral("standard resistor list PDF (%1 pages), in process").arg(pages), list, runs);
    if (!window.empty() && !list.empty()) {
        const double ratio = figures(list).median / figures(window).median;
        out << QStringLiteral("PDF / window start-up (medians): %1 (goal under 0.50): %2\n")
                   .arg(ratio, 0, 'f', 2)
                   .arg(ratio < 0.5 ? QStringLiteral("met") : QStringLiteral("NOT met"));
    }
    return 0;
}
