// The one exception type of the program: an error number the callers rely on and
// a description, as the data-access and platform layers report them.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace kv {

namespace err {
inline constexpr long InvalidCall = 5;          // invalid procedure call or argument
inline constexpr long TypeMismatch = 13;
inline constexpr long BadFileNumber = 52;       // bad file name or number (log not open)
inline constexpr long FileNotFound = 53;
inline constexpr long DiskFull = 61;            // no room left for what is written
inline constexpr long PathFileAccess = 75;    // the file or folder cannot be written
inline constexpr long ObjectNotSet = 91;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long ObjectDoesNotSupport = 438;
inline constexpr long NoCurrentRow = 3021;
inline constexpr long NotAValidPassword = 3031;
inline constexpr long TooFewParameters = 3061;  // unknown column in a query
inline constexpr long TableNotFound = 3078;     // text names the table in single quotes
inline constexpr long ItemNotFound = 3265;      // column or item not in the collection
inline constexpr long ObjectInvalid = 3420;     // object invalid or no longer set
inline constexpr long ProviderFailure = -2147467259;  // E_FAIL: file missing or locked
}

class AppError : public std::exception
{
public:
    AppError(long number, QString description);

    long number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    QString m_description;
    std::string m_what;
};

// Helpers that build the errors with the descriptions users know them by.
AppError noCurrentRow();
AppError itemNotFound(const QString &name);
AppError tableNotFound(const QString &table);
AppError unknownColumn(const QString &column);
AppError invalidUseOfNull();
AppError objectNotSet();
AppError objectInvalid();

}  // namespace kv
