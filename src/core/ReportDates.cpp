/*
 * Works out the start and end dates of a report run from a numeric date-range code, with the
 * wording for the calendars. The tens digit of a code picks the kind of period, and DateRangeDates
 * gives the codes it knows their dates relative to today. ResetDates prepares dates beforehand,
 * which last only for the codes that DateRangeDates hands back unchanged. Fiscal years go through
 * GetFYStartDate, which queries the settings table on each call; the other ranges are plain date
 * arithmetic.
 */
#include "core/ReportDates.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/WorkingConnection.h"

namespace kv {

namespace {

// A query on a missing column: what each engine reports for it.
constexpr long MissingParameter = -2147217904;  // provider: no value given for a parameter
constexpr long ObjectClosed = 3704;

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate oneYearFrom(const QDate &start)
{
    return start.addYears(1).addDays(-1);
}

// A month ahead and a day back finds the month's length, leap years included: 1 February 2024
// gives 29 February. The start must be the first of a month for the range to be that whole month.
QDate oneMonthFrom(const QDate &start)
{
    return start.addMonths(1).addDays(-1);
}

}  // namespace

QDate GetFYStartDate(const QDate &date)
{
    // Set before the query, so that the calendar year stands when the block below ends early.
    QDate result(date.year(), 1, 1);
    Guarded(QStringLiteral("GetFYStartDate"), [&] {
        Recordset rs = WorkingDatabase().openRecordset(CleanSQL(QStringLiteral("SELECT FYStartMonth FROM INIFILE")),
                                                       CursorType::Static, LockType::ReadOnly);
        rs.moveFirst();
        const QVariant value = rs.field(QStringLiteral("FYStartMonth"));
        rs.close();
        bool ok = false;
        const int month = value.toInt(&ok);
        // A month the settings row cannot hold leaves the calendar year.
        if (!ok || month < 1 || month > 12)
            return;
        // With a start month of 7, 15 March 2024 lies before July and belongs to the year begun on
        // 1 July 2023; 1 July 2024 already starts the next one.
        const int year = date.month() < month ? date.year() - 1 : date.year();
        result = QDate(year, month, 1);
    }, {err::TooFewParameters, err::ItemNotFound, MissingParameter, ObjectClosed});
    return result;
}

QString FYStartDateText(const QDate &date)
{
    return GetFYStartDate(date).toString(QStringLiteral("MM/dd/yyyy"));
}

QDate EarliestReportDate()
{
    return QDate(1900, 1, 1);
}

QString PeriodWord(int dateRange)
{
    // The division drops the last digit, so 20 to 29 are all months. It also rounds toward zero,
    // which brings -1 to -9 to case 0; hence the sign test there.
    switch (dateRange / 10) {
    case 0: return dateRange >= 0 ? QStringLiteral("Date") : QString();
    case 1: return QStringLiteral("Week");
    case 2: return QStringLiteral("Month");
    case 3: return QStringLiteral("Year");
    case 4: return QStringLiteral("Fiscal Year");
    default: return {};
    }
}

std::optional<CalendarLabels> CalendarLabelTexts(int dateRange, int dateUse)
{
    const QString word = PeriodWord(dateRange);
    switch (dateUse) {
    case 1: {
        const QString text = QStringLiteral("Report for ") + word + QStringLiteral(" of:");
        return CalendarLabels{text, text};
    }
    case 2: {
        const QString text = QStringLiteral("Report for ") + word + QStringLiteral(" ending:");
        return CalendarLabels{text, text};
    }
    case 3: return CalendarLabels{QStringLiteral("Begin Report on:"), QStringLiteral("Report on Records Through:")};
    default: return std::nullopt;
    }
}

CalendarDates DateRangeDates(int dateRange, const QDate &today, const CalendarDates &current)
{
    CalendarDates d;
    switch (dateRange) {
    case 0: return {today, today};
    case 1: return {today.addDays(-1), today.addDays(-1)};
    case 2: return {today.addDays(1), today.addDays(1)};
    case 10:
        // Wednesday 15 May 2024 is day 3: 1 - 3 = -2 gives Monday 13 May, and the week ends on
        // Sunday 19 May.
        d.start = today.addDays(1 - today.dayOfWeek());  // Monday is day 1
        return {d.start, d.start.addDays(6)};
    case 11:
        d.start = today.addDays(-7);
        return {d.start, d.start.addDays(7)};
    case 12:
        d.start = today.addDays(7);
        return {d.start, d.start.addDays(7)};
    case 20:
        d.start = firstOfMonth(today);
        return {d.start, oneMonthFrom(d.start)};
    case 21:
        d.start = firstOfMonth(today).addMonths(-1);
        return {d.start, oneMonthFrom(d.start)};
    case 22:
        d.start = firstOfMonth(today).addMonths(1);
        return {d.start, oneMonthFrom(d.start)};
    case 30:
        d.start = QDate(today.year(), 1, 1);
        return {d.start, oneYearFrom(d.start)};
    case 31:
        d.start = QDate(today.year() - 1, 1, 1);
        return {d.start, oneYearFrom(d.start)};
    case 32:
        d.start = QDate(today.year() + 1, 1, 1);
        return {d.start, oneYearFrom(d.start)};
    case 40:
        d.start = GetFYStartDate(today);
        return {d.start, oneYearFrom(d.start)};
    case 41:
        // Moving today by a year keeps its month, so this gives the fiscal year before: with a
        // July start, 15 March 2024 gives 1 July 2022 to 30 June 2023.
        d.start = GetFYStartDate(today.addYears(-1));
        return {d.start, oneYearFrom(d.start)};
    case 42:
        d.start = GetFYStartDate(today.addYears(1));
        return {d.start, oneYearFrom(d.start)};
    case 90: return {EarliestReportDate(), today};
    default: return current;
    }
}

CalendarDates ResetDates(int dateRange, int dateUse, bool startShown, const CalendarDates &current, const QDate &today)
{
    CalendarDates d = current;
    const bool bothDates = dateUse == 3;
    // A visible start calendar takes over the end date, even when both dates are in use. With it
    // hidden, code 0 opens the whole span up to today.
    if (dateRange >= 0 && dateRange <= 9) {
        if (startShown)
            d.start = d.end;
        else if (dateRange == 0)
            d = {EarliestReportDate(), today};
        else if (!bothDates)
            d.start = d.end;
    } else if (dateRange >= 10 && dateRange <= 19) {
        // Six days back makes seven with both ends counted. When both dates are in use, the
        // current ones stay.
        if (!bothDates)
            d.start = d.end.addDays(-6);
    } else if (dateRange >= 20 && dateRange <= 29) {
        if (!bothDates) {
            d.start = firstOfMonth(d.start);
            d.end = oneMonthFrom(d.start);
        }
    } else if (dateRange >= 30 && dateRange <= 39) {
        if (!bothDates) {
            d.start = QDate(d.end.year(), 1, 1);
            d.end = oneYearFrom(d.start);
        }
    } else if (dateRange >= 40 && dateRange <= 49) {
        if (!bothDates) {
            d.start = GetFYStartDate(today);
            d.end = oneYearFrom(d.start);
        }
    } else if (dateRange == 90) {
        d = {EarliestReportDate(), today};
    }
    return d;
}

}  // namespace kv
