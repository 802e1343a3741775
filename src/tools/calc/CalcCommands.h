// The commands of kelvane-calc. Each reads its entries as the window reads the
// same fields, prints one "field<TAB>text" line per result, and returns 0; a
// message the window would show goes to the error stream with the result 1.
#pragma once

#include "calculators/FieldValue.h"

#include <QStringList>
#include <QTextStream>

namespace kv::calc {

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

int ohmsCommand(const QStringList &args, Streams io);
int ledCommand(const QStringList &args, Streams io);
int powerCommand(const QStringList &args, Streams io);
int regulatorCommand(const QStringList &args, Streams io);
int standardResistorCommand(const QStringList &args, Streams io);
int standardCapacitorCommand(const QStringList &args, Streams io);

// The text after "--name" in the arguments; `found` tells whether it was there.
QString option(const QStringList &args, const QString &name, bool *found = nullptr);
// Whether "--name" is among the arguments.
bool flag(const QStringList &args, const QString &name);
// Prints the fields, one "field<TAB>text" line each; returns 0.
int printFields(const FieldValues &fields, QTextStream &out);
// Writes a message as the window would show it; returns 1.
int printMessage(const QString &message, QTextStream &err);

}  // namespace kv::calc
