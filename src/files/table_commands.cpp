#include "files/table_commands.h"

#include "codecs/table_file.h"
#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "toolkit/pick_list.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace files {

using platform::Message;
using platform::Msg;
namespace {

constexpr std::size_t kMaxName = 79;

}  // namespace

void InitFileState(FileState& state) {
  state.startDirectory = platform::FromUtf8(platform::CurrentDirectory());
  state.tableName.clear();
  state.loadOffer.clear();
  state.csvName.clear();
}

bool AskSaveTable(ui::Ui& ui) {
  if (!ui.sheet.modified) return false;
  char answer = 0;
  return ui::AskYesNo(ui, Message(Msg::kTableSaveQuestion), answer) && answer == 'Y';
}

NameParts SplitFileName(std::string_view name) {
  NameParts p;
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) {
    p.directory.assign(name.substr(0, slash));
    p.file.assign(name.substr(slash + 1));
  } else {
    p.file.assign(name);
  }
  const std::size_t dot = p.file.rfind('.');
  if (dot != std::string::npos) {
    p.extension = p.file.substr(dot + 1);
    p.base = p.file.substr(0, dot);
  } else {
    p.base = p.file;
  }
  return p;
}

std::string PickMask(const NameParts& parts) {
  std::string mask = parts.directory;
  if (mask.empty() || mask.back() != '/') mask += '/';
  return mask + parts.file;
}

void AskFileName(ui::Ui& ui, const FileState& state, std::string_view title,
                 std::string_view extension, std::string& name) {
  if (name.empty()) {
    name = state.startDirectory + "*." + std::string(extension);
    // Cut to the line, the mask would name some other file in a directory
    // above; the start directory is the current one, so name it relatively.
    if (name.size() > kMaxName) name = "./*." + std::string(extension);
    if (name.size() > kMaxName) name.resize(kMaxName);
  }
  ui::ShowPrompt(ui, std::string(title) + Message(Msg::kEnterFileName));
  // The whole name, however long: a name cut to the line would save or
  // load some other file.
  if (!ui::EditLongLine(ui, name, "", ui::kMaxFileName)) {
    name.clear();
    return;
  }
  if (platform::FileExists(platform::ToUtf8(name))) return;
  const NameParts parts = SplitFileName(name);
  if (parts.base != "*" && parts.extension != "*") return;  // a new file

  ui::ShowPrompt(ui, std::string(title) + Message(Msg::kTableChooseName));
  toolkit::PickWindow window;
  for (int i = 0; i < 6; ++i) window.colours[i] = ui.Colour(i);
  ui::PromptKeys keys(ui);
  name = toolkit::PickFile(ui.screen, keys, PickMask(parts), window);
  if (!name.empty() && name.back() == '.') name.pop_back();
}

bool SaveTable(ui::Ui& ui, std::string_view name) {
  if (name.empty()) return false;
  const std::string path = platform::ToUtf8(name);
  if (platform::FileExists(path)) {
    char answer = 0;
    if (!ui::AskYesNo(ui, Message(Msg::kOverwriteFile), answer) || answer != 'Y') return false;
  }
  ui::ShowProgress(ui, Message(Msg::kTableSaving));
  switch (platform::ReplaceFile(path, codecs::WriteTable(ui.sheet))) {
    case platform::WriteResult::kCannotCreate:
      ui::ShowError(ui, Message(Msg::kCannotOpenFile));
      return false;
    case platform::WriteResult::kCannotWrite:
      ui::ShowError(ui, Message(Msg::kCannotWriteFile));
      return false;
    case platform::WriteResult::kOk:
      break;
  }
  ui::ClearProgress(ui);
  ui.sheet.modified = false;
  return true;
}

bool LoadTable(ui::Ui& ui, std::string_view name) {
  if (name.empty()) return false;
  return LoadTableFile(ui, platform::ToUtf8(name));
}

std::string TableReadMessage(codecs::TableReadResult result) {
  switch (result) {
    case codecs::TableReadResult::kOk: return {};
    case codecs::TableReadResult::kNotATable:
    case codecs::TableReadResult::kHeaderOutOfRange: return Message(Msg::kTableNotATable);
    case codecs::TableReadResult::kOtherReal: return Message(Msg::kTableOtherReal);
    case codecs::TableReadResult::kNoRoom: return Message(Msg::kTableNoRoom);
    case codecs::TableReadResult::kDamaged: return Message(Msg::kTableDamaged);
    case codecs::TableReadResult::kReadError: return Message(Msg::kReadError);
  }
  return {};
}

bool LoadTableFile(ui::Ui& ui, const std::string& path) {
  if (path.empty()) return false;
  platform::InputFile in;
  if (!in.Open(path)) {
    ui::ShowError(ui, Message(Msg::kCannotOpenFile));
    return false;
  }
  codecs::TableExtent extent;
  const codecs::TableReadResult head = codecs::CheckTableHeader(in, extent);
  if (head != codecs::TableReadResult::kOk) {
    ui::ShowError(ui, TableReadMessage(head));
    return false;
  }
  ui::ShowProgress(ui, Message(Msg::kTableLoading));
  ClearTable(ui);
  const codecs::TableReadResult body = codecs::ReadTableBody(ui.sheet, in, extent);
  ui::ShowFreeMemory(ui);
  in.Close();
  ui.view.curCol = 1;
  ui.view.curRow = 1;
  ui::LayoutFromLeft(ui);
  ui::RedrawSheet(ui, false);
  ui::ClearProgress(ui);
  // Told over the table as far as it was read, not over the one it replaced.
  if (body != codecs::TableReadResult::kOk) {
    ui::ShowCellInfo(ui);
    ui::ShowError(ui, TableReadMessage(body));
  }
  ui.sheet.modified = false;
  return true;
}

void ClearTable(ui::Ui& ui) {
  sheet::Reset(ui.sheet);  // frees every record, formats 67, widths 12, modes
  ui.view.curCol = 1;
  ui.view.curRow = 1;
  ui.view.leftCol = 1;
  ui.view.topRow = 1;
  ui::LayoutFromLeft(ui);
  ui::RowsFromTop(ui);
  ui::RedrawSheet(ui, false);
  ui::ShowFreeMemory(ui);
  // The modes are back at AutoCalc on and FormDisplay off; so must be their
  // indicators (AutoCalc is already on, so this recalculates nothing).
  ui::ShowAutoCalc(ui, true);
  ui::ShowFormDisplay(ui, false);
  ui.sheet.modified = false;
}

namespace {

// The question before Load and Clear: true when they may go on, that is
// when the user declined saving or the save succeeded. A save that was
// cancelled or failed keeps the table, so the command must end.
bool SaveBeforeDiscarding(ui::Ui& ui, FileState& state) {
  if (!AskSaveTable(ui)) return true;
  AskFileName(ui, state, Message(Msg::kTableSaveTitle), "KMR", state.tableName);
  if (!SaveTable(ui, state.tableName)) return false;
  state.savedAs = state.tableName;
  return true;
}

}  // namespace

void LoadCommand(ui::Ui& ui, FileState& state) {
  if (!SaveBeforeDiscarding(ui, state)) return;
  if (!state.loadOffer.empty()) {
    state.tableName = state.loadOffer;
    state.loadOffer.clear();
  }
  AskFileName(ui, state, Message(Msg::kTableLoadTitle), "KMR", state.tableName);
  LoadTable(ui, state.tableName);
}

void SaveCommand(ui::Ui& ui, FileState& state) {
  AskFileName(ui, state, Message(Msg::kTableSaveTitle), "KMR", state.tableName);
  if (SaveTable(ui, state.tableName)) state.savedAs = state.tableName;
}

void ClearCommand(ui::Ui& ui, FileState& state) {
  if (!SaveBeforeDiscarding(ui, state)) return;
  ClearTable(ui);
  state.tableName.clear();
}

bool QuitCommand(ui::Ui& ui) { return AskSaveTable(ui); }

void LoadCommandLineTable(ui::Ui& ui, FileState& state, const std::string& path) {
  LoadTableFile(ui, path);  // the name is not kept for the next prompt
}

}  // namespace files
