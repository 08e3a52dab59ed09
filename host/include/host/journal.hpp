// Journalled interfaces of the host, looked up by name. A call through the
// journalled lookup writes a line to the journal unless recording is paused;
// the unjournalled lookup reaches the same operations without a line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZQS::JAM {

class Interface {
 public:
  virtual ~Interface() = default;
  bool IsJournalled() const { return journalled_; }
  void SetJournalled(bool journalled) { journalled_ = journalled; }

 protected:
  // Writes the line of one call made through the journalled lookup.
  void Record(const std::string& line) const;

 private:
  bool journalled_ = false;
};

class ClassInitializer {
 public:
  // Null when no interface has that name.
  static Interface* GetJournalledInterface(const char* name);
  static Interface* GetUnjournalledInterface(const char* name);
};

}  // namespace ZQS::JAM

// Pauses and resumes the recording of journal lines (pauses nest).
void JAM_pause_recording();
void JAM_resume_recording();
bool JAM_is_recording_paused();

namespace ZQS::JAM {

// The journal pause: AddPause and RemovePause pause and resume the
// recording (they nest); an instance keeps a pause for its scope.
class JournalPauser {
 public:
  static void AddPause() { JAM_pause_recording(); }
  static void RemovePause() { JAM_resume_recording(); }
  JournalPauser() { AddPause(); }
  ~JournalPauser() { RemovePause(); }
  JournalPauser(const JournalPauser&) = delete;
  JournalPauser& operator=(const JournalPauser&) = delete;
};

// The interface "Session": the marks of the host's undo log
// (host/cam/undo.hpp), in the log's one id space. Its operations by number:
//   1 SetUndoMark, 5 UndoToMarkByName, 6 UndoToMark, 8 DeleteUndoMark.
// A mark is named by id or, where the id is 0, by name: the latest mark of
// that name, letter case ignored. An operation on a mark that is not set
// raises host::Error with UNDO_kNoSuchMark and changes nothing.
class Session : public Interface {
 public:
  // Mark visibility as this interface numbers it.
  static constexpr int kVisible = 0;
  static constexpr int kInvisible = 1;

  // 1: sets a mark; its id goes to `mark` (when given).
  virtual void SetUndoMark(int visibility, const char* name, int* mark);
  // 5: undoes to the latest mark of that name; the mark stays.
  virtual void UndoToMarkByName(const char* name);
  // 6: undoes to the mark (by id, or by name when the id is 0); the mark stays.
  virtual void UndoToMark(int mark, const char* name);
  // 8: deletes the mark keeping the changes; with `later` also every later mark.
  virtual void DeleteUndoMark(int mark, const char* name, bool later);
};

}  // namespace ZQS::JAM

namespace host {

// Host side: offers an interface under a name in this context, made on first lookup.
void register_journal_interface(const std::string& name, std::function<std::unique_ptr<ZQS::JAM::Interface>()> make);
// Host side: offers an interface in every context (from a static initialiser).
bool register_builtin_journal_interface(const std::string& name,
                                        std::function<std::unique_ptr<ZQS::JAM::Interface>()> make);
// The journal lines written in this context, oldest first.
const std::vector<std::string>& journal();

}  // namespace host
