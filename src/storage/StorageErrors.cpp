#include "storage/StorageErrors.h"

#include "storage/TextConv.h"

namespace tapistro {

EWideError::EWideError(std::u16string message)
    : std::runtime_error(Utf16ToUtf8(message)), message_(std::move(message)) {}

}  // namespace tapistro
