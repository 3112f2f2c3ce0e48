/*
 * Turns the step at which a start failed into a verb phrase that can be set into a message.
 */
#include "start_process.hpp"

namespace complex32dynamic_system {

const char *describe(StartStep step) {
  // Without a default label, compilers can warn when a new StartStep has no case here.
  switch (step) {
  case StartStep::create_pipe:
    return "create a pipe";
  case StartStep::create_process:
    return "create a process";
  case StartStep::join_own_group:
    return "take a process group of its own";
  case StartStep::redirect_streams:
    return "redirect its standard streams";
  case StartStep::enter_working_folder:
    return "enter its working folder";
  case StartStep::drop_supplementary_groups:
    return "drop its supplementary groups";
  case StartStep::take_unprivileged_group:
    return "take the unprivileged group";
  case StartStep::take_unprivileged_user:
    return "take the unprivileged user";
  case StartStep::execute_program:
    return "execute the program";
  }
  // Reached only by a value that matches none of the cases.
  return "start it";
}

} // namespace complex32dynamic_system
