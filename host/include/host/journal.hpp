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

namespace host {

// Host side: offers an interface under a name in this context, made on first lookup.
void register_journal_interface(const std::string& name, std::function<std::unique_ptr<ZQS::JAM::Interface>()> make);
// Host side: offers an interface in every context (from a static initialiser).
bool register_builtin_journal_interface(const std::string& name,
                                        std::function<std::unique_ptr<ZQS::JAM::Interface>()> make);
// The journal lines written in this context, oldest first.
const std::vector<std::string>& journal();

}  // namespace host
