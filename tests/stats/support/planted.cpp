/*
 * Runs the tool against names planted beforehand, then checks that the planted entries and the
 * folder behind a link are as they were.
 */
#include "support/planted.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

ChildResult
run_meeting_planted_names(const Hostile &test,
                          const std::vector<std::string> &arguments) {
  // The child inherits the variable, so the setting must live until run_child has returned; its
  // destructor then restores the earlier value.
  const Setting suffix("COMPLEX32DYNAMIC_STATS_TEST_TEMPORARY_SUFFIX",
                       planted_suffix);
  return run_child(test.controlled_spec(arguments), "");
}

void expect_planted_left(const fs::path &file) {
  fs::path planted = file;
  // += appends without a separator: out.json becomes out.json.tmpPlantedXyz.
  planted += std::string(".tmp") + planted_suffix;
  struct stat status;
  ASSERT_EQ(lstat(planted.c_str(), &status), 0) << planted;
  EXPECT_EQ(status.st_uid, unprivileged_user_id);
  // Only a regular file must be empty, since the size of a link is the length of its target's
  // path.
  if (S_ISREG(status.st_mode)) {
    EXPECT_EQ(status.st_size, 0);
  }
}

void plant_link_to_elsewhere(const Hostile &test, const fs::path &name,
                             bool of_another_user) {
  fs::create_directory_symlink(test.elsewhere(), name);
  if (!of_another_user)
    return;
  give_to_other_user(test.elsewhere());
  give_to_other_user(name);
}

void expect_nothing_elsewhere(const Hostile &test) {
  EXPECT_TRUE(fs::is_empty(test.elsewhere()));
}

} // namespace complex32dynamic_stats::hostile

#endif
