// Shared pieces of the fuzz targets: turning the fuzzer's bytes into entries,
// and stopping with a clear report when an invariant does not hold.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kv::fuzz {

// Stops the run with a report: libFuzzer keeps the input as a crash file.
[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const char *what, const QString &detail = {})
{
    if (!holds)
        fail(what, detail);
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as text, one entry per line: "12\n5.1\n1000" are three entries.
// Entries past `count` stay joined in the last one; missing ones are empty.
inline QStringList entries(const uint8_t *data, size_t size, int count)
{
    QStringList lines = QString::fromUtf8(bytes(data, size)).split(QLatin1Char('\n'));
    while (lines.size() > count)
        lines[count - 1] += QLatin1Char('\n') + lines.takeAt(count);
    while (lines.size() < count)
        lines << QString();
    return lines;
}

// A folder for the files a target writes for every input: in memory when the
// system has /dev/shm, so no input waits for the disk.
inline QString scratchTemplate()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/kelvane-fuzz-XXXXXX")
                                                              : QDir::tempPath() + QStringLiteral("/kelvane-fuzz-XXXXXX");
}

// The locales the program meets most: "." or "," as the point, "," "." or a
// blank grouping the thousands.
inline QLocale localeOf(int choice)
{
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France), QLocale::c(),
                                      QLocale(QLocale::German, QLocale::Switzerland), QLocale(QLocale::Hindi, QLocale::India)};
    return locales[unsigned(choice) % (sizeof locales / sizeof locales[0])];
}

// A text a field may show: never "nan" or "inf" in any spelling.
inline bool showsNonFinite(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("(^|[^a-z])(nan|inf|infinity)([^a-z]|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch();
}

}  // namespace kv::fuzz
