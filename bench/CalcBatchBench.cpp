// Reports what kelvane-calc costs: one command per process against many
// commands through one `kelvane-calc --batch` process, which opens the
// database (and derives its key) only once. The batch is a mix of every kind
// of command with values drawn afresh for each line (a fixed seed, so runs
// compare), so no answer is a repeat of the one before. The batch is paired,
// round by round, with the same lines through calc_batch.py: a plain Python
// program with the catalogue's rows in memory (python3 must be on the path).
//
//     bench_calc_batch [count]     (default 10000 commands in the batch)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString Program = QStringLiteral(KV_BUILD_DIR "/kelvane-calc");
const QString Yardstick = QStringLiteral(KV_SOURCE_DIR "/bench/calc_batch.py");
const QString DataFolder = QStringLiteral(KV_SOURCE_DIR "/data");

// A mix of every calculator and look-up, each answered with its full result.
const QStringList Commands = {
    QStringLiteral("ohms --resistance 1000 --voltage 12"),
    QStringLiteral("led --led-id 12 --supply 12 --standard"),
    QStringLiteral("power --arrangement-id 3 --vac 12.6 --amps 1"),
    QStringLiteral("regulator --model-id 18 --supply 15 --vout 5 --standard"),
    QStringLiteral("std-resistor 5000"),
    QStringLiteral("std-capacitor 750 --kind 1"),
};

// Command `i` of the varied batch: every kind in turn, its values drawn from
// ranges every one of which is answered in full.
QString variedCommand(int i, QRandomGenerator &random)
{
    const auto between = [&random](double low, double high) { return low + (high - low) * random.generateDouble(); };
    const auto number = [](double value) { return QString::number(value, 'g', 5); };
    switch (i % 6) {
    case 0:
        return QStringLiteral("ohms --resistance %1 --voltage %2").arg(number(between(1, 1e6)), number(between(0.5, 100)));
    case 1:
        return QStringLiteral("led --led-id %1 --supply %2%3")
            .arg(random.bounded(1, 22))
            .arg(number(between(5, 30)))
            .arg(random.bounded(2) ? QStringLiteral(" --standard") : QString());
    case 2:
        return QStringLiteral("power --arrangement-id %1 --vac %2 --amps %3")
            .arg(random.bounded(1, 5))
            .arg(number(between(6, 48)), number(between(0.05, 5)));
    case 3: {
        const double vout = between(1.5, 20);
        return QStringLiteral("regulator --model-id 18 --supply %1 --vout %2%3")
            .arg(number(vout + between(5, 15)), number(vout), random.bounded(2) ? QStringLiteral(" --standard") : QString());
    }
    case 4:
        return QStringLiteral("std-resistor %1").arg(number(std::exp(between(std::log(1.0), std::log(1e7)))));
    default:
        return QStringLiteral("std-capacitor %1 --kind %2").arg(number(std::exp(between(std::log(1e-5), std::log(1e4))))).arg(random.bounded(4));
    }
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
    return env;
}

// Milliseconds of wall time for one run; -1 when it failed.
double run(const QStringList &args, const QByteArray &input, qsizetype *answers = nullptr, const QString &program = Program)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (answers)
        *answers = p.readAllStandardOutput().count("\n\n");
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;

    std::vector<double> single;
    for (int i = 0; i < 12; ++i) {
        const double ms = run(QProcess::splitCommand(Commands[i % Commands.size()]), {});
        if (ms < 0) {
            out << "kelvane-calc failed on " << Commands[i % Commands.size()] << '\n';
            return 1;
        }
        single.push_back(ms);
    }
    out << "one command per process:   median " << QString::number(median(single), 'f', 1) << " ms per command (N=" << single.size()
        << ")\n";

    QByteArray input;
    QRandomGenerator random(20261218);
    for (int i = 0; i < count; ++i)
        input += variedCommand(i, random).toUtf8() + '\n';
    std::vector<double> batches, python;
    for (int i = 0; i < 3; ++i) {
        qsizetype answers = 0;
        const double ms = run({QStringLiteral("--batch")}, input, &answers);
        if (ms < 0 || answers != count) {
            out << "kelvane-calc --batch failed (" << answers << " answers of " << count << ")\n";
            return 1;
        }
        batches.push_back(ms);
        const double yardstick = run({Yardstick, DataFolder}, input, &answers, QStringLiteral("python3"));
        if (yardstick < 0 || answers != count) {
            out << "calc_batch.py failed (" << answers << " answers of " << count << ")\n";
            return 1;
        }
        python.push_back(yardstick);
    }
    const auto line = [&](const char *what, const std::vector<double> &runs) {
        const double whole = median(runs);
        out << what << count << " varied commands: median " << QString::number(whole, 'f', 1) << " ms for the whole process, "
            << QString::number(whole * 1000 / count, 'f', 1) << " us per command (N=" << runs.size() << ", min "
            << QString::number(*std::min_element(runs.begin(), runs.end()), 'f', 1) << ", max "
            << QString::number(*std::max_element(runs.begin(), runs.end()), 'f', 1) << ")\n";
    };
    line("--batch, ", batches);
    line("plain Python, catalogue in memory, ", python);
    out << "ratio of medians: " << QString::number(median(batches) / median(python), 'f', 2) << " (goal: 1 or less)\n";
    return 0;
}
