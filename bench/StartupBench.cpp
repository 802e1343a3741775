// Start-up: the program until its main menu has painted, next to the floor of a
// minimal Qt window with a menu bar, a status bar and ten buttons.
//
// Both run as child processes from a copy of the program folder, on the same
// display, and end the same way: at the first turn of the event loop after their
// window has painted, with "... painted" on standard output and status 0 (the
// program in its KELVANE_BENCH_STARTUP=1 mode). A run counts only when it ended
// so; a run that ends otherwise or hangs past the time-out is a failure, not a
// figure. Wall time, CPU time and peak memory (wait4's ru_maxrss) are reported as
// median, minimum and maximum over the counted runs. It never fails a build.
//
//     bench_startup [runs]      (default 11 runs of each, after one warm-up run)
//
// With --stress N it starts the program N times beside a CPU hog (a busy
// thread per core) in its input mode: once the main menu has painted, xdotool
// clicks it through the X server, and the program must answer within 3 s. A
// start that writes Qt's "QApplication was not created in the main() thread"
// warning, never paints, or leaves the click unanswered is counted as failed.
//
//     bench_startup --stress [starts]   (default 200)
#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

using namespace kv::bench;

namespace {

constexpr int TimeoutMs = 30000;

// The floor: the smallest comparable window, ended as the program ends.
class FloorWindow : public QMainWindow
{
public:
    FloorWindow()
    {
        menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        menuBar()->addMenu(QStringLiteral("&Help"));
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        for (int i = 0; i < 10; ++i)
            layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)));
        setCentralWidget(central);
        statusBar()->showMessage(QStringLiteral("Ready"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QMainWindow::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        std::fputs("window painted\n", stdout);
        QTimer::singleShot(0, this, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    }

private:
    bool m_painted = false;
};

struct Run
{
    bool counted = false;
    QString failure;  // why it did not count
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

// Starts the program with the environment, waits for it (killing it after the
// time-out) and reads its resource use from wait4.
Run runOnce(const QString &program, const QStringList &arguments, const QStringList &environment, const QString &outputFile,
            const QByteArray &proof)
{
    Run run;
    std::vector<QByteArray> argStore{program.toLocal8Bit()};
    for (const QString &a : arguments)
        argStore.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envStore;
    for (const QString &e : environment)
        envStore.push_back(e.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray out = outputFile.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (out + ".err").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.failure = QStringLiteral("could not start (%1)").arg(rc);
        return run;
    }
    int status = 0;
    rusage usage{};
    bool hung = false;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (timer.elapsed() > TimeoutMs && !hung) {
            hung = true;
            kill(pid, SIGKILL);
        }
        usleep(200);
    }
    run.wallMs = timer.nsecsElapsed() / 1e6;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakMiB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux

    QFile output(outputFile);
    output.open(QIODevice::ReadOnly);
    const bool proved = output.readAll().contains(proof);
    if (hung)
        run.failure = QStringLiteral("hung: killed after %1 s").arg(TimeoutMs / 1000);
    else if (WIFSIGNALED(status))
        run.failure = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        run.failure = QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    else if (!proved)
        run.failure = QStringLiteral("status 0 without \"%1\"").arg(QString::fromLatin1(proof));
    else
        run.counted = true;
    if (!run.counted) {
        QFile errors(outputFile + QStringLiteral(".err"));
        errors.open(QIODevice::ReadOnly);
        // Its standard error says why: the dialog it stopped at, else its last lines.
        const QStringList lines = QString::fromLocal8Bit(errors.readAll()).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int from = std::max(0, int(lines.size()) - 3);
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("start-up benchmark:")))
                from = i;
        if (!lines.isEmpty())
            run.failure += QStringLiteral(" [") + lines.mid(from, 3).join(QStringLiteral(" / ")) + QLatin1Char(']');
    }
    return run;
}

// Copies a file or a folder tree; false when something could not be copied.
bool copyInto(const QString &from, const QString &to)
{
    if (QFileInfo(from).isDir()) {
        bool ok = QDir().mkpath(to);
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
            ok = QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(file, target) && ok;
        }
        return ok;
    }
    return QFile::copy(from, to);
}

void report(QTextStream &out, const QString &name, const std::vector<Run> &runs)
{
    std::vector<double> wall, cpu, peak;
    for (const Run &r : runs) {
        if (!r.counted)
            continue;
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMiB);
    }
    const auto line = [&](const char *what, const std::vector<double> &values, const char *unit) {
        const Figures f = figures(values);
        out << QStringLiteral("  %1 median %2 %5, min %3, max %4\n")
                   .arg(QLatin1String(what))
                   .arg(f.median, 0, 'f', 1)
                   .arg(f.minimum, 0, 'f', 1)
                   .arg(f.maximum, 0, 'f', 1)
                   .arg(QLatin1String(unit));
    };
    out << name << ": N = " << wall.size() << " counted of " << runs.size() << " runs\n";
    if (!wall.empty()) {
        line("wall time     ", wall, "ms");
        line("CPU time      ", cpu, "ms");
        line("peak memory   ", peak, "MiB");
    }
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].counted)
            out << "  run " << i + 1 << " FAILED: " << runs[i].failure << "\n";
}

// One start in the input mode: painted, clicked, answered.
struct StressRun
{
    QString failure;        // empty when the start passed
    double answerMs = -1;   // from the click to the answer
};

QString waitedText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

StressRun stressOnce(const QString &program, const QProcessEnvironment &env, const QString &outputFile)
{
    StressRun run;
    QProcess kelvane;
    kelvane.setProcessEnvironment(env);
    kelvane.setStandardOutputFile(outputFile);
    kelvane.setStandardErrorFile(outputFile + QStringLiteral(".err"));
    kelvane.start(program, {});
    if (!kelvane.waitForStarted(TimeoutMs)) {
        run.failure = QStringLiteral("could not start");
        return run;
    }
    QElapsedTimer timer;
    timer.start();
    while (!waitedText(outputFile).contains(QLatin1String("main menu painted")) && kelvane.state() == QProcess::Running
           && timer.elapsed() < TimeoutMs)
        QThread::msleep(5);
    if (!waitedText(outputFile).contains(QLatin1String("main menu painted"))) {
        run.failure = kelvane.state() == QProcess::Running ? QStringLiteral("never painted") : QStringLiteral("ended before painting");
    } else {
        // The main menu's window, found by its title (the splash may still be
        // on screen beside it), then a click on it through the X server. The
        // search and the click are tried again within the 3 s: xdotool itself
        // fails when a window goes away while it looks at the windows.
        const auto xdotool = [&env](const QStringList &arguments) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral("xdotool"), arguments);
            tool.waitForFinished(3000);
            return QString::fromLatin1(tool.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
        };
        QElapsedTimer answer;
        answer.start();
        int clicks = 0;
        QString window;
        while (!waitedText(outputFile).contains(QLatin1String("input answered")) && answer.elapsed() < 3000) {
            window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(kelvane.processId()), QStringLiteral("--name"), QStringLiteral("Main Menu")});
            if (!window.isEmpty()) {
                xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("20"), QStringLiteral("20"),
                         QStringLiteral("click"), QStringLiteral("1")});
                ++clicks;
            }
            QElapsedTimer pause;
            pause.start();
            while (!waitedText(outputFile).contains(QLatin1String("input answered")) && pause.elapsed() < 400)
                QThread::msleep(1);
        }
        if (waitedText(outputFile).contains(QLatin1String("input answered")))
            run.answerMs = answer.nsecsElapsed() / 1e6;
        else
            run.failure = QStringLiteral("%1 clicks on the main menu (window %2) were not answered within 3 s")
                              .arg(clicks)
                              .arg(window.isEmpty() ? QStringLiteral("not found") : window);
    }
    if (!kelvane.waitForFinished(run.failure.isEmpty() ? TimeoutMs : 100)) {
        kelvane.kill();
        kelvane.waitForFinished();
    }
    if (waitedText(outputFile + QStringLiteral(".err")).contains(QLatin1String("was not created in the main() thread")))
        run.failure = QStringLiteral("Qt's main-thread warning") + (run.failure.isEmpty() ? QString() : QStringLiteral("; ") + run.failure);
    return run;
}

int stress(const QString &program, const QProcessEnvironment &env, const QString &output, int starts, QTextStream &out)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        out << "the stress run needs xdotool (scripts/install-deps.sh installs it)\n";
        return 0;
    }
    std::atomic<bool> busy{true};
    std::vector<std::thread> hogs;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        hogs.emplace_back([&busy] {
            volatile unsigned long n = 0;
            while (busy.load(std::memory_order_relaxed))
                n = n + 1;
        });
    QProcessEnvironment inputEnv = env;
    inputEnv.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("input"));
    std::vector<double> answers;
    int failed = 0;
    for (int i = 0; i < starts; ++i) {
        const StressRun run = stressOnce(program, inputEnv, output);
        if (run.failure.isEmpty()) {
            answers.push_back(run.answerMs);
        } else {
            ++failed;
            out << "  start " << i + 1 << " FAILED: " << run.failure << "\n";
            out.flush();
        }
    }
    busy = false;
    for (std::thread &hog : hogs)
        hog.join();
    const Figures f = figures(answers);
    out << QStringLiteral("%1 starts beside a CPU hog of %2 busy threads: %3 failed; click answered in median %4 ms, max %5 ms\n")
               .arg(starts)
               .arg(hogs.size())
               .arg(failed)
               .arg(f.median, 0, 'f', 1)
               .arg(f.maximum, 0, 'f', 1);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QString::fromLatin1(argv[1]) == QLatin1String("--floor")) {
        QApplication application(argc, argv);
        FloorWindow window;
        window.show();
        return QApplication::exec();
    }
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const bool stressMode = argc > 1 && QString::fromLatin1(argv[1]) == QLatin1String("--stress");
    const int stressStarts = stressMode && argc > 2 ? std::max(1, QString::fromLatin1(argv[2]).toInt()) : 200;
    const int runs = !stressMode && argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 11;

    // The program runs from a copy of the build's program folder, with every file
    // it reads at run time beside it.
    QTemporaryDir folder;
    const QString build = QStringLiteral(KV_BUILD_DIR);
    QStringList runtime = {QStringLiteral("Kelvane"), QStringLiteral("Kelvane.cfg"), QStringLiteral("HelpFiles")};
    for (const QString &picture : QDir(QStringLiteral(KV_PICTURES_DIR)).entryList(QDir::Files))
        runtime << picture;
    for (const QString &document : {QStringLiteral("Kelvane.PDF"), QStringLiteral("RELEASE.PDF")})
        if (QFile::exists(build + QLatin1Char('/') + document))
            runtime << document;
    for (const QString &file : runtime) {
        if (!copyInto(build + QLatin1Char('/') + file, folder.filePath(file))) {
            out << "cannot copy " << build << '/' << file << " into the program folder; build the program first\n";
            return 0;
        }
    }
    QFile::setPermissions(folder.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A real X display: the one of the session, else a private Xvfb; the offscreen
    // platform only as the last resort, and said so.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess xvfb;
    QString platform;
    if (env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        platform = QStringLiteral("QT_QPA_PLATFORM=%1 (as set)").arg(env.value(QStringLiteral("QT_QPA_PLATFORM")));
    } else if (!env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        platform = QStringLiteral("X display %1").arg(env.value(QStringLiteral("DISPLAY")));
    } else if (const QString display = startXvfb(xvfb, 91); !display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        platform = QStringLiteral("X display %1 (a private Xvfb)").arg(display);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        platform = QStringLiteral("offscreen");
        out << "\n*** WARNING: no X display and no Xvfb: falling back to the OFFSCREEN platform. ***\n"
               "*** Nothing is mapped or drawn on a screen; the figures understate a real start-up. ***\n\n";
    }
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("KELVANE_BENCH_STARTUP"));
    const QStringList floorEnv = env.toStringList();
    env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));
    const QStringList programEnv = env.toStringList();

    if (stressMode) {
        out << "platform: " << platform << "\n";
        stress(folder.filePath(QStringLiteral("Kelvane")), env, folder.filePath(QStringLiteral("stress.out")), stressStarts, out);
        if (xvfb.state() == QProcess::Running) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
        return 0;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString program = folder.filePath(QStringLiteral("Kelvane"));
    const QString output = folder.filePath(QStringLiteral("run.out"));
    const auto floorRun = [&] { return runOnce(self, {QStringLiteral("--floor")}, floorEnv, output, "window painted"); };
    const auto programRun = [&] { return runOnce(program, {}, programEnv, output, "main menu painted"); };

    out << "platform: " << platform << "; " << runs << " runs of each, alternating, after one warm-up run each\n";
    out.flush();
    floorRun();
    programRun();
    std::vector<Run> floor, kelvane;
    for (int i = 0; i < runs; ++i) {
        floor.push_back(floorRun());
        kelvane.push_back(programRun());
    }
    report(out, QStringLiteral("minimal Qt window, until painted"), floor);
    report(out, QStringLiteral("Kelvane, until its main menu painted"), kelvane);

    const auto countedMedian = [](const std::vector<Run> &list, double Run::*field) {
        std::vector<double> values;
        for (const Run &r : list)
            if (r.counted)
                values.push_back(r.*field);
        return figures(values).median;
    };
    if (countedMedian(floor, &Run::wallMs) > 0 && countedMedian(kelvane, &Run::wallMs) > 0) {
        out << QStringLiteral("ratio of medians: wall %1 (goal: 1.5 or less), CPU %2 (goal: 2 or less), peak memory %3 (goal: 1.35 or less)\n")
                   .arg(countedMedian(kelvane, &Run::wallMs) / countedMedian(floor, &Run::wallMs), 0, 'f', 2)
                   .arg(countedMedian(kelvane, &Run::cpuMs) / countedMedian(floor, &Run::cpuMs), 0, 'f', 2)
                   .arg(countedMedian(kelvane, &Run::peakMiB) / countedMedian(floor, &Run::peakMiB), 0, 'f', 2);
    } else {
        out << "no ratio: one of the two has no counted run\n";
    }
    if (platform == QLatin1String("offscreen"))
        out << "*** WARNING: measured on the OFFSCREEN platform, not on an X display. ***\n";
    if (xvfb.state() == QProcess::Running) {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
    return 0;
}
