#include "ui/help.h"

#include <cstdlib>
#include <string>

#include "platform/cp866.h"
#include "platform/help_file.h"
#include "platform/help_viewer.h"
#include "platform/paths.h"
#include "ui/prompts.h"

namespace ui {

std::string HelpOpenMessage(int result, std::string_view baseName) {
  const std::string file = std::string(baseName) + ".HLP";
  switch (result) {
    case platform::kHelpNotFound:
      return platform::FromUtf8("Файл ") + file + platform::FromUtf8(" не найден");
    case platform::kHelpTruncated:
      return platform::FromUtf8("Нет конца файла ") + file;
    case platform::kHelpBadFormat:
      return platform::FromUtf8("Файл ") + file + platform::FromUtf8(" имеет не верный формат");
    case platform::kHelpNoMemory:
      return platform::FromUtf8("Не хватает памяти для помощи");
    default:
      return platform::FromUtf8("Ошибка инициализации помощи ");
  }
}

int InitHelpFrom(Ui& ui, std::string_view baseName, const std::vector<std::string>& dirs) {
  ui.helpFile.reset();
  std::shared_ptr<platform::HelpFile> file;
  const int result = platform::OpenHelpFile(std::string(baseName) + ".HLP", dirs, file);
  if (result == platform::kHelpOk) {
    ui.helpFile = std::move(file);
    return result;
  }
  ShowError(ui, HelpOpenMessage(result, baseName));
  return result;
}

void InitHelp(Ui& ui, std::string_view baseName, std::string_view programDir) {
  InitHelpFrom(ui, baseName, platform::HelpSearchDirs(programDir, std::getenv("PATH")));
}

void InitHelp(Ui& ui, std::string_view baseName) {
  InitHelp(ui, baseName, platform::ProgramDirectory());
}

void ShowHelpTopic(Ui& ui, int topic) {
  platform::HelpWindow window;
  window.colours = ui.colours.help;
  if (ui.helpFile && platform::ShowHelp(ui.screen, ui.console, *ui.helpFile, topic, window)) return;
  std::string number = std::to_string(topic);
  if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
  ShowError(ui, platform::FromUtf8("Отсутствует тема Help номер ") + number);
}

}  // namespace ui
