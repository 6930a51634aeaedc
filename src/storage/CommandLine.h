// Splitting a Windows command line into arguments.
#pragma once

#include <string>
#include <string_view>

namespace tapistro {

// The argument at the index (0: the program name as typed) of the command line, or empty
// when there are fewer. Blanks and control characters separate arguments; double quotes
// group and are never part of an argument; pairs of adjacent quotes between arguments
// are passed over; an empty argument ends the walk.
std::u16string CommandLineArgument(std::u16string_view commandLine, int index);

}  // namespace tapistro
