#include "storage/PathParts.h"

namespace tapistro {
namespace {

constexpr std::u16string_view kSeparators = u"\\:";

// Position just after the last separator, 0 when there is none.
std::size_t AfterLastSeparator(std::u16string_view path)
{
    const auto last = path.find_last_of(kSeparators);
    return last == std::u16string_view::npos ? 0 : last + 1;
}

}  // namespace

std::u16string FolderOf(std::u16string_view path)
{
    std::u16string_view folder = path.substr(0, AfterLastSeparator(path));
    const std::size_t length = folder.size();
    if (length > 1 && folder[length - 1] == u'\\' && folder[length - 2] != u':' && folder[length - 2] != u'\\') {
        folder.remove_suffix(1);
    }
    return std::u16string(folder);
}

std::u16string ExtensionOf(std::u16string_view path)
{
    const auto last = path.find_last_of(u".\\:");
    if (last == std::u16string_view::npos || path[last] != u'.') return {};
    return std::u16string(path.substr(last));
}

std::u16string NameOf(std::u16string_view path)
{
    return std::u16string(NamePartOf(path));
}

std::u16string_view NamePartOf(std::u16string_view path)
{
    return path.substr(AfterLastSeparator(path));
}

}  // namespace tapistro
