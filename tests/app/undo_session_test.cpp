// Undo and redo through the real key loop: a change of each kind taken
// back and made again, the message line, the modified flag and the name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "app/session.h"
#include "app/session_state.h"
#include "codecs/table_file.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/text_screen.h"
#include "sheet/address.h"
#include "sheet/integrity.h"

namespace {

namespace key = platform::key;
using platform::MessageUtf8;
using platform::Msg;

constexpr int kIdle = platform::HeadlessConsole::kIdle;

// A session held by the test, run until its keys are used up; at every
// marker key the table is kept with the message line and the modified flag.
class UndoSession : public ::testing::Test {
 protected:
  UndoSession() {
    options.programDir = std::string(KALDIMO_SOURCE_DIR) + "/data/";
    file_ = "/tmp/ku" + std::to_string(::getpid()) + ".KMR";
    std::remove(file_.c_str());
    Keys({'x'});  // past the title screen
  }
  ~UndoSession() override {
    std::remove(file_.c_str());
    std::remove((file_ + ".TRS").c_str());
  }

  void Type(std::string_view utf8) {
    for (unsigned char c : platform::FromUtf8(utf8)) console.Push(c);
  }
  void Keys(std::initializer_list<int> keys) { console.Push(keys); }
  void Answer(std::string_view utf8) {
    Type(utf8);
    Keys({key::kEnter});
  }
  // Goto the cell, then type the entry.
  void Put(std::string_view address, std::string_view utf8) {
    Keys({key::kF5});
    Answer(address);
    Answer(utf8);
  }
  // Saves as file_; `again` answers the question before writing over it.
  void Save(bool again = false) {
    Type("/SS");
    for (int i = 0; i < 120; ++i) Keys({key::kBackspace});
    Answer(file_);
    if (again) Keys({'Y'});
  }
  // The table file and the two modes, which the file does not hold.
  static std::string Table(const sheet::Sheet& sheet) {
    return codecs::WriteTable(sheet) + (sheet.autoCalc ? "A" : "M") +
           (sheet.formDisplay ? "F" : "V");
  }
  // The table at the key loop's next key: Mark() queues the marker.
  void Mark() { Keys({key::kF9}); }

  void Run() {
    s = std::make_unique<app::Session>(options, screen, console);
    console.onRead = [this](int k) {
      if (k != key::kF9) return;
      marks.push_back(Table(s->sheet));
      flags.push_back(s->sheet.modified);
      notices.push_back(platform::ToUtf8(screen.RowText(3)));
      const sheet::IntegrityProblems problems =
          sheet::CheckIntegrity(s->sheet, s->heap, s->engine.HeapHeld());
      if (!problems.empty()) integrity = problems.front();
      if (atMark) atMark(marks.size() - 1);
    };
    try {
      app::StartUp(*s);
      while (!s->quit) app::KeyLoopPass(*s);
    } catch (const platform::ScriptEnded&) {
    }
    console.onRead = nullptr;
  }

  std::string Notice(std::size_t mark) const {
    std::string n = notices.at(mark);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
  }
  std::string CellText(std::string_view address) const {
    const sheet::ParsedAddress pos = sheet::ParseAddress(address, 1);
    const sheet::CellRecord* rec = sheet::CellAt(s->sheet, pos.col, pos.row);
    return rec == nullptr ? "" : std::string(rec->IsNumber() ? "#" : rec->Text());
  }

  app::Options options;
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  std::unique_ptr<app::Session> s;
  std::vector<std::string> marks;
  std::vector<bool> flags;
  std::vector<std::string> notices;
  std::string integrity;
  std::function<void(std::size_t mark)> atMark;  // after the mark is kept
  std::string file_;
};

std::string Undone(std::string_view what) { return MessageUtf8(Msg::kUndone) + std::string(what); }
std::string Redone(std::string_view what) { return MessageUtf8(Msg::kRedone) + std::string(what); }

TEST_F(UndoSession, CopyOntoCellsUndoneAndRedone) {
  Put("A1", "5");
  Put("B1", "A1*2");
  Put("A3", "old");
  Keys({key::kHome});
  Mark();  // 0
  Type("/CNA1:B1");
  Keys({key::kEnter});
  Answer("A3:A3");
  Mark();  // 1
  Keys({platform::key::kCtrlZ});
  Mark();  // 2
  Keys({platform::key::kCtrlY});
  Mark();  // 3
  Run();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_NE(marks[1], marks[0]);
  EXPECT_EQ(marks[2], marks[0]) << "undone, the table is as it was";
  EXPECT_EQ(marks[3], marks[1]) << "redone, as the copy left it";
  EXPECT_EQ(Notice(2), Undone("Copy No_Ask"));
  EXPECT_EQ(Notice(3), Redone("Copy No_Ask"));
  EXPECT_EQ(CellText("B3"), "A3*2");
  EXPECT_EQ(s->sheet.cells[2][3]->Value(), 10);
  EXPECT_EQ(integrity, "");
}

// Clear after a save and a change: undone, the table comes back with its
// name, its widths and its modified flag; one more undo reaches the state
// saved, which is unmodified.
TEST_F(UndoSession, ClearUndoneBringsBackTheTableItsNameAndFlag) {
  Put("A1", "7");
  Type("/FW");
  Answer("20");
  Save();
  Put("B2", "text");
  Mark();  // 0
  Type("/SC");
  Keys({'N'});  // not saved
  Mark();       // 1
  Keys({key::kCtrlZ});
  Mark();  // 2
  Keys({key::kCtrlZ});
  Mark();  // 3
  Run();
  ASSERT_EQ(marks.size(), 4u);
  platform::Heap emptyHeap;
  const sheet::Sheet empty(emptyHeap);
  EXPECT_EQ(marks[1], Table(empty));
  EXPECT_EQ(marks[2], marks[0]);
  EXPECT_EQ(Notice(2), Undone("Sheet Clear"));
  EXPECT_TRUE(flags[2]) << "the table had a change not saved";
  EXPECT_FALSE(flags[3]) << "back at the state saved";
  EXPECT_EQ(s->files.tableName, platform::FromUtf8(file_));
  EXPECT_EQ(s->sheet.width[1], 20);
  EXPECT_EQ(CellText("B2"), "");
  EXPECT_EQ(Notice(3), Undone(MessageUtf8(Msg::kStepEntry) + std::string("B2")));
}

// f = (x - 3)^2 + (y + 1)^2 from (1, 1): the search is one step, and
// undoing it puts the argument cells back as they were before it.
TEST_F(UndoSession, ASearchUndoneAsOneStep) {
  for (const auto& [at, what] : {std::pair{"A1", "1"},
                                 {"A2", "1"},
                                 {"B1", "-5"},
                                 {"B2", "-5"},
                                 {"C1", "1"},
                                 {"C2", "1"},
                                 {"D1", "5"},
                                 {"D2", "5"},
                                 {"E1", "10"},
                                 {"E2", "10"},
                                 {"F1", "SQR(A1-3)+SQR(A2+1)"}})
    Put(at, what);
  Type("/OD");
  for (const char* line : {"F1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "0.5"}) Answer(line);
  Keys({key::kHome});
  Mark();  // 0
  Type("/OL");
  Keys({'Y', 'N'});  // a trace, without the steps
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Answer(file_ + ".TRS");
  Keys({'Y'});
  Answer("0");
  Keys({kIdle});
  Mark();  // 1
  Keys({key::kCtrlZ});
  Mark();  // 2
  Run();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_NE(marks[1], marks[0]) << "the search moved the point";
  EXPECT_EQ(marks[2], marks[0]);
  EXPECT_EQ(Notice(2), Undone("Optimization Local Search"));
  EXPECT_EQ(s->sheet.cells[1][1]->Value(), 1);
  EXPECT_EQ(s->sheet.cells[1][2]->Value(), 1);
  EXPECT_EQ(integrity, "");
}

TEST_F(UndoSession, NothingToUndoOrRedoIsSaidSo) {
  Keys({key::kCtrlZ});
  Mark();
  Keys({key::kCtrlY});
  Mark();
  Put("A1", "1");
  Keys({key::kCtrlY});
  Mark();
  Keys({key::kUp});
  Mark();  // the message is gone at the next key
  Run();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(Notice(0), MessageUtf8(Msg::kUndoNothing));
  EXPECT_EQ(Notice(1), MessageUtf8(Msg::kRedoNothing));
  EXPECT_EQ(Notice(2), MessageUtf8(Msg::kRedoNothing));
  EXPECT_EQ(Notice(3), "");
}

// An entry left with Esc stored nothing: it is no step and no change.
TEST_F(UndoSession, AnEntryLeftWithEscIsNoStep) {
  Put("A1", "5");
  Save();
  Keys({key::kHome});
  Type("7");
  Keys({key::kEsc});
  Mark();  // 0
  Keys({key::kCtrlZ});
  Mark();  // 1: the undo is Put's
  Run();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FALSE(flags[0]);
  EXPECT_EQ(s->ui.history.Recorded(), 1u);
  EXPECT_EQ(Notice(1), Undone("ввод в клетку A1"));
}

// A state the heap cannot hold is not put back, and its step is the next
// to try: once there is room, the same undo or redo goes through.
TEST_F(UndoSession, AStateWithoutRoomStaysTheNextStep) {
  options.heap = 2000;
  Put("A1", "5");
  Keys({key::kDel});
  Mark();  // 0: the heap is taken
  Keys({key::kCtrlZ});
  Mark();  // 1: given back
  Keys({key::kCtrlZ});
  Mark();  // 2
  Keys({key::kCtrlZ});
  Mark();  // 3: taken
  Keys({key::kCtrlY});
  Mark();  // 4: given back
  Keys({key::kCtrlY});
  Mark();  // 5
  std::vector<std::size_t> undoable;
  // Work storage of the engine's, which the integrity check counts.
  atMark = [&](std::size_t mark) {
    undoable.push_back(s->ui.history.Undoable());
    if (mark == 0 || mark == 3) {
      ASSERT_NE(s->engine.TakeWorkStorage(s->heap.Free()), nullptr);
    }
    if (mark == 1 || mark == 4) s->engine.ReleaseTranslation();
  };
  Run();
  ASSERT_EQ(marks.size(), 6u);
  EXPECT_EQ(undoable, (std::vector<std::size_t>{2, 2, 1, 0, 0, 1}));
  EXPECT_EQ(Notice(1), MessageUtf8(Msg::kUndoNoRoom));
  EXPECT_EQ(marks[1], marks[0]) << "nothing was put back";
  EXPECT_EQ(Notice(2), Undone("удаление клетки A1"));
  EXPECT_EQ(CellText("A1"), "#");
  EXPECT_EQ(Notice(3), Undone("ввод в клетку A1"));
  EXPECT_EQ(Notice(4), MessageUtf8(Msg::kUndoNoRoom));
  EXPECT_EQ(marks[4], marks[3]);
  EXPECT_EQ(Notice(5), Redone("ввод в клетку A1"));
  EXPECT_EQ(integrity, "");
}

// Modes, formats and a deleted row are steps too; the cursor goes back to
// where the change was.
TEST_F(UndoSession, ModesFormatsAndRowsAreSteps) {
  Put("A1", "1");
  Put("A2", "2");
  Put("C5", "3");
  Mark();       // 0
  Type("/SM");  // ManualCalc
  Type("/SF");  // FormDisplay
  Put("A1", "9");
  Keys({key::kF4});
  Answer("A1:A2");
  Keys({'Y', 'N', 'N'});
  Answer("2");
  Type("/DR");
  Mark();  // 1
  for (int i = 0; i < 5; ++i) Keys({key::kCtrlZ});
  Mark();  // 2
  for (int i = 0; i < 5; ++i) Keys({key::kCtrlY});
  Mark();  // 3
  Run();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[2], marks[0]);
  EXPECT_EQ(marks[3], marks[1]);
  EXPECT_EQ(s->ui.view.curCol, 1);
}

// More than a hundred entries: the hundred last are taken back one by one.
TEST_F(UndoSession, AHundredStepsAndMore) {
  Mark();  // 0
  for (int i = 1; i <= 120; ++i) Put("A1", std::to_string(i));
  Mark();  // 1
  for (int i = 0; i < 100; ++i) Keys({key::kCtrlZ});
  Mark();  // 2
  Run();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(s->sheet.cells[1][1]->Value(), 20);
  EXPECT_TRUE(flags[2]);
}

// Saved by Load's question, the table Load replaced is unmodified when
// the Load is undone, and has the name it was saved under.
TEST_F(UndoSession, LoadUndoneAfterItsQuestionSavedTheTable) {
  const std::string other = file_ + "2";
  Put("A1", "1");
  Save();
  Put("A1", "2");
  Type("/SL");
  Keys({'Y'});  // save it first, as another file
  for (int i = 0; i < 120; ++i) Keys({key::kBackspace});
  Answer(other);
  for (int i = 0; i < 120; ++i) Keys({key::kBackspace});
  Answer(file_);  // then load the first
  Mark();         // 0
  Keys({key::kCtrlZ});
  Mark();  // 1
  Run();
  std::remove(other.c_str());
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FALSE(flags[0]) << "just loaded";
  EXPECT_EQ(s->sheet.cells[1][1]->Value(), 2);
  EXPECT_EQ(Notice(1), Undone("Sheet Load"));
  EXPECT_FALSE(flags[1]) << "the table before the Load was saved by its question";
  EXPECT_EQ(s->files.tableName, platform::FromUtf8(other));
}

// Quit asks nothing once the changes since the save are undone.
TEST_F(UndoSession, QuitAsksNothingBackAtTheStateSaved) {
  Put("A1", "1");
  Save();
  Put("A1", "2");
  Put("A2", "3");
  Keys({key::kCtrlZ, key::kCtrlZ});
  Type("/Q");
  Run();
  EXPECT_TRUE(s->quit);
  EXPECT_FALSE(s->sheet.modified);
}

// One command of each kind: undone, the table file is the one before it
// and the message line names the command; redone, the one after it.
struct StepCase {
  const char* name;
  // Keys as characters; \r is Enter, \b Backspace, > Right, # Del, @ the
  // scratch table's name and % the CSV file's, each typed over the prompt.
  const char* setup;  // before the command
  const char* command;
  const char* what;  // as the message line names the step (UTF-8)
};

class UndoEachKind : public UndoSession, public ::testing::WithParamInterface<StepCase> {
 protected:
  std::string Csv() const { return file_ + ".CSV"; }
  void TypeKeys(std::string_view keys) {
    for (const char c : keys) {
      switch (c) {
        case '@':
        case '%':
          for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
          Type(c == '@' ? file_ : Csv());
          break;
        case '>': Keys({key::kRight}); break;
        case '#': Keys({key::kDel}); break;
        default: console.Push(static_cast<unsigned char>(c));
      }
    }
  }
  ~UndoEachKind() override { std::remove(Csv().c_str()); }
};

TEST_P(UndoEachKind, UndoneAndRedoneWhole) {
  const StepCase& c = GetParam();
  if (std::FILE* f = std::fopen(Csv().c_str(), "wb")) {  // what Import reads
    std::fputs("1;2\r\nx;A1*3\r\n", f);
    std::fclose(f);
  }
  TypeKeys(c.setup);
  Keys({key::kHome});
  Mark();  // 0
  TypeKeys(c.command);
  Mark();  // 1
  Keys({key::kCtrlZ});
  Mark();  // 2
  Keys({key::kCtrlY});
  Mark();  // 3
  Run();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_NE(marks[1], marks[0]) << "the command changed nothing";
  EXPECT_EQ(marks[2], marks[0]);
  EXPECT_EQ(marks[3], marks[1]);
  EXPECT_EQ(Notice(2), Undone(c.what));
  EXPECT_EQ(Notice(3), Redone(c.what));
  EXPECT_EQ(integrity, "");
}

// A table saved as the scratch file, then changed: what Load brings back.
constexpr const char* kSaved = "1\r/SS@\r2\r";

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoEachKind,
    ::testing::Values(StepCase{"Entry", "", "12\r", "ввод в клетку A1"},
                      StepCase{"Del", "5\r", "#", "удаление клетки A1"},
                      StepCase{"Edit", "5\r", "/E\b7\r", "Edit"},
                      StepCase{"Blank", "5\r", "/BA1:A2\r", "Blank"},
                      StepCase{"Rank", "", "/CRA1:A3\r1\r2\r", "Copy Rank"},
                      StepCase{"Transform", "5\r>A1*2\r", "/CTB1:B1\rY", "Copy Transform"},
                      StepCase{"InsertColumn", "5\r", "/IC", "Insert Column"},
                      StepCase{"DeleteRow", "5\r", "/DR", "Delete Row"},
                      StepCase{"Width", "", "/FW30\r", "Format Width"},
                      StepCase{"AutoCalc", "", "/SM", "Sheet ManualCalc"},
                      StepCase{"FormDisplay", "", "/SF", "Sheet FormDisplay"},
                      StepCase{"Import", "", "/SI%\r", "Sheet Import"},
                      StepCase{"Load", kSaved, "/SLN\r", "Sheet Load"}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

}  // namespace
