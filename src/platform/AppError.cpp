/*
 * Builds the program's exception and a set of ready-made errors, each pairing a number from err
 * with its text. The helpers return the error by value and throw nothing, so the caller has to
 * write the throw.
 */
#include "platform/AppError.h"

namespace kv {

// m_what reads the member, because the parameter has been moved from by then; this needs
// m_description declared before m_what. Keeping the joined text lets what() return a pointer that
// lives as long as the error. Number 94 gives "94: Invalid use of Null".
AppError::AppError(long number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toStdString())
{
}

AppError noCurrentRow()
{
    return AppError(err::NoCurrentRow,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                   "Requested operation requires a current record."));
}

AppError itemNotFound(const QString &name)
{
    return AppError(err::ItemNotFound,
                    QStringLiteral("Item '%1' cannot be found in the collection corresponding to the "
                                   "requested name or ordinal.").arg(name));
}

AppError tableNotFound(const QString &table)
{
    return AppError(err::TableNotFound,
                    QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                   "Make sure it exists and that its name is spelled correctly.").arg(table));
}

AppError unknownColumn(const QString &column)
{
    return AppError(err::TooFewParameters,
                    QStringLiteral("Too few parameters. Unknown column '%1'.").arg(column));
}

AppError invalidUseOfNull()
{
    return AppError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

AppError objectNotSet()
{
    return AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

AppError objectInvalid()
{
    return AppError(err::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
}

}  // namespace kv
