#include "storage/Streams.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tapistro {

std::int64_t TMemoryStream::Size() const
{
    return static_cast<std::int64_t>(bytes_.size());
}

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0) throw std::invalid_argument("negative stream size");
    bytes_.resize(static_cast<std::size_t>(size), 0);
    position_ = std::min(position_, size);
}

std::int64_t TMemoryStream::Position() const
{
    return position_;
}

void TMemoryStream::SetPosition(std::int64_t position)
{
    position_ = std::max<std::int64_t>(position, 0);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    if (position_ >= Size()) return 0;
    const auto available = static_cast<std::size_t>(Size() - position_);
    const std::size_t moved = std::min(count, available);
    if (moved > 0) std::memcpy(buffer, bytes_.data() + position_, moved);
    position_ += static_cast<std::int64_t>(moved);
    return moved;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0) return 0;
    const auto end = static_cast<std::size_t>(position_) + count;
    if (end > bytes_.size()) bytes_.resize(end, 0);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
    return count;
}

}  // namespace tapistro
