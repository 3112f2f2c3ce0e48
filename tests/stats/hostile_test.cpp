// What a hostile neighbour plants in a shared folder, and what an unlucky
// user's system does to a run, against the tool run by root: nothing is
// written through a planted name, and nothing of a run is lost or left
// running. Each table of attacks is in the folder of what it attacks
// (support/hostile.hpp names them); this runs every row.

#include "support/hostile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

using testing::HasSubstr;

class HostileAttack : public Hostile,
                      public testing::WithParamInterface<Attack> {};

TEST_P(HostileAttack,
       NothingIsWrittenThroughAPlantedNameAndNothingOutlivesARun) {
  const Attack &attack = GetParam();
  if (attack.needs_root && geteuid() != 0)
    GTEST_SKIP() << "not root, cannot plant files of another user";
  if (attack.mode == "escape group" && !can_be_subreaper())
    GTEST_SKIP() << "this system refuses PR_GET_CHILD_SUBREAPER";
  reset();
  const FakeMode mode(attack.mode);

  const std::vector<std::string> arguments = attack.plant(*this);
  const ChildResult result =
      attack.act ? attack.act(*this, arguments) : stats(arguments);

  EXPECT_EQ(result.exit_code, attack.exit_code);
  // A series written whole ends with one line that says where it went.
  if (attack.message.empty() && result.exit_code == 0 &&
      arguments.front() == "run")
    EXPECT_THAT(result.error, HasSubstr(" written to "));
  else
    EXPECT_EQ(result.error,
              attack.message.empty()
                  ? ""
                  : "complex32dynamic-stats: " + attack.message + "\n");
  if (attack.check)
    attack.check(*this);
  if (attack.check_output)
    attack.check_output(result.output);
}

// Each attack's name, in the letters and digits a test's name may hold.
std::string name_of(const testing::TestParamInfo<Attack> &info) {
  std::string name;
  for (const char c : info.param.name)
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

// Every table but the large inputs'.
std::vector<Attack> attacks() {
  std::vector<Attack> all = written_file_attacks();
  for (const std::vector<Attack> &more :
       {shared_folder_attacks(), run_attacks(), input_attacks(),
        name_attacks()})
    all.insert(all.end(), more.begin(), more.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileAttack, testing::ValuesIn(attacks()),
                         name_of);
INSTANTIATE_TEST_SUITE_P(LargeInputs, HostileAttack,
                         testing::ValuesIn(large_input_attacks()), name_of);

} // namespace

} // namespace complex32dynamic_stats::hostile

#endif
