// Start-up: the program until its main menu has painted, next to the floor of a
// minimal Qt window with a menu bar, a status bar and ten buttons, in one run.
// It reports the two times and their ratio; it never fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The floor: the smallest comparable window, ended once it has painted.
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
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

double timeRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(60000);
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    // The program runs from a copy of the build's program folder.
    QTemporaryDir folder;
    const QString build = QStringLiteral(KV_BUILD_DIR);
    for (const char *file : {"Kelvane", "Kelvane.cfg"})
        QFile::copy(build + QLatin1Char('/') + QLatin1String(file), folder.filePath(QLatin1String(file)));
    QFile::setPermissions(folder.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QProcessEnvironment programEnv = env;
    programEnv.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));

    const int runs = 7;
    std::vector<double> floor, program;
    timeRun(QCoreApplication::applicationFilePath(), {QStringLiteral("--floor")}, env);  // warm the caches
    timeRun(folder.filePath(QStringLiteral("Kelvane")), {}, programEnv);
    for (int i = 0; i < runs; ++i) {
        floor.push_back(timeRun(QCoreApplication::applicationFilePath(), {QStringLiteral("--floor")}, env));
        program.push_back(timeRun(folder.filePath(QStringLiteral("Kelvane")), {}, programEnv));
    }
    const double f = median(floor), p = median(program);
    out << "minimal window painted: " << f << " ms (median of " << runs << ")\n";
    out << "main menu painted:      " << p << " ms (median of " << runs << ")\n";
    out << "ratio: " << p / f << " (goal: 2 or less)\n";
    return 0;
}
