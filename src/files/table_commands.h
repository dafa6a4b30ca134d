#pragma once
// Load, Save and Clear of the Sheet menu, the question of Quit, the table
// named on the command line, and CSV Import and Export: the file-name
// prompt with its pick list, the questions and the progress messages.
// Names are CP866 as the user types them; they name the file to open and
// nothing else (no shell, no command).
#include <string>
#include <string_view>

#include "codecs/table_file.h"
#include "commands/after_command.h"
#include "ui/ui.h"

namespace files {

// The session's file state, lives for the whole run.
struct FileState {
  // The current directory at start, ending in "/" (CP866).
  std::string startDirectory;
  // Offered by the next table prompt; set by the prompt, kept after a load
  // or save, emptied by Clear. A table loaded from the command line does
  // not set it.
  std::string tableName;
  // Offered once, by the next Load prompt only, in place of the table name:
  // a recovery file told of at start. Save must not offer it, or the table
  // on screen would be saved over the kept one under that name.
  std::string loadOffer;
  // The name a save wrote the table under (Save, or the question before
  // Load and Clear); the dispatcher empties it before each command and
  // tells the undo history.
  std::string savedAs;
  // The same for the CSV prompts of Import and Export.
  std::string csvName;
};

// The message Load shows for a table file's result (CP866); empty for kOk.
std::string TableReadMessage(codecs::TableReadResult result);

// Fills the start directory from the current directory; empties the names.
void InitFileState(FileState& state);

// When the table is modified: asks "Сохранить данную таблицу?"; true only
// for Y (N and Esc, and an unmodified table, give false).
bool AskSaveTable(ui::Ui& ui);

// Edits `name` on row 3 after `title` + "Введите имя файла:"; an empty name
// starts as the start directory + "*." + `extension` ("./*." + `extension`
// when that would not fit in the line). A name whose base or
// extension is "*" (and that names no existing file) opens the pick list.
// Esc, here or in the list, leaves `name` empty.
void AskFileName(ui::Ui& ui, const FileState& state, std::string_view title,
                 std::string_view extension, std::string& name);

// Writes the table to `name` (nothing when empty), asking before an
// existing file is replaced. True when the file was written; the modified
// flag is reset then and only then.
bool SaveTable(ui::Ui& ui, std::string_view name);
// Reads the table from `name` (nothing when empty); false when the file
// could not be opened or was refused before the sheet was cleared.
bool LoadTable(ui::Ui& ui, std::string_view name);
// The same for a native (UTF-8) path, as the command line gives it.
bool LoadTableFile(ui::Ui& ui, const std::string& path);
// Empties the sheet and puts it and the view back to their start state.
void ClearTable(ui::Ui& ui);

// The commands, in the order of their questions and prompts.
void LoadCommand(ui::Ui& ui, FileState& state);
void SaveCommand(ui::Ui& ui, FileState& state);
void ClearCommand(ui::Ui& ui, FileState& state);
// True when the program must go on (the user answered Y to saving: he
// saves with Save); false when it may end. Nothing is saved here.
bool QuitCommand(ui::Ui& ui);
// Start-up with a command-line argument: loads it, keeps no name.
void LoadCommandLineTable(ui::Ui& ui, FileState& state, const std::string& path);

commands::ChangeResult ImportCommand(ui::Ui& ui, FileState& state);
void ExportCommand(ui::Ui& ui, FileState& state);

// Splitting a typed name: the directory part (before the last "/"), the
// file part (after it), the extension (after the file part's last ".") and
// the base (the file part without "." and extension).
struct NameParts {
  std::string directory;
  std::string file;
  std::string extension;
  std::string base;
};
NameParts SplitFileName(std::string_view name);
// The mask the pick list gets for a name with a "*": the directory part
// with "/" appended (just "/" when it is empty) and the file part.
std::string PickMask(const NameParts& parts);

}  // namespace files
