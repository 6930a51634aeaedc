// Errors of the storage layer. Each carries its message as UTF-16 (shown to the user
// as it stands) and as UTF-8 through what().
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tapistro {

class EWideError : public std::runtime_error {
public:
    explicit EWideError(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }

private:
    std::u16string message_;
};

// A write through the system profile functions failed: "Unable to write to <path>".
class EIniFileWException : public EWideError {
public:
    using EWideError::EWideError;
};

// "Cannot open file "<path>". <reason>"
class EFOpenError : public EWideError {
public:
    using EWideError::EWideError;
};

// "Cannot create file "<path>". <reason>"
class EFCreateError : public EWideError {
public:
    using EWideError::EWideError;
};

// "Unable to create directory"
class EInOutError : public EWideError {
public:
    using EWideError::EWideError;
};

// A system call failed; the message is the system's text for the error code.
class EOSError : public EWideError {
public:
    EOSError(std::u16string message, unsigned long code) : EWideError(std::move(message)), code_(code) {}
    unsigned long Code() const noexcept { return code_; }

private:
    unsigned long code_;
};

// "<what> "<path>". <reason>", the form of the file errors above.
std::u16string FileError(std::u16string_view what, std::u16string_view path, std::u16string_view reason);
// The C library's text for an errno value.
std::u16string ErrnoMessage(int code);
#ifdef _WIN32
// The system's text for a GetLastError() code, without its trailing line break.
std::u16string SystemMessage(unsigned long code);
#endif

}  // namespace tapistro
