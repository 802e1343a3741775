// The standard parts of the catalogue seed in data/, held in memory: what the
// solver tests look parts up in without a database.
#pragma once

#include "calc/Catalogue.h"

#include <QFile>
#include <QStringList>

namespace kv::test {

// The rows of a seed table of data/, each a list of its columns (header left out).
inline QList<QStringList> seedRows(const char *table)
{
    QFile file(QStringLiteral(KV_DATA_DIR "/%1.tsv").arg(QLatin1String(table)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the seed table %s", table);
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines[i].split(QLatin1Char('\t'));
    return rows;
}

// The standard parts of data/ held in memory.
inline MemoryCatalogue seedCatalogue()
{
    MemoryCatalogue catalogue;
    for (const QStringList &row : seedRows("Resistors"))
        catalogue.resistors << row[1].toDouble();
    for (const QStringList &row : seedRows("Capacitors"))
        catalogue.capacitors << MemoryCatalogue::Capacitor{row[1].toDouble(), row[2] == QLatin1String("1"), row[3] == QLatin1String("1"),
                                                            row[4].trimmed() == QLatin1String("1")};
    for (const QStringList &row : seedRows("Wattage"))
        catalogue.wattages << MemoryCatalogue::Wattage{row[1].toDouble(), row[2].trimmed()};
    return catalogue;
}

}  // namespace kv::test
