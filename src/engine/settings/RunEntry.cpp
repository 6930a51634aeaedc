/*
 * Builds the start-up command; the quotes keep a program path with blanks in one piece.
 */
#include "engine/settings/RunEntry.h"

namespace tapistro {

std::u16string RunEntryCommand(std::u16string_view programPath, bool changeOnStartup)
{
    std::u16string command;
    // The 8 characters are two quotes, " /m" and " /c".
    command.reserve(programPath.size() + 8);
    command += u'"';
    command += programPath;
    command += u"\" /m";
    if (changeOnStartup) command += u" /c";
    return command;
}

}  // namespace tapistro
