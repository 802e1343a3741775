// Opening a calculator from the main menu, against a plain Qt window of the
// same widgets, paired in one run. Each run clicks a main-menu button and
// times until the calculator has painted (its field rules read, its lists
// filled, its schematic drawn, the first paint of the window done); then the
// plain window built from the same form is shown and timed until it has
// painted. The goal: every calculator within 2× its plain window.
//
// Runs on the session's display, else on a private Xvfb, else offscreen
// (said so). It never fails a build.
//
//     bench_window_open [runs]      (default 11 runs of each, after one warm-up run)
#include "BenchSupport.h"
#include "app/MainMenu.h"
#include "forms/FormWindow.h"
#include "support/TestSupport.h"

#include "ui_frmCapCalc.h"
#include "ui_frmLED.h"
#include "ui_frmOhms.h"
#include "ui_frmPower.h"
#include "ui_frmRegulator.h"
#include "ui_frmTimer.h"
#include "ui_frmTransistor.h"
#include "ui_frmZener.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

using namespace kv;
using namespace kv::bench;

namespace {

// Notes the first paint of any widget of one window.
class PaintWatch : public QObject
{
public:
    QPointer<QWidget> window;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && window) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == window)
                painted = true;
        }
        return false;
    }
};

PaintWatch *watch = nullptr;

void waitForPaint(QWidget *window)
{
    QElapsedTimer limit;
    limit.start();
    while (!watch->painted && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    (void)window;
}

// The plain window of a form: the same generated widgets, nothing of the program.
template<typename Form>
std::function<QMainWindow *()> plain()
{
    return [] {
        auto *window = new QMainWindow;
        auto *form = new Form;
        form->setupUi(window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &QObject::destroyed, [form] { delete form; });
        return window;
    };
}

}  // namespace

int main(int argc, char **argv)
{
    QProcess xvfb;
    QString where = QStringLiteral("the session's display");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString display = startXvfb(xvfb, 93);
        if (!display.isEmpty()) {
            qputenv("DISPLAY", display.toUtf8());
            where = QStringLiteral("a private Xvfb ") + display;
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            where = QStringLiteral("offscreen (no X server)");
        }
    } else if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        where = QStringLiteral("offscreen");
    }
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QTextStream out(stdout);

    test::ProgramFolder folder;
    folder.copyPictures();
    MainMenu *menu = folder.startToMainMenu();
    watch = new PaintWatch;
    application.installEventFilter(watch);

    const std::vector<std::pair<const char *, std::function<QMainWindow *()>>> forms = {
        {"LED", plain<Ui::frmLED>()},           {"power supply", plain<Ui::frmPower>()}, {"Ohm's law", plain<Ui::frmOhms>()},
        {"regulator", plain<Ui::frmRegulator>()}, {"amplifier", plain<Ui::frmTransistor>()}, {"555 timer", plain<Ui::frmTimer>()},
        {"zener", plain<Ui::frmZener>()},       {"capacitor", plain<Ui::frmCapCalc>()}};

    out << "Opening each calculator from the main menu until painted, against a plain window of the same widgets, on " << where
        << "; " << runs << " paired runs after one warm-up (ms: median, min, max)\n";
    double worst = 0;
    for (int n = 0; n < int(forms.size()); ++n) {
        std::vector<double> calculator, bare;
        for (int run = 0; run <= runs; ++run) {
            auto *button = menu->findChild<QAbstractButton *>(QStringLiteral("cmdExecute_%1").arg(n));
            const qsizetype before = FormWindow::loadedWindows().size();
            QElapsedTimer timer;
            watch->painted = false;
            watch->window = nullptr;
            timer.start();
            button->click();
            if (FormWindow::loadedWindows().size() == before) {
                out << forms[size_t(n)].first << ": the window did not open\n";
                return 1;
            }
            FormWindow *window = FormWindow::loadedWindows().last();
            watch->window = window;
            waitForPaint(window);
            const double opened = double(timer.nsecsElapsed()) / 1e6;
            window->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
            while (FormWindow::loadedWindows().size() > before)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

            watch->painted = false;
            timer.start();
            QMainWindow *other = forms[size_t(n)].second();
            watch->window = other;
            other->show();
            waitForPaint(other);
            const double plainOpened = double(timer.nsecsElapsed()) / 1e6;
            other->close();
            QCoreApplication::processEvents();
            if (run > 0) {
                calculator.push_back(opened);
                bare.push_back(plainOpened);
            }
        }
        const Figures c = figures(calculator), p = figures(bare);
        const double ratio = p.median > 0 ? c.median / p.median : 0;
        worst = std::max(worst, ratio);
        out << QStringLiteral("%1: %2 (%3-%4) against %5 (%6-%7), ratio %8\n")
                   .arg(QString::fromUtf8(forms[size_t(n)].first).leftJustified(13))
                   .arg(c.median, 0, 'f', 1).arg(c.minimum, 0, 'f', 1).arg(c.maximum, 0, 'f', 1)
                   .arg(p.median, 0, 'f', 1).arg(p.minimum, 0, 'f', 1).arg(p.maximum, 0, 'f', 1)
                   .arg(ratio, 0, 'f', 2);
        out.flush();
    }
    out << QStringLiteral("worst ratio %1; wanted at most 2.00\n").arg(worst, 0, 'f', 2);
    delete menu;
    if (xvfb.state() == QProcess::Running) {
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }
    return 0;
}
