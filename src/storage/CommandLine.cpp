#include "storage/CommandLine.h"

namespace tapistro {
namespace {

bool IsSeparator(char16_t unit)
{
    return unit >= 1 && unit <= 32;
}

// Takes one argument from `position` on, leaving `position` after it.
std::u16string TakeArgument(std::u16string_view line, std::size_t& position)
{
    for (;;) {
        if (position < line.size() && IsSeparator(line[position])) {
            ++position;
        } else if (position + 1 < line.size() && line[position] == u'"' && line[position + 1] == u'"') {
            position += 2;
        } else {
            break;
        }
    }
    std::u16string argument;
    bool quoted = false;
    for (; position < line.size(); ++position) {
        const char16_t unit = line[position];
        if (unit == u'"') {
            quoted = !quoted;
        } else if (!quoted && unit <= 32) {
            break;
        } else {
            argument += unit;
        }
    }
    return argument;
}

}  // namespace

std::u16string CommandLineArgument(std::u16string_view commandLine, int index)
{
    if (index < 0) return {};
    std::size_t position = 0;
    std::u16string argument = TakeArgument(commandLine, position);
    for (int taken = 0; taken < index && !argument.empty(); ++taken)
        argument = TakeArgument(commandLine, position);
    return argument;
}

}  // namespace tapistro
