// The list of a partition's nodes as sinfo prints it, read as outside
// input: each node once with its state's word, and every line that is not
// a node and its state refused with its line.

#include "errors/input_error.hpp"
#include "read/node_list.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

namespace fs = std::filesystem;

class NodeList : public testing::Test {
protected:
  void SetUp() override { root_ = test_support::create_scratch_directory(); }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<ListedNode> read(const std::string &text) const {
    const fs::path path = root_ / "nodes";
    std::ofstream(path, std::ios::binary) << text;
    return read_node_list(path, "nodes");
  }

  // The message of the InputError reading the text throws; empty if none.
  std::string refusal(const std::string &text) const {
    try {
      read(text);
    } catch (const InputError &error) {
      return error.what();
    }
    return "";
  }

  fs::path root_;
};

using Listing = std::vector<std::pair<std::string, std::string>>;

Listing listing(const std::vector<ListedNode> &nodes) {
  Listing pairs;
  for (const ListedNode &node : nodes)
    pairs.emplace_back(node.name, node.state);
  return pairs;
}

TEST_F(NodeList, TakesEachNodeWithTheWordOfItsState) {
  struct Case {
    const char *text;
    Listing nodes;
  };
  const Case cases[] = {
      {"n1 idle\n", {{"n1", "idle"}}},
      // sinfo's signs: not responding, powered down, and its other flags.
      {"n1 down*\nn2 idle~\nn3 drain$\nn4 mix-\n",
       {{"n1", "down"}, {"n2", "idle"}, {"n3", "drain"}, {"n4", "mix"}}},
      {"n1 DRAIN\n", {{"n1", "drain"}}},
      {"n1 pow_dn\n", {{"n1", "pow_dn"}}},
      {"  n1 \t idle  \r\n\n\n", {{"n1", "idle"}}},
      {"\xef\xbb\xbfn1 idle", {{"n1", "idle"}}},
      // A node of two partitions is listed twice.
      {"n1 idle\nn2 idle\nn1 idle\n", {{"n1", "idle"}, {"n2", "idle"}}},
      // Listed twice with two states, both kept: the plan takes the one
      // that takes no jobs.
      {"n1 idle\nn1 drain\n", {{"n1", "idle"}, {"n1", "drain"}}},
      {"", {}},
  };
  for (const Case &row : cases)
    EXPECT_EQ(listing(read(row.text)), row.nodes) << row.text;
}

TEST_F(NodeList, RefusesWhatIsNotANodeAndItsState) {
  struct Case {
    std::string text;
    const char *message;
  };
  const Case cases[] = {
      {"n1\n", "nodes:1: not a node and its state"},
      {"n1 idle extra\n", "nodes:1: not a node and its state"},
      {"n1 idle\n\nn3\n", "nodes:3: not a node and its state"},
      {"n1 id/le\n", "nodes:1: a node's state must be a word of letters"},
      {"n1 *idle\n", "nodes:1: a node's state must be a word of letters"},
      {"n1 idle*x\n", "nodes:1: a node's state must be a word of letters"},
      {"n1 idle2\n", "nodes:1: a node's state must be a word of letters"},
      {"n1 " + std::string(33, 'a') + "\n",
       "nodes:1: a node's state must be a word of letters"},
      {"n\x1b"
       "1 idle\n",
       "nodes:1: a node's name must not hold control characters"},
      {std::string(201, 'n') + " idle\n",
       "nodes:1: a node's name must be 1 to 200 bytes long"},
  };
  for (const Case &row : cases)
    EXPECT_EQ(refusal(row.text).rfind(row.message, 0), 0u)
        << row.text << ": " << refusal(row.text);
}

TEST_F(NodeList, RefusesMoreThanAHundredThousandNodes) {
  std::string text;
  for (std::size_t k = 0; k < most_listed_nodes; ++k)
    text += "n" + std::to_string(k) + " idle\n";
  EXPECT_EQ(read(text).size(), 100000u);
  EXPECT_EQ(refusal(text + "one-more idle\n"),
            "nodes: lists more than 100000 nodes");
}

TEST_F(NodeList, RefusesAFileItCannotRead) {
  EXPECT_THROW(read_node_list(root_ / "missing", "missing"), InputError);
}

} // namespace

} // namespace complex32dynamic_stats
