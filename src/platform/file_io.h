#pragma once
// Files as the program needs them: a safe replacement of a whole file, a
// byte source for reading that reports errors instead of stopping, and the
// existence test of the file-name prompt. Paths are native (UTF-8) and use
// "/" separators; nothing here runs a shell or interprets a name beyond
// handing it to the system.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `path` names an existing file that is not a directory.
bool FileExists(const std::string& path);
// True when `path` names an existing directory.
bool IsDirectory(const std::string& path);

enum class WriteResult {
  kOk,
  kCannotCreate,  // the temporary file could not be created, or the name is
                  // no regular file this user may write
  kCannotWrite,   // writing, flushing or the final rename failed
};

// Writes `bytes` as the whole new contents of `path`: into a temporary file
// in the same directory, flushed to the disk, then renamed over the target.
// On any failure the temporary file is removed and an existing file of
// that name is left exactly as it was. A directory, a device or a file
// without write permission is never replaced. A new file gets the usual
// permissions (0666 less the umask); a replaced one keeps its own.
WriteResult ReplaceFile(const std::string& path, std::string_view bytes);
// The same replacement written in steps, for contents that are made while
// the user still answers questions (the printed report): Open checks the
// target as ReplaceFile does and makes the temporary file beside it, Write
// hands bytes to it, Commit flushes it and renames it over the target. Until
// Commit succeeds the target is left exactly as it was; a failed step, an
// Abandon or the destructor removes the temporary file.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // kOk or kCannotCreate; an open file is abandoned first.
  WriteResult Open(const std::string& path);
  // False once any write has failed (Commit then fails too).
  bool Write(std::string_view bytes);
  // kOk or kCannotWrite; the file is closed either way.
  WriteResult Commit();
  void Abandon();

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string temp_;
  std::string target_;
  std::string dir_;
};

// The same safe writing for a file that must not exist yet: the finished
// temporary file is linked in under `path`, which fails (kCannotCreate)
// when anything of that name is already there; nothing is ever replaced.
// The new file is private to the user (0600).
WriteResult WriteNewFile(const std::string& path, std::string_view bytes);
// Makes `dir` and its missing parents (0700 for those it makes); true when
// it is a directory afterwards.
bool MakeDirectories(const std::string& dir);

// Where a reader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `n` bytes; fewer means the end of the data or an error.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t n) = 0;
  // True after the system reported a read error.
  virtual bool Failed() const = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t n) override;
  bool Failed() const override { return false; }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

// A file opened for reading; closed by the destructor.
class InputFile : public ByteSource {
 public:
  InputFile() = default;
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when the file cannot be opened or is a directory.
  bool Open(const std::string& path);
  void Close();
  std::size_t Read(std::uint8_t* buffer, std::size_t n) override;
  bool Failed() const override { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

enum class ReadResult { kOk, kCannotOpen, kReadError, kTooLarge };
// Reads a whole regular file of at most `limit` bytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& contents);

// One entry of a directory listing: its native name and what it leads to
// (a symbolic link is followed).
struct DirEntry {
  std::string name;
  bool directory = false;
  bool regular = false;
};

// The entries of the directory at `path` (which ends in "/"), "." and ".."
// and links that lead nowhere left out, in no particular order. False when
// the directory cannot be read.
bool ReadDirectory(const std::string& path, std::vector<DirEntry>& entries);

// What the recovery notices need to know of a file: when it last changed
// (nanoseconds since the epoch), whether it is a regular file and whether
// it belongs to this user (a link and what it leads to both). A symbolic
// link is followed for the time and the kind.
struct FileFacts {
  long long modified = 0;
  bool regular = false;
  bool mine = false;
  bool link = false;  // `path` itself is a symbolic link
};
// False when `path` cannot be looked at.
bool ReadFileFacts(const std::string& path, FileFacts& facts);
// Gives `path` the change time `when` (nanoseconds since the epoch),
// creating it empty (0600) when it is not there; no data is written, so
// this works on a full disk as long as there is room for a name.
bool TouchFile(const std::string& path, long long when);
// Now, on the clock the file times are read in.
long long FileClockNow();
// Makes `path` a symbolic link to `target`; false when anything of that
// name is there already (nothing is ever replaced) or it cannot be made.
bool MakeSymbolicLink(const std::string& target, const std::string& path);
// `path` with every symbolic link followed, absolute; "" when it leads
// nowhere.
std::string ResolvedPath(const std::string& path);

// The current directory, ending in "/"; "/" when it cannot be read.
std::string CurrentDirectory();

}  // namespace platform
