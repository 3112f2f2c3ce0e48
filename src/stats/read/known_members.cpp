#include "read/known_members.hpp"

#include "model/figures.hpp"
#include "model/series.hpp"
#include "read/context_fields.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

// What a place in a series file holds.
enum class Shape {
  top,     // the file's object
  group,   // an object of context fields, such as machine
  results, // the array of runs
  run,     // one run's object of tests
  test,    // one test's object of figures
  value,   // a text, a number, a flag or null
  unread,  // a member this tool does not read, left out
};

bool is_group(const std::string &name) {
  return std::any_of(
      context_fields.begin(), context_fields.end(),
      [&](const ContextField &field) { return field.group == name; });
}

bool is_field_of(const char *group, const std::string &name) {
  return std::any_of(context_fields.begin(), context_fields.end(),
                     [&](const ContextField &field) {
                       return std::strcmp(field.group, group) == 0 &&
                              field.key == name;
                     });
}

// What the member of that name holds in an object of that shape; group is
// the group's name, for a group.
Shape shape_of_member(Shape object, const std::string &group,
                      const std::string &name) {
  switch (object) {
  case Shape::top:
    if (name == "results")
      return Shape::results;
    if (name == "format_version" || is_field_of("", name))
      return Shape::value;
    return is_group(name) ? Shape::group : Shape::unread;
  case Shape::group:
    return is_field_of(group.c_str(), name) ? Shape::value : Shape::unread;
  case Shape::run:
    return std::find(test_names.begin(), test_names.end(), name) !=
                   test_names.end()
               ? Shape::test
               : Shape::unread;
  case Shape::test:
    return name == "seconds" || name == "rate" ? Shape::value : Shape::unread;
  default:
    return Shape::unread;
  }
}

bool is_array_shape(Shape shape) { return shape == Shape::results; }

bool is_object_shape(Shape shape) {
  return shape == Shape::top || shape == Shape::group || shape == Shape::run ||
         shape == Shape::test;
}

// Builds the file's JSON as the parser reports each part, keeping only what
// a series holds (see the header). An ordered object finds a member by
// looking at each, so a file of many thousand names would take time with
// the square of their number; those kept are a few to an object, however
// often a name is given. The library's own filtering parser looks through
// every member of an array each time an object in it ends, which costs the
// square of a series' runs: this one keeps the path to where it stands
// instead.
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
    const Frame &object = path_.back();
    next_ = shape_of_member(object.shape, object.group, name);
    key_ = std::move(name);
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t, const std::string &, const Exception &error) {
    throw error;
  }

private:
  struct Frame {
    json *container;
    Shape shape;
    // The group's name, for a group.
    std::string group;
    // The values given so far, for an array.
    std::size_t elements = 0;
  };

  json &root_;
  // The objects and arrays that hold where the parser stands.
  std::vector<Frame> path_;
  std::string key_;
  // What the next value is, as the name before it says.
  Shape next_ = Shape::top;
  // The depth within a container left out, and everything inside it.
  std::size_t skipped_depth_ = 0;

  // What the next value is, counting it in an array.
  Shape shape_of_next() {
    if (path_.empty())
      return Shape::top;
    Frame &holder = path_.back();
    if (holder.shape != Shape::results)
      return next_;
    if (++holder.elements > most_runs)
      throw MisshapenMember{"results", std::string("holds more than the ") +
                                           std::to_string(most_runs) +
                                           " runs that run does"};
    return Shape::run;
  }

  // Where the next value goes: the top, the end of an array, or the member
  // of an object named last (a name given again takes the later value).
  json &place() {
    if (path_.empty())
      return root_;
    json &holder = *path_.back().container;
    if (holder.is_array()) {
      holder.push_back(nullptr);
      return holder.back();
    }
    return holder[key_];
  }

  bool add(json value) {
    if (skipped_depth_ > 0)
      return true;
    if (shape_of_next() != Shape::unread)
      place() = std::move(value);
    return true;
  }

  bool open(json empty) {
    if (skipped_depth_ > 0) {
      ++skipped_depth_;
      return true;
    }
    const Shape shape = shape_of_next();
    if (shape == Shape::unread) {
      ++skipped_depth_;
      return true;
    }
    json &container = place();
    container = std::move(empty);
    // Where the series has a value or the other kind, the container stays
    // empty, for the reader to refuse, and what it holds is left out.
    if (container.is_array() ? !is_array_shape(shape)
                             : !is_object_shape(shape)) {
      ++skipped_depth_;
      return true;
    }
    path_.push_back({&container, shape, shape == Shape::group ? key_ : ""});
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
