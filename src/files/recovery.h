#pragma once
// The recovery file: when the terminal is lost (hang-up, end of input,
// SIGTERM) with unsaved changes, the table is written in the table-file
// format to a new file in the user's state directory, never over a file
// of the user's. The next start tells the user once where it is.
//
// The state directory is $XDG_STATE_HOME/kaldimo/ when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/kaldimo/. Beside the recovery
// files lies the notice file "pending": one native path a line, appended
// to when a recovery file is written and removed when the next start has
// shown its lines; that is how "once" is remembered.
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet.h"

namespace files {

// The state directory, ending in "/"; "" when neither variable helps.
std::string RecoveryDirectory();

// The file name for a table named `tableName` (CP866, may be empty or a
// whole path) at the local time `when`: "YYYYMMDD-HHMMSS-name.KMR", the
// name being the table's file name without its extension, "NONAME" for
// none; characters that are not printable ASCII or Cyrillic become "_".
std::string RecoveryFileName(std::string_view tableName, long long when);

// The path of a recovery file as the start's notice shows it (CP866 in and
// out): the home directory `home` as "~", and when that is still wider
// than `width`, the directories nearest the root left out as "...". The
// file name is kept whole (recovery file names are short enough for it).
std::string NoticePath(std::string_view path, std::string_view home, std::size_t width);

// Writes the table to a new recovery file in `dir` (made when missing) and
// records it in the notice file. Nothing is written when the table is not
// modified. Returns the native path written, "" when nothing was.
std::string WriteRecoveryFile(const sheet::Sheet& s, std::string_view tableName, const std::string& dir,
                              long long when);

// The paths recorded in the notice file of `dir`, removing the file so
// each is told only once.
std::vector<std::string> TakeRecoveryNotices(const std::string& dir);

}  // namespace files
