// The listener of the CAM core's background generate processes: one
// event-loop timeout of 1000 ms per process asks whether it is complete and
// lets the manager finish it; the processes hold while the host performs a
// file operation and continue after it; the operation navigator's node of
// an object is refreshed when the core asks.
#pragma once

#include <vector>

#include "host/cam/concurrent_process.hpp"
#include "host/toolkit/event_loop.hpp"

class ParallelGenerateFtor : public ZQS::Cam::IParallelGenerateFtor {
 public:
  static constexpr int kPollMilliseconds = 1000;

  ParallelGenerateFtor();
  ~ParallelGenerateFtor() override;
  ParallelGenerateFtor(const ParallelGenerateFtor&) = delete;
  ParallelGenerateFtor& operator=(const ParallelGenerateFtor& other);

  void Listen(std::vector<unsigned int>& processes) override;
  void RegisterListener(ZQS::Cam::ConcurrentProcess* process) override;
  void UnregisterListener(ZQS::Cam::ConcurrentProcess* process) override;
  void Refresh(unsigned int part, ZQS::PARAM* object) override;

  // The timeout handles by listener index; 0 for a slot whose timeout ended.
  const std::vector<EVT_timeout_id_t>& timeouts() const { return timeouts_; }
  bool callbacks_pending() const { return not_registered_; }
  // Empties the slot of a timeout that ended with its poll.
  void ReleaseSlot(int index);

 private:
  bool not_registered_ = true;
  std::vector<EVT_timeout_id_t> timeouts_;
};

// The poll of one process (the timeout's function; the process is its data):
// 0 ends the polling, 1 polls again.
int UI_PARALLEL_GENERATE_poll(void* process);
// The file-operation callbacks (call data: the int kind).
void UI_PARALLEL_GENERATE_begin_file_operation(int reason, const void* kind, void* client_data);
void UI_PARALLEL_GENERATE_end_file_operation(int reason, const void* kind, void* client_data);
// Offers the core this library's listener (the factory it makes it with).
void UI_PARALLEL_GENERATE_register();
