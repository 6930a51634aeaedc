// The text forms of dates, times and floating-point numbers in INI values. A date-time
// is a number of days since 1899-12-30 with the time of day as its fraction.
// The forms are fixed (YYYY-MM-DD, HH:MM:SS, "." as the decimal separator), so a file
// reads the same whatever the user's regional settings are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapistro {

using TDateTime = double;

std::u16string FormatDate(TDateTime value);
std::u16string FormatTime(TDateTime value);
std::u16string FormatDateTime(TDateTime value);
std::u16string FormatFloat(double value);

std::optional<TDateTime> ParseDate(std::u16string_view text);
std::optional<TDateTime> ParseTime(std::u16string_view text);
// A date, a time, or a date and a time separated by blanks.
std::optional<TDateTime> ParseDateTime(std::u16string_view text);
std::optional<double> ParseFloat(std::u16string_view text);

}  // namespace tapistro
