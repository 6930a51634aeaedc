/*
 * Tests command-line arguments against a switch; the process's own arguments go through the same
 * comparison as any passed in.
 */
#include "app/Switches.h"

#include "storage/TextConv.h"

#ifdef _WIN32
#include "storage/FileHelpers.h"
#endif

namespace tapistro {

bool IsSwitch(std::u16string_view argument, std::u16string_view switchText)
{
    return SameText(argument, switchText);
}

bool HasSwitch(std::u16string_view argument1, std::u16string_view argument2, std::u16string_view switchText)
{
    return IsSwitch(argument1, switchText) || IsSwitch(argument2, switchText);
}

#ifdef _WIN32
bool ProgramHasSwitch(std::u16string_view switchText)
{
    // A switch given third or later on the command line is not seen.
    return HasSwitch(ProgramArgument(1), ProgramArgument(2), switchText);
}
#endif

}  // namespace tapistro
