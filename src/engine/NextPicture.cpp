#include "engine/NextPicture.h"

namespace tapistro {

bool CanChange(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty())
        return false;
    return !(files.size() == 1 && files.front().ID == currentID);
}

std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty())
        return std::nullopt;
    const std::ptrdiff_t currentRow = RowOfID(files, currentID);
    const bool wrap = currentRow < 0 || static_cast<std::size_t>(currentRow) + 1 == files.size();
    return files[wrap ? 0 : static_cast<std::size_t>(currentRow) + 1].ID;
}

std::optional<std::int32_t> NextAtRandom(const TWallpaperFiles& files, std::int32_t currentID,
                                         std::mt19937& generator)
{
    if (!CanChange(files, currentID))
        return std::nullopt;
    std::uniform_int_distribution<std::size_t> anyRow(0, files.size() - 1);
    std::int32_t id = 0;
    do {
        id = files[anyRow(generator)].ID;
    } while (id == currentID);
    return id;
}

}  // namespace tapistro
