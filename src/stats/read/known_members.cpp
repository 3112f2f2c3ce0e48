#include "read/known_members.hpp"

#include "model/figures.hpp"
#include "read/context_fields.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

// Every name a series file's objects use for what this tool reads.
std::vector<std::string> known_keys() {
  std::vector<std::string> keys = {"format_version", "results", "seconds",
                                   "rate"};
  for (const ContextField &field : context_fields) {
    keys.emplace_back(field.group);
    keys.emplace_back(field.key);
  }
  keys.insert(keys.end(), test_names.begin(), test_names.end());
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Builds the file's JSON without the members this tool does not read, as
// the parser reports each part. An ordered object finds a member by looking
// at each, so a file of many thousand names would take time with the square
// of their number; those kept are a few to an object, however often a name
// is given. The library's own filtering parser looks through every member
// of an array each time an object in it ends, which costs the square of a
// series' runs: this one keeps the path to where it stands instead.
class KnownMembersBuilder {
public:
  explicit KnownMembersBuilder(json &root) : root_(root) {}

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(json::number_integer_t value) { return add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return add(value); }
  bool number_float(json::number_float_t value, const json::string_t &) {
    return add(value);
  }
  bool string(json::string_t &value) { return add(std::move(value)); }
  bool binary(json::binary_t &value) { return add(std::move(value)); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t &name) {
    if (skipped_depth_ > 0)
      return true;
    skip_next_ = !std::binary_search(known_.begin(), known_.end(), name);
    key_ = std::move(name);
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t, const std::string &, const Exception &error) {
    throw error;
  }

private:
  json &root_;
  const std::vector<std::string> &known_ = known_names();
  // The objects and arrays that hold where the parser stands.
  std::vector<json *> path_;
  std::string key_;
  // Set by an unknown name: its value is left out, and, for an object or
  // an array, everything inside it to this depth.
  bool skip_next_ = false;
  std::size_t skipped_depth_ = 0;

  static const std::vector<std::string> &known_names() {
    static const std::vector<std::string> known = known_keys();
    return known;
  }

  // Where a value goes: the top, the end of an array, or the member of an
  // object named last (a name given again takes the later value).
  json *place() {
    if (path_.empty())
      return &root_;
    json &holder = *path_.back();
    if (holder.is_array()) {
      holder.push_back(nullptr);
      return &holder.back();
    }
    return &holder[key_];
  }

  bool left_out() {
    if (skipped_depth_ > 0)
      return true;
    if (!skip_next_)
      return false;
    skip_next_ = false;
    return true;
  }

  bool add(json value) {
    if (!left_out())
      *place() = std::move(value);
    return true;
  }

  bool open(json empty) {
    if (skipped_depth_ > 0 || skip_next_) {
      skip_next_ = false;
      ++skipped_depth_;
      return true;
    }
    json *container = place();
    *container = std::move(empty);
    path_.push_back(container);
    return true;
  }

  bool close() {
    if (skipped_depth_ > 0)
      --skipped_depth_;
    else
      path_.pop_back();
    return true;
  }
};

} // namespace

json parse_known_members(std::string_view text) {
  json file;
  KnownMembersBuilder builder(file);
  json::sax_parse(text, &builder);
  return file;
}

} // namespace complex32dynamic_stats
