#pragma once
// The recovery file: when the terminal is lost (hang-up, end of input,
// SIGTERM) with unsaved changes, the table is written in the table-file
// format to a new file, never over a file of the user's: in the user's
// state directory, or when that cannot take it (a full disk) in the table's
// own directory, or else in the temporary directory. The next start tells
// the user once where it is.
//
// The state directory is $XDG_STATE_HOME/kaldimo/ when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/kaldimo/. Beside the recovery
// files lie the notice file "pending" (one native path a line, appended to
// when a recovery file is written, removed when the next start has shown
// its lines) and the empty file "told", whose time is that of the last
// start that looked: a recovery file of the state or the temporary
// directory changed since is told even when the list could not be written
// (one kept in the table's directory then leaves a symbolic link to it in
// the temporary directory, under the name it would have had there).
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

// The temporary directory: $TMPDIR when it is an absolute path, else /tmp/.
std::string TemporaryDirectory();

// The directory of a table file named `tableName` (CP866), native and
// ending in "/" ("./" for a name without one); "" for no name.
std::string TableDirectory(std::string_view tableName);

// Where a recovery file may go, in the order tried; "" leaves a place out.
struct RecoveryPlaces {
  std::string stateDir;  // made when missing
  std::string tableDir;
  std::string tempDir;   // its files' names begin with the program's name and "-"
};

struct RecoveryOutcome {
  bool attempted = false;   // the table was modified, so there was something to keep
  std::string path;         // native; "" when no place could take it
  bool inStateDir = false;  // the usual place
};

// Writes the table to a new recovery file in the first of the places that
// takes it, and records it in the notice file of the state directory.
// Nothing is written when the table is not modified.
RecoveryOutcome WriteRecoveryFile(const sheet::Sheet& s, std::string_view tableName,
                                  const RecoveryPlaces& places, long long when);

// The recovery files still to be told, each once: those the notice file of
// `stateDir` names (the file is removed), then those of `stateDir` and
// `tempDir` written since the last start. Nothing without a state directory.
std::vector<std::string> TakeRecoveryNotices(const std::string& stateDir, const std::string& tempDir);

}  // namespace files
