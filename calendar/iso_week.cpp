#include "calendar/iso_week.h"

namespace {

// Floor division, so that dates before 1970 fall into the right day and era.
long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

// The civil-calendar conversions count in eras of 400 years (146097 days), which repeat exactly,
// with the year starting on 1 March so that the leap day is the last day of a counted year.
long long DaysFromCivil(int year, int month, int day)
{
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    const long long era = FloorDiv(y, 400);
    const long long yearOfEra = y - era * 400;                             // 0 to 399
    const long long monthFromMarch = month > 2 ? month - 3 : month + 9;     // 0 to 11
    const long long dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // 0 to 365
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

void CivilFromDays(long long days, int* year, int* month, int* day)
{
    const long long z = days + 719468;
    const long long era = FloorDiv(z, 146097);
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int d = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int m = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (m <= 2 ? 1 : 0));
    *month = m;
    *day = d;
}

IsoWeek IsoWeekOf(int year, int month, int day)
{
    const long long serial = DaysFromCivil(year, month, 1) + (static_cast<long long>(day) - 1);
    // 1970-01-01 was a Thursday; Monday = 0 here.
    const long long fromMonday = FloorDiv(serial + 3, 7) * 7 - 3;  // the Monday on or before
    const long long thursday = fromMonday + 3;
    int thursdayYear = 0, m = 0, d = 0;
    CivilFromDays(thursday, &thursdayYear, &m, &d);
    const long long week = (thursday - DaysFromCivil(thursdayYear, 1, 1)) / 7 + 1;
    return {thursdayYear, static_cast<int>(week)};
}
