#pragma once
// Where things are: the running program and the installed data (the current
// directory is file_io.h's CurrentDirectory). Directories end in "/".
#include <string>
#include <string_view>

namespace platform {

// The directory of the running executable, or "" when it cannot be found.
std::string ProgramDirectory();
// The install data directory (the help file is also looked up there).
std::string DataDirectory();
// Adds a trailing "/" unless there is one; "" stays "".
std::string WithSlash(std::string dir);
// The path up to and including its last "/"; "" when it has none.
std::string_view DirectoryPart(std::string_view path);
// "KALDIMO 2.0" and the build: version, number type, compiler.
std::string VersionText();

}  // namespace platform
