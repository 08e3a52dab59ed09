#include "host/cam/toolpath.hpp"
#include "toolkit/listing_device.hpp"
#include "host/toolkit/abort.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "geom/vector_ops.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/output_units.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_spare_blocks.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "descriptor.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/listing.hpp"

// ---- one path ------------------------------------------------------------------

namespace {
// What an event without detail answers.
const PATH_event_detail_s& no_detail() {
  static const PATH_event_detail_s none;
  return none;
}
}  // namespace

const std::string& PATH_event_s::text() const { return (detail_.get() ? *detail_.get() : no_detail()).text; }

const PATH_gouge_data_s& PATH_event_s::gouge() const { return (detail_.get() ? *detail_.get() : no_detail()).gouge; }

namespace {
// Events per block: the first blocks are small (most paths are short), later
// ones as large as the path so far, up to about a megabyte.
constexpr std::size_t kFirstBlockEvents = 16;
constexpr std::size_t kLargestBlockEvents = 4096;
constexpr std::size_t kLargestBlockBytes = kLargestBlockEvents * sizeof(PATH_event_s);

// The largest blocks that paths gave back, kept for the paths made next: a
// path generated again takes the blocks of the path it replaced instead of
// fresh memory, whose first touch costs a page fault per page (the larger
// the path, the larger the share of fresh memory, and the dearer each
// event). The spare blocks never outnumber the blocks in use, so memory goes
// back as paths are deleted. Shared by all threads.
class SpareBlocks {
 public:
  static SpareBlocks& instance() {
    // Never destroyed: paths may be freed after the program's statics.
    static SpareBlocks* spares = new SpareBlocks;
    return *spares;
  }
  std::byte* take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::byte* block = nullptr;
    if (spare_.empty()) {
      block = new std::byte[kLargestBlockBytes];
    } else {
      block = spare_.back();
      spare_.pop_back();
    }
    ++in_use_;
    return block;
  }
  void give_back(std::byte* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    --in_use_;
    spare_.push_back(block);
    while (spare_.size() > in_use_) {
      delete[] spare_.back();
      spare_.pop_back();
    }
  }
  void release_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::byte* block : spare_) delete[] block;
    spare_.clear();
  }
  std::size_t spare_bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return spare_.size() * kLargestBlockBytes;
  }

 private:
  std::mutex mutex_;
  std::size_t in_use_ = 0;
  std::vector<std::byte*> spare_;
};
}  // namespace

void CAM_tool_path::BlockRelease::operator()(std::byte* block) const {
  if (events == kLargestBlockEvents)
    SpareBlocks::instance().give_back(block);
  else
    delete[] block;
}

void PATH_release_spare_blocks() { SpareBlocks::instance().release_all(); }

std::size_t PATH_spare_block_bytes() { return SpareBlocks::instance().spare_bytes(); }

CAM_tool_path::~CAM_tool_path() {
  if (free_) {
    // Some places are free (their events erased): only the links know the others.
    for (PATH_event_s* event = first_; event;) {
      PATH_event_s* next = event->next_;
      std::destroy_at(event);
      event = next;
    }
    return;
  }
  // No place was ever freed, so every place of each block up to the next
  // unused one holds an event: they are destroyed block by block in memory
  // order, each read where the one before lies, instead of by the links (a
  // wait for each next event's line on a long path).
  for (const auto& block : blocks_) {
    const bool last = block.get() == blocks_.back().get();
    const std::size_t used =
        last ? static_cast<std::size_t>(block_next_ - block.get()) / sizeof(PATH_event_s) : block.get_deleter().events;
    auto* events = reinterpret_cast<PATH_event_s*>(block.get());
    std::destroy(events, events + used);
  }
}

CAM_tool_path::CAM_tool_path(const CAM_tool_path& other) {
  for (const PATH_event_s* e = other.first_; e; e = e->next_) append(*e);
}

void* CAM_tool_path::take_place() {
  if (free_) {
    void* place = free_;
    free_ = *static_cast<void**>(place);
    return place;
  }
  if (block_left_ == 0) {
    const std::size_t events = std::clamp(count_, kFirstBlockEvents, kLargestBlockEvents);
    std::byte* block = events == kLargestBlockEvents ? SpareBlocks::instance().take()
                                                     : new std::byte[events * sizeof(PATH_event_s)];
    blocks_.emplace_back(block, BlockRelease{events});
    block_next_ = block;
    block_left_ = events;
  }
  void* place = block_next_;
  block_next_ += sizeof(PATH_event_s);
  --block_left_;
  return place;
}

void CAM_tool_path::link_after(PATH_event_s* after, PATH_event_s* event) {
  event->previous_ = after;
  event->next_ = after ? after->next_ : first_;
  if (event->next_)
    event->next_->previous_ = event;
  else
    last_ = event;
  if (after)
    after->next_ = event;
  else
    first_ = event;
  ++count_;
}

PATH_event_s* CAM_tool_path::append(PATH_event_s event) { return insert_after(last_, std::move(event)); }

PATH_event_s* CAM_tool_path::insert_after(PATH_event_s* after, PATH_event_s event) {
  void* place = take_place();
  auto* stored = ::new (place) PATH_event_s(std::move(event));
  link_after(after, stored);
  if (stored->kind == PATH_EVENT_GOUGE_MARKER) markers_.insert(stored);
  return stored;
}

void CAM_tool_path::erase(PATH_event_s* event) {
  if (!event) return;
  // Whatever its kind now: its place may be taken by any event next.
  if (!markers_.empty()) markers_.erase(event);
  unlink_and_free(event);
}

void CAM_tool_path::unlink_and_free(PATH_event_s* event) {
  (event->previous_ ? event->previous_->next_ : first_) = event->next_;
  (event->next_ ? event->next_->previous_ : last_) = event->previous_;
  --count_;
  std::destroy_at(event);
  // The place keeps the address of the next free place.
  free_ = ::new (static_cast<void*>(event)) void*(free_);
}

std::size_t CAM_tool_path::erase_gouge_markers() {
  if (markers_.empty()) return 0;
  std::vector<PATH_event_s*> stored;
  stored.reserve(markers_.size());
  markers_.for_each([&](PATH_event_s* e) { stored.push_back(e); });
  markers_.clear();
  std::size_t erased = 0;
  for (PATH_event_s* e : stored) {
    if (e->kind != PATH_EVENT_GOUGE_MARKER) {
      markers_.insert(e);  // stored as a marker, changed since: it stays
      continue;
    }
    unlink_and_free(e);
    ++erased;
  }
  return erased;
}

std::size_t CAM_tool_path::count(int kind) const {
  std::size_t n = 0;
  for (const PATH_event_s* e = first_; e; e = e->next_) n += e->kind == kind ? 1 : 0;
  return n;
}

// ---- the store -------------------------------------------------------------------

namespace {

struct PathEntry {
  std::shared_ptr<CAM_tool_path> path;      // in memory
  std::shared_ptr<CAM_tool_path> unloaded;  // dropped from memory, loadable
  std::vector<std::string> diagnostics;
  int error_code = 0;
  std::string error_message;
};

struct ListingFile {
  std::string name;
  bool made = false;  // this context created the file
  dev_t device = 0;
  ino_t inode = 0;
  // The file made stays open while the context lasts: its inode cannot be
  // freed and given to a file put in its place, so the device and inode
  // tell the file made from any other for as long as it is known.
  std::unique_ptr<host::Descriptor> held;
};

struct PathStore {
  std::unordered_map<ZQS::Tag, PathEntry> entries;
  std::string header = "$$ TOOL PATH LISTING";
  std::string trailer = "$$ END OF TOOL PATH";
  ListingFile listing;
};

PathStore& path_store() { return host::context().slot<PathStore>(); }

const PathEntry* entry_of(const PARAM* operation) {
  if (!operation) return nullptr;
  auto& entries = path_store().entries;
  auto it = entries.find(operation->GetTag());
  return it == entries.end() ? nullptr : &it->second;
}

PathEntry& entry_for(PARAM* operation) { return path_store().entries[operation->GetTag()]; }

[[noreturn]] void refuse(int code, const std::string& text) { ERROR_raise(code, __FILE__, __LINE__, text); }

// Records the entry and the path state as they are, so that an undo brings both back.
void log_path_change(PARAM* operation) {
  const ZQS::Tag tag = operation->GetTag();
  const PathEntry before = entry_for(operation);
  const OPR_path_s state = OPR_ask_path_state(operation);
  UNDO_log_action(operation, [operation, tag, before, state] {
    path_store().entries[tag] = before;
    OPR_edit_path_state(operation) = state;
  });
}

const std::vector<std::string> kNoDiagnostics;

}  // namespace

CAM_tool_path* OPR_ask_tool_path(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry ? entry->path.get() : nullptr;
}

void OPR_set_tool_path(PARAM* operation, std::unique_ptr<CAM_tool_path> path) {
  if (!operation) refuse(PATH_kError, "a tool path needs an operation");
  log_path_change(operation);
  PathEntry& entry = entry_for(operation);
  entry.path = std::shared_ptr<CAM_tool_path>(std::move(path));
  entry.unloaded.reset();
  OPR_path_s& state = OPR_edit_path_state(operation);
  state.has_path = entry.path != nullptr;
  state.empty = entry.path && entry.path->empty();
  state.unloaded = false;
  state.edited = false;
  state.imported = false;
}

void OPR_delete_path(PARAM* operation) {
  if (!operation || (!OPR_ask_tool_path(operation) && !OPR_is_path_unloaded(operation))) return;
  OPR_set_tool_path(operation, nullptr);
}

void OPR_unload_path(PARAM* operation) {
  if (!OPR_ask_tool_path(operation)) return;
  log_path_change(operation);
  PathEntry& entry = entry_for(operation);
  entry.unloaded = std::move(entry.path);
  OPR_edit_path_state(operation).unloaded = true;
}

bool OPR_load_path(PARAM* operation) {
  if (!operation) return false;
  if (OPR_ask_tool_path(operation)) return true;
  if (!OPR_is_path_unloaded(operation)) return false;
  // Loading changes what is in memory, not the model: not an undo step.
  PathEntry& entry = entry_for(operation);
  entry.path = std::move(entry.unloaded);
  OPR_edit_path_state(operation).unloaded = false;
  return true;
}

bool OPR_is_path_unloaded(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry && entry->unloaded != nullptr;
}

bool OPR_is_path_locked(const PARAM* operation) { return OPR_ask_path_state(operation).locked; }

void OPR_lock_path(PARAM* operation, bool lock) {
  if (!operation || OPR_ask_path_state(operation).locked == lock) return;
  UNDO_log_action(operation, [operation, lock] { OPR_edit_path_state(operation).locked = !lock; });
  OPR_edit_path_state(operation).locked = lock;
}

bool OPR_has_diagnostics(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry && !entry->diagnostics.empty();
}

const std::vector<std::string>& OPR_ask_diagnostics(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry ? entry->diagnostics : kNoDiagnostics;
}

void OPR_add_diagnostic(PARAM* operation, std::string text) {
  if (!operation) return;
  log_path_change(operation);
  entry_for(operation).diagnostics.push_back(std::move(text));
  OPR_edit_path_state(operation).suspect = true;
}

void OPR_dump_diagnostics(const PARAM* operation) {
  if (!OPR_has_diagnostics(operation)) return;
  base_ListWin_OutputLine(("Operation " + operation->name()).c_str());
  for (const std::string& line : OPR_ask_diagnostics(operation)) base_ListWin_OutputLine(line.c_str());
}

void OPR_report_error(PARAM* operation, int code, const std::string& message) {
  if (!operation) return;
  log_path_change(operation);
  PathEntry& entry = entry_for(operation);
  entry.error_code = code;
  entry.error_message = message;
}

int OPR_ask_error_code(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry ? entry->error_code : 0;
}

std::string OPR_ask_error_message(const PARAM* operation) {
  const PathEntry* entry = entry_of(operation);
  return entry ? entry->error_message : std::string();
}

void OPR_replay_path(PARAM* operation) {
  if (!operation || !OPR_has_path(operation)) return;
  if (!OPR_ask_tool(operation))
    refuse(PATH_kNoTool, "The tool path of \"" + operation->name() + "\" cannot be replayed without a tool");
  OPR_load_path(operation);
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  DISP_show_tool_path(operation->GetTag());
  if (!path) return;
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION) continue;
    double point[3];
    e->end.to(point);
    DISP_replay_motion(operation->GetTag(), point);
  }
}

// ---- listings --------------------------------------------------------------------

std::string CAM_ask_tmp_out_file() {
  ListingFile& file = path_store().listing;
  if (file.name.empty()) file.name = (host::temp_directory() / "cam_tmp_out.lst").string();
  return file.name;
}

void CAM_ask_listing_texts(std::string* header, std::string* trailer) {
  if (header) *header = path_store().header;
  if (trailer) *trailer = path_store().trailer;
}

void CAM_set_listing_texts(const std::string& header, const std::string& trailer) {
  path_store().header = header;
  path_store().trailer = trailer;
}

namespace {
struct OutputListing {
  int failure = 0;
};
OutputListing& output_listing() { return host::context().slot<OutputListing>(); }
}  // namespace

void CAM_output_to_ld(const char* file) {
  if (const int code = std::exchange(output_listing().failure, 0))
    ERROR_raise(code, __FILE__, __LINE__, "the listing failed");
  // Read whole through the host's bounded reader: a FIFO, a device or a
  // directory is refused without waiting on it, as any whole-file reader does.
  host::FileReadProblem problem;
  const std::optional<std::string> text = file ? host::read_whole_file(file, &problem) : std::nullopt;
  if (!text)
    ERROR_raise(host::kFileError, __FILE__, __LINE__,
                std::string("cannot read ") + (file ? std::string(file) + ": it " + problem.text : "(none)"));
  host::ListingDevice device;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    base_ListWin_OutputLine(text->substr(start, end - start).c_str());
    start = end + 1;
  }
}

namespace host::cam {
void fail_output_listing(int code) { output_listing().failure = code; }
}  // namespace host::cam

namespace {

// ---- the listing's lines ---------------------------------------------------------

// The longest number put_number writes: the fixed form of the largest
// double with four decimals (309 digits, a sign, a point, four decimals).
constexpr std::size_t kNumberChars = 320;

// "00" to "99": two decimals written at once.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes a number as "%.4f" writes it (correctly rounded, the same digits)
// at `at`, which has room for kNumberChars, and answers its end. Through
// std::to_chars and whole numbers: several times cheaper than the formatted
// print, whose cost was most of a long listing's.
char* put_number(char* at, double v) {
  // Most coordinates: scaled to whole ten-thousandths and written as two
  // integers. Below 1e9 the scaling's error is under 1e-3 of a unit, so the
  // rounding is exact unless the scaled value lies near a half: those, and
  // larger or non-finite values, take the exact conversion below.
  if (const double magnitude = std::fabs(v); magnitude < 1e9) {
    const double scaled = magnitude * 10000.0;
    // (the conversion truncates, which for a positive value is the floor)
    const auto whole = static_cast<std::uint64_t>(scaled);
    if (const double fraction = scaled - static_cast<double>(whole); std::fabs(fraction - 0.5) > 0.01) {
      const std::uint64_t units = whole + (fraction > 0.5 ? 1 : 0);
      if (std::signbit(v)) *at++ = '-';
      at = std::to_chars(at, at + kNumberChars, units / 10000).ptr;
      const auto decimals = static_cast<unsigned>(units % 10000);
      at[0] = '.';
      std::memcpy(at + 1, kDigitPairs + 2 * (decimals / 100), 2);
      std::memcpy(at + 3, kDigitPairs + 2 * (decimals % 100), 2);
      return at + 5;
    }
  }
  const std::to_chars_result r = std::to_chars(at, at + kNumberChars, v, std::chars_format::fixed, 4);
  if (r.ec == std::errc()) return r.ptr;
  const int n = std::snprintf(at, kNumberChars, "%.4f", v);
  return at + std::clamp(n, 0, static_cast<int>(kNumberChars) - 1);
}

char* put_text(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

bool is_arc(const PATH_event_s& e) {
  return e.motion_kind == PATH_MOTION_ARC_CW || e.motion_kind == PATH_MOTION_ARC_CCW ||
         e.motion_kind == PATH_MOTION_HELICAL_CW || e.motion_kind == PATH_MOTION_HELICAL_CCW;
}

}  // namespace

CAM_event_lines::CAM_event_lines(int units) : from_(CL_part_units()) {
  to_ = units == CL_UNITS_MM || units == CL_UNITS_INCH ? units : from_;
}

// Each event's lines are put together in one buffer on the stack and
// appended at once: a listing of millions of events makes no string per
// line and costs the same per event.
void CAM_event_lines::append(std::string& out, const PATH_event_s& e) const {
  if (e.kind == PATH_EVENT_HELPER) {
    // The helper's text has no bound: it goes straight to the output.
    out += "$$ ";
    out += e.text();
    out += '\n';
    return;
  }
  char line[kMostChars];
  out.append(line, put(line, e));
}

// The most an event writes: RAPID, a CIRCLE of seven numbers and a GOTO of three.
static_assert(CAM_event_lines::kMostChars >= 10 * (kNumberChars + 1) + 32);

char* CAM_event_lines::put(char* at, const PATH_event_s& e) const {
  const bool convert = from_ != to_;
  const auto number = [&](CL_quantity_t quantity, double v) {
    at = put_number(at, convert ? CL_convert(quantity, v, from_, to_) : v);
  };
  const auto point = [&](CL_quantity_t quantity, const host::geom::Vec3& p) {
    number(quantity, p.x);
    *at++ = ',';
    number(quantity, p.y);
    *at++ = ',';
    number(quantity, p.z);
  };
  switch (e.kind) {
    case PATH_EVENT_TOOL_CHANGE:
      at = put_text(at, "LOAD/TOOL,");
      at = std::to_chars(at, at + kNumberChars, e.number).ptr;
      break;
    case PATH_EVENT_FEED:
      at = put_text(at, "FEDRAT/");
      at = put_text(at, CL_feed_word(to_, false));
      *at++ = ',';
      number(CL_QUANTITY_FEED_PER_MINUTE, e.value);
      break;
    case PATH_EVENT_TOOL_AXIS:
      at = put_text(at, "TLAXIS/");
      point(CL_QUANTITY_TOOL_AXIS, e.axis);
      break;
    case PATH_EVENT_HELPER:
      return nullptr;
    case PATH_EVENT_MOTION:
      if (e.motion_type == PATH_MOTION_RAPID) at = put_text(at, "RAPID\n");
      if (is_arc(e)) {
        const bool clockwise = e.motion_kind == PATH_MOTION_ARC_CW || e.motion_kind == PATH_MOTION_HELICAL_CW;
        const host::geom::Vec3 axis = host::geom::unitise(e.axis, 1e-12);
        at = put_text(at, "CIRCLE/");
        point(CL_QUANTITY_ARC_CENTRE, e.centre);
        *at++ = ',';
        // (+ 0: a component reversed from 0 lists as 0, not -0)
        point(CL_QUANTITY_TOOL_AXIS, (clockwise ? -axis : axis) + host::geom::Vec3{0, 0, 0});
        *at++ = ',';
        number(CL_QUANTITY_RADIUS, e.radius);
        *at++ = '\n';
      }
      at = put_text(at, "GOTO/");
      point(CL_QUANTITY_POSITION, e.end);
      break;
    default:
      return at;  // gouge markers and unknown events are not listed
  }
  *at++ = '\n';
  return at;
}

namespace {

// Opens the listing file for appending: creates it exclusively, or reopens
// the very file this context created. Never follows a link. `created` says
// which of the two it did.
int open_listing(const std::string& name, bool* created) {
  ListingFile& known = path_store().listing;
  const bool ours = known.made && known.name == name;
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    struct stat st {};
    ::fstat(fd, &st);
    known.name = name;
    known.made = true;
    known.device = st.st_dev;
    known.inode = st.st_ino;
    known.held = std::make_unique<host::Descriptor>(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    *created = true;
    return fd;
  }
  if (errno != EEXIST || !ours)
    refuse(host::kFileError, "The listing file \"" + name + "\" cannot be created: " +
                                 (errno == EEXIST ? std::string("a file of that name exists") : std::strerror(errno)));
  fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != known.device ||
      st.st_ino != known.inode) {
    if (fd >= 0) ::close(fd);
    refuse(host::kFileError, "The listing file \"" + name + "\" was replaced and is not written");
  }
  *created = false;
  return fd;
}

// Writes all of `text` to the descriptor; false on a write error (errno says which).
bool write_all(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The listing of one path written to the listing file: the file is opened
// before the first line, the lines go out through a buffer of bounded size
// (the listing never holds a second copy of the path), and the user's abort
// request is asked every so many events. A listing that does not finish
// takes back what it wrote: the file is cut to its former length, or
// removed when this listing made it.
class ListingWriter {
 public:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  explicit ListingWriter(const std::string& file) : file_(file), fd_(open_listing(file, &made_)) {
    struct stat opened {};
    ::fstat(fd_, &opened);
    start_ = opened.st_size;
    buffer_.reserve(kBufferBytes + 1024);
  }
  ~ListingWriter() {
    if (!done_) {
      if (made_)
        remove_if_ours();
      else if (::ftruncate(fd_, start_) != 0) {
        // Nothing more to be done: the failure that brought us here is raised.
      }
    }
    ::close(fd_);
  }
  ListingWriter(const ListingWriter&) = delete;
  ListingWriter& operator=(const ListingWriter&) = delete;

  std::string& buffer() { return buffer_; }
  // Writes the buffer out once it is full.
  void flush_when_full() {
    if (buffer_.size() >= kBufferBytes) flush();
  }
  void finish() {
    flush();
    done_ = true;
  }

 private:
  // Removes the file made, unless its name now stands for another file.
  void remove_if_ours() const {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd_, &opened) == 0 && ::lstat(file_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      ::unlink(file_.c_str());
  }
  void flush() {
    if (!write_all(fd_, buffer_))
      refuse(host::kFileError, "The listing file \"" + file_ + "\" could not be written: " + std::strerror(errno));
    buffer_.clear();
  }
  std::string file_;
  bool made_ = false;
  int fd_ = -1;
  off_t start_ = 0;
  bool done_ = false;
  std::string buffer_;
};

// Events listed between two looks at the user's abort request.
constexpr std::size_t kEventsPerAbortPoll = 4096;

}  // namespace

void CAM_list_event_lines(const PATH_event_s& event, std::vector<std::string>& lines, int units) {
  std::string text;
  CAM_event_lines(units).append(text, event);
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.emplace_back(text, start, end - start);
}

std::vector<std::string> CAM_list_path_lines(const CAM_tool_path& path) {
  std::vector<std::string> lines;
  lines.reserve(path.size());
  const CAM_event_lines listing;
  std::string text;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    text.clear();
    listing.append(text, *e);
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.emplace_back(text, start, end - start);
  }
  return lines;
}

void SETUP_list_tool_path(PARAM* operation, const std::string& header, const std::string& trailer,
                          const std::string& file) {
  if (!operation) refuse(PATH_kError, "a path listing needs an operation");
  // A long listing stops at the user's abort request, writing nothing.
  if (UI_ask_user_abort()) refuse(UI_kUserAbort, "Listing aborted on user request.");
  OPR_load_path(operation);
  ListingWriter writer(file);
  std::string& out = writer.buffer();
  out += header;
  out += '\n';
  if (const CAM_tool_path* path = OPR_ask_tool_path(operation)) {
    const CAM_event_lines listing;
    std::size_t listed = 0;
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
      if (++listed % kEventsPerAbortPoll == 0 && UI_ask_user_abort())
        refuse(UI_kUserAbort, "Listing aborted on user request.");
      listing.append(out, *e);
      writer.flush_when_full();
    }
  }
  out += trailer;
  out += '\n';
  writer.finish();
}

int PATH_ask_event_type(const PATH_event_s* event) {
  if (!event || event->kind != PATH_EVENT_MOTION) return PATH_linear;
  if (event->event_type > PATH_linear && event->event_type <= PATH_kArcEventTypes) return event->event_type;
  switch (event->motion_kind) {
    case PATH_MOTION_ARC_CW:
    case PATH_MOTION_ARC_CCW:
      return PATH_3x_circular_with_feed;
    case PATH_MOTION_HELICAL_CW:
    case PATH_MOTION_HELICAL_CCW:
      return PATH_3x_helical_with_feed;
    default:
      return PATH_linear;
  }
}

bool PATH_ask_arc_data(const CAM_tool_path* /*path*/, const PATH_event_s* event, double centre[3], double axis[3],
                       double* radius) {
  if (PATH_ask_event_type(event) == PATH_linear) return false;
  const bool clockwise = event->motion_kind == PATH_MOTION_ARC_CW || event->motion_kind == PATH_MOTION_HELICAL_CW;
  const host::geom::Vec3 unit = host::geom::unitise(event->axis, 1e-12);
  event->centre.to(centre);
  (clockwise ? -unit : unit).to(axis);
  *radius = event->radius;
  return true;
}
