// Parts of a Windows path. The separators are the backslash and the colon.
#pragma once

#include <string>
#include <string_view>

namespace tapistro {

// The folder part, without its trailing backslash except after a drive colon or a
// second backslash: C:\Pictures\sea.jpg -> C:\Pictures, C:\sea.jpg -> C:\.
std::u16string FolderOf(std::u16string_view path);
// The extension with its dot (case kept), or empty.
std::u16string ExtensionOf(std::u16string_view path);
// Everything after the last backslash or colon.
std::u16string NameOf(std::u16string_view path);
// The same part of the path itself.
std::u16string_view NamePartOf(std::u16string_view path);

}  // namespace tapistro
