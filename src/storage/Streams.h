// Byte streams with a size and a current position, as the blob operations of the INI
// files read and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tapistro {

class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Size() const = 0;
    virtual void SetSize(std::int64_t size) = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Each gives the number of bytes moved and advances the position by it.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
};

// A stream held in memory; growing it fills the new bytes with zeros.
class TMemoryStream : public TStream {
public:
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;

    std::uint8_t* Memory() noexcept { return bytes_.data(); }
    const std::uint8_t* Memory() const noexcept { return bytes_.data(); }
    const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

}  // namespace tapistro
