// How the program reports an error that ends one of its handlers: a message box with
// the error's text, and the program goes on. Every window procedure catches at its
// boundary through RunReportingErrors, so no exception leaves one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace tapistro {

// Where a window sends the text of its errors; empty: ShowErrorMessage.
using TErrorReport = std::function<void(const std::u16string& message)>;

// A message box with the error's text over `owner`, captioned with the title of the
// program's main window (the root owner of `owner`), or "Tapistro" without one. At most
// one such box is open at a time: an error that comes while one is open is not shown,
// since the box already tells the user that something fails.
void ShowErrorMessage(HWND owner, const std::u16string& message) noexcept;

// Whether one of the program's error boxes (or a report given in its place) is open on
// this thread.
bool ErrorBoxIsOpen() noexcept;

// Only inside a catch block: the text of the error being handled, "Unknown error" for
// one that is not a std::exception.
std::u16string CaughtErrorText();

// Only inside a catch block: reports the error being handled through `report`, or with
// a message box when `report` is empty or fails itself. Like the box, one report at a
// time: an error that comes while a report is open is dropped.
void ReportCaughtError(HWND owner, const TErrorReport& report) noexcept;

// Runs a handler at a window procedure's boundary; an error it raises is reported and
// goes no further. True when the handler ran to its end.
template <typename Handler>
bool RunReportingErrors(HWND owner, const TErrorReport& report, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ReportCaughtError(owner, report);
        return false;
    }
}

}  // namespace tapistro
