// The commands of kelvane-calc. Each reads its entries as the window reads the
// same fields and prints one "field<TAB>text" line per result with status 0.
// A message the window would show goes to the error stream with status 1. A
// run that cannot give its full result (a usage error, a number beyond the
// range of a double, a calculation that ends without a message, a result field
// left empty or not a number) writes one line saying why to the error stream
// and ends with status 2.
#pragma once

#include "calc/Outcome.h"
#include "core/Quantity.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace kv::calc {

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

// The exit statuses.
inline constexpr int Done = 0;
inline constexpr int WindowMessage = 1;
inline constexpr int Failed = 2;

int ohmsCommand(const QStringList &args, Streams io);
int ledCommand(const QStringList &args, Streams io);
int powerCommand(const QStringList &args, Streams io);
int regulatorCommand(const QStringList &args, Streams io);
int amplifierCommand(const QStringList &args, Streams io);
int capacitorCommand(const QStringList &args, Streams io);
int zenerCommand(const QStringList &args, Streams io);
int timerCommand(const QStringList &args, Streams io);
int standardResistorCommand(const QStringList &args, Streams io);
int standardCapacitorCommand(const QStringList &args, Streams io);

// Why a run ends without its full result; thrown by the readers below and
// written as one line by the command's caller.
struct Failure
{
    QString reason;
};

// The arguments of one command: first its values, then "--name VALUE" options
// and "--name" flags.
struct Arguments
{
    QStringList values;
    QMap<QString, QString> options;
    QSet<QString> flags;

    bool has(const QString &option) const { return options.contains(option); }
    QString option(const QString &name) const { return options.value(name); }
    bool flag(const QString &name) const { return flags.contains(name); }
};

// Reads the arguments against what the command takes: `valueNames` (the
// values it needs, in order), the options that take a value and the flags.
// An unknown option, an option without its value, an option given twice, a
// missing or extra value is a usage error (Failure naming the command's usage).
Arguments parseArguments(const QStringList &args, const QString &usage, const QStringList &valueNames, const QStringList &optionNames,
                         const QStringList &flagNames = {});

// Whether the leading number of an entry, as ReadNumber reads it, lies beyond
// the range of a double (1e400). ReadNumber reads such a number as 0.
bool beyondDoubleRange(const QString &text);
// Throws a Failure for the first option or value whose number is beyond the range of a double.
void refuseOverflow(const Arguments &args);

// The text of an option that holds a quantity of `unit` (empty when not
// given). Text that is no such quantity ("5 V" for a current) is a usage error
// naming the option.
QString quantityOption(const Arguments &args, const QString &name, Unit unit);
// A value of the command line (named `name` in its usage) read as a quantity
// of `unit`; text that is none is a usage error.
double quantityValue(const QString &text, const QString &name, Unit unit);

// Reads an option that names a list entry by a whole number. No number that
// fits an int (checked before it becomes one) is a usage error: "--NAME takes
// `takes`; usage: ...". A number with a fraction is no entry (nullopt), as no
// list item has it.
std::optional<int> entryNumber(const Arguments &args, const QString &name, const QString &takes, const QString &usage);

// The reason given when a calculation ends without a message before its last result.
QString stoppedReason(bool anyWritten);

// Prints the fields, one "field<TAB>text" line each.
void printFields(const FieldValues &fields, QTextStream &out);
// Prints the result fields: status 0, or 2 with the reason when a field is
// empty or holds no number ("nan", "inf").
int printResults(const FieldValues &fields, Streams io);
// Writes a message as the window would show it; returns 1.
int printMessage(const QString &message, QTextStream &err);
// Prints an outcome as its window shows it: every message to the error stream;
// a refusal ends there with status 1. Otherwise the entries a warning empties,
// then the written fields and `more` (texts the window adds from the
// numbers), with status 1 after a warning. A quiet stop prints the fields
// written before it and its reason, with status 2.
int printOutcome(const Outcome &outcome, Streams io, const FieldValues &more = {});
// Writes the reason of a failed run as one line; returns 2.
int printFailure(const QString &reason, QTextStream &err);

}  // namespace kv::calc
