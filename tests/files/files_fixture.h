#pragma once
// A shell with a formula engine and a scratch directory for the file
// commands. Every key read is logged with rows 2 and 3 as they stood, so a
// test can see the prompt, the question or the message it answered.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "commands/after_command.h"
#include "files/table_commands.h"
#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace kaldimo_test {

struct KeyRead {
  int key;
  std::string row2;  // UTF-8, trailing spaces removed
  std::string row3;
};

inline std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class FilesTest : public ::testing::Test, public UiRig {
 protected:
  FilesTest() {
    ui::DrawScreen(ui);
    char pattern[] = "/tmp/kaldimo-files-XXXXXX";
    dir = mkdtemp(pattern);
    dir += '/';
    state.startDirectory = platform::FromUtf8(dir);
    console.onRead = [this](int k) {
      reads.push_back({k, Trimmed(Row(2)), Trimmed(Row(3))});
    };
  }
  ~FilesTest() override {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }

  // Import as the dispatcher runs it, with the after-work of its row.
  void Import() {
    const bool wasModified = sheet.modified;
    commands::FinishCommand(ui, commands::kEditsBlock, files::ImportCommand(ui, state),
                            wasModified);
  }

  // A path inside the scratch directory, native and CP866.
  std::string Path(std::string_view name) const { return dir + std::string(name); }
  std::string CpPath(std::string_view name) const { return platform::FromUtf8(Path(name)); }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Spit(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The row 3 text shown while the key with this index was read.
  bool SawMessage(std::string_view utf8) const {
    for (const KeyRead& r : reads)
      if (r.row3.find(utf8) != std::string::npos) return true;
    return false;
  }
  bool SawPrompt(std::string_view utf8) const {
    for (const KeyRead& r : reads)
      if (r.row2.find(utf8) != std::string::npos) return true;
    return false;
  }

  files::FileState state;
  std::string dir;  // ends in "/"
  std::vector<KeyRead> reads;
};

}  // namespace kaldimo_test
