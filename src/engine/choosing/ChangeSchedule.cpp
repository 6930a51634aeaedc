#include "engine/choosing/ChangeSchedule.h"

#include <algorithm>
#include <cstdio>

namespace tapistro {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

bool ReadDigits(std::u16string_view text, std::size_t at, std::size_t count, unsigned& value)
{
    value = 0;
    for (std::size_t index = at; index < at + count; ++index) {
        if (text[index] < u'0' || text[index] > u'9') return false;
        value = value * 10 + static_cast<unsigned>(text[index] - u'0');
    }
    return true;
}

}  // namespace

void TChangeSchedule::Restart(std::int64_t now, std::int64_t intervalSeconds)
{
    interval_ = std::max<std::int64_t>(intervalSeconds, 1);
    next_ = now + interval_;
}

void TChangeSchedule::Continue(std::int64_t now, std::int64_t intervalSeconds, std::optional<std::int64_t> storedNext)
{
    Restart(now, intervalSeconds);
    if (storedNext && *storedNext <= now + interval_) next_ = *storedNext;
}

std::int64_t TChangeSchedule::SecondsToWait(std::int64_t now)
{
    if (next_ - now > interval_) next_ = now + interval_;
    return std::max<std::int64_t>(next_ - now, 0);
}

std::u16string FormatClockTime(std::int64_t secondsSinceEpoch)
{
    const std::int64_t days =
        (secondsSinceEpoch >= 0 ? secondsSinceEpoch : secondsSinceEpoch - (kSecondsPerDay - 1)) / kSecondsPerDay;
    const std::int64_t secondOfDay = secondsSinceEpoch - days * kSecondsPerDay;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month, day,
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::optional<std::int64_t> ParseClockTime(std::u16string_view text)
{
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day);
    // A day past the month's end (30 February) is no date.
    std::int64_t checkYear = 0;
    unsigned checkMonth = 0, checkDay = 0;
    CivilFromDays(days, checkYear, checkMonth, checkDay);
    if (checkMonth != month || checkDay != day) return std::nullopt;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

}  // namespace tapistro
